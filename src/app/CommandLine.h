#pragma once
// The game's command line.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Enums.h"

namespace gv {

struct CommandLineOptions {
    bool headless = false;   // no window, no GL
    bool offscreen = false;  // a window on SDL's offscreen driver
    int64_t frames = 0;      // exit cleanly after this many frames (0: run until quit)
    std::string dataDir;     // persistent data folder override
    std::string resourcesDir;
    std::string streamingAssetsDir;  // where the platform SDK settings are read from
    std::string scene;       // start scene (default: the first registered one)
    std::string screenshot;  // PNG written after the last of --frames frames (needs GL)
    // Developer switch: start this level's battle as the router does after Fight
    // (the scene is then 07_Combat, given or not).
    std::string level;
    GameMode mode = GameMode::Normal;
    bool help = false;
};

// False with a message for unknown options, missing values or a bad frame count.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLineOptions& out, std::string& error);
const char* CommandLineUsage();
// What the options name on disk, before the game starts: a resource folder must hold the
// game's data (its "RawData" folder), and a screenshot may only go where nothing is yet or
// to a regular file. False with a message otherwise.
bool CheckCommandLinePaths(const CommandLineOptions& options, std::string& error);

}  // namespace gv
