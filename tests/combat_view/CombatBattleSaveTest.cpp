// What the combat driver keeps on disk: the battle at every wave start (a crash or a kill
// comes with no pause first), the battle with the balance whenever orbs change hands, and
// at its end the snapshot's removal with the result in one commit, so a restart finds
// either the win or the battle to resume, and a resumed battle agrees with the balance.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "CombatDriverFixture.h"
#include "ai/CreepEntity.h"
#include "core/GameEvents.h"
#include "services/CommitPoints.h"
#include "services/SaveService.h"
#include "simulation/WorldModel.h"
#include "ui/widgets/DevQaMenuController.h"

namespace gv::test {
namespace {

std::vector<std::string> Points;
size_t KillAt = 0;  // the point to die at; 0: none

void RecordPoint(std::string_view step, std::string_view fileName) {
    Points.push_back(std::string(step) + (fileName.empty() ? "" : " " + std::string(fileName)));
    if (Points.size() == KillAt) ::kill(::getpid(), SIGKILL);
}

int32_t Wells(const BattleSnapshotData& snapshot) { return snapshot.orbField.leftCount + snapshot.orbField.rightCount; }

bool HoldsCreep(const BattleSnapshotData& snapshot, int32_t id) {
    return std::any_of(snapshot.creeps.begin(), snapshot.creeps.end(), [id](const CreepSnapshotData& c) { return c.entityId == id; });
}

class CombatBattleSaveTest : public CombatDriverFixture {
protected:
    void TearDown() override {
        CommitPoints::SetHook(nullptr);
        KillAt = 0;
        DevQaMenuController::ResetStaticState();
        CombatDriverFixture::TearDown();
    }

