/*
 * Runs queued world actions (kills, hits, removals, spawns) and checks the entity lists, stats,
 * events and mana siphons they leave behind. A test enqueues actions in world.PostPhysics and then
 * calls Flush, which passes them to world.ExecutePostAction in one go, so duplicates in the same
 * batch can be tried. Listeners set up in SetUp copy event arguments into fixture fields, where a
 * later event overwrites an earlier one. The last test also calls HandleAction directly, to tell
 * what the handler takes from what it leaves to the world.
 */
#include <gtest/gtest.h>

#include "combat/CombatConstants.h"

#include "SpellTestFixture.h"
#include "ai/BuildingObstacleEntity.h"
#include "ai/CristalBorderEntity.h"
#include "ai/LichEntity.h"
#include "ai/PortalEntity.h"
#include "ai/TargetHouseEntity.h"
#include "combat/DeathShootModel.h"
#include "combat/FireBallModel.h"

namespace gv::test {
namespace {

class PostPhysicsHandlerTest : public SpellBattleTest {
protected:
    // Goes through the world's executor and not straight to the handler, so an action the handler
    // declines, such as AddCreep, still takes effect.
    void Flush() { world.PostPhysics.Flush(&world, [this](PostAction* a, WorldModel* w) { world.ExecutePostAction(a, w); }); }
    void SetUp() override {
        SpellBattleTest::SetUp();
        world.Events.OnCreepKilled.Subscribe([this](const EntityRef&, float m, bool) {
            ++kills;
            killMana = m;
        });
        world.Events.OnBuildingDestroyed.Subscribe([this](const EntityRef&, bool portal, float m) {
            destroyedPortal = portal;
            destroyedMana = m;
        });
        world.Events.OnEntityAdded.Subscribe([this](const EntityRef&) { ++added; });
    }
    int kills = 0, added = 0;
    // destroyedMana starts at -1, an amount no test enqueues, so an event that reports 0 mana
    // differs from no event at all.
    float killMana = 0.f, destroyedMana = -1.f;
    bool destroyedPortal = false;
};

// Two identical kills wait in one queue, and the second must find the creep already dealt with.
// Count, stats, siphon and balance each move once: the balance goes from 5 to 6, not 7.
TEST_F(PostPhysicsHandlerTest, BossKillPaysManaAndAnOrbOnlyOnce) {
    progress.SetLevel(MagicSchool::Passive, 3, 2);  // power control x1.4
    progress.Balance = 5;
    auto boss = AddCreep(0.3f, 0.4f);
    for (int i = 0; i < 2; ++i)
        world.PostPhysics.Enqueue(PostActionType::KillCreep, boss, nullptr, nullptr, 0, 6.f, true);
    Flush();
    EXPECT_TRUE(world.Creeps.empty());
    EXPECT_EQ(kills, 1);
    // The event carries the mana after the talent, 6 x 1.4 = 8.4, the same amount the siphon
    // holds.
    EXPECT_FLOAT_EQ(killMana, 6.f * 1.4f);
    EXPECT_EQ(world.Stats.monstersKilled, 1);
    ASSERT_EQ(mana->PendingSiphons().size(), 1u);
    EXPECT_FLOAT_EQ(mana->PendingSiphons()[0].ManaAmount, 6.f * 1.4f);
    EXPECT_EQ(progress.Balance, 6);
    EXPECT_EQ(world.Stats.orbsFound, 1);
    EXPECT_TRUE(boss->IsDestroyed);
}

// The float argument is the damage: 4 off 10 Hp leaves 6.
TEST_F(PostPhysicsHandlerTest, ShootHitRunsTheHitSequence) {
    auto creep = AddCreep(0.5f, 0.5f, 10.f);
    auto shot = std::make_shared<DeathShootModel>(nullptr);
    world.PostPhysics.Enqueue(PostActionType::ShootHit, shot, creep, nullptr, static_cast<int>(ElementType::Death), 4.f);
    Flush();
    EXPECT_FLOAT_EQ(creep->Hp, 6.f);
    EXPECT_EQ(CountSfx("death_hit_no_lich"), 1);  // the shot's after-hit ran
    // An inactive creep takes no damage, whether the hit comes with a shot or with a null one, so
    // Hp stays at 6.
    creep->IsActive = false;
    world.PostPhysics.Enqueue(PostActionType::ShootHit, shot, creep, nullptr, 3, 4.f);
    world.PostPhysics.Enqueue(PostActionType::ShootHit, nullptr, creep, nullptr, 3, 4.f);
    Flush();
    EXPECT_FLOAT_EQ(creep->Hp, 6.f);
}

TEST_F(PostPhysicsHandlerTest, PortalRemovalSiphonsObstacleRemovalDoesNot) {
    auto portal = std::make_shared<PortalEntity>(0.5f, 0.6f, LevelBiomeType::Human, calc.get(), 0);
    auto rock = std::make_shared<BuildingObstacleEntity>("rock", 40.f, 40.f, false, 0, 1);
    // Both buildings go straight into the list, so only their removal passes through the queue.
    world.Buildings = {portal, rock};
    world.PostPhysics.Enqueue(PostActionType::RemoveBuilding, portal, nullptr, nullptr, 0, 8.f);
    Flush();
    EXPECT_TRUE(destroyedPortal);
    EXPECT_FLOAT_EQ(destroyedMana, 8.f);
    ASSERT_EQ(mana->PendingSiphons().size(), 1u);
    EXPECT_FLOAT_EQ(mana->PendingSiphons()[0].ManaAmount, 8.f);
    // The second removal finds the rock gone and must do nothing. The rock's event overwrites
    // destroyedPortal with false, while the siphon count stays at the portal's one.
    world.PostPhysics.Enqueue(PostActionType::RemoveBuilding, rock);
    world.PostPhysics.Enqueue(PostActionType::RemoveBuilding, rock);
    Flush();
    EXPECT_FALSE(destroyedPortal);
    EXPECT_EQ(mana->PendingSiphons().size(), 1u);
    EXPECT_TRUE(world.Buildings.empty());
}

// The int argument is the count, with 0 meaning three, and the float picks the tier, where a
// fraction such as 2.7 is accepted. The two actions give 3 + 2 = 5 liches.
TEST_F(PostPhysicsHandlerTest, SpawnLichesDefaultsToThreeNormal) {
    world.PostPhysics.Enqueue(PostActionType::SpawnLiches, nullptr, nullptr, nullptr, 0, 0.f);
    world.PostPhysics.Enqueue(PostActionType::SpawnLiches, nullptr, nullptr, nullptr, 2, 2.7f);
    Flush();
    ASSERT_EQ(world.Summoners.size(), 5u);
    // Actions run in queue order, so indexes 0 to 2 come from the first action and 3 to 4 from the
    // second.
    for (size_t i = 0; i < 5; ++i) {
        const auto* lich = dynamic_cast<LichEntity*>(world.Summoners[i].get());
        ASSERT_NE(lich, nullptr);
        EXPECT_EQ(lich->Tier, i < 3 ? LichTier::Normal : LichTier::Medium);
        EXPECT_GE(lich->X, 0.15f);
        EXPECT_LE(lich->X, 0.85f);
        EXPECT_GT(lich->Id, 0);
    }
    EXPECT_EQ(added, 5);

    // The buff must reach liches that are already alive as well as the calculator's flag.
    world.PostPhysics.Enqueue(PostActionType::EnableLichPowerBuff, nullptr, nullptr, nullptr, 1);
    Flush();
    EXPECT_TRUE(calc->IsLichPowerBuffEnabled);
    // The static_cast relies on the loop above, which showed by dynamic_cast that each summoner is
    // a LichEntity.
    for (const auto& e : world.Summoners) EXPECT_TRUE(static_cast<LichEntity*>(e.get())->IsPowerBuffEnabled);
}

// The border takes over the shot's position and the shot leaves its list. The house is queued
// twice, yet only one tower may be counted as lost.
TEST_F(PostPhysicsHandlerTest, BorderReplacesTheShotAndHouseLossIsCounted) {
    auto shot = std::make_shared<FireBallModel>(nullptr);
    shot->X = 0.4f;
    shot->Y = 0.6f;
    world.Shoots.push_back(shot);
    world.PostPhysics.Enqueue(PostActionType::CreateBorder, shot);
    auto house = std::make_shared<TargetHouseEntity>("tower", 80.f, 80.f, calc.get(), 1);
    world.TargetHouses.push_back(house);
    world.PostPhysics.Enqueue(PostActionType::DeleteTargetHouse, house);
    world.PostPhysics.Enqueue(PostActionType::DeleteTargetHouse, house);
    Flush();
    EXPECT_TRUE(world.Shoots.empty());
    ASSERT_EQ(world.Buildings.size(), 1u);
    EXPECT_NE(dynamic_cast<CristalBorderEntity*>(world.Buildings[0].get()), nullptr);
    EXPECT_FLOAT_EQ(world.Buildings[0]->X, 0.4f);
    EXPECT_TRUE(world.TargetHouses.empty());
    EXPECT_EQ(world.Stats.towersLost, 1);
}

TEST_F(PostPhysicsHandlerTest, BordersAndLichesStopAtWhatASnapshotCarries) {
    // Borders never expire: past the cap a shot lands without leaving one.
    for (int i = 0; i < CombatConstants::MaxLiveCrystalBorders + 20; ++i) {
        auto shot = std::make_shared<FireBallModel>(nullptr);
        world.Shoots.push_back(shot);
        world.PostPhysics.Enqueue(PostActionType::CreateBorder, shot);
    }
    Flush();
    EXPECT_TRUE(world.Shoots.empty());
    // Twenty shots too many were queued: all are used up, but only the capped number of borders
    // stands.
    EXPECT_EQ(world.Buildings.size(), static_cast<size_t>(CombatConstants::MaxLiveCrystalBorders));
    // A mage's border is dropped too; any other building still goes up.
    world.PostPhysics.Enqueue(PostActionType::AddBuilding, std::make_shared<CristalBorderEntity>(0.5f, 0.5f));
    // The cap counts borders alone, so the wall still brings the list to cap + 1. It is last in
    // the list, which shows that the border queued before it was the one dropped.
    world.PostPhysics.Enqueue(PostActionType::AddBuilding, std::make_shared<BuildingObstacleEntity>("wall", 40.f, 40.f, false, 0, 1));
    Flush();
    EXPECT_EQ(world.Buildings.size(), static_cast<size_t>(CombatConstants::MaxLiveCrystalBorders) + 1);
    EXPECT_EQ(dynamic_cast<CristalBorderEntity*>(world.Buildings.back().get()), nullptr);

    // A request for five more than the cap is filled up to the cap and not refused as a whole.
    world.PostPhysics.Enqueue(PostActionType::SpawnLiches, nullptr, nullptr, nullptr, CombatConstants::MaxLiveSummoners + 5);
    Flush();
    EXPECT_EQ(world.Summoners.size(), static_cast<size_t>(CombatConstants::MaxLiveSummoners));
    EXPECT_FALSE(LichEntity::HasRoomForAnother(world));
}

// HandleAction returns false for an action it leaves to the caller. A null action or null world
// returns true, so the caller has nothing further to try.
TEST_F(PostPhysicsHandlerTest, OtherActionsAreLeftToTheWorld) {
    auto creep = std::make_shared<SimpleMonsterEntity>(0, nullptr, nullptr, nullptr);
    PostAction add;
    add.ActionType = PostActionType::AddCreep;
    add.Subject = creep;
    EXPECT_FALSE(handler->HandleAction(&add, &world));
    PostAction odd;
    odd.ActionType = static_cast<PostActionType>(40);
    EXPECT_FALSE(handler->HandleAction(&odd, &world));
    EXPECT_TRUE(handler->HandleAction(nullptr, &world));
    EXPECT_TRUE(handler->HandleAction(&add, nullptr));
    world.PostPhysics.Enqueue(PostActionType::AddCreep, creep);
    Flush();
    ASSERT_EQ(world.Creeps.size(), 1u);
    EXPECT_EQ(world.Creeps[0], creep);

    // With all four services null, a kill is still announced, with its mana unscaled at 3, but no
    // siphon is queued.
    CombatPostPhysicsHandler bare(nullptr, nullptr, nullptr, nullptr);
    PostAction kill;
    kill.ActionType = PostActionType::KillCreep;
    kill.Subject = creep;
    kill.FloatArg = 3.f;
    kill.BoolArg = true;
    EXPECT_TRUE(bare.HandleAction(&kill, &world));
    EXPECT_EQ(kills, 1);
    EXPECT_FLOAT_EQ(killMana, 3.f);
    EXPECT_TRUE(mana->PendingSiphons().empty());
}

}  // namespace
}  // namespace gv::test
