// The shipped game boots with its music and sounds in place: no clip that the
// boot or the battle asks for is missing from the audio catalog.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "../support/TestDataFolder.h"
#include "../support/GameStatics.h"
#include "../support/LogCapture.h"
#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "core/GameConfig.h"
#include "core/GameEventBus.h"
#include "core/IAudioService.h"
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

void ResetAll() {
    test::ResetGameStatics();
}

TEST(BootAudioTest, BootAndBattleClipsAreAllFound) {
    // The process id in the folder name gives two test processes running at once separate save
    // data.
    const fs::path dataDir = fs::temp_directory_path() / ("glv_bootaudio_" + std::to_string(::getpid()));
    test::RemoveGameDataFolder(dataDir);
    ResetAll();
    engine::Platform::SetPersistentDataPath(dataDir.string());
    engine::Preferences::ResetForTests(dataDir.string());
    engine::Resources::SetRoot(GLV_RESOURCES_DIR);
    // Declared outside the inner block, so it outlives the application and also hears what is
    // logged during shutdown; the counts are read after the block ends.
    test::LogCapture log;
    {
        engine::ApplicationOptions appOptions;
        appOptions.headless = true;
        engine::Application app(appOptions);
        ASSERT_TRUE(app.Init());
        GameSetup::Install(CommandLineOptions{.headless = true});
        engine::SceneManager::LoadSceneImmediate(GameSetup::SceneNames[0]);
        // Ten frames, a sixth of a second, let the first scene start before the audio service is
        // looked up.
        app.StepFrames(10, 1.0 / 60.0);
        auto* audio = ServiceLocator::TryGet<IAudioService>();
        ASSERT_NE(audio, nullptr);
        // The play calls return nothing that is checked here. A clip that cannot be found has to
        // show up as a warning in the captured log, so a newly used clip belongs in one of these
        // lists.
        for (const char* bgm : {"slayer", "home", "map", "battle"}) audio->PlayBgm(bgm);
        for (const char* sfx : {"fireball_launch", "frost_hit", "death_hit_lich", "die", "ice_tower"})
            audio->PlaySfx(sfx);
        audio->StartLoop("fireloop");
        audio->StopAllLoops();
        app.StepFrames(2, 1.0 / 60.0);
        app.Shutdown();
    }
    // The first count catches warnings that contain "not found" from the whole boot, the second
    // those that contain "AUDIO".
    EXPECT_EQ(log.Warnings("not found"), 0);
    EXPECT_EQ(log.Warnings("AUDIO"), 0);
    ResetAll();
    engine::Platform::SetPersistentDataPath("");
    engine::Preferences::ResetForTests("");
    engine::Resources::SetRoot("");
    test::RemoveGameDataFolder(dataDir);
}

}  // namespace
}  // namespace gv
