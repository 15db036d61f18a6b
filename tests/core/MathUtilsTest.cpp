/*
 * Checks the geometry, hit tests, meteor launch and random source in MathUtils, and the guarded
 * number conversions. Many cases sit on a border, such as ties, touching boxes, empty ranges and
 * non-finite numbers, because the game's rules depend on which side those fall. Functions that mix
 * normalized, dp and pixel units read the static GameConfig, so the fixture resets it and the
 * random seed before each test. The expected pixel values assume the 480 x 800 view at density
 * 1.5.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

#include "core/GameConfig.h"
#include "core/MathUtils.h"
#include "core/Numeric.h"
#include "core/RealSize.h"

namespace gv {
namespace {

using engine::Vec2;

class MathUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameConfig::ResetForTests();
        // A fixed seed makes the random tests draw the same numbers on every run.
        MathUtils::SetRandomSeed(1234);
    }
};

TEST_F(MathUtilsTest, AnglesAreCounterClockwiseInZeroTo360) {
    struct Case { float x2, y2, expected; };
    const Case cases[] = {{0, 0, 0}, {0, -1, 270}, {-1, 0, 180}, {1, 0, 0}, {0, 1, 90}, {1, 1, 45}};
    for (const auto& c : cases) EXPECT_NEAR(MathUtils::CalculateAngle(0, 0, c.x2, c.y2), c.expected, 1e-3f);
    // The angle is about -0.0000057 degrees. Adding 360 to that in float rounds to 360 itself,
    // which lies outside the half-open range, so the wrap has to handle it.
    EXPECT_LT(MathUtils::CalculateAngle(0, 0, 1.f, -1e-7f), 360.f);
    EXPECT_FLOAT_EQ(MathUtils::NormalizeAngle(-30.f), 330.f);
    EXPECT_FLOAT_EQ(MathUtils::NormalizeAngle(725.f), 5.f);
}

TEST_F(MathUtilsTest, MoveDirectionPrefersVerticalOnTies) {
    // On a tie the vertical axis decides: positive y gives Back, while zero y, as in the next
    // line, gives Front.
    EXPECT_EQ(MathUtils::GetMoveDirection(1, 1), AnimDirectionType::Back);
    EXPECT_EQ(MathUtils::GetMoveDirection(0, 0), AnimDirectionType::Front);
    EXPECT_EQ(MathUtils::GetMoveDirection(-2, 1), AnimDirectionType::Left);
    EXPECT_EQ(MathUtils::GetMoveDirection(2, -1), AnimDirectionType::Right);
    EXPECT_EQ(MathUtils::GetAnimAttackDirection(0.5f, 0.5f, 0.5f, 0.1f), AnimDirectionType::Front);
}

TEST_F(MathUtilsTest, DistancesAndLines) {
    // The distance is exactly 5, so the border belongs to the circle.
    EXPECT_TRUE(MathUtils::IsInRangeCircle(0, 0, 3, 4, 5));
    EXPECT_FALSE(MathUtils::IsInRangeCircle(0, 0, 3, 4.01f, 5));
    EXPECT_FLOAT_EQ(MathUtils::DistancePixelsFromNorm(0, 0, 0.5f, 0.f), 240.f);
    float hitX = -1;
    EXPECT_FALSE(MathUtils::LineIntersectHorizontal(0.3f, 0.5f, 0.9f, 0.5f, 0.2f, hitX));
    // A level line never meets another height, so there is no hit, yet hitX is still overwritten
    // with the start x.
    EXPECT_FLOAT_EQ(hitX, 0.3f);
    // The whole line counts: the target lies beyond the segment.
    EXPECT_TRUE(MathUtils::LineIntersectHorizontal(0, 0, 1, 1, 2, hitX));
    EXPECT_FLOAT_EQ(hitX, 2.f);
    float x = -0.5f, y = 1.5f;
    MathUtils::ClampNormalizedPosition(x, y, 0, 1, 0, 1);
    EXPECT_FLOAT_EQ(x, 0.f);
    EXPECT_FLOAT_EQ(y, 1.f);
}

TEST_F(MathUtilsTest, EvenOddContainment) {
    const std::vector<Vec2> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Repeats its first point at the end. The zero-length closing edge must not change the
    // even-odd count.
    const std::vector<Vec2> closed{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    EXPECT_TRUE(MathUtils::ContainsPoint(square, {0.5f, 0.5f}));
    EXPECT_TRUE(MathUtils::ContainsPoint(closed, {0.5f, 0.5f}));
    EXPECT_FALSE(MathUtils::ContainsPoint(closed, {1.5f, 0.5f}));
    EXPECT_FALSE(MathUtils::ContainsPoint(std::vector<Vec2>{{0, 0}, {1, 1}}, {0.5f, 0.5f}));
    const std::vector<float> xs{0, 1, 1, 0}, ys{0, 0, 1, 1}, shortYs{0, 0, 1};
    EXPECT_TRUE(MathUtils::ContainsPoint(xs, ys, 0.25f, 0.75f));
    // Four x values against three y values are rejected instead of being read past the end.
    EXPECT_FALSE(MathUtils::ContainsPoint(xs, shortYs, 0.25f, 0.75f));
}

TEST_F(MathUtilsTest, TouchingBoxesOverlapOnlyForSpriteHitBoxes) {
    // Both box tests here are strict: sharing an edge does not count as overlap.
    EXPECT_FALSE(MathUtils::RotatedIntersect(0, 0, 10, 10, 0, 10, 0, 10, 10, 0));
    EXPECT_FALSE(MathUtils::SimpleBoxIntersect(0, 0, 10, 10, 10, 0, 10, 10));
    // Two 10 dp sprites 15 px apart (10 dp = 15 px at density 1.5) just touch.
    const float dx = 15.f / 480.f;
    // Half widths of 7.5 px each add up to the 15 px distance, and here touching counts. 15 / 480
    // is 1/32, which float holds exactly. The next case is 15.15 px apart and misses.
    EXPECT_TRUE(MathUtils::Intersect(0.5f, 0.5f, 10, 10, nullptr, false, 0.5f + dx, 0.5f, 10, 10, nullptr, false, 1.f,
                                     false, false));
    EXPECT_FALSE(MathUtils::Intersect(0.5f, 0.5f, 10, 10, nullptr, false, 0.5f + dx * 1.01f, 0.5f, 10, 10, nullptr,
                                      false, 1.f, false, false));
}

TEST_F(MathUtilsTest, IntersectAppliesRealSizeShiftsAndFlips) {
    RealSizeEntry shifted{"s", 0.5f, 0.f, 1.f, 1.f};  // centre half a width to the right
    // Box 1 (10 dp = 15 px) shifted right by 7.5 px; box 2 lies 20 px to the right of box 1's origin.
    const float dx = 20.f / 480.f;
    // The shift leaves 20 - 7.5 = 12.5 px between the centres, less than the 15 px reach. Flipped,
    // it is 20 + 7.5 = 27.5 px and the boxes miss.
    EXPECT_TRUE(MathUtils::Intersect(0.5f, 0.5f, 10, 10, &shifted, false, 0.5f + dx, 0.5f, 10, 10, nullptr, false,
                                     1.f, false, false));
    // Flipped in x the shift goes left, away from box 2.
    EXPECT_FALSE(MathUtils::Intersect(0.5f, 0.5f, 10, 10, &shifted, true, 0.5f + dx, 0.5f, 10, 10, nullptr, false,
                                      1.f, false, false));
    RealSizeEntry down{"d", 0.f, 0.5f, 1.f, 1.f};  // centre shifted down on screen
    const float dy = 20.f / 800.f;
    // Box 2 has the smaller y, which is lower on screen, so a downward shift brings the boxes
    // together, again to 12.5 px.
    EXPECT_TRUE(MathUtils::Intersect(0.5f, 0.5f, 10, 10, &down, false, 0.5f, 0.5f - dy, 10, 10, nullptr, false, 1.f,
                                     false, false));
    EXPECT_FALSE(MathUtils::Intersect(0.5f, 0.5f, 10, 10, &down, false, 0.5f, 0.5f - dy, 10, 10, nullptr, false, 1.f,
                                      true, false));
}

TEST_F(MathUtilsTest, RotatedBoxCornerIsNotInsideItsAxisAlignedBounds) {
    // A 10x10 box turned 45 degrees reaches 7.07 along the axes but only 3.54 along the diagonal.
    // A small box at (5, 5) lies inside the turned box's bounds (7.07) but outside the box itself.
    EXPECT_FALSE(MathUtils::RotatedIntersect(0, 0, 10, 10, 45, 5.5f, 5.5f, 2, 2, 0));
    EXPECT_TRUE(MathUtils::RotatedIntersect(0, 0, 10, 10, 45, 2.f, 2.f, 2, 2, 0));
}

TEST_F(MathUtilsTest, MeteorLaunchReachesTheTargetAtHeightZero) {
    float sx, sy, vx, vy, vz;
    MathUtils::CalculateMeteorLaunch(0.5f, 0.3f, 0.6f, 60, sx, sy, vx, vy, vz);
    // The start is offset from the target by 1 in x and 0.6 in y, and 60 steps cover that: 1.5 -
    // 60/60 = 0.5 and 0.9 - 60 * 0.01 = 0.3.
    EXPECT_FLOAT_EQ(sx, 1.5f);
    EXPECT_FLOAT_EQ(sy, 0.9f);
    EXPECT_FLOAT_EQ(vx, -1.f / 60.f);
    EXPECT_NEAR(vy, -0.01f, 1e-7f);
    EXPECT_FLOAT_EQ(vz, -0.01f);
    // Zero ticks are treated as one, which avoids a division by zero.
    MathUtils::CalculateMeteorLaunch(0.5f, 0.3f, 0.6f, 0, sx, sy, vx, vy, vz);
    EXPECT_FLOAT_EQ(vx, -1.f);
}

TEST_F(MathUtilsTest, RandomRangesAndDegenerateArguments) {
    EXPECT_EQ(MathUtils::RandomInt(0), 0);
    EXPECT_EQ(MathUtils::RandomInt(-3), 0);
    // An empty or reversed range returns its first argument.
    EXPECT_EQ(MathUtils::RandomRange(5, 5), 5);
    EXPECT_EQ(MathUtils::RandomRange(7, 2), 7);
    // With 20000 draws over 100 values, a value that never appears points to a gap in the range,
    // not to chance.
    bool seen[100] = {};
    for (int i = 0; i < 20000; ++i) {
        const int r = MathUtils::RandomInt(100);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 100);
        seen[r] = true;
        const int s = MathUtils::RandomRange(-3, 4);
        ASSERT_GE(s, -3);
        ASSERT_LT(s, 4);
        const float f = MathUtils::RandomFloat();
        ASSERT_GE(f, 0.f);
        ASSERT_LT(f, 1.f);
        const float g = MathUtils::RandomRange(480.f, 610.f);
        ASSERT_GE(g, 480.f);
        // The integer range excludes its upper end, but the float range may reach it.
        ASSERT_LE(g, 610.f);
    }
    for (bool s : seen) EXPECT_TRUE(s);
    EXPECT_FALSE(MathUtils::RandomBool(0.f));
    EXPECT_TRUE(MathUtils::RandomBool(1.f));
}

TEST_F(MathUtilsTest, SeededSourceIsReproducible) {
    MathUtils::SetRandomSeed(99);
    std::vector<int> first;
    for (int i = 0; i < 16; ++i) first.push_back(MathUtils::RandomInt(1000));
    MathUtils::SetRandomSeed(99);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(MathUtils::RandomInt(1000), first[i]);
}

// A seed is the whole 64-bit number: seeds 2^32 apart, or apart only in the sign of the
// upper half, draw sequences of their own.
TEST_F(MathUtilsTest, EverySixtyFourBitSeedDrawsItsOwnSequence) {
    auto draws = [](int64_t seed) {
        // Reseeds on each call, so a sequence depends only on its seed and not on the order of the
        // comparisons.
        MathUtils::SetRandomSeed(seed);
        std::vector<int> d;
        for (int i = 0; i < 16; ++i) d.push_back(MathUtils::RandomInt(1 << 30));
        return d;
    };
    // The seeds fall into groups with equal lower halves: three end in 1, two in all ones and two
    // in all zeros. A generator that dropped the upper half would repeat itself within each group.
    const int64_t seeds[] = {1, (int64_t{1} << 32) + 1, -(int64_t{1} << 32) + 1, INT64_MAX, INT64_MIN, -1,
                             INT64_MAX - 0xFFFFFFFFLL};
    for (size_t a = 0; a < std::size(seeds); ++a)
        for (size_t b = a + 1; b < std::size(seeds); ++b)
            EXPECT_NE(draws(seeds[a]), draws(seeds[b])) << seeds[a] << " and " << seeds[b];
}

TEST(NumericTest, RoundingIsHalfToEvenAndConversionsAreGuarded) {
    const std::pair<float, float> cases[] = {{0.5f, 0.f}, {1.5f, 2.f}, {2.5f, 2.f}, {-0.5f, -0.f}, {-1.5f, -2.f}, {2.6f, 3.f}};
    // Halves go to the even neighbour, so 1.5 and 2.5 both give 2. Since -0 equals 0 here, the
    // sign of a zero is not checked.
    for (auto [v, r] : cases) EXPECT_EQ(RoundHalfEven(v), r) << v;
    // A plain cast of NaN or infinity to int is undefined, so NaN becomes 0 and the infinities
    // stop at the int limits.
    EXPECT_EQ(SafeTruncToInt(std::nan("")), 0);
    EXPECT_EQ(SafeFloorToInt(INFINITY), INT32_MAX);
    EXPECT_EQ(SafeCeilToInt(-INFINITY), INT32_MIN);
    EXPECT_EQ(SafeTruncToInt(-2.7), -2);
    // Floor goes down to -3, whereas truncation above moves -2.7 toward zero, to -2.
    EXPECT_EQ(SafeFloorToInt(-2.2), -3);
    EXPECT_EQ(SafeRoundToInt(2.5), 2);
}

}  // namespace
}  // namespace gv
