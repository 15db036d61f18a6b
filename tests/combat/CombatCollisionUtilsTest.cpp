#include <gtest/gtest.h>

#include <cmath>

#include "../support/BattleTestSupport.h"
#include "combat/CombatCollisionUtils.h"

namespace gv::test {
namespace {

class CombatCollisionUtilsTest : public BattleTest {};

TEST_F(CombatCollisionUtilsTest, TouchingBoxesOverlapInclusively) {
    // 20 dp = 30 px boxes; centres exactly 30 px apart horizontally.
    const float dx = 30.f / 480.f;
    EXPECT_TRUE(CombatCollisionUtils::IntersectRects(0.5f, 0.5f, 20, 20, nullptr, false, false, 0.5f + dx, 0.5f, 20, 20,
                                                     nullptr, false, false, 1.f));
    EXPECT_FALSE(CombatCollisionUtils::IntersectRects(0.5f, 0.5f, 20, 20, nullptr, false, false, 0.5f + dx, 0.5f, 20,
                                                      20, nullptr, false, false, 0.99f));
}

TEST_F(CombatCollisionUtilsTest, BroadTestIsStrictAt96Point75Pixels) {
    // From 0.25 these offsets come out at exactly 96.75 px once multiplied back; one
    // float step nearer is inside.
    const float atX = 0.25f + 96.75f / 480.f;
    const float atY = 0.25f + 96.75f / 800.f;
    ASSERT_EQ((atX - 0.25f) * 480.f, 96.75f);
    ASSERT_EQ((atY - 0.25f) * 800.f, 96.75f);
    struct Case {
        float x, y;
        bool hit;
    };
    const Case cases[] = {
        {atX, 0.25f, false},
        {std::nextafter(atX, 0.f), 0.25f, true},
        {0.25f, atY, false},
        {0.25f, std::nextafter(atY, 0.f), true},
        {std::nextafter(atX, 0.f), std::nextafter(atY, 0.f), true},
        {0.25f - (atX - 0.25f), 0.25f, false},  // the other side
    };
    auto a = MakeProbe(0.25f, 0.25f, 43.f);
    for (const Case& c : cases) {
        auto b = MakeProbe(c.x, c.y, 43.f);
        EXPECT_EQ(CombatCollisionUtils::SimpleBoxIntersect(a.get(), b.get()), c.hit) << c.x << " " << c.y;
    }
    EXPECT_FALSE(CombatCollisionUtils::SimpleBoxIntersect(a.get(), nullptr));
}

TEST_F(CombatCollisionUtilsTest, FlipMirrorsTheHitBoxCentre) {
    RealSizeEntry rs;
    rs.xcMod = 0.1f;
    // A 43 dp sprite's box centre sits 6.45 px right of its position (left when flipped):
    // a point probe there touches it only on that side at a tiny factor.
    const float off = 6.45f / 480.f;
    auto test = [&](float probeX, bool flip) {
        return CombatCollisionUtils::IntersectRects(0.5f, 0.5f, 43, 43, &rs, flip, false, probeX, 0.5f, 0.f, 0.f,
                                                    nullptr, false, false, 0.0001f);
    };
    EXPECT_TRUE(test(0.5f + off, false));
    EXPECT_FALSE(test(0.5f - off, false));
    EXPECT_TRUE(test(0.5f - off, true));
}

TEST_F(CombatCollisionUtilsTest, RotatedTestOfUnrotatedBoxesMatchesHitBoxTest) {
    auto spell = MakeProbe(0.5f, 0.5f, 20.f);
    auto building = MakeProbe(0.5f + 20.f / 480.f, 0.5f, 20.f);
    for (float mult : {0.5f, 0.8f, 1.f, 1.5f})
        EXPECT_EQ(CombatCollisionUtils::RotatedIntersect(spell.get(), building.get(), mult),
                  CombatCollisionUtils::Intersect(spell.get(), building.get(), mult, false))
            << mult;
    building->RotationDeg = 45.f;
    EXPECT_TRUE(CombatCollisionUtils::RotatedIntersect(spell.get(), building.get(), 1.f));
}

TEST_F(CombatCollisionUtilsTest, PredictiveTest) {
    auto creep = MakeProbe(0.5f, 0.6f, 43.f);
    auto shot = MakeProbe(0.5f, 0.2f, 20.f);
    float hx = 1, hy = 1;
    EXPECT_TRUE(CombatCollisionUtils::CanBeShotPredictive(creep.get(), 0.f, 270.f, shot.get(), 0.006f, 90.f, hx, hy, 240));
    EXPECT_FLOAT_EQ(hx, 0.5f);
    EXPECT_GT(hy, 0.2f);
    EXPECT_LT(hy, 0.6f);
    // Flying away from the field: out on the first simulated tick.
    auto edge = MakeProbe(0.5f, 0.999f, 20.f);
    EXPECT_FALSE(CombatCollisionUtils::CanBeShotPredictive(creep.get(), 0.f, 0.f, edge.get(), 0.006f, 90.f, hx, hy, 240));
    EXPECT_EQ(hx, 0.f);
    EXPECT_FALSE(CombatCollisionUtils::CanBeShotPredictive(creep.get(), 0.f, 0.f, shot.get(), 0.f, 90.f, hx, hy, 240));
}

}  // namespace
}  // namespace gv::test
