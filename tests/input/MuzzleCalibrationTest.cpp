/*
 * Checks the numbers that place muzzles, staff tips and weapon edges, and the debug records kept
 * for fired shots. The placement tests call static functions with hand-worked sizes; some first
 * call GameConfig::Init, because the result depends on view size and scale. The debug tests go
 * through shared static state: DebugDraw must be on before RecordShot, records then age against
 * engine time, and PruneExpired and DrawGizmos work on what is left.
 */
#include "input/MuzzleCalibration.h"

#include <gtest/gtest.h>

#include <string>

#include "core/GameConfig.h"
#include "engine/core/Time.h"

namespace gv {
namespace {

using engine::Vec2;

// The x range is 108 to 372, centred in a 480 wide view, and y stops at 140. Input {0, 200} is out
// on both axes and moves to the nearest limit on each.
TEST(MuzzleCalibrationTest, SlingPocketClampsEachAxisApart) {
    EXPECT_EQ(MuzzleCalibration::ClampSlingPocketWorld({0.f, 200.f}), Vec2(108.f, 140.f));
    EXPECT_EQ(MuzzleCalibration::ClampSlingPocketWorld({240.f, 60.f}), Vec2(240.f, 60.f));
    EXPECT_FLOAT_EQ(MuzzleCalibration::ClampSlingX(500.f), 372.f);
    EXPECT_FLOAT_EQ(MuzzleCalibration::ClampSlingX(-3.f), 108.f);
}

TEST(MuzzleCalibrationTest, AnchorOffsets) {
    // The offset is not one fixed share of the size passed in: 32 / 50 is 0.64, but 72 / 200 is
    // 0.36.
    EXPECT_EQ(MuzzleCalibration::GetIceTowerMuzzleOffsetWorld(50.f), Vec2(0.f, 32.f));
    EXPECT_EQ(MuzzleCalibration::GetIceTowerMuzzleOffsetWorld(200.f), Vec2(0.f, 72.f));
    EXPECT_FLOAT_EQ(MuzzleCalibration::IceTowerApexOffsetNormY(), 0.0575f);
    const Vec2 staff = MuzzleCalibration::GetMageStaffTipOffsetWorld(60.f, 90.f, true);
    // -25.2 is -0.42 * 60 and 3.6 is 0.04 * 90.
    EXPECT_NEAR(staff.x, -25.2f, 1e-4f);
    EXPECT_NEAR(staff.y, 3.6f, 1e-4f);
    const Vec2 left = MuzzleCalibration::GetOrbCrucibleOriginWorld(true);
    const Vec2 right = MuzzleCalibration::GetOrbCrucibleOriginWorld(false);
    EXPECT_NEAR(left.x, 43.2f, 1e-4f);
    EXPECT_NEAR(left.y, 92.f, 1e-4f);
    // 436.8 is 480 - 43.2, so the two origins mirror each other across a 480 wide view.
    EXPECT_NEAR(right.x, 436.8f, 1e-4f);
}

TEST(MuzzleCalibrationTest, LichWandAndMeleeEdgeByFacing) {
    struct Case {
        AnimDirectionType facing;
        Vec2 wand;
        Vec2 edge;
    };
    // Size 100 x 200 at (10, 20).
    const Case cases[] = {
        {AnimDirectionType::Front, {36.f, 0.f}, {10.f, -56.f}},
        {AnimDirectionType::Back, {24.f, 32.f}, {10.f, 96.f}},
        {AnimDirectionType::Left, {-40.f, 6.f}, {-34.f, 20.f}},
        {AnimDirectionType::Right, {40.f, 6.f}, {54.f, 20.f}},
        {static_cast<AnimDirectionType>(9), {36.f, 0.f}, {10.f, -56.f}},
    };
    // The wand result is an offset, while the edge is a world position with (10, 20) already in
    // it: for Front, y is 20 - 0.38 * 200 = -56. Value 9 is none of the four facings and must give
    // the Front results.
    for (const auto& c : cases) {
        const Vec2 wand = MuzzleCalibration::GetLichWandTipOffsetWorld(100.f, 200.f, c.facing);
        const Vec2 edge = MuzzleCalibration::GetMeleeWeaponEdgeWorldPos(10.f, 20.f, 100.f, 200.f, c.facing);
        EXPECT_NEAR(wand.x, c.wand.x, 1e-4f);
        EXPECT_NEAR(wand.y, c.wand.y, 1e-4f);
        EXPECT_NEAR(edge.x, c.edge.x, 1e-4f);
        EXPECT_NEAR(edge.y, c.edge.y, 1e-4f);
    }
    // Init must run before the call. The size is first scaled by 1.5, so 40 x 60 becomes 60 x 90,
    // and the offset is then divided by the view: x is 0.24 * 60 / 480 = 0.03.
    GameConfig::Init(480.f, 800.f, 1.5f);
    const Vec2 norm = MuzzleCalibration::GetLichWandTipOffsetNorm(40.f, 60.f, AnimDirectionType::Back);
    EXPECT_NEAR(norm.x, 0.24f * 60.f / 480.f, 1e-6f);
    EXPECT_NEAR(norm.y, 0.16f * 90.f / 800.f, 1e-6f);
}

TEST(MuzzleCalibrationTest, PixelAngleIsMeasuredInViewPixels) {
    GameConfig::Init(480.f, 800.f, 1.5f);
    // Equal normalised steps of 0.1 are 48 px across and 80 px up, so the angle is atan2(80, 48),
    // about 59.04 degrees, and not 45.
    EXPECT_NEAR(MuzzleCalibration::ComputePixelAngleDeg(0.5f, 0.5f, 0.6f, 0.6f), 59.036f, 0.01f);
    EXPECT_FLOAT_EQ(MuzzleCalibration::ComputePixelAngleDeg(0.3f, 0.3f, 0.3f, 0.3f), 0.f);
    // Straight down is reported as 270, not -90.
    EXPECT_NEAR(MuzzleCalibration::ComputePixelAngleDeg(0.5f, 0.5f, 0.5f, 0.4f), 270.f, 1e-3f);
}

TEST(MuzzleCalibrationTest, TowerCrystalTables) {
    struct Case {
        const char* key;
        float fraction;
    };
    // Keys are case sensitive: H_TOWER misses the h_tower value and gets 0.34, the same as the
    // unrelated key rock.
    const Case cases[] = {{"", 0.30f},          {"h_tower", 0.37f},   {"H_TOWER", 0.34f},
                          {"a_tower_big", 0.38f}, {"a_tower_small", 0.35f}, {"v_tower", 0.31f},
                          {"v_tower_small", 0.30f}, {"ch_f_smithy_tower", 0.33f}, {"ch_i_tower", 0.36f},
                          {"rock", 0.34f}};
    for (const auto& c : cases) {
        EXPECT_EQ(MuzzleCalibration::GetTowerCrystalApexOffsetFraction(c.key), Vec2(0.f, c.fraction)) << c.key;
    }
    EXPECT_EQ(MuzzleCalibration::GetTowerCrystalGlowColor("ch_i_tower"), engine::Color(0.38f, 0.94f, 1.f, 1.f));
    EXPECT_EQ(MuzzleCalibration::GetTowerCrystalGlowColor("ch_f_smithy_tower"), engine::Color(1.f, 0.56f, 0.16f, 1.f));
    EXPECT_EQ(MuzzleCalibration::GetTowerCrystalGlowColor("a_tower_big"), engine::Color(0.32f, 0.92f, 1.f, 1.f));
    EXPECT_EQ(MuzzleCalibration::GetTowerCrystalGlowColor("v_tower"), engine::Color(1.f, 0.8f, 0.28f, 1.f));
    EXPECT_EQ(MuzzleCalibration::GetTowerCrystalGlowColor("ch_u_altar"), engine::Color(0.28f, 0.9f, 1.f, 1.f));
    EXPECT_EQ(MuzzleCalibration::GetTowerCrystalGlowColor(""), engine::Color(0.28f, 0.9f, 1.f, 1.f));
}

class MuzzleDebugRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::ResetForTests();
        MuzzleCalibration::ClearDebugRecords();
    }
    void TearDown() override {
        // DebugDraw is static and would stay on for later tests, while the first record test
        // relies on finding it off.
        MuzzleCalibration::DebugDraw = false;
        MuzzleCalibration::ClearDebugRecords();
        engine::Time::ResetForTests();
    }
};

