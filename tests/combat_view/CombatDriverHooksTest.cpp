// What reaches the running battle from outside it: the pause card's home button and the two
// quality-assurance requests a debug menu may raise while a battle is wired.
#include <gtest/gtest.h>

#include <vector>

#include "CombatDriverFixture.h"
#include "core/GameEvents.h"
#include "ui/widgets/DevQaMenuController.h"
#include "vfx/FireRainLightTintVFX.h"

namespace gv::test {
namespace {

class CombatDriverHooksTest : public CombatDriverFixture {
protected:
    void TearDown() override {
        DevQaMenuController::ResetStaticState();
        CombatDriverFixture::TearDown();
    }

    // Steps until the world holds at least one living creep (false when none came).
    bool StepUntilCreeps(CombatSceneController& driver, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            for (const auto& creep : driver.World()->Creeps)
                if (creep && creep->IsActive && !creep->IsDestroyed) return true;
            Step(1);
        }
        return false;
    }
};

TEST_F(CombatDriverHooksTest, TheHomeButtonSilencesTheBattleAndClearsItsFireRainLight) {
    CombatSceneController* driver = MakeDriver();
    Step(2);
    ASSERT_TRUE(driver->IsInitialized());
    FireRainLightTintVFX* tint = driver->fireRainLightTint.Get();
    ASSERT_NE(tint, nullptr);
    tint->SetFireRainActive(true);
    ASSERT_TRUE(tint->IsFireRainActive());
    driver->HandleExitBattleRequested();
    EXPECT_FALSE(tint->IsFireRainActive());
    EXPECT_TRUE(driver->IsInitialized()) << "leaving is the screen's business";
}

TEST_F(CombatDriverHooksTest, KillAllStrikesDownEveryLivingCreepOnlyWhileABattleIsWired) {
    CombatSceneController* driver = MakeDriver();
    Step(2);
    ASSERT_TRUE(StepUntilCreeps(*driver, 1200)) << "no wave came";
    EXPECT_EQ(DevQaMenuController::OnKillAllMonstersRequested.Count(), 1u);
    const int32_t killedBefore = driver->World()->Stats.monstersKilled;
    std::vector<EntityRef> struck;
    for (const auto& creep : driver->World()->Creeps)
        if (creep && creep->IsActive && !creep->IsDestroyed) struck.push_back(creep);

    DevQaMenuController::RaiseKillAllMonsters();
    Step(2);  // the kills are settled at the next tick's flush
    for (const auto& creep : struck) EXPECT_TRUE(creep->IsDestroyed || creep->Hp <= 0.f);
    EXPECT_GE(driver->World()->Stats.monstersKilled, killedBefore + static_cast<int32_t>(struck.size()));

    // The next battle wires its own hooks in place of the last one's; a driver gone wires none.
    driver->StartBattleSession("h_2", GameMode::Normal, nullptr);
    EXPECT_EQ(DevQaMenuController::OnKillAllMonstersRequested.Count(), 1u);
    EXPECT_EQ(DevQaMenuController::OnWinCurrentLevelRequested.Count(), 1u);
    engine::Destroy(driver->GetGameObject());
    Step(1);
    EXPECT_EQ(DevQaMenuController::OnKillAllMonstersRequested.Count(), 0u);
    EXPECT_EQ(DevQaMenuController::OnWinCurrentLevelRequested.Count(), 0u);
}

TEST_F(CombatDriverHooksTest, WinEndsTheBattleInVictoryAndATrialAsIfItsThousandthWaveWereReached) {
    struct Case {
        const char* level;
        int32_t minWave;
    };
    for (const Case c : {Case{"h_1", 0}, Case{"ch_f_1", 1000}}) {
        SCOPED_TRACE(c.level);
        CombatSceneController* driver = MakeDriver([&](CombatSceneController& d) { d.fallbackLevelId = c.level; });
        Step(2);
        ASSERT_TRUE(driver->IsInitialized());
        std::vector<BattleEndedEvent> ended;
        auto handler = EventHandler<BattleEndedEvent>(this, EventHandler<BattleEndedEvent>::KeyOf(3),
                                                      [&](const BattleEndedEvent& e) { ended.push_back(e); });
        GameEventBus::Subscribe(handler);
        DevQaMenuController::RaiseWinCurrentLevel();
        ASSERT_EQ(ended.size(), 1u);
        EXPECT_TRUE(ended[0].Victory);
        EXPECT_EQ(ended[0].LevelId, c.level);
        EXPECT_GE(ended[0].WaveReached, c.minWave);
        EXPECT_TRUE(driver->World()->IsBattleEnded);
        EXPECT_TRUE(driver->World()->IsVictory);
        // An ended battle is not won twice.
        DevQaMenuController::RaiseWinCurrentLevel();
        EXPECT_EQ(ended.size(), 1u);
        GameEventBus::Unsubscribe(handler);
        engine::Destroy(driver->GetGameObject());
        Step(1);
    }
}

}  // namespace
}  // namespace gv::test
