// The game program: reads the command line, starts the engine and runs the first scene.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Resources.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SoftwareRasterizerThreads.h"
#include "services/AppBootstrap.h"
#include "sdk/bridge/VelkorSdkBridge.h"
#include "services/ScreenRouter.h"
#include "ui/BattleStartGate.h"

namespace {
// Once the boot's workers have started, the process ends here and at once: the SDK's threads
// stop (writing their files), the output is flushed, and no static destructor runs beneath
// workers that may still be reading. Closing the GL driver would only free memory the exit
// gives back anyway.
[[noreturn]] void EndProcess(int code) {
    gv::VelkorSdkBridge::ShutdownNativeObjects();
    std::fflush(nullptr);
    std::_Exit(code);
}

// After Run everything else the game keeps is on disk: saves are written when the application
// quits, preferences when they change.
[[noreturn]] void Finish(int code, const gv::CommandLineOptions& options, const engine::SceneRenderer* renderer) {
    engine::Audio::KeepDeviceOpenAtExit();
    if (!options.screenshot.empty() && (renderer == nullptr || !renderer->LastScreenshotSaved())) {
        std::fprintf(stderr, "glintvane: screenshot '%s' was not written\n", options.screenshot.c_str());
        code = 1;
    }
    EndProcess(code);
}
}  // namespace

int main(int argc, char** argv) {
    gv::CommandLineOptions options;
    std::string error;
    if (!gv::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "glintvane: %s\n%s", error.c_str(), gv::CommandLineUsage());
        return 2;
    }
    if (options.help) {
        std::printf("%s", gv::CommandLineUsage());
        return 0;
    }
    if (!gv::CheckCommandLinePaths(options, error)) {
        std::fprintf(stderr, "glintvane: %s\n", error.c_str());
        return 2;
    }
    if (!options.dataDir.empty()) engine::Platform::SetPersistentDataPath(options.dataDir);
    if (!options.resourcesDir.empty()) engine::Resources::SetRoot(options.resourcesDir);
    if (!options.streamingAssetsDir.empty()) engine::Platform::SetStreamingAssetsPath(options.streamingAssetsDir);
    // Visual scatter differs run to run; the battle has its own seeded source.
    engine::Random::InitState(std::random_device{}());
    // Before the boot's workers start: it writes the environment.
    if (!options.headless) engine::SoftwareRasterizerThreads::LeaveCoreToMainThread();

    engine::ApplicationOptions appOptions;
    appOptions.headless = options.headless;
    appOptions.offscreen = options.offscreen;
    // Offscreen runs make screenshots and tests: N frames are N nominal steps of game time.
    appOptions.nominalFrameTime = options.offscreen;
    appOptions.leaveWindowForProcessExit = true;  // the program ends in Finish, right after Run
    appOptions.beforeWindowCreate = [] { engine::GraphicsDevice::PrepareWindowAttributes(); };
    // The sound device and its library (some thirty codec libraries) load after the first
    // picture: loading them beside the graphics driver held the window up, since the system's
    // loader takes one library at a time. The device is installed when it answers.
    if (!options.headless) appOptions.afterFirstFrame = [] { engine::Audio::BeginOpenDevice(); };
    gv::GameSetup::BeginBootLoads(options);
    engine::Application app(appOptions);
    if (!app.Init()) EndProcess(1);
    gv::GameSetup::Install(options);

    // With a window (real or offscreen) frames are drawn with GL; headless draws nothing.
    std::unique_ptr<engine::GraphicsDevice> device;
    std::unique_ptr<engine::SceneRenderer> renderer;
    if (!options.headless) {
        device = engine::GraphicsDevice::CreateForWindow(app.GetWindow()->Handle());
        if (!device) EndProcess(1);
        renderer = std::make_unique<engine::SceneRenderer>(device.get());
        renderer->SetScreenshotFolder(engine::Platform::PersistentDataPath());  // F12
        if (!options.screenshot.empty()) renderer->RequestScreenshotAtFrame(options.screenshot, options.frames);
        app.SetFrameRenderer(renderer.get());
    }

    if (!options.level.empty()) {
        // The developer switch goes the router's way, as Fight on the map does.
        gv::AppBootstrap* boot = gv::AppBootstrap::EnsureBootstrapped();
        if (boot == nullptr || !boot->screenRouter) {
            std::fprintf(stderr, "glintvane: no screen router to start the battle\n");
            EndProcess(1);
        }
        // Level data that cannot make a battle is refused as Fight refuses it.
        const gv::LevelPlayability::Result playable = gv::BattleStartGate::CheckAndLog(options.level);
        if (!playable.playable) {
            std::fprintf(stderr, "glintvane: level '%s' cannot be played: %s: %s\n", options.level.c_str(),
                         playable.field.c_str(), playable.reason.c_str());
            EndProcess(2);
        }
        boot->screenRouter->StartBattle(options.level, options.mode, false);
        Finish(app.Run(options.frames), options, renderer.get());
    }
    const std::string start = options.scene.empty() ? engine::SceneManager::SceneNameAt(0) : options.scene;
    if (!start.empty()) {
        if (!engine::SceneManager::IsInBuild(start)) {
            std::fprintf(stderr, "glintvane: no scene named '%s'\n", start.c_str());
            EndProcess(2);
        }
        engine::SceneManager::LoadSceneImmediate(start);
    }
    Finish(app.Run(options.frames), options, renderer.get());
}
