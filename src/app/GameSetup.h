#pragma once
// What the program installs into the engine before the first scene: the game's scenes,
// the "AppBootstrap" template and the platform SDK.
namespace gv {

struct CommandLineOptions;

class GameSetup {
public:
    static constexpr const char* SceneNames[] = {"00_BootIntro", "01_ResourceLoader", "02_Home",   "03_WorldMap",
                                                 "04_Challenges", "05_Shop",          "06_Options", "07_Combat"};

    // What the boot reads from disk alone, begun on workers before the window and GL
    // start (the longest wait of the start-up): the catalogs, the crypto library and, with a
    // window, fontconfig.
    static void BeginBootLoads(const CommandLineOptions& options);
    static void Install(const CommandLineOptions& options);
    static void RegisterScenes();
    static void RegisterTemplates();
    static void InstallPlatformSdk(const CommandLineOptions& options);
};

}  // namespace gv
