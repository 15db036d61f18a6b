/*
 * Samples the seeded generator and the Perlin noise many times over and asserts ranges, spread and
 * repeatability. The generator is reached through static calls that share one state, so each check
 * seeds it with InitState before drawing, and the first test ends by resetting it for whatever
 * runs next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Perlin.h"
#include "engine/core/Random.h"

namespace engine::test {
namespace {

TEST(RandomTest, SameSeedSameSequenceAndRangesHold) {
    auto draw = [](uint32_t seed) {
        Random::InitState(seed);
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) out.push_back(Random::Value());
        for (int i = 0; i < 50; ++i) out.push_back(static_cast<float>(Random::Range(-3, 4)));
        return out;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));
    Random::InitState(0);  // zero seed must not stick at zero
    EXPECT_NE(Random::NextUInt(), Random::NextUInt());

    Random::InitState(7);
    bool sawMin = false, sawMax = false;
    for (int i = 0; i < 2000; ++i) {
        // The integer form excludes its upper bound: Range(-3, 4) gives -3 to 3, and both ends
        // must turn up within the 2000 draws.
        const int v = Random::Range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        sawMin |= v == -3;
        sawMax |= v == 3;
        const float f = Random::Range(1.5f, 2.5f);
        ASSERT_GE(f, 1.5f);
        ASSERT_LE(f, 2.5f);
    }
    EXPECT_TRUE(sawMin && sawMax);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // An empty or reversed range gives back its first argument.
    EXPECT_EQ(Random::Range(5, 2), 5);
    Random::ResetForTests();
}

TEST(PerlinTest, StaysInUnitRangeIsSmoothAndRepeatable) {
    // Starts inverted so that the first sample replaces both.
    float lo = 1.f, hi = 0.f;
    for (int i = 0; i < 200; ++i) {
        for (int j = 0; j < 200; ++j) {
            const float x = i * 0.173f - 17.f;
            const float y = j * 0.219f + 3.f;
            const float v = PerlinNoise(x, y);
            ASSERT_GE(v, 0.f);
            ASSERT_LE(v, 1.f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            ASSERT_NEAR(PerlinNoise(x + 0.001f, y), v, 0.01f) << "continuous";
        }
    }
    EXPECT_LT(lo, 0.25f);
    EXPECT_GT(hi, 0.75f);
    // Gradient noise is zero at whole-number points, which lands on 0.5, the middle of the unit
    // range.
    EXPECT_FLOAT_EQ(PerlinNoise(3.f, 4.f), 0.5f);
    EXPECT_EQ(PerlinNoise(1.3f, 2.7f), PerlinNoise(1.3f, 2.7f));
    EXPECT_NE(PerlinNoise(1.3f, 2.7f), PerlinNoise(2.7f, 1.3f));
    const float far = PerlinNoise(1e7f + 0.5f, -1e7f + 0.25f);
    EXPECT_TRUE(far >= 0.f && far <= 1.f);
    EXPECT_FLOAT_EQ(PerlinNoise(NAN, 1.f), 0.5f);
}

}  // namespace
}  // namespace engine::test
