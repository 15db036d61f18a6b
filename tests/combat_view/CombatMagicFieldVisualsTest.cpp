#include <gtest/gtest.h>

#include "CombatDriverFixture.h"
#include "combat_view/CombatMagicFieldVisuals.h"
#include "combat_view/HeroDureView.h"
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


// Dure stands at the sling for every battle: she pulls with the finger, casts what the sling
// fires, takes the school's colour, cheers a won battle and is back at rest for the next one.
TEST_F(CombatMagicFieldVisualsTest, TheHeroPullsWithTheSlingCastsWhatItFiresAndCheersAWin) {
    LearnEverySchool();
    CombatSceneController* driver = MakeDriver();
    Step(2);
    HeroDureView* hero = driver->HeroDure();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->GetGameObject()->Parent(), driver->effectsRoot.Get());
    EXPECT_EQ(hero->GetGameObject()->Name(), "HeroDureView");
    EXPECT_EQ(hero->CurrentPose(), DurePoseState::Idle);
    EXPECT_NE(hero->BodyRenderer(), nullptr);

    // A press pulls her with the string; letting go without a shot brings her back to rest.
    engine::Input::InjectMouseButton(engine::MouseButton::Left, true, {240.f, 60.f});
    Step(1);
    EXPECT_EQ(hero->CurrentPose(), DurePoseState::Pulling);
    engine::Input::InjectMouseMove({300.f, 40.f});
    Step(1);
    EXPECT_EQ(hero->CurrentPose(), DurePoseState::Pulling);
    engine::Input::InjectMouseButton(engine::MouseButton::Left, false, {300.f, 40.f});
    Step(1);
    EXPECT_EQ(hero->CurrentPose(), DurePoseState::Idle);

    // A flick fires the first spell: she casts, then returns to rest once the flourish is over.
    const engine::Vec2 start(240.f, 50.f);
    engine::Input::InjectMouseButton(engine::MouseButton::Left, true, start);
    Step(1);
    engine::Input::InjectMouseMove(start + engine::Vec2(0.f, 30.f));
    Step(1);
    engine::Input::InjectMouseMove(start + engine::Vec2(0.f, 70.f));
    Step(1);
    const int32_t shotsBefore = static_cast<int32_t>(driver->World()->Shoots.size());
    engine::Input::InjectMouseButton(engine::MouseButton::Left, false, start + engine::Vec2(0.f, 100.f));
    Step(1);
    ASSERT_GT(static_cast<int32_t>(driver->World()->Shoots.size()), shotsBefore) << "the flick fired nothing";
    EXPECT_EQ(hero->CurrentPose(), DurePoseState::Casting);
    EXPECT_GT(hero->FlourishTicksLeft(), 0);
    Step(hero->FlourishDuration() + 2);
    EXPECT_EQ(hero->CurrentPose(), DurePoseState::Idle);

    ASSERT_TRUE(driver->Session()->Spells->TrySetSchool(MagicSchool::Death, driver->World()));
    EXPECT_EQ(hero->ActiveSchool(), MagicSchool::Death);

    driver->World()->Events.NotifyBattleFinished(true, driver->World()->Stats);
    EXPECT_EQ(hero->CurrentPose(), DurePoseState::Victory);

    // The next battle keeps the same hero, at rest and in its school.
    driver->StartBattleSession("h_2", GameMode::Normal, nullptr);
    EXPECT_EQ(driver->HeroDure(), hero);
    EXPECT_EQ(hero->CurrentPose(), DurePoseState::Idle);
    engine::Destroy(driver->GetGameObject());
    Step(1);
}

}  // namespace
}  // namespace gv::test
