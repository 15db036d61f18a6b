/*
 * Every draw advances one shared state, so a seed replays its sequence only if the calls come in
 * the same order; one extra draw shifts all that follow.
 */
#include "engine/core/Random.h"

namespace engine {

namespace {
// xorshift128
struct State {
    uint32_t x, y, z, w;
};

State MakeState(uint32_t seed) {
    State s{};
    s.x = seed;
    s.y = s.x * 1812433253u + 1u;
    s.z = s.y * 1812433253u + 1u;
    s.w = s.z * 1812433253u + 1u;
    if ((s.x | s.y | s.z | s.w) == 0u) s.w = 1u;  // all-zero state would stick
    return s;
}

State g_state = MakeState(Random::kDefaultSeed);
}  // namespace

void Random::InitState(uint32_t seed) { g_state = MakeState(seed); }

uint32_t Random::NextUInt() {
    State& s = g_state;
    const uint32_t t = s.x ^ (s.x << 11);
    s.x = s.y;
    s.y = s.z;
    s.z = s.w;
    s.w = s.w ^ (s.w >> 19) ^ t ^ (t >> 8);
    return s.w;
}

float Random::Value() {
    constexpr uint32_t kMask = 0x7FFFFFu;
    // A float holds 23 bits exactly, and dividing by the mask itself makes both 0 and 1 reachable.
    return static_cast<float>(NextUInt() & kMask) / static_cast<float>(kMask);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widened to 64 bits because a span such as -2000000000 to 2000000000 overflows int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    return static_cast<int>(min + static_cast<int64_t>(NextUInt() % span));
}

}  // namespace engine