TEST_F(MuzzleDebugRecordsTest, RecordsOnlyWhileDebugDrawIsOn) {
    MuzzleCalibration::RecordShot("MageCast", {10.f, 20.f}, 90.f, engine::Color::White());
    EXPECT_TRUE(MuzzleCalibration::ActiveDebugRecords().empty());

    MuzzleCalibration::DebugDraw = true;
    MuzzleCalibration::RecordShot("FrostObelisk", {10.f, 20.f}, -90.f, engine::Color::White(), Vec2{5.f, 6.f});
    ASSERT_EQ(MuzzleCalibration::ActiveDebugRecords().size(), 1u);
    const auto& r = MuzzleCalibration::ActiveDebugRecords().front();
    EXPECT_EQ(r.Label, "FrostObelisk");
    // -90 is stored wrapped to 270, which keeps the same direction, (0, -1).
    EXPECT_FLOAT_EQ(r.AngleDeg, 270.f);
    EXPECT_NEAR(r.DirectionNormalized.x, 0.f, 1e-6f);
    EXPECT_NEAR(r.DirectionNormalized.y, -1.f, 1e-6f);
    EXPECT_TRUE(r.HasTarget);
    EXPECT_EQ(r.TargetWorld, Vec2(5.f, 6.f));
    EXPECT_FLOAT_EQ(r.ExpireUnscaledTime, 2.5f);
}

