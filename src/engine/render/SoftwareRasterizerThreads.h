#pragma once
// How many threads the software GL driver draws on. Mesa's llvmpipe, which machines without a
// GPU use, starts one drawing thread per core by default; the game's main thread then has no
// core of its own, and every frame it builds and hands to the driver waits on a drawing thread
// for its turn. One thread fewer than the cores draws a battle frame faster than one per core.
// A GPU driver ignores the setting.
namespace engine::SoftwareRasterizerThreads {

// The driver's name for the setting, read once when its first window is made.
inline constexpr const char* EnvironmentName = "LP_NUM_THREADS";

// Drawing threads for a machine of `cores` cores: one core is left to the main thread; on one
// core (or an unknown count) the main thread draws itself.
int ForCores(unsigned cores);

// Sets the driver's thread count for this machine unless the user set one. It writes the process
// environment, so it must run before any thread starts (others may read the environment) and
// before the first GL window.
void LeaveCoreToMainThread();

}  // namespace engine::SoftwareRasterizerThreads
