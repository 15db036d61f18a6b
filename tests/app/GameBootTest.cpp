#include <gtest/gtest.h>

#include <chrono>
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
    void RunGame(DuringRun duringRun) {
        CommandLineOptions options;
        options.headless = true;
        engine::ApplicationOptions appOptions;
        appOptions.headless = true;
        engine::Application app(appOptions);
        ASSERT_TRUE(app.Init());
        GameSetup::Install(options);
        engine::SceneManager::LoadSceneImmediate(GameSetup::SceneNames[0]);
        app.StepFrames(30, 1.0 / 60.0);
        // Until the platform SDK is ready the quit saves nothing; its settings are read
        // on a worker, so the frames get a little real time.
        for (int i = 0; i < 600 && !SdkReady(); ++i) {
            app.StepFrames(1, 1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        duringRun();
        app.Shutdown();
    }

    static bool SdkReady() {
        auto* sdk = ServiceLocator::TryGet<IVelkorSdkService>();
        return sdk == nullptr || sdk->IsBootstrapReady();
    }

    fs::path dataDir;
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

}  // namespace
}  // namespace gv
