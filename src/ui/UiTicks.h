#pragma once
// Tick counting for the UI animators that step in whole ticks of 1/60 s from a time
// accumulator. A hair of tolerance keeps float sums such as 0.05 s from losing their
// last whole tick to rounding.
namespace gv {

inline constexpr float UiTickSeconds = 1.f / 60.f;

// Takes one tick off the accumulator when it holds one; false otherwise.
inline bool ConsumeUiTick(float& accumulator, float tick = UiTickSeconds) {
    constexpr float Tolerance = 1e-5f;
    if (accumulator + Tolerance < tick) return false;
    accumulator -= tick;
    if (accumulator < 0.f) accumulator = 0.f;
    return true;
}

}  // namespace gv
