/*
 * Each test starts from cleared process-wide state: SetUp points the engine at the folder, starts
 * the application, installs the game and registers a recorder for five dialog ids. A test then
 * opens a scene, steps frames by hand and sends clicks through the input layer. A recorded dialog
 * leaves its id and payload in one static list, which LastPayload and OpeningCount read. TearDown
 * destroys the application before it clears the shared state again.
 */
#pragma once
// The game installed on a headless application with the map screens, a scratch save
// folder, and dialogs that record what they were opened with.
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "app/ScreenSceneKit.h"
#include "core/GameConfig.h"
#include "core/GameEventBus.h"
#include "core/ServiceLocator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Templates.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Resources.h"
#include "engine/ui/RectTransform.h"
#include "services/AppBootstrap.h"
#include "services/ScreenRouter.h"
#include "ui/BaseDialogView.h"
#include "ui/UiSpriteResolver.h"
#include "ui/UiVisualGuard.h"

namespace gv::test {

class MapRecordingDialog final : public BaseDialogView {
public:
    struct Opening {
        gv::DialogId id;
        std::any payload;
    };
    // Static, so it outlives the dialogs and their scenes; SetUp empties it for each test.
    // LastPayload hands out pointers into this vector, so a later opening or a clear can leave
    // them dangling.
    static inline std::vector<Opening> openings;
    void OnShow(const std::any& payload) override { openings.push_back({DialogId(), payload}); }
};

class MapScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run side by side apart. Tests of one process get
        // the same path, hence the removal first.
        dataDir = std::filesystem::temp_directory_path() / ("glv_mapscreens_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        Reset();
        engine::Platform::SetPersistentDataPath(dataDir.string());
        engine::Preferences::ResetForTests(dataDir.string());
        engine::Resources::SetRoot(GLV_RESOURCES_DIR);
        app = std::make_unique<engine::Application>(engine::ApplicationOptions{.headless = true});
        // A failed ASSERT leaves only this function: a derived SetUp that called it carries on
        // unless it checks for the failure itself.
        ASSERT_TRUE(app->Init());
        engine::Screen::SetSize(450, 800);  // 9:16
        GameSetup::Install(CommandLineOptions{.headless = true});
        // Other ids are not recorded unless the test registers a recorder for them, so LastPayload
        // gives null for them even when their dialog opened.
        for (DialogId id : {DialogId::Ok, DialogId::LocationDetails, DialogId::ChallengeDetails, DialogId::Skills,
                            DialogId::HelpTopic})
            engine::Templates::Register(scenekit::DialogTemplateName(id), [](engine::GameObject& root) {
                root.AddComponent<MapRecordingDialog>();
            });
        MapRecordingDialog::openings.clear();
    }
    void TearDown() override {
        app.reset();
        Reset();
        engine::Platform::SetPersistentDataPath("");
        engine::Preferences::ResetForTests("");
        engine::Resources::SetRoot("");
        std::filesystem::remove_all(dataDir);
    }
    static void Reset() {
        engine::ResetEngineForTests();
        engine::Audio::ResetForTests();
        AppBootstrap::ResetForTests();
        ServiceLocator::Clear();
        GameEventBus::Clear();
        GameConfig::ResetForTests();
        UiVisualGuard::ResetStaticState();
        UiSpriteResolver::ResetForTests();
    }
    // Time is passed in, not measured: Frame(30) is half a second of game time however long it
    // takes to run.
    void Frame(int n = 1, double dt = 1.0 / 60.0) { app->StepFrames(n, dt); }
    ScreenRouter* Router() const { return AppBootstrap::Instance()->screenRouter.Get(); }
    // Bootstraps first because Router() reads the AppBootstrap instance. The scene is loaded
    // without the router, so the router is told afterwards which screen is showing.
    void Open(const char* scene) {
        AppBootstrap::EnsureBootstrapped();
        ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate(scene));
        Frame(2);
        Router()->SyncCurrentScreenFromActiveScene();
    }
    // A mouse click at a screen point.
    void ClickAt(engine::Vec2 screen) {
        // Press and release each get a frame of their own, so the game sees the button go down and
        // then up.
        engine::Input::InjectMouseMove(screen);
        engine::Input::InjectMouseButton(engine::MouseButton::Left, true, screen);
        Frame();
        engine::Input::InjectMouseButton(engine::MouseButton::Left, false, screen);
        Frame();
    }
    void Tap(const std::string& name) {
        engine::GameObject* go = Find(name);
        ASSERT_NE(go, nullptr) << name;
        // The rect's world centre is used directly as a screen point, and the click goes to that
        // point rather than to the object.
        ClickAt(engine::RectTransform::Of(go)->WorldRect().Center());
    }
    static engine::GameObject* Find(const std::string& name) {
        for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            if (engine::GameObject* go = root->FindChild(name, true)) return go;
        return nullptr;
    }
    template <class Payload>
    static const Payload* LastPayload(DialogId id) {
        // Searches from the newest opening back and stops at the first with this id. The pointer
        // form of any_cast gives null for another type, so null means either never opened or last
        // opened with a different payload type.
        for (auto it = MapRecordingDialog::openings.rbegin(); it != MapRecordingDialog::openings.rend(); ++it)
            if (it->id == id) return std::any_cast<Payload>(&it->payload);
        return nullptr;
    }
    static size_t OpeningCount(DialogId id) {
        size_t n = 0;
        for (const auto& o : MapRecordingDialog::openings) n += o.id == id;
        return n;
    }

    std::filesystem::path dataDir;
    std::unique_ptr<engine::Application> app;
};

}  // namespace gv::test