TEST_F(MuzzleDebugRecordsTest, FullListDropsOldestAndRecordsExpire) {
    MuzzleCalibration::DebugDraw = true;
    // Labels 0 to 48 go into a list that holds 48, so only label 0 falls out.
    for (int i = 0; i < 49; ++i) MuzzleCalibration::RecordShot(std::to_string(i), {}, 0.f, engine::Color::White());
    ASSERT_EQ(MuzzleCalibration::ActiveDebugRecords().size(), 48u);
    EXPECT_EQ(MuzzleCalibration::ActiveDebugRecords().front().Label, "1");

    MuzzleCalibration::PruneExpired(2.4f);
    EXPECT_EQ(MuzzleCalibration::ActiveDebugRecords().size(), 48u);
    // The limit is inclusive: a record that expires at 2.5 is gone at 2.5.
    MuzzleCalibration::PruneExpired(2.5f);
    EXPECT_TRUE(MuzzleCalibration::ActiveDebugRecords().empty());
}

TEST_F(MuzzleDebugRecordsTest, GizmosDrawOriginRayAndTarget) {
    MuzzleCalibration::DebugDraw = true;
    MuzzleCalibration::RecordShot("a", {10.f, 10.f}, 0.f, engine::Color(1, 0, 0, 1), Vec2{50.f, 60.f});
    MuzzleCalibration::RecordShot("b", {0.f, 0.f}, 90.f, engine::Color(0, 1, 0, 1));
    int spheres = 0;
    std::vector<engine::Vec3> lineEnds;
    MuzzleCalibration::GizmoSink sink;
    sink.Sphere = [&](engine::Vec3, float, engine::Color, bool) { ++spheres; };
    sink.Line = [&](engine::Vec3, engine::Vec3 to, engine::Color) { lineEnds.push_back(to); };
    MuzzleCalibration::DrawGizmos(sink);
    // Record a gives two spheres, for origin and target; b has no target and gives one.
    EXPECT_EQ(spheres, 3);
    ASSERT_EQ(lineEnds.size(), 3u);
    // Lines come in record order: the ray of a, its line to the target, then the ray of b. A ray
    // is 90 long, so a runs from x 10 to 100.
    EXPECT_NEAR(lineEnds[0].x, 100.f, 1e-4f);
    EXPECT_EQ(lineEnds[1], engine::Vec3(50.f, 60.f, 0.f));
    EXPECT_NEAR(lineEnds[2].y, 90.f, 1e-4f);
}

}  // namespace
}  // namespace gv
