// The game program: reads the command line, starts the engine and runs the first scene.
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Resources.h"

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
    if (!options.dataDir.empty()) engine::Platform::SetPersistentDataPath(options.dataDir);
    if (!options.resourcesDir.empty()) engine::Resources::SetRoot(options.resourcesDir);
    // Visual scatter differs run to run; the battle has its own seeded source.
    engine::Random::InitState(std::random_device{}());

    engine::ApplicationOptions appOptions;
    appOptions.headless = options.headless;
    appOptions.offscreen = options.offscreen;
    engine::Application app(appOptions);
    if (!app.Init()) return 1;

    const std::string start = options.scene.empty() ? engine::SceneManager::SceneNameAt(0) : options.scene;
    if (!start.empty()) {
        if (!engine::SceneManager::IsInBuild(start)) {
            std::fprintf(stderr, "glintvane: no scene named '%s'\n", start.c_str());
            return 2;
        }
        engine::SceneManager::LoadSceneImmediate(start);
    }
    return app.Run(options.frames);
}
