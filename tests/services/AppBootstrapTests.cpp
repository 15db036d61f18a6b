/*
 * Boots the game's service root against a throwaway data folder and checks its whole life: start,
 * retry after a failure, key handling, saving on pause and quit, logout and destruction. The
 * fixture resets the engine and the global registries around each test, then opens an empty Home
 * scene, so a boot starts from known state. Tests call EnsureBootstrapped, drive the result with
 * hand-pumped frames or lifecycle broadcasts, and look at the service locator, the captured log
 * and the files written. Since that state is global, a local object registered with it has to be
 * taken out before its test ends.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>
#include <unistd.h>

#include "../support/LogCapture.h"
#include "core/EnumNames.h"
#include "core/GameConfig.h"
#include "core/IHelpTriggerService.h"
#include "core/IAdService.h"
#include "core/IAnalyticsService.h"
#include "core/ILeaderboardService.h"
#include "core/IProgressService.h"
#include "core/IShopPurchaseService.h"
#include "core/IVelkorSdkLocalLedger.h"
#include "core/ISocialService.h"
#include "core/GameEventBus.h"
#include "core/ILocalizationService.h"
#include "core/ISaveService.h"
#include "core/RealSize.h"
#include "core/ServiceLocator.h"
#include "data/LevelDatabaseSO.h"
#include "engine/audio/Audio.h"
#include "engine/core/DestroyQueue.h"
#include "engine/core/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Resources.h"
#include "services/AppBootstrap.h"
#include "services/AudioManager.h"
#include "services/HelpManager.h"
#include "services/LocalizationService.h"
#include "services/ProgressService.h"
#include "services/SaveService.h"
#include "services/StandaloneShopService.h"
#include "services/ScreenRouter.h"

namespace gv {
namespace {

namespace fs = std::filesystem;

// Stands in for the dialog layer with a plain stack whose last element is the top dialog. The
// members are public so that a test can set the stack directly and read what the boot opened or
// closed. The router is given its address, so each test unregisters it before it goes out of
// scope.
class StubDialogHost final : public IDialogHost {
public:
    DialogId TopDialogId() const override { return open.empty() ? DialogId::None : open.back(); }
    bool HasOpenDialogs() const override { return !open.empty(); }
    void OpenDialog(DialogId id, const std::any& payload) override {
        open.push_back(id);
        lastPayload = payload;
    }
    void CloseTopDialog() override {
        // pop_back on an empty vector is undefined behaviour, so closing with nothing open does
        // nothing.
        if (!open.empty()) open.pop_back();
    }
    void CloseAllDialogs() override { open.clear(); }
    std::vector<DialogId> open;
    std::any lastPayload;
};

// Gives each test a fresh engine, an empty data folder and the small resource set, but does not
// boot: a test can first install hooks, templates or damaged resources and then call
// EnsureBootstrapped itself.
class AppBootstrapTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        // The process id keeps test processes running side by side out of each other's folder.
        // Tests in one process share the path, and an aborted run may have left files there, so it
        // is emptied before use.
        dataDir = fs::temp_directory_path() / ("glv_boot_" + std::to_string(::getpid()));
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        engine::Platform::SetPersistentDataPath(dataDir.string());
        engine::Preferences::ResetForTests(dataDir.string());
        UseResources(std::string(GLV_TEST_DATA_DIR) + "/services/boot");
        // The scenes have empty builders: the router can move between them by name without
        // building any real screen.
        for (const char* name : {"00_BootIntro", "01_ResourceLoader", "02_Home", "03_WorldMap", "04_Challenges",
                                 "05_Shop", "06_Options", "07_Combat"})
            engine::SceneManager::Register(name, [](const engine::Scene&) {});
        engine::SceneManager::LoadSceneImmediate("02_Home");
    }
    // The reset comes first, while the paths still point at this test's folder, so anything
    // written as objects go away lands there. The folder is removed last, after the paths have
    // been turned away from it.
    void TearDown() override {
        Reset();
        engine::Platform::SetPersistentDataPath("");
        engine::Preferences::ResetForTests("");
        engine::Resources::SetRoot("");
        fs::remove_all(dataDir);
    }
    // The engine goes first, so its objects are torn down before the statics and registries they
    // may still refer to are cleared.
    static void Reset() {
        engine::ResetEngineForTests();
        engine::Input::ResetForTests();
        engine::Audio::ResetForTests();
        AppBootstrap::ResetForTests();
        ServiceLocator::Clear();
        GameEventBus::Clear();
        GameConfig::ResetForTests();
    }
    static void UseResources(const std::string& dir) { engine::Resources::SetRoot(dir); }
    // One game frame by hand: input, update, late update, scene changes, then destruction. Destroy
    // only queues an object, so it is gone after the flush at the end and not before.
    static void Frame() {
        engine::Input::BeginFrame();
        engine::Lifecycle::RunUpdate();
        engine::Lifecycle::RunLateUpdate();
        engine::SceneManager::Tick();
        engine::DestroyQueue::Flush();
    }
    // The key goes in ahead of the frame, and that same frame's update handles it, so a caller can
    // check the effect straight after.
    static void PressKey(engine::KeyCode key) {
        engine::Input::InjectKey(key);
        Frame();
    }
    // Until the new screen has been shown: keys pressed before its first frame is drawn are dropped.
    static void Settle(ScreenRouter* router) {
        // The limit of ten frames turns a transition that never ends into a failed check instead
        // of a hang.
        for (int i = 0; i < 10 && router->IsTransitioning(); ++i) Frame();
        Frame();
    }

    fs::path dataDir;
};

TEST_F(AppBootstrapTest, BootsOnceAndSurvivesSceneLoads) {
    // The capture starts before the boot so that it sees the boot's own log line; the count at the
    // end of the test covers the later calls as well.
    test::LogCapture log;
    AppBootstrap* boot = AppBootstrap::EnsureBootstrapped();
    ASSERT_NE(boot, nullptr);
    EXPECT_EQ(AppBootstrap::EnsureBootstrapped(), boot);
    EXPECT_TRUE(AppBootstrap::IsInitialized());
    EXPECT_EQ(log.Count(LogLevel::Info, "[TMV:BOOT] AppBootstrap initialized cleanly (Locale=en, ActiveScene=Home)."), 1);
    EXPECT_EQ(boot->GetGameObject()->Name(), "AppBootstrap");
    EXPECT_EQ(GameConfig::ViewWidth(), 480.0f);

    EXPECT_EQ(ServiceLocator::TryGet<ISaveService>(), boot->Save());
    EXPECT_EQ(ServiceLocator::TryGet<IScreenRouter>(), boot->screenRouter.Get());
    EXPECT_EQ(ServiceLocator::TryGet<IAudioService>(), boot->audioManager.Get());
    EXPECT_NE(ServiceLocator::TryGet<IHelpTriggerService>(), nullptr);
    EXPECT_NE(ServiceLocator::TryGet<ILeaderboardService>(), nullptr);
    EXPECT_EQ(ServiceLocator::TryGet<IProgressService>(), boot->Progress());
    EXPECT_EQ(ServiceLocator::TryGet<IShopPurchaseService>(), boot->Shop()) << "the offline shop until the SDK is wired";
    EXPECT_NE(ServiceLocator::TryGet<IAdService>(), nullptr);
    EXPECT_NE(ServiceLocator::TryGet<IAnalyticsService>(), nullptr);
    EXPECT_NE(ServiceLocator::TryGet<ISocialService>(), nullptr);
    ASSERT_NE(ServiceLocator::TryGet<LevelDatabaseSO>(), nullptr);
    EXPECT_NE(ServiceLocator::Get<LevelDatabaseSO>().Get("h_1"), nullptr) << "built from the resources";
    EXPECT_EQ(ServiceLocator::Get<ILocalizationService>().Get("play"), "Play");
    EXPECT_NE(boot->Help()->GetTopic(2), nullptr);

    // Changing screens replaces the active scene. The boot object has to outlive that, and asking
    // for it again must return the same one without a second initialisation, so the log count
    // stays at 1.
    boot->screenRouter->GoTo(ScreenId::WorldMap);
    Settle(boot->screenRouter.Get());
    EXPECT_EQ(AppBootstrap::Instance(), boot);
    EXPECT_EQ(AppBootstrap::EnsureBootstrapped(), boot);
    EXPECT_EQ(log.Count(LogLevel::Info, "AppBootstrap initialized cleanly"), 1);
}

TEST_F(AppBootstrapTest, ASecondBootObjectDestroysItself) {
    AppBootstrap* first = AppBootstrap::EnsureBootstrapped();
    auto* other = engine::GameObject::Create("SceneBoot");
    other->AddComponent<AppBootstrap>();
    // The duplicate takes its whole game object with it. The reference reads as null once that has
    // happened, whereas the raw pointer would be left dangling.
    engine::Ref<engine::GameObject> otherRef(other);
    Frame();
    EXPECT_EQ(otherRef, nullptr);
    EXPECT_EQ(AppBootstrap::Instance(), first);
    EXPECT_TRUE(AppBootstrap::IsInitialized());
}

TEST_F(AppBootstrapTest, BootingWhileASceneIsBuiltMakesOneBootstrap) {
    test::LogCapture log;
    AppBootstrap* fromBuilder[2] = {};
    engine::SceneManager::Register("Built", [&](const engine::Scene&) {
        fromBuilder[0] = AppBootstrap::EnsureBootstrapped();
        fromBuilder[1] = AppBootstrap::EnsureBootstrapped();
    });
    engine::SceneManager::LoadSceneImmediate("Built");
    Frame();
    EXPECT_EQ(fromBuilder[0], fromBuilder[1]);
    EXPECT_EQ(AppBootstrap::Instance(), fromBuilder[0]);
    // Counting the components also catches an extra bootstrap that never became Instance, which
    // the pointer comparisons would miss.
    EXPECT_EQ(engine::FindObjectsOfType<AppBootstrap>().size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Info, "AppBootstrap initialized cleanly"), 1);
}

TEST_F(AppBootstrapTest, ReentrantCallsDuringInitialisationDoNotInitialiseTwice) {
    test::LogCapture log;
    AppBootstrap* inner = nullptr;
    // This hook runs in the middle of initialisation. The nested call has to hand back the object
    // being set up; starting over would log a second completion or recurse.
    AppBootstrap::Ui.EnsureGlobalToast = [&] { inner = AppBootstrap::EnsureBootstrapped(); };
    AppBootstrap* outer = AppBootstrap::EnsureBootstrapped();
    EXPECT_EQ(inner, outer);
    EXPECT_EQ(log.Count(LogLevel::Info, "AppBootstrap initialized cleanly"), 1);
}

// A template can bring its own catalogs and audio manager. Each catalog slot is judged by content,
// not by being set: an empty one is replaced with data from the resources, a filled one is kept
// and registered.
TEST_F(AppBootstrapTest, TemplateSlotsAreUsedUnlessEmpty) {
    auto assigned = std::make_shared<LevelDatabaseSO>();
    auto empty = std::make_shared<LocalizationDatabaseSO>();
    auto registerTemplate = [&] {
        // The inner lambda captures by reference, so the template reads the catalogs when it is
        // built. The slots are filled after AddComponent, so the boot has to read them later than
        // the moment the component is added.
        engine::Templates::Register(AppBootstrap::TemplateName, [&](engine::GameObject& root) {
            root.AddComponent<AudioManager>()->bgmMixScale = 0.3f;
            auto* boot = root.AddComponent<AppBootstrap>();
            boot->levelDatabase = assigned;
            boot->localizationDatabase = empty;
            boot->startBgmOnBoot = false;
        });
    };
    registerTemplate();
    AppBootstrap* boot = AppBootstrap::EnsureBootstrapped();
    EXPECT_EQ(boot->GetGameObject()->Name(), "AppBootstrap");
    EXPECT_NE(boot->localizationDatabase, empty) << "an assigned catalog without locales is replaced";
    EXPECT_NE(boot->levelDatabase, assigned);
    EXPECT_NE(boot->levelDatabase->Get("h_1"), nullptr);
    EXPECT_FLOAT_EQ(boot->audioManager->bgmMixScale, 0.3f) << "the template's own audio manager is taken";

    // A second boot in one test needs the fixture's work repeated by hand: drop the old objects,
    // forget the old boot and its services, then open Home again.
    engine::ResetEngineForTests();
    AppBootstrap::ResetForTests();
    ServiceLocator::Clear();
    engine::SceneManager::Register("02_Home", [](const engine::Scene&) {});
    engine::SceneManager::LoadSceneImmediate("02_Home");
    auto full = std::make_shared<LevelDatabaseSO>();
    // One level is enough for the catalog to count as filled.
    ASSERT_TRUE(full->LoadFromJson(R"({"levels":[{"levelId":"custom"}]})"));
    assigned = full;
    registerTemplate();
    boot = AppBootstrap::EnsureBootstrapped();
    EXPECT_EQ(boot->levelDatabase, full) << "an assigned catalog with levels is kept";
    EXPECT_EQ(ServiceLocator::TryGet<LevelDatabaseSO>(), full.get());
}

TEST_F(AppBootstrapTest, ACorruptDataResourceWarnsOnceAndTheBootCompletes) {
    const fs::path root = dataDir / "res";
    // The resources are copied because one of them is about to be damaged; the shared test data
    // stays as it is. The copy sits inside the data folder, so TearDown removes it too.
    fs::copy(std::string(GLV_TEST_DATA_DIR) + "/services/boot", root, fs::copy_options::recursive);
    // The JSON stops in the middle of a value. The temporary stream closes at the end of the
    // statement, so the text is on disk before the boot reads it.
    std::ofstream(root / "RawData" / "levels_desc.json") << "{ \"levels\": [ { \"levelId\": ";
    UseResources(root.string());
    test::LogCapture log;
    AppBootstrap* boot = AppBootstrap::EnsureBootstrapped();
    EXPECT_TRUE(AppBootstrap::IsInitialized());
    EXPECT_EQ(log.Warnings("levels_desc"), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "AppBootstrap initialized cleanly"), 1);
    // Users of the catalog still get an object, with no levels in it, rather than a null pointer.
    ASSERT_NE(boot->levelDatabase, nullptr);
    EXPECT_TRUE(boot->levelDatabase->levels.empty());
}

// The back key acts on the nearest thing first: an open dialog closes, otherwise the current
// screen decides. Home opens the quit prompt, the shop returns to its caller, combat pauses, and
// the other screens tried go Home.
TEST_F(AppBootstrapTest, BackKeyRoutesPerScreen) {
    AppBootstrap* boot = AppBootstrap::EnsureBootstrapped();
    ScreenRouter* router = boot->screenRouter.Get();
    StubDialogHost host;
    router->RegisterDialogHost(&host);

    host.open = {DialogId::Skills, DialogId::Ok};
    PressKey(engine::KeyCode::Escape);
    EXPECT_EQ(host.open, std::vector<DialogId>{DialogId::Skills}) << "only the top dialog closes";
    host.open.clear();

    PressKey(engine::KeyCode::Escape);
    ASSERT_EQ(host.open, std::vector<DialogId>{DialogId::OkCancel}) << "Home asks whether to quit";
    // The pointer form of any_cast gives null on a type mismatch instead of throwing. The
    // payload's type is what sets the quit prompt apart from any other OkCancel dialog.
    EXPECT_NE(std::any_cast<AppBootstrap::SystemQuitPromptMarker>(&host.lastPayload), nullptr);
    host.open.clear();

    for (ScreenId screen : {ScreenId::WorldMap, ScreenId::Challenges, ScreenId::Options}) {
        router->GoTo(screen);
        Settle(router);
        PressKey(engine::KeyCode::Escape);
        Settle(router);
        EXPECT_EQ(router->CurrentScreen(), ScreenId::Home) << EnumName(screen);
    }

    // The shop is entered from the world map on purpose: from Home, going back to the caller and
    // going Home would look the same.
    router->GoTo(ScreenId::WorldMap);
    Settle(router);
    router->GoTo(ScreenId::Shop);
    Settle(router);
    PressKey(engine::KeyCode::Escape);
    Settle(router);
    EXPECT_EQ(router->CurrentScreen(), ScreenId::WorldMap) << "the shop goes back where it came from";

    int pauses = 0;
    boot->CombatPauseHandler = [&] { ++pauses; };
    router->GoTo(ScreenId::Combat);
    Settle(router);
    PressKey(engine::KeyCode::Escape);
    EXPECT_EQ(pauses, 1);

    int intercepted = 0;
    // Returning true consumes the key. The pause count stays at 1 although combat is still the
    // current screen, so the interceptor is asked before the screen's own action.
    boot->BackKeyInterceptor = [&] { return ++intercepted > 0; };
    PressKey(engine::KeyCode::Escape);
    EXPECT_EQ(intercepted, 1);
    EXPECT_EQ(pauses, 1);
    // The host is a local that ends before TearDown, while the router lives until then, so the
    // router has to let go of it here.
    router->UnregisterDialogHost(&host);
}

TEST_F(AppBootstrapTest, MenuKeyPausesCombatOnlyWithoutADialog) {
    AppBootstrap* boot = AppBootstrap::EnsureBootstrapped();
    ScreenRouter* router = boot->screenRouter.Get();
    StubDialogHost host;
    router->RegisterDialogHost(&host);
    int pauses = 0;
    boot->CombatPauseHandler = [&] { ++pauses; };

    PressKey(engine::KeyCode::Menu);
    EXPECT_EQ(pauses, 0) << "not in combat";
    router->GoTo(ScreenId::Combat);
    Settle(router);
    host.open = {DialogId::Pause};
    // F1 does the same as the menu key. An open dialog blocks it, and the key is not kept for
    // later: the count is still 0 when the dialog has gone, and the next press makes it 1.
    PressKey(engine::KeyCode::F1);
    EXPECT_EQ(pauses, 0);
    host.open.clear();
    PressKey(engine::KeyCode::F1);
    EXPECT_EQ(pauses, 1);
    // Both keys arrive in one frame while combat is showing. Back pauses once, giving 2; had the
    // menu key been handled as well, the count would be 3.
    engine::Input::InjectKey(engine::KeyCode::Escape);
    engine::Input::InjectKey(engine::KeyCode::Menu);
    Frame();
    EXPECT_EQ(pauses, 2) << "with the back key pressed the menu key is not looked at";
    router->UnregisterDialogHost(&host);
}

TEST_F(AppBootstrapTest, PausingFlushesSnapshotProfileAndSettingsResumingSavesNothing) {
    AppBootstrap* boot = AppBootstrap::EnsureBootstrapped();
    int provided = 0;
    // The return type is spelled out because the body returns a plain snapshot, which must be
    // converted to an optional.
    boot->MidBattleSnapshotProvider = [&]() -> std::optional<BattleSnapshotData> {
        ++provided;
        BattleSnapshotData snapshot;
        snapshot.levelId = "h_2";
        return snapshot;
    };
    const fs::path profile = dataDir / SaveService::ProfileFileName;
    const fs::path settings = dataDir / SaveService::GlobalSettingsFileName;
    const fs::path snapshot = dataDir / SaveService::BattleSnapshotFileName;
    // Cleared first, so that files found later can only come from the pause and not from the boot.
    fs::remove(profile);
    fs::remove(settings);

    engine::Lifecycle::BroadcastApplicationPause(false);
    EXPECT_FALSE(fs::exists(profile)) << "resuming saves nothing";
    engine::Lifecycle::BroadcastApplicationPause(true);
    // A count of 1 after both broadcasts also shows that resuming did not ask for a snapshot.
    EXPECT_EQ(provided, 1);
    EXPECT_TRUE(fs::exists(profile));
    EXPECT_TRUE(fs::exists(settings));
    EXPECT_TRUE(fs::exists(snapshot));

    test::LogCapture log;
    fs::remove(profile);
    // A provider that throws is logged and costs only the snapshot. The profile was removed again
    // just above, so finding it afterwards proves that the flush carried on past the error.
    boot->MidBattleSnapshotProvider = []() -> std::optional<BattleSnapshotData> { throw std::runtime_error("boom"); };
    boot->FlushPersistentState(true);
    EXPECT_EQ(log.Errors("[TMV:BOOT] Failed capturing mid-battle snapshot: boom"), 1);
    EXPECT_TRUE(fs::exists(profile)) << "the profile is saved all the same";
}

TEST_F(AppBootstrapTest, PausingAndQuittingFlushTheSdkLedger) {
    // Counts the calls, so the test can tell one flush for the pause and one more for the quit,
    // with none for resuming.
    struct CountingLedger : IVelkorSdkLocalLedger {
        int flushes = 0;
        bool FlushIfDirty() override {
            ++flushes;
            return true;
        }
    } ledger;
    AppBootstrap::EnsureBootstrapped();
    // Registered after the boot has finished, so the boot has to look the ledger up when it pauses
    // or quits; a pointer fetched during start-up would miss it.
    ServiceLocator::Register<IVelkorSdkLocalLedger>(&ledger);
    engine::Lifecycle::BroadcastApplicationPause(false);
    EXPECT_EQ(ledger.flushes, 0);
    engine::Lifecycle::BroadcastApplicationPause(true);
    EXPECT_EQ(ledger.flushes, 1);
    engine::Lifecycle::BroadcastApplicationQuit();
    EXPECT_EQ(ledger.flushes, 2);
    // The locator holds the address of a local, which must be removed before that local goes away.
    ServiceLocator::Unregister<IVelkorSdkLocalLedger>();
}

// An exception during the boot is logged and passed on to the caller, and the boot stays
// uninitialised so that a later call can complete it. A half-finished boot must not count as done,
// or progress would go unsaved for the rest of the run.
TEST_F(AppBootstrapTest, ABootThatThrowsCanBeRetriedAndThenSaves) {
    bool failing = true;
    AppBootstrap::Ui.EnsureGlobalToast = [&] {
        if (failing) throw std::runtime_error("overlay failed");
    };
    test::LogCapture log;
    EXPECT_THROW(AppBootstrap::EnsureBootstrapped(), std::runtime_error);
    EXPECT_FALSE(AppBootstrap::IsInitialized());
    EXPECT_GE(log.Errors("[TMV:BOOT] AppBootstrap initialization failed: overlay failed"), 1);

    failing = false;
    AppBootstrap* boot = AppBootstrap::EnsureBootstrapped();
    ASSERT_NE(boot, nullptr);
    EXPECT_TRUE(AppBootstrap::IsInitialized()) << "a later call finishes the boot";
    ASSERT_NE(boot->Save(), nullptr);
    const fs::path profile = dataDir / SaveService::ProfileFileName;
    boot->Save()->Profile().orbs = 31;
    engine::Lifecycle::BroadcastApplicationPause(true);
    // A separate service reads the folder from disk, so 31 cannot come from the first one's
    // memory.
    SaveService reread(dataDir.string());
    reread.LoadAll();
    EXPECT_EQ(reread.Profile().orbs, 31) << "pausing saves after the retried boot";
}

TEST_F(AppBootstrapTest, SettingsWrittenByOneBootAreReadByTheNext) {
    AppBootstrap* boot = AppBootstrap::EnsureBootstrapped();
    boot->Localization()->SetLanguage(LanguageType::German);
    boot->Save()->Profile().orbs = 77;
    // Quitting writes the language and the orbs to disk. The object is destroyed only afterwards,
    // so the second boot can get them from nowhere but the files.
    engine::Lifecycle::BroadcastApplicationQuit();
    EXPECT_TRUE(fs::exists(dataDir / SaveService::ProfileFileName));

    engine::Destroy(boot->GetGameObject());
    // Destroy leaves the object alive until the queue is flushed. Without this line Instance would
    // still be set, and the next call would return the old boot.
    engine::DestroyQueue::Flush();
    EXPECT_EQ(AppBootstrap::Instance(), nullptr);
    EXPECT_FALSE(AppBootstrap::IsInitialized());
    EXPECT_EQ(ServiceLocator::TryGet<ISaveService>(), nullptr) << "services that went away are unregistered";

    // A fresh capture, so the count of 1 below belongs to the second boot alone.
    test::LogCapture log;
    AppBootstrap* again = AppBootstrap::EnsureBootstrapped();
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(again->Save()->Profile().orbs, 77);
    EXPECT_EQ(again->Localization()->CurrentLocaleCode(), "de");
    EXPECT_EQ(log.Count(LogLevel::Info, "AppBootstrap initialized cleanly (Locale=de, ActiveScene=Home)."), 1);
}

// A replacement killed before its rename leaves its temporary file in the data folder;
// the boot clears them, and nothing else of the folder.
TEST_F(AppBootstrapTest, TheBootSweepsTheTemporaryFilesOfKilledWrites) {
    // The first three names end in six characters after ".atomic-"; the last has five, so the
    // sweep passes it over.
    for (const char* name : {"velsdk_tx_ledger.json.atomic-Ab12Cd", "preferences.json.atomic-x9Y8z7",
                             "screenshot_20260301_120000.png.atomic-QWERTY", "notes.atomic-short"})
        std::ofstream(dataDir / name) << "partial";
    ASSERT_NE(AppBootstrap::EnsureBootstrapped(), nullptr);
    std::vector<std::string> leftovers;
    for (const auto& entry : fs::directory_iterator(dataDir)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".atomic-") != std::string::npos) leftovers.push_back(name);
    }
    // Comparing the whole list catches a file wrongly kept as well as one wrongly removed. With a
    // single name expected, the iterator's unspecified order does not matter.
    EXPECT_EQ(leftovers, std::vector<std::string>{"notes.atomic-short"}) << "not of the pattern: not the game's";
}

// Logging out keeps the boot object but must leave nothing of the old session behind: hooks, open
// dialogs, the Home screen's state and the config flags all go back to their starting point.
TEST_F(AppBootstrapTest, LogoutResetClearsHooksAndRuntimeState) {
    AppBootstrap* boot = AppBootstrap::EnsureBootstrapped();
    boot->BackKeyInterceptor = [] { return true; };
    boot->MenuKeyInterceptor = [] { return true; };
    boot->CombatPauseHandler = [] {};
    boot->MidBattleSnapshotProvider = [] { return std::optional<BattleSnapshotData>(); };
    int homeResets = 0;
    AppBootstrap::Ui.ResetHomeSessionState = [&] { ++homeResets; };
    // Each value is set to differ from the one expected after the reset, so a flag the reset
    // forgets shows up as a failure.
    GameConfig::SetShowAds(false);
    GameConfig::SetWasHelpArrowHome(true);
    GameConfig::SetBattleSpeedMultiplier(2);
    StubDialogHost host;
    host.open = {DialogId::Ok};
    boot->screenRouter->RegisterDialogHost(&host);

    boot->ResetRuntimeForLogout();
    // An empty std::function converts to false, so a single hook left in place makes the whole
    // expression true and fails the check.
    EXPECT_FALSE(boot->BackKeyInterceptor || boot->MenuKeyInterceptor || boot->CombatPauseHandler ||
                 boot->MidBattleSnapshotProvider);
    EXPECT_TRUE(host.open.empty());
    EXPECT_TRUE(GameConfig::ShowAds());
    EXPECT_FALSE(GameConfig::WasHelpArrowHome());
    EXPECT_EQ(GameConfig::BattleSpeedMultiplier(), 1);
    EXPECT_EQ(homeResets, 1);
    boot->screenRouter->UnregisterDialogHost(&host);
}

TEST_F(AppBootstrapTest, TheHitBoxTableNeverOutlivesTheBootsCatalog) {
    // A battle reads hit boxes from the boot's size catalog; the catalog dies with the boot.
    AppBootstrap* boot = AppBootstrap::EnsureBootstrapped();
    auto* sizes = ServiceLocator::TryGet<RealSizeDatabaseSO>();
    ASSERT_NE(sizes, nullptr);
    // The record goes in before Initialize, and its 0.5 differs from the default of 1, so the
    // lookups tell the catalog's box from the fallback. The manager works from the boot's catalog,
    // which is why the boot has to detach it when it is destroyed.
    sizes->entries.push_back({"crate", 0.f, 0.f, 0.5f, 0.5f});
    RealSizeManager::Initialize(sizes);
    ASSERT_EQ(RealSizeManager::Get("crate").xS, 0.5f);
    engine::Destroy(boot->GetGameObject());
    engine::DestroyQueue::Flush();
    EXPECT_FALSE(RealSizeManager::IsInitialized());
    EXPECT_EQ(RealSizeManager::Get("crate").xS, 1.f) << "the default box, not a freed record";

    // Another table is left alone when a boot goes; a test reset forgets every table.
    RealSizeDatabaseSO own;
    own.entries.push_back({"crate", 0.f, 0.f, 0.25f, 1.f});
    RealSizeManager::Initialize(&own);
    boot = AppBootstrap::EnsureBootstrapped();
    engine::Destroy(boot->GetGameObject());
    engine::DestroyQueue::Flush();
    // The boot detaches the manager only from its own catalog: a table set by someone else still
    // answers with 0.25 after the boot has come and gone.
    EXPECT_EQ(RealSizeManager::Get("crate").xS, 0.25f);
    // Needed before the test ends, because the table is a local and the manager would otherwise
    // keep pointing at it until TearDown.
    AppBootstrap::ResetForTests();
    EXPECT_FALSE(RealSizeManager::IsInitialized());
}

}  // namespace
}  // namespace gv