    // The folder as a copy kept aside, and back.
    void KeepFolder() {
        std::filesystem::remove_all(kept());
        std::filesystem::copy(dataDir, kept(), std::filesystem::copy_options::recursive);
    }
    void RestoreFolder() {
        std::filesystem::remove_all(dataDir);
        std::filesystem::copy(kept(), dataDir, std::filesystem::copy_options::recursive);
    }
    std::filesystem::path kept() const { return dataDir.string() + ".kept"; }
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

// A well fired and an elite's orb collected, the process killed at each commit point of the
// saves they make, then a restart and a resume: the balance always matches the resumed
// battle's statistics and wells, and a drop the balance holds cannot be dropped again.
TEST_F(CombatBattleSaveTest, OrbsThatChangeHandsInABattleAgreeWithTheBattleAfterAKill) {
    CombatSceneController* driver = MakeDriver();
    SaveService& save = *AppBootstrap::Instance()->Save();
    save.Profile().orbs = 7;  // wells of 4 and 3
    ASSERT_TRUE(save.SaveProfile());
    Step(2);
    ASSERT_TRUE(driver->IsInitialized());
    auto firstCreep = [&]() -> EntityRef {
        for (const EntityRef& entity : driver->World()->Creeps)
            if (dynamic_cast<CreepEntity*>(entity.get()) != nullptr && entity->IsActive && !entity->IsDestroyed) return entity;
        return nullptr;
    };
    for (int frames = 0; firstCreep() == nullptr && frames < 3600; ++frames) Step(1);
    ASSERT_NE(firstCreep(), nullptr) << "no creep came";
    // The battle as a pause keeps it: each round starts from here.
    AppBootstrap::Instance()->FlushPersistentState(true);
    BattleSnapshotData start;
    ASSERT_TRUE(save.TryLoadBattleSnapshot(start));
    ASSERT_EQ(Wells(start), 7);
    KeepFolder();
    auto resume = [&](const BattleSnapshotData& snapshot) {
        save.LoadAll();  // the save layer as a restart reads it
        driver->StartBattleSession(snapshot.levelId, static_cast<GameMode>(snapshot.gameMode), &snapshot);
    };
    // The change: an orb fired from the left well, then the first creep killed as an elite.
    auto change = [&](size_t killAt) {
        Points.clear();
        KillAt = killAt;
        CommitPoints::SetHook(RecordPoint);
        WorldModel& world = *driver->World();
        const EntityRef elite = firstCreep();
        world.OrbController->TryLaunchOrb(true, 0.2f, 0.1f, 80.f, 0.01f, &world);
        Step(1);
        world.PostPhysics.Enqueue(PostActionType::KillCreep, elite, nullptr, nullptr, 0, 0.f, true);
        for (int frames = 0; world.Stats.orbsFound == start.stats.orbsFound && frames < 10; ++frames) Step(1);
        CommitPoints::SetHook(nullptr);
        return elite->Id;
    };

    RestoreFolder();
    resume(start);
    const int32_t eliteId = firstCreep()->Id;
    ASSERT_EQ(change(0), eliteId);
    const std::vector<std::string> points = Points;
    ASSERT_EQ(std::count(points.begin(), points.end(), "record written"), 2) << "one commit per change of hands: "
                                                                            << ::testing::PrintToString(points);
    std::set<std::pair<int, int>> outcomes;  // (spent, found) seen after a kill
    for (size_t point = 1; point <= points.size(); ++point) {
        SCOPED_TRACE("killed at " + points[point - 1]);
        RestoreFolder();
        resume(start);
        std::fflush(nullptr);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            change(point);
            ::_exit(3);  // never reached: the point kills first
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child was not killed";

        save.LoadAll();
        BattleSnapshotData kept;
        ASSERT_TRUE(save.HasActiveBattleSnapshot());
        ASSERT_TRUE(save.TryLoadBattleSnapshot(kept));
        const int spent = kept.stats.orbsSpent - start.stats.orbsSpent;
        const int found = kept.stats.orbsFound - start.stats.orbsFound;
        outcomes.insert({spent, found});
        EXPECT_EQ(save.Profile().orbs, 7 - spent + found) << "the balance is the battle's";
        EXPECT_EQ(Wells(kept), 7 - spent) << "the wells are the battle's";
        EXPECT_EQ(HoldsCreep(kept, eliteId), found == 0) << "a drop the balance holds is not there to drop again";
        EXPECT_FALSE(std::filesystem::exists(dataDir / "save_commit.json"));
        resume(kept);
        const IOrbController& wells = *driver->World()->OrbController;
        EXPECT_EQ(wells.LeftOrbCount() + wells.RightOrbCount(), Wells(kept)) << "nothing to cap";
        EXPECT_EQ(wells.TotalPlayerOrbs(), save.Profile().orbs);
    }
    EXPECT_EQ(outcomes, (std::set<std::pair<int, int>>{{0, 0}, {1, 0}, {1, 1}}));

    engine::Destroy(driver->GetGameObject());
    Step(1);
    std::filesystem::remove_all(kept());
}

// An orb's commit that cannot land (a disk briefly full) leaves the balance behind the
// battle in memory: every later save of the battle carries the profile until one lands,
// so the disk never holds the battle after the change beside the balance before it.
TEST_F(CombatBattleSaveTest, AFailedOrbCommitLandsTheBalanceWithTheNextSnapshotThatLands) {
    CombatSceneController* driver = MakeDriver();
    SaveService& save = *AppBootstrap::Instance()->Save();
    save.Profile().orbs = 7;
    ASSERT_TRUE(save.SaveProfile());
    Step(2);
    ASSERT_TRUE(driver->IsInitialized());
    AppBootstrap::Instance()->FlushPersistentState(true);
    BattleSnapshotData start;
    ASSERT_TRUE(save.TryLoadBattleSnapshot(start));
    WorldModel& world = *driver->World();
    // What a restart would read now: the battle and the balance agree.
    auto expectDiskAgrees = [&](int spentOnDisk) {
        SaveService reader(save.RootDirectory());
        reader.LoadAll();
        BattleSnapshotData kept;
        ASSERT_TRUE(reader.TryLoadBattleSnapshot(kept));
        const int spent = kept.stats.orbsSpent - start.stats.orbsSpent;
        EXPECT_EQ(spent, spentOnDisk);
        EXPECT_EQ(Wells(kept), 7 - spent);
        EXPECT_EQ(reader.Profile().orbs, 7 - spent) << "the balance is the battle's";
    };

    save.SimulateWriteFailure = true;  // the orb's frame cannot save, nor the next wave start
    ASSERT_TRUE(world.OrbController->TryLaunchOrb(true, 0.2f, 0.1f, 80.f, 0.01f, &world));
    Step(1);
    world.Events.NotifyWaveChanged(2, 10);
    Step(1);
    expectDiskAgrees(0);
    save.SimulateWriteFailure = false;  // room again
    world.Events.NotifyWaveChanged(3, 10);
    Step(1);
    expectDiskAgrees(1);
    // Landed: a later wave start keeps the snapshot alone again.
    Points.clear();
    CommitPoints::SetHook(RecordPoint);
    world.Events.NotifyWaveChanged(4, 10);
    Step(1);
    EXPECT_EQ(std::count(Points.begin(), Points.end(), "moved in save_slot_0.json"), 0) << ::testing::PrintToString(Points);
    expectDiskAgrees(1);

    engine::Destroy(driver->GetGameObject());
    Step(1);
}

}  // namespace
}  // namespace gv::test
