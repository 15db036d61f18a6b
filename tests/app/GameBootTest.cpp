#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <filesystem>
#include <thread>
#include <unistd.h>

#include "../support/TestDataFolder.h"
#include "../support/GameStatics.h"
#include "../support/LogCapture.h"
#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "core/GameConfig.h"
#include "core/GameEventBus.h"
#include "core/ILocalizationService.h"
#include "core/ISaveService.h"
#include "core/IVelkorSdkService.h"
#include "core/ServiceLocator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/EngineReset.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Resources.h"
#include "services/AppBootstrap.h"
#include "services/SaveService.h"
#include "ui/GlobalToastService.h"

namespace gv {
namespace {

namespace fs = std::filesystem;

class GameBootTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = fs::temp_directory_path() / ("glv_gameboot_" + std::to_string(::getpid()));
        test::RemoveGameDataFolder(dataDir);
        Reset();
        engine::Platform::SetPersistentDataPath(dataDir.string());
        engine::Preferences::ResetForTests(dataDir.string());
        engine::Resources::SetRoot(GLV_RESOURCES_DIR);
    }
    void TearDown() override {
        Reset();
        engine::Platform::SetPersistentDataPath("");
        engine::Preferences::ResetForTests("");
        engine::Resources::SetRoot("");
        test::RemoveGameDataFolder(dataDir);
    }
    static void Reset() {
        test::ResetGameStatics();
    }
    // One run of the program: install, first scene, 30 frames, quit.
    template <class DuringRun>
    void RunGame(DuringRun duringRun, bool waitForSdk = true) {
        CommandLineOptions options;
        options.headless = true;
        engine::ApplicationOptions appOptions;
        appOptions.headless = true;
        engine::Application app(appOptions);
        running = &app;
        ASSERT_TRUE(app.Init());
        GameSetup::Install(options);
        engine::SceneManager::LoadSceneImmediate(GameSetup::SceneNames[0]);
        app.StepFrames(30, 1.0 / 60.0);
        // Until the platform SDK is ready the quit saves nothing; its settings are read
        // on a worker, so the frames get a little real time.
        for (int i = 0; waitForSdk && i < 600 && !SdkReady(); ++i) {
            app.StepFrames(1, 1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        duringRun();
        app.Shutdown();
        running = nullptr;
    }

    static bool SdkReady() {
        auto* sdk = ServiceLocator::TryGet<IVelkorSdkService>();
        return sdk == nullptr || sdk->IsBootstrapReady();
    }

    fs::path dataDir;
    engine::Application* running = nullptr;  // during RunGame
};

TEST_F(GameBootTest, ABootWritesTheNewGameAndTheNextBootReadsItBack) {
    test::LogCapture log;
    RunGame([] {
        ASSERT_TRUE(AppBootstrap::IsInitialized());
        ServiceLocator::Get<ISaveService>().Profile().orbs = 42;
    });
    EXPECT_EQ(log.Count(LogLevel::Info, "[TMV:BOOT] AppBootstrap initialized cleanly (Locale=en, ActiveScene=BootIntro)."), 1);
    EXPECT_TRUE(fs::exists(dataDir / "save_slot_0.json"));
    EXPECT_TRUE(fs::exists(dataDir / "global_settings.json"));

    Reset();
    RunGame([] { EXPECT_EQ(ServiceLocator::Get<ISaveService>().Profile().orbs, 42); });
}

// The messages of the toasts on screen now.
std::vector<std::string> ToastsShown() {
    std::vector<std::string> shown;
    if (const GlobalToastService* overlay = GlobalToastService::ActiveInstance())
        for (const auto& toast : overlay->ActiveToasts())
            if (toast && toast->InUse) shown.push_back(toast->Message);
    return shown;
}

TEST_F(GameBootTest, ASaveThatFailsIsShownToThePlayerOncePerCause) {
    // A data folder that cannot be made (a file stands where its parent should be): every
    // save of the boot fails, and the toast is up once the game shows anything.
    const fs::path realDataDir = dataDir;
    fs::create_directories(realDataDir);
    std::ofstream(realDataDir / "blocker") << "a file, not a folder";
    engine::Platform::SetPersistentDataPath((realDataDir / "blocker" / "data").string());
    RunGame(
        [] {
            ASSERT_TRUE(AppBootstrap::IsInitialized());
            EXPECT_EQ(ToastsShown(), std::vector<std::string>{"Progress could not be saved"});
        },
        false);
    Reset();
    test::RemoveGameDataFolder(realDataDir);
    engine::Platform::SetPersistentDataPath(realDataDir.string());

    // A disk that starts failing while the game runs: one toast, in the player's language,
    // however many saves fail; once saves land again a new failure shows again.
    RunGame([this] {
        SaveService& save = *AppBootstrap::Instance()->Save();
        save.GlobalSettings().languageType = static_cast<int32_t>(LanguageType::German);
        save.SyncGlobalSettingsToGameConfig();
        ServiceLocator::Get<ILocalizationService>().SetLanguage(LanguageType::German);
        ASSERT_TRUE(ToastsShown().empty());
        save.SimulateWriteFailure = true;
        for (int orbs = 10; orbs < 15; ++orbs) {
            save.Profile().orbs = orbs;
            save.SaveProfile();
            running->StepFrames(1, 1.0 / 60.0);
        }
        EXPECT_EQ(ToastsShown(), std::vector<std::string>{"Fortschritt konnte nicht gespeichert werden"});
        save.SimulateWriteFailure = false;
        ASSERT_TRUE(save.SaveProfile());
        running->StepFrames(300, 1.0 / 60.0);  // the toast has gone
        ASSERT_TRUE(ToastsShown().empty());
        save.SimulateWriteFailure = true;
        save.Profile().orbs = 99;
        save.SaveProfile();
        running->StepFrames(1, 1.0 / 60.0);
        EXPECT_EQ(ToastsShown().size(), 1u);
        save.SimulateWriteFailure = false;
    });
}

}  // namespace
}  // namespace gv
