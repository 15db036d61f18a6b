#include "app/GameSetup.h"

#include <string_view>

#include "app/CombatScene.h"
#include "app/CommandLine.h"
#include "app/MapScenes.h"
#include "app/ScreenScenes.h"
#include "app/UiDemoScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/platform/CryptoLibrary.h"
#include "engine/text/Font.h"
#include "sdk/SdkToastSink.h"
#include "services/AppBootstrap.h"
#include "services/AudioManager.h"
#include "services/BootCatalogLoads.h"
#include "sdk/VelkorSdkLayer.h"
#include "sdk/VelkorSdkService.h"
#include "sdk/bridge/MainThreadDispatcher.h"
#include "sdk/bridge/VelkorNativeRuntime.h"
#include "sdk/bridge/VelkorSdkBridge.h"
#include "sdk/native/StandInFrameClock.h"
#include "sdk/native/VelkorNativeStandIn.h"
#include "services/ScreenRouter.h"
#include "ui/GlobalToast.h"
#include "ui/GlobalToastService.h"
#include "ui/dialogs/DialogTemplates.h"
#include "ui/dialogs/GiftCodeDialogView.h"
#include "ui/UiVisualGuard.h"
#include "ui/screens/HomeScreen.h"
#include "ui/screens/VideoIntroScreen.h"
#include "ui/widgets/LoadingOverlayView.h"

namespace gv {
namespace {

// Every screen boots the game when it is created; until a scene has its
// screen, its root does that much.
class ScreenRoot final : public engine::Component {
public:
    void Awake() override { AppBootstrap::EnsureBootstrapped(); }
};

}  // namespace

void GameSetup::BeginBootLoads(const CommandLineOptions& options) {
    BootCatalogLoads::BeginAll();
    // The SDK's services hash ids as the boot creates them.
    engine::CryptoLibrary::BeginLoad();
    if (options.headless) return;
    engine::Font::BeginWarmUp();
    // The splash shows the logo in its first frame: its picture is rasterised meanwhile.
    const std::string_view start = options.scene.empty() ? std::string_view(SceneNames[0]) : options.scene;
    if (options.level.empty() && start == "00_BootIntro") BootCatalogLoads::BeginSpritePicture(VideoIntroScreen::LogoSpriteKey);
}

void GameSetup::Install(const CommandLineOptions& options) {
    // The boot's catalogs parse on workers meanwhile (the boot takes them when it starts);
    // nothing new starts when BeginBootLoads began them.
    BootCatalogLoads::BeginAll();
    // What outlives scenes starts clean; the boot makes the toast overlay.
    GlobalToastService::ResetStaticState();
    LoadingOverlayView::ResetStaticState();
    UiVisualGuard::ResetStaticState();
    AppBootstrap::Ui.EnsureGlobalToast = [] { GlobalToast::EnsureInitialized(); };
    AppBootstrap::Ui.HideAllToasts = [] { GlobalToast::HideAll(); };
    AppBootstrap::Ui.ShowLastingToast = [](const std::string& message, const std::string& mergeKey) {
        GlobalToastOptions options;
        options.MergeKey = mergeKey;
        options.PersistAcrossScenes = true;
        GlobalToast::Show(message, &options);
    };
    AppBootstrap::Ui.ResetHomeSessionState = [] { HomeScreen::ResetSessionState(); };
    HomeScreen::ResetSessionState();
    // The gift-code dialog and the SDK layer's notices, which sit below the UI.
    GiftCodeDialogView::ResetStaticState();
    HomeScreen::OpenGiftCodeDialog = [](engine::GameObject* parent) { GiftCodeDialogView::Open(parent); };
    AppBootstrap::Ui.DestroyGiftCodeDialog = [] {
        if (GiftCodeDialogView* live = GiftCodeDialogView::CurrentInstance()) engine::Destroy(live->GetGameObject());
    };
    SdkToastSink::Install(
        [](const std::string& message, const std::string& mergeKey) { GlobalToast::Show(message, mergeKey, 2.2f); });
    InstallPlatformSdk(options);
    RegisterTemplates();
    RegisterScenes();
}

// The game boots the platform SDK through the desktop stand-in of the native side:
// threaded on its own clock with a window, stepped by the frames when headless.
void GameSetup::InstallPlatformSdk(const CommandLineOptions& options) {
    VelkorSdkBridge::ShutdownNativeObjects();
    VelkorNativeStandIn::Options standIn;
    standIn.mode = options.headless ? StandInScheduler::Mode::Inline : StandInScheduler::Mode::Threaded;
    VelkorNativeStandIn::Install(standIn);
    if (options.headless) StandInFrameClock::EnsureExists();
    VelkorSdkLayer::Install();
    AppBootstrap::ResetSdkStaticState = [] {
        VelkorSdkBridge::ResetForTests();
        MainThreadDispatcher::ResetForTests();
        VelkorNativeRuntime::ResetForTests();
    };
}

void GameSetup::RegisterScenes() {
    for (const char* name : SceneNames) {
        const std::string_view scene(name);
        if (scene == "07_Combat") {
            engine::SceneManager::Register(name, BuildCombatScene);
            continue;
        }
        if (scene == "00_BootIntro") {
            engine::SceneManager::Register(name, BuildBootIntroScene);
            continue;
        }
        if (scene == "01_ResourceLoader") {
            engine::SceneManager::Register(name, BuildResourceLoaderScene);
            continue;
        }
        if (scene == "02_Home") {
            engine::SceneManager::Register(name, BuildHomeScene);
            continue;
        }
        if (scene == "03_WorldMap") {
            engine::SceneManager::Register(name, BuildWorldMapScene);
            continue;
        }
        if (scene == "04_Challenges") {
            engine::SceneManager::Register(name, BuildChallengesScene);
            continue;
        }
        if (scene == "05_Shop") {
            engine::SceneManager::Register(name, BuildShopScene);
            continue;
        }
        if (scene == "06_Options") {
            engine::SceneManager::Register(name, BuildOptionsScene);
            continue;
        }
        engine::SceneManager::Register(name, [](const engine::Scene& scene) {
            engine::GameObject::Create(scene.Name())->AddComponent<ScreenRoot>();
        });
    }
    RegisterUiDemoScene();  // after the game's scenes: never the default start
}

void GameSetup::RegisterTemplates() {
    engine::Templates::Register(AppBootstrap::TemplateName, [](engine::GameObject& root) {
        root.AddComponent<AudioManager>();
        root.AddComponent<ScreenRouter>();
        root.AddComponent<AppBootstrap>();
    });
    DialogTemplates::RegisterAll();
}

}  // namespace gv
