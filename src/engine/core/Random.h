#pragma once
// Seedable random source for visual scatter and pitch jitter (not the battle's
// deterministic source). Same seed, same sequence on every platform.
#include <cstdint>

namespace engine {

class Random {
public:
    static void InitState(uint32_t seed);
    static float Value();                        // [0, 1], both ends included
    static float Range(float min, float max);    // [min, max]
    static int Range(int min, int maxExclusive); // [min, maxExclusive); min when the range is empty
    static uint32_t NextUInt();
    static void ResetForTests() { InitState(kDefaultSeed); }

    static constexpr uint32_t kDefaultSeed = 0x5EED1234u;
};

}  // namespace engine
