/*
 * Checks how houses, obstacles, borders, portals, ice towers and liches take damage, animate,
 * shoot and expire. Where one object's own rules are enough, a test calls OnDamage or
 * UpdatePhysics on it directly, so the counts of updates are exact. Where shots, targets or
 * removal matter, the object goes into the world's lists and the whole world is stepped.
 * Destroying a house or portal leaves an action in world.PostPhysics, and those tests read it
 * there without stepping the world, while it is still pending.
 */
#include <gtest/gtest.h>

#include "../support/BattleTestSupport.h"
#include "ai/BuildingObstacleEntity.h"
#include "ai/CristalBorderEntity.h"
#include "ai/IceTowerEntity.h"
#include "ai/LichEntity.h"
#include "ai/MonsterKinds.h"
#include "ai/PortalEntity.h"
#include "ai/TargetHouseEntity.h"
#include "ai/WhispsJoiningEntity.h"
#include "combat/LichShootModel.h"
#include "combat/SlowShootModel.h"

namespace gv::test {
namespace {

class StructureTest : public BattleTest {
protected:
    // gtest builds a new fixture object for each test, so lists, statistics and pending actions
    // start fresh every time.
    WorldModel world;
    void Tick() { world.StepTick(); }
};

// The last constructor argument sets the number of damage stages. With one stage the index stays 0
// even at 1 of 30 hit points.
TEST_F(StructureTest, HouseDamageStages) {
    TargetHouseEntity one("h_tower", 60, 90, nullptr, 1);
    one.OnDamage(29, ElementType::Neutral, nullptr, nullptr);
    EXPECT_EQ(one.DamageStateIndex, 0);
    TargetHouseEntity four("h_tower", 60, 90, nullptr, 4);
    EXPECT_EQ(four.MaxHp, 30.f);
    four.OnDamage(8, ElementType::Neutral, nullptr, nullptr);  // 8 of 30 lost: stage 1
    EXPECT_EQ(four.DamageStateIndex, 1);
    // The second hit is larger than the 22 hit points left. The stage must stop at 3, the last
    // index of four, and the animation frame follows it.
    four.OnDamage(30, ElementType::Neutral, nullptr, nullptr);
    EXPECT_EQ(four.DamageStateIndex, 3);
    EXPECT_EQ(four.AnimIndex, 3);
}

// Follows one shield from activation to expiry, then the unshielded house to its destruction. The
// steps depend on each other: the tick counts add up to the shield's whole duration.
TEST_F(StructureTest, IceShieldReducesDamageSlowsAttackerAndRegenerates) {
    auto house = std::make_shared<TargetHouseEntity>("h_tower", 60, 90, nullptr, 1);
    world.TargetHouses.push_back(house);
    house->ActivateIceShield(100, 0.5f, 0.005f);
    // The two values combine differently: the duration keeps the larger of 100 and 10, while the
    // regeneration comes from the newer call, with -1 raised to 0.
    house->ActivateIceShield(10, 0.5f, -1.f);  // shorter keeps the longer; negative regen is 0
    EXPECT_EQ(house->IceShieldRemainingTicks, 100);
    EXPECT_EQ(house->IceShieldRegenPerTick, 0.f);
    // Set by hand because the second activation left it at 0. At 0.5 per tick, ten updates offer 5
    // hit points against the 2.5 lost, so the cap at 30 is reached.
    house->IceShieldRegenPerTick = 0.5f;
    auto attacker = std::make_shared<SimpleMonsterEntity>(0, nullptr, nullptr, nullptr);
    float reported = 0.f;
    world.Events.OnTargetHouseDamaged.Subscribe([&](const EntityRef&, float d) { reported = d; });
    EXPECT_FLOAT_EQ(house->OnDamage(5.f, ElementType::Neutral, attacker.get(), &world), 2.5f);
    EXPECT_FLOAT_EQ(reported, 2.5f);
    EXPECT_TRUE(attacker->HasProperty(EntityPropertyFlags::Slowed));
    for (int i = 0; i < 10; ++i) house->UpdatePhysics(&world);
    EXPECT_FLOAT_EQ(house->Hp, 30.f);  // regenerated, capped
    // These 90 updates and the 10 before them use up exactly the 100 ticks of the shield. Both the
    // timer and the property flag must then be cleared.
    for (int i = 0; i < 90; ++i) house->UpdatePhysics(&world);
    EXPECT_FALSE(house->IsIceShielded());
    EXPECT_FALSE(house->HasProperty(EntityPropertyFlags::IceShielded));
    // The flag is global, so it has to be reset before the next hit and before other tests run.
    // The check in between is an EXPECT, which carries on after a failure and still reaches the
    // reset.
    GameConfig::DebugFlags::GodMode = true;
    EXPECT_EQ(house->OnDamage(5.f, ElementType::Neutral, nullptr, &world), 0.f);
    GameConfig::DebugFlags::GodMode = false;
    house->OnDamage(100.f, ElementType::Neutral, nullptr, &world);
    EXPECT_FALSE(house->IsActive);
    // The house is inactive at once, but its removal is only queued. The ASSERT stops the test
    // before Peek(0) if nothing is pending.
    ASSERT_EQ(world.PostPhysics.PendingCount(), 1);
    EXPECT_EQ(world.PostPhysics.Peek(0)->ActionType, PostActionType::DeleteTargetHouse);
}

// The resource key selects the damage rule: the rock loses a fixed step per hit, the temple cannot
// be hurt, and the smithy falls to one hit of any strength shown here.
TEST_F(StructureTest, ObstaclesByKey) {
    BuildingObstacleEntity rock("h_rock", 40, 40, false, 0, 3);
    EXPECT_FALSE(rock.IsActive);
    EXPECT_EQ(rock.MaxHp, 15.f);
    // Each hit of 100 costs the rock only 5 hit points: 15, 10, 5, then 0 on the third. It takes
    // damage although IsActive is false.
    rock.OnDamage(100, ElementType::Fire, nullptr, &world);
    rock.OnDamage(100, ElementType::Fire, nullptr, &world);
    EXPECT_FALSE(rock.IsDestroyed);
    EXPECT_EQ(rock.Hp, 5.f);
    // The return value is the damage passed in, 100, and not the 5 hit points removed. The
    // destroyed rock also stops counting as an obstacle for path finding.
    EXPECT_EQ(rock.OnDamage(100, ElementType::Fire, nullptr, &world), 100.f);
    EXPECT_TRUE(rock.IsDestroyed);
    EXPECT_FALSE(rock.IsActiveForPathFind);

    BuildingObstacleEntity temple("a_old_temple", 40, 40, false, 0, 3);
    EXPECT_TRUE(temple.BlocksPlayerProjectiles);
    EXPECT_EQ(temple.OnDamage(100, ElementType::Fire, nullptr, &world), 0.f);
    EXPECT_EQ(temple.Hp, 999999.f);

    BuildingObstacleEntity smithy("ch_f_smithy", 40, 40, false, 0, 4);
    smithy.OnDamage(1, ElementType::Fire, nullptr, &world);
    // A single point of damage destroys the smithy and jumps straight to the last of its four
    // stages.
    EXPECT_TRUE(smithy.IsDestroyed);
    EXPECT_EQ(smithy.DamageStateIndex, 3);
}

// Growth takes 40 updates at four per frame, so update 39 shows frame 9 (39 / 4 rounded down) and
// the border still refuses damage. The 40th update ends the growth and lifts the invulnerability
// together.
TEST_F(StructureTest, CrystalBorderGrowsInvulnerable) {
    CristalBorderEntity border(0.5f, 0.3f);
    for (int i = 0; i < 39; ++i) border.UpdatePhysics(&world);
    EXPECT_EQ(border.OnDamage(10, ElementType::Fire, nullptr, &world), 0.f);
    EXPECT_EQ(border.AnimIndex, 9);
    border.UpdatePhysics(&world);
    EXPECT_TRUE(border.IsFinishedGrowing());
    EXPECT_FALSE(border.HasProperty(EntityPropertyFlags::Invulnerable));
    border.OnDamage(12, ElementType::Fire, nullptr, &world);
    border.UpdatePhysics(&world);
    EXPECT_EQ(border.AnimIndex, 12);
}

// Frames last four updates. The opening frames 0 to 8 fill the first 36 updates, and after them
// the portal repeats frames 9 to 15.
TEST_F(StructureTest, PortalFramesLoopNineToFifteen) {
    PortalEntity portal(0.5f, 0.7f, LevelBiomeType::Asia, nullptr, 2);
    EXPECT_EQ(portal.ResourceKey(), "a_portal");
    for (int i = 0; i < 36; ++i) portal.UpdatePhysics(&world);
    EXPECT_EQ(portal.AnimIndex, 8);
    std::vector<int> frames;
    for (int i = 0; i < 40; ++i) {
        portal.UpdatePhysics(&world);
        // Samples the last update of each frame: i = 3 is update 40 and gives 9, i = 27 is update
        // 64 and gives 15, and i = 31 wraps back to 9.
        if (i % 4 == 3) frames.push_back(portal.AnimIndex);
    }
    EXPECT_EQ(frames, (std::vector<int>{9, 10, 11, 12, 13, 14, 15, 9, 10, 11}));
    portal.OnDamage(200, ElementType::Fire, nullptr, &world);
    ASSERT_EQ(world.PostPhysics.PendingCount(), 1);
    EXPECT_FLOAT_EQ(world.PostPhysics.Peek(0)->FloatArg, 8.f);
    EXPECT_FLOAT_EQ(world.Stats.totalDamageDealt, 200.f);  // the full hit counts as dealt
}

TEST_F(StructureTest, IceTowerLifetimeAndFiring) {
    auto shortLived = std::make_shared<IceTowerEntity>(0.5f, 0.4f, nullptr);
    // With one tick of life left, a single step must both expire the tower and take it out of the
    // list.
    shortLived->RemainingLifeTicks = 1;
    world.Buildings.push_back(shortLived);
    Tick();
    EXPECT_TRUE(world.Buildings.empty());

    auto tower = std::make_shared<IceTowerEntity>(0.5f, 0.4f, nullptr);
    world.Buildings.push_back(tower);
    for (int i = 0; i < 200; ++i) Tick();  // no creep: nothing to shoot at
    EXPECT_TRUE(world.Shoots.empty());
    auto creep = std::make_shared<SimpleMonsterEntity>(0, nullptr, nullptr, nullptr);
    creep->X = 0.5f;
    creep->Y = 0.9f;
    creep->Components.clear();  // stands still
    // Placed directly in the list instead of through the action queue, so the tower can already
    // target the creep in the next step. That step must fire at once: the idle ticks leave no wait
    // behind.
    world.Creeps.push_back(creep);
    Tick();
    ASSERT_EQ(world.Shoots.size(), 1u);
    EXPECT_NE(dynamic_cast<SlowShootModel*>(world.Shoots[0].get()), nullptr);
    EXPECT_EQ(tower->FireCooldownTicks, 150);
    // The limit of 100 steps is below the cooldown of 150, so no second shot can be in the air. An
    // empty list afterwards therefore shows that the first shot was removed when it hit.
    for (int i = 0; i < 100 && !creep->HasProperty(EntityPropertyFlags::Slowed); ++i) Tick();
    EXPECT_TRUE(creep->HasProperty(EntityPropertyFlags::Slowed));
    EXPECT_TRUE(world.Shoots.empty());
}

// A lich has one shot in flight at a time and must be released even when that shot never lands, or
// it would stop shooting for good. With no creep left it turns to the portal.
TEST_F(StructureTest, LichShootsCreepsThenPortalsAndWaitsForItsShot) {
    auto lich = std::make_shared<LichEntity>(LichTier::Normal, 0.5f, 0.2f, nullptr);
    world.Summoners.push_back(lich);
    auto creep = std::make_shared<SimpleMonsterEntity>(0, nullptr, nullptr, nullptr);
    creep->X = 0.5f;
    creep->Y = 0.8f;
    creep->Components.clear();
    world.Creeps.push_back(creep);
    for (int i = 0; i < 64; ++i) Tick();
    ASSERT_EQ(world.Shoots.size(), 1u);
    EXPECT_TRUE(lich->HasShotInFlight);
    creep->OnDamage(100, ElementType::Neutral, nullptr, &world);  // the target dies in flight
    auto portal = std::make_shared<PortalEntity>(0.2f, 0.7f, LevelBiomeType::Human, nullptr, 0);
    world.Buildings.push_back(portal);
    Tick();  // the shot finishes without a hit and frees the lich
    Tick();
    EXPECT_FALSE(lich->HasShotInFlight);
    EXPECT_EQ(lich->CurrentTarget(), portal);
    // The loop ends at the first loss of hit points, so the difference of 2 is the damage of
    // exactly one shot.
    for (int i = 0; i < 200 && portal->Hp == portal->MaxHp; ++i) Tick();
    EXPECT_FLOAT_EQ(portal->MaxHp - portal->Hp, 2.f);

    lich->RemainingLifeTicks = 1;
    Tick();
    EXPECT_TRUE(world.Summoners.empty());
}

// The kind of corpse sets the tier, and a boss aura raises the flyer from 2 to 3. A merged whisp,
// a null corpse and a creep with CanSpawnLich off all give NoTier.
TEST_F(StructureTest, LichTierFromCorpse) {
    SimpleMonsterEntity simple(0, nullptr, nullptr, nullptr);
    FlyMonsterEntity fly(0, nullptr, nullptr, nullptr);
    MageMonsterEntity mage(0, nullptr, nullptr, nullptr);
    EXPECT_EQ(LichEntity::ResolveLichTierFromCorpse(&simple), 1);
    EXPECT_EQ(LichEntity::ResolveLichTierFromCorpse(&fly), 2);
    EXPECT_EQ(LichEntity::ResolveLichTierFromCorpse(&mage), 3);
    fly.ApplyBossAura(BossAuraTier::Aura1, nullptr);
    EXPECT_EQ(LichEntity::ResolveLichTierFromCorpse(&fly), 3);
    WhispsJoiningEntity joined(0, nullptr, {}, nullptr, nullptr, nullptr);
    EXPECT_EQ(LichEntity::ResolveLichTierFromCorpse(&joined), LichEntity::NoTier);
    EXPECT_EQ(LichEntity::ResolveLichTierFromCorpse(nullptr), LichEntity::NoTier);
    simple.CanSpawnLich = false;
    EXPECT_EQ(LichEntity::ResolveLichTierFromCorpse(&simple), LichEntity::NoTier);
}

}  // namespace
}  // namespace gv::test
