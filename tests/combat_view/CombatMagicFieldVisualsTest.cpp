#include <gtest/gtest.h>

#include "CombatDriverFixture.h"
#include "combat_view/CombatMagicFieldVisuals.h"
#include "data/BalanceConfigSO.h"
#include "vfx/GlintvaneStringVFX.h"
#include "vfx/MagicFieldParticleBar.h"
#include "vfx/MotionInkTrailVFX.h"
#include "vfx/OrbGravityWellVFX.h"

namespace gv::test {
namespace {

TEST(CombatMagicFieldRules, AFlickShowsItsAimFromTheBeamLineAndAPullFollowsTheFinger) {
    using V = CombatMagicFieldVisuals;
    const float beamY = 91.f;
    // Up by 8 px or less: the pocket follows the clamped finger.
    V::DragPose pose = V::ResolveDragPose({250.f, 58.f}, {240.f, 50.f}, beamY);
    EXPECT_FALSE(pose.AimPreview);
    EXPECT_EQ(pose.Origin, engine::Vec2(250.f, 58.f));
    pose = V::ResolveDragPose({20.f, 10.f}, {240.f, 50.f}, beamY);
    EXPECT_EQ(pose.Origin, engine::Vec2(108.f, 26.f));  // the pocket's box
    // Above: aimed from where the stroke crosses the beam, tension full at 110 px.
    pose = V::ResolveDragPose({240.f, 105.f}, {240.f, 50.f}, beamY);
    EXPECT_TRUE(pose.AimPreview);
    EXPECT_EQ(pose.Origin, engine::Vec2(240.f, 91.f));
    EXPECT_FLOAT_EQ(pose.Tension, 0.5f);
    EXPECT_NEAR(pose.Aim.y, 1.f, 1e-6f);
    pose = V::ResolveDragPose({340.f, 150.f}, {240.f, 50.f}, beamY);
    EXPECT_FLOAT_EQ(pose.Tension, 1.f);
    EXPECT_NEAR(pose.Origin.x, 281.f, 1e-3f);
    EXPECT_NEAR(V::AimOf(90.f).y, 1.f, 1e-6f);
}

class CombatMagicFieldVisualsTest : public CombatDriverFixture {};

TEST_F(CombatMagicFieldVisualsTest, EveryBattleMakesTheFieldVisualsAndTheyFollowTheSling) {
    CombatSceneController* driver = MakeDriver();
    Step(2);
    CombatMagicFieldVisuals& field = driver->MagicField();
    ASSERT_NE(field.magicFieldBar.Get(), nullptr);
    ASSERT_NE(field.glintvaneStringVfx.Get(), nullptr);
    ASSERT_NE(field.leftOrbWell.Get(), nullptr);
    ASSERT_NE(field.rightOrbWell.Get(), nullptr);
    ASSERT_NE(field.motionInkTrail.Get(), nullptr);
    EXPECT_NE(driver->LightingManager(), nullptr);
    EXPECT_FALSE(field.UsesExternalSlingString());  // the bar's own string

    // A press in the field pulls the string; letting go without a shot lets it spring back.
    engine::Input::InjectMouseButton(engine::MouseButton::Left, true, {240.f, 60.f});
    Step(1);
    EXPECT_TRUE(field.IsStringPulling());
    engine::Input::InjectMouseMove({244.f, 40.f});
    Step(1);
    EXPECT_TRUE(field.IsStringPulling());
    engine::Input::InjectMouseButton(engine::MouseButton::Left, false, {244.f, 40.f});
    Step(1);
    EXPECT_FALSE(field.IsStringPulling());

    // A press over an orb well never pulls the string.
    engine::Input::InjectMouseButton(engine::MouseButton::Left, true, {30.f, 30.f});
    Step(1);
    EXPECT_TRUE(field.OrbTouchActive());
    EXPECT_FALSE(field.IsStringPulling());
    engine::Input::InjectMouseButton(engine::MouseButton::Left, false, {30.f, 34.f});
    Step(1);
    EXPECT_FALSE(field.OrbTouchActive());

    // The next battle starts with the same visuals, reset.
    MagicFieldParticleBar* bar = field.magicFieldBar.Get();
    driver->StartBattleSession("h_2", GameMode::Normal, nullptr);
    EXPECT_EQ(field.magicFieldBar.Get(), bar);
}

TEST_F(CombatMagicFieldVisualsTest, RuneInkIsDrawnOnlyWhileTheBalanceSwitchIsOn) {
    for (const bool inkOn : {true, false}) {
        ServiceLocator::Get<BalanceConfigSO>().enableRuneInkTrail = inkOn;
        CombatSceneController* driver = MakeDriver();
        Step(2);
        MotionInkTrailVFX* ink = driver->MagicField().motionInkTrail.Get();
        ASSERT_NE(ink, nullptr);
        engine::Input::InjectMouseButton(engine::MouseButton::Left, true, {200.f, 500.f});
        Step(1);
        for (int i = 1; i < 6; ++i) {
            engine::Input::InjectMouseMove({200.f + 20.f * static_cast<float>(i), 500.f + 10.f * static_cast<float>(i)});
            Step(1);
        }
        EXPECT_EQ(ink->ActivePointCount() > 0, inkOn) << inkOn;
        engine::Input::InjectMouseButton(engine::MouseButton::Left, false, {320.f, 560.f});
        Step(1);
        engine::Destroy(driver->GetGameObject());
        Step(1);
    }
}

}  // namespace
}  // namespace gv::test
