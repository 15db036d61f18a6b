// Headless battle scenes: creeps enter, walk the nav grid to a house and attack it.
#include <gtest/gtest.h>

#include "../support/BattleTestSupport.h"
#include "ai/BuildingObstacleEntity.h"
#include "ai/IceTowerEntity.h"
#include "ai/LichEntity.h"
#include "ai/MeleeAttackingComponent.h"
#include "ai/MonsterKinds.h"
#include "ai/NavGridManager.h"
#include "ai/PathfinderGBFS.h"
#include "ai/TargetHouseEntity.h"

namespace gv::test {
namespace {

class ScriptedBattleTest : public BattleTest {
protected:
    WorldModel world;
    NavGridManager grid;
    std::unique_ptr<PathfinderGBFS> finder;
    std::shared_ptr<TargetHouseEntity> house;
    std::vector<std::pair<int64_t, float>> houseHits;

    void SetUp() override {
        BattleTest::SetUp();
        finder = std::make_unique<PathfinderGBFS>(&grid);
        world.PathGrid = &grid;
        world.EnterPoints.push_back({0, 0.5f, 0.95f, true, 0});
        house = std::make_shared<TargetHouseEntity>("h_tower", 60.f, 90.f, nullptr, 4);
        house->X = 0.5f;
        house->Y = 0.15f;
        house->Id = world.AllocateEntityId();
        world.TargetHouses.push_back(house);
        world.Events.OnTargetHouseDamaged.Subscribe(
            [this](const EntityRef&, float d) { houseHits.push_back({world.SimulationTick, d}); });
    }

    template <typename Kind>
    std::shared_ptr<Kind> SpawnAtEnterPoint(float dx = 0.f) {
        auto c = std::make_shared<Kind>(0, nullptr, &grid, finder.get());
        c->X = world.EnterPoints[0].X + dx;
        c->Y = world.EnterPoints[0].Y;
        world.PostPhysics.Enqueue(PostActionType::AddCreep, c);
        return c;
    }
};

TEST_F(ScriptedBattleTest, CreepWalksToTheHouseAndStrikesEvery64Ticks) {
    auto orc = SpawnAtEnterPoint<SimpleMonsterEntity>();
    int destroyed = 0;
    world.Events.OnTargetHouseDestroyed.Subscribe([&](const EntityRef&) { ++destroyed; });
    const float startY = orc->Y;
    for (int i = 0; i < 5000 && destroyed == 0; ++i) world.StepTick();
    ASSERT_EQ(destroyed, 1);
    EXPECT_LT(orc->Y, startY - 0.5f);  // walked down the field
    ASSERT_EQ(houseHits.size(), 6u);   // 30 hit points, 5 per strike
    for (size_t i = 0; i < houseHits.size(); ++i) {
        EXPECT_FLOAT_EQ(houseHits[i].second, 5.f);
        if (i > 0) {
            EXPECT_EQ(houseHits[i].first - houseHits[i - 1].first, 64);
        }
    }
    EXPECT_EQ(world.Stats.towersLost, 1);
    EXPECT_TRUE(world.TargetHouses.empty());
    // With every house fallen the creep stands still.
    const float x = orc->X, y = orc->Y;
    for (int i = 0; i < 100; ++i) world.StepTick();
    EXPECT_FALSE(orc->IsAttacking);
    EXPECT_EQ(orc->X, x);
    EXPECT_EQ(orc->Y, y);
}

TEST_F(ScriptedBattleTest, SlowedAttackersStrikeLessOften) {
    auto orc = SpawnAtEnterPoint<SimpleMonsterEntity>();
    house->ActivateIceShield(100000, 0.5f, 0.f);
    for (int i = 0; i < 5000 && houseHits.size() < 3; ++i) world.StepTick();
    ASSERT_EQ(houseHits.size(), 3u);
    EXPECT_FLOAT_EQ(houseHits[0].second, 2.5f);  // the shield halves a melee hit
    // The first hit slowed the attacker (S = 1.2): its strike progress grows by 1/1.2
    // per tick, so strikes come about every 77 ticks instead of 64.
    EXPECT_NEAR(static_cast<double>(houseHits[2].first - houseHits[1].first), 77.0, 1.0);
    EXPECT_NEAR(static_cast<double>(houseHits[1].first - houseHits[0].first), 77.0, 1.0);
    EXPECT_TRUE(orc->HasProperty(EntityPropertyFlags::Slowed));
}

TEST_F(ScriptedBattleTest, DestroyerBreaksTheObstacleInItsWay) {
    // A wall of destroyable obstacles across the field between the enter point and the house.
    for (int col = 0; col < 24; ++col) {
        auto rock = std::make_shared<BuildingObstacleEntity>("h_rock", 8.f, 8.f, false, 0, 1);
        rock->X = (10.f + 20.f * col) / 480.f;
        rock->Y = 0.5f;
        world.Buildings.push_back(rock);
    }
    grid.MarkDirty();
    auto heavy = SpawnAtEnterPoint<DestroyerMonsterEntity>();
    for (int i = 0; i < 6000 && houseHits.empty(); ++i) world.StepTick();
    ASSERT_FALSE(houseHits.empty());  // the heavy got through
    EXPECT_LT(world.Buildings.size(), 24u);  // at least one rock broken and removed
}

TEST_F(ScriptedBattleTest, IceTowerSlowsAndLichShootsTheWalkers) {
    auto orc = SpawnAtEnterPoint<SimpleMonsterEntity>();
    auto tower = std::make_shared<IceTowerEntity>(0.3f, 0.5f, nullptr);
    world.Buildings.push_back(tower);
    auto lich = std::make_shared<LichEntity>(LichTier::Normal, 0.7f, 0.5f, nullptr);
    world.Summoners.push_back(lich);
    int kills = 0;
    world.Events.OnCreepKilled.Subscribe([&](const EntityRef&, float, bool) { ++kills; });
    for (int i = 0; i < 300; ++i) world.StepTick();
    EXPECT_TRUE(orc->HasProperty(EntityPropertyFlags::Slowed));
    EXPECT_LT(orc->Hp, orc->MaxHp);
    for (int i = 0; i < 1000 && kills == 0; ++i) world.StepTick();
    EXPECT_EQ(kills, 1);  // 12 hit points, 2 per lich shot
    EXPECT_TRUE(world.Creeps.empty());
    EXPECT_TRUE(houseHits.empty());
}

}  // namespace
}  // namespace gv::test
