// What the combat driver keeps on disk: the battle at every wave start (a crash or a kill
// comes with no pause first), and at its end the snapshot's removal with the result in
// one commit, so a restart finds either the win or the battle to resume.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CombatDriverFixture.h"
#include "core/GameEvents.h"
#include "services/CommitPoints.h"
#include "ui/widgets/DevQaMenuController.h"

namespace gv::test {
namespace {

std::vector<std::string> Points;

void RecordPoint(std::string_view step, std::string_view fileName) {
    Points.push_back(std::string(step) + (fileName.empty() ? "" : " " + std::string(fileName)));
}

class CombatBattleSaveTest : public CombatDriverFixture {
protected:
    void TearDown() override {
        CommitPoints::SetHook(nullptr);
        DevQaMenuController::ResetStaticState();
        CombatDriverFixture::TearDown();
    }
};

TEST_F(CombatBattleSaveTest, EachWaveStartKeepsTheBattleAndItsEndRemovesItWithTheResult) {
    CombatSceneController* driver = MakeDriver();
    ISaveService& save = ServiceLocator::Get<ISaveService>();
    Step(2);
    ASSERT_TRUE(driver->IsInitialized());
    EXPECT_FALSE(save.HasActiveBattleSnapshot());
    int frames = 0;
    while (!save.HasActiveBattleSnapshot() && frames < 1800) {
        Step(1);
        ++frames;
    }
    ASSERT_TRUE(save.HasActiveBattleSnapshot()) << "no wave started";
    BattleSnapshotData kept;
    ASSERT_TRUE(save.TryLoadBattleSnapshot(kept));
    EXPECT_EQ(kept.levelId, "h_1");
    EXPECT_EQ(kept.simulationTick, driver->World()->SimulationTick) << "taken at the end of the wave's first frame";

    // The screen applies the result it hears of, as the combat screen does.
    auto handler = EventHandler<BattleEndedEvent>(this, EventHandler<BattleEndedEvent>::KeyOf(4), [](const BattleEndedEvent& e) {
        LevelStatisticsData stats;
        stats.monstersKilled = e.MonstersKilled;
        stats.waveNum = e.WaveReached;
        ServiceLocator::Get<IProgressService>().ApplyCampaignBattleResult(e.LevelId, e.Mode, e.Victory, &stats);
    });
    GameEventBus::Subscribe(handler);
    Points.clear();
    CommitPoints::SetHook(RecordPoint);
    DevQaMenuController::RaiseWinCurrentLevel();
    Step(1);
    CommitPoints::SetHook(nullptr);
    GameEventBus::Unsubscribe(handler);

    EXPECT_FALSE(save.HasActiveBattleSnapshot());
    EXPECT_TRUE(save.Profile().IsLevelCompleted("h_1", GameMode::Normal));
    // One commit: its record lands before the win and the removal, and goes after them.
    const auto at = [&](const std::string& point) { return std::find(Points.begin(), Points.end(), point) - Points.begin(); };
    ASSERT_EQ(std::count(Points.begin(), Points.end(), "record written"), 1) << ::testing::PrintToString(Points);
    EXPECT_LT(at("record written"), at("moved in save_slot_0.json"));
    EXPECT_LT(at("moved in save_slot_0.json"), at("removed battle_snapshot.json"));
    EXPECT_LT(at("removed battle_snapshot.json"), at("record cleared"));
    EXPECT_EQ(std::count(Points.begin(), Points.end(), "moved in save_slot_0.json"), 1) << "written once, not per step";

    engine::Destroy(driver->GetGameObject());
    Step(1);
}

}  // namespace
}  // namespace gv::test
