/*
 * Steps a whole WorldModel with one hazard in it and checks the hazard's cycle of waiting, acting
 * and waiting again. Add registers the hazard as the world would expect it, Step advances full
 * ticks, and the fixture's subscription collects the effect keys in the order they are requested.
 * The tests read that list next to the hazard's state, because the effects mark the moments of
 * launch, hit and landing.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/LichEntity.h"
#include "combat/PassiveSkillCalculator.h"
#include "combat/PreparedSpellModel.h"
#include "levels/ChDeathStatueEntity.h"
#include "levels/ChIceBallsEntity.h"
#include "levels/ChLavaBallEntity.h"
#include "simulation/WorldModel.h"
#include "../support/BattleTestSupport.h"

namespace gv {
namespace {

// A shot that barely moves, so it stays within reach of a hazard for the ticks a test needs.
class TestShot : public PreparedSpellModel {
public:
    TestShot(float x, float y, std::string hitEffect) : PreparedSpellModel(MagicSchool::Fire, ElementType::Fire, nullptr) {
        X = x;
        Y = y;
        WidthDp = 30.f;
        HeightDp = 30.f;
        HitEffectKey = std::move(hitEffect);
        Launch(x, y, 90.f, 0.00001f);
    }
    float GetDamage() const override { return 1.f; }
};

class ChallengeHazardTest : public test::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // The key arrives as a string_view; emplace_back copies it into a string, so the record
        // stays valid after the event returns.
        world.Events.OnVfxRequested.Subscribe(
            [this](std::string_view key, float, float, float, float, const VfxPayload&) { vfx.emplace_back(key); });
    }
    // The order matters for hazards that add parts of their own: taking the id and the list place
    // before OnAddedToWorld gives the ice hazard id 1 at index 0, and its balls ids 2 and 3 behind
    // it.
    void Add(const std::shared_ptr<BaseModel>& hazard) {
        hazard->Id = world.AllocateEntityId();
        world.OtherObjects.push_back(hazard);
        hazard->OnAddedToWorld(&world);
    }
    void Step(int ticks) {
        for (int i = 0; i < ticks; ++i) world.StepTick();
    }

    WorldModel world;
    std::vector<std::string> vfx;
};

TEST_F(ChallengeHazardTest, LavaBallSleepsForTheDelayThenHopsBetweenItsPointsBurningShots) {
    PassiveSkillCalculator calc(nullptr, nullptr, nullptr, nullptr);
    calc.UpdateChallengeWaveDelay(30);  // 240 x 0.98^30 = 130.9: sleeps 131 ticks
    auto ball = std::make_shared<ChLavaBallEntity>(engine::Vec2{0.3f, 0.5f}, engine::Vec2{0.7f, 0.5f}, &calc);
    Add(ball);
    EXPECT_EQ(ball->SleepTicksRemaining(), 131);
    EXPECT_FALSE(ball->IsVisible);
    // The fractional delay is rounded up: after 130 ticks the ball still sleeps, and tick 131
    // launches it.
    Step(130);
    EXPECT_FALSE(ball->IsFlying());
    Step(1);
    ASSERT_TRUE(ball->IsFlying());
    EXPECT_TRUE(ball->IsVisible);
    EXPECT_EQ(vfx.back(), "ch_f_lava_splash");

    // Two shots in its way: each burns with its own effect, or "explosion" without one.
    auto plain = std::make_shared<TestShot>(ball->X, ball->Y, "");
    auto keyed = std::make_shared<TestShot>(ball->X, ball->Y, "fire_hit");
    world.Shoots = {plain, keyed};
    // Drops the launch splash, so the comparison below sees just the two hits, in the order of the
    // shot list.
    vfx.clear();
    Step(1);
    EXPECT_FALSE(plain->IsActive);
    EXPECT_FALSE(keyed->IsActive);
    EXPECT_EQ(vfx, (std::vector<std::string>{"explosion", "fire_hit"}));
    // A burnt shot is first marked inactive; after one more tick the world's list must be free of
    // it.
    Step(1);
    EXPECT_TRUE(world.Shoots.empty());

    // The guard turns a ball that never lands into a failed check instead of an endless loop.
    int guard = 0;
    while (ball->IsFlying() && guard++ < 2000) Step(1);
    EXPECT_FALSE(ball->IsFlying());
    EXPECT_NEAR(ball->X, 0.7f, 0.02f);
    // Landing starts the full sleep again, computed from the same delay.
    EXPECT_EQ(ball->SleepTicksRemaining(), 131);
    EXPECT_EQ(vfx.back(), "ch_f_lava_splash");
}

TEST_F(ChallengeHazardTest, IceBallsWarnThenFlyTogetherAndSleepAgainWhenTheyMeet) {
    // Without a calculator the sleep lasts the full 240 ticks, followed by a 30 tick warning with
    // one splash for each ball.
    auto balls = std::make_shared<ChIceBallsEntity>(0.2f, 0.5f, 0.8f, 0.5f, nullptr);
    Add(balls);
    ASSERT_EQ(world.OtherObjects.size(), 3u);
    EXPECT_EQ(world.OtherObjects[1], balls->LeftBall());
    EXPECT_EQ(balls->LeftBall()->Id, 2);
    EXPECT_EQ(balls->RightBall()->Id, 3);
    Step(240);
    EXPECT_EQ(balls->State(), ChIceBallsEntity::CycleState::Anim);
    EXPECT_EQ(std::count(vfx.begin(), vfx.end(), "ch_i_splash"), 2);
    Step(30);
    ASSERT_EQ(balls->State(), ChIceBallsEntity::CycleState::Fly);
    EXPECT_TRUE(balls->LeftBall()->IsVisible);
    const float startGap = balls->RightBall()->X - balls->LeftBall()->X;
    Step(5);
    EXPECT_LT(balls->RightBall()->X - balls->LeftBall()->X, startGap);
    // Five ticks of flight have already run above, so the count starts there. The loop's 400 just
    // ends a stuck flight; the balls have to meet within 300.
    int flight = 5;
    while (balls->State() == ChIceBallsEntity::CycleState::Fly && flight < 400) {
        Step(1);
        ++flight;
    }
    EXPECT_LE(flight, 300);
    EXPECT_EQ(balls->State(), ChIceBallsEntity::CycleState::Sleep);
    EXPECT_FALSE(balls->LeftBall()->IsVisible);
    EXPECT_EQ(vfx.back(), "ch_i_explosion");
}

TEST_F(ChallengeHazardTest, StatueFadesInZapsLichesBeforeShotsAndWaitsWithoutATarget) {
    auto statue = std::make_shared<ChDeathStatueEntity>(0.2f, 0.5f, 30, nullptr);
    Add(statue);
    EXPECT_FALSE(statue->IsReadyToShoot());
    // 480 x 0.5 / 240 = 1, the full fade.
    Step(480);  // 0.5 / 240 per tick
    ASSERT_TRUE(statue->IsReadyToShoot());
    Step(100);  // nothing to shoot: the statue stays ready
    EXPECT_TRUE(statue->IsReadyToShoot());

    auto lich = std::make_shared<LichEntity>(LichTier::Normal, 0.5f, 0.6f, nullptr);
    auto shot = std::make_shared<TestShot>(0.5f, 0.7f, "");
    world.Summoners.push_back(lich);
    world.Shoots.push_back(shot);
    lich->IsActive = false;  // only the statue's own checks matter here: it skips inactive liches
    int guard = 0;
    while (statue->IsReadyToShoot() && guard++ < 40) Step(1);
    EXPECT_FALSE(statue->IsReadyToShoot());
    EXPECT_FALSE(shot->IsActive);
    EXPECT_EQ(vfx.back(), "ch_death_lightning");

    // With an active lich and an active shot both on the field, one zap must take the lich and
    // leave the shot.
    lich->IsActive = true;
    auto shot2 = std::make_shared<TestShot>(0.5f, 0.7f, "");
    world.Shoots.push_back(shot2);
    // The statue has to become ready a second time before it can fire, so this waits for the fade
    // first and for the zap after it.
    guard = 0;
    while (!statue->IsReadyToShoot() && guard++ < 600) Step(1);
    guard = 0;
    while (statue->IsReadyToShoot() && guard++ < 40) Step(1);
    EXPECT_FALSE(lich->IsActive);
    EXPECT_TRUE(shot2->IsActive);
}

}  // namespace
}  // namespace gv
