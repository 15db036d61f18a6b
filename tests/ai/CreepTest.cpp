/*
 * Checks creeps from creation to death: health and keys by act, the boss aura, elemental damage,
 * buffs, mage casts and their shots, flyer dodges, cloning and a destroyer's way through
 * obstacles. Most tests build entities by hand and call their updates directly, so effects queued
 * in world.PostPhysics stay there until Flush. The obstacle test instead runs whole ticks through
 * StepTick, once with and once without the calibration flag. Expected tick counts are exact, so a
 * change in timing shows up here.
 */
#include <gtest/gtest.h>

#include "../support/BattleTestSupport.h"
#include "../support/FakeBattleServices.h"
#include "ai/CristalBorderEntity.h"
#include "ai/EvadingPathMovableComponent.h"
#include "ai/MageSpellAttackingComponent.h"
#include "ai/MonsterKinds.h"
#include "ai/ParabolicProjectile3D.h"
#include "combat/CreepBuffBurn.h"
#include "combat/CreepBuffSlow.h"
#include "combat/PassiveSkillCalculator.h"

namespace gv::test {
namespace {

// Gives each test a fresh world. Flush runs the queued post actions through the world's own
// executor, for tests that call UpdatePhysics without a full tick.
class CreepTest : public BattleTest {
protected:
    WorldModel world;
    void Flush() {
        world.PostPhysics.Flush(&world, [this](PostAction* a, WorldModel* w) { world.ExecutePostAction(a, w); });
    }
};

TEST_F(CreepTest, KindsByActWithClampedActs) {
    struct Case {
        int act;
        float simple, heavy, fly;
        const char* key;
    };
    // Acts -3 and 9 stand for values beyond either end and are expected to give a valid row
    // instead of failing. The health values are whole numbers, so comparing floats exactly is
    // fine.
    const Case cases[] = {{-3, 12, 25, 15, "orc_h_mv_f"}, {1, 25, 51, 38, "scorpion_a_mv_f"}, {9, 40, 81, 57, "simple_v_mv_f"}};
    for (const auto& c : cases) {
        SimpleMonsterEntity s(c.act, nullptr, nullptr, nullptr);
        DestroyerMonsterEntity d(c.act, nullptr, nullptr, nullptr);
        FlyMonsterEntity f(c.act, nullptr, nullptr, nullptr);
        EXPECT_EQ(s.MaxHp, c.simple);
        EXPECT_EQ(s.Hp, c.simple);
        EXPECT_EQ(d.MaxHp, c.heavy);
        EXPECT_EQ(f.MaxHp, c.fly);
        EXPECT_EQ(s.ResourceKey(), c.key);
        EXPECT_TRUE(d.CanDestroyObstacles);
        EXPECT_TRUE(f.DrawOnTop());
        EXPECT_NE(f.GetComponent<EvadingPathMovableComponent>(), nullptr);
    }
    MageMonsterEntity mage(2, nullptr, nullptr, nullptr);
    EXPECT_EQ(mage.MonsterAnimKey, "mage_v");
    // The two keys do not share a stem: the animation key is mage_v while the resource key starts
    // with mage_a, so one cannot be derived by adding a suffix to the other.
    EXPECT_EQ(mage.ResourceKey(), "mage_a_mv_f");
}

TEST_F(CreepTest, BossAuraTwoOfASimpleMonster) {
    SimpleMonsterEntity s(0, nullptr, nullptr, nullptr);
    s.ApplyBossAura(BossAuraTier::Aura2, &world);
    // 96 is eight times the 12 points the lowest act gives in the test above. Hp must rise with
    // MaxHp, so the creep stays at full health.
    EXPECT_FLOAT_EQ(s.MaxHp, 96.f);
    EXPECT_FLOAT_EQ(s.Hp, 96.f);
    EXPECT_FLOAT_EQ(s.BaseSpeed, 0.0009f);
    // Speed is held twice, in the entity and in its movable component, and the aura has to change
    // both.
    EXPECT_FLOAT_EQ(s.GetComponent<MovableComponent>()->Speed, 0.0009f);
    EXPECT_FLOAT_EQ(s.WidthDp, 64.5f);
    EXPECT_TRUE(s.HasProperty(EntityPropertyFlags::IsBoss));
    s.ApplyHpMultiplier(1.0000001f);
    EXPECT_FLOAT_EQ(s.MaxHp, 96.f);
    // The multiplier works on the current maximum, aura included: 96 * 0.5 = 48.
    s.ApplyHpMultiplier(0.5f);
    EXPECT_FLOAT_EQ(s.MaxHp, 48.f);
}

TEST_F(CreepTest, ElementalDamageAndKillQueued) {
    FakeProgress progress;
    progress.SetLevel(MagicSchool::Passive, 2, 2);  // fire and ice 50 %
    PassiveSkillCalculator calc(nullptr, &progress, nullptr, nullptr);
    auto creep = std::make_shared<SimpleMonsterEntity>(2, &calc, nullptr, nullptr);
    world.Creeps.push_back(creep);
    creep->AddProperty(EntityPropertyFlags::Slowed);
    // The 50 % bonus depends on the creep's state: a slowed creep takes 10 * 1.5 = 15 from fire
    // but plain 10 from ice. Below, a burning one takes 2 * 1.5 = 3 from ice and plain 2 from
    // fire.
    EXPECT_FLOAT_EQ(creep->OnDamage(10.f, ElementType::Fire, nullptr, &world), 15.f);
    EXPECT_FLOAT_EQ(creep->OnDamage(10.f, ElementType::Ice, nullptr, &world), 10.f);
    creep->RemoveProperty(EntityPropertyFlags::Slowed);
    creep->AddProperty(EntityPropertyFlags::Burning);
    EXPECT_FLOAT_EQ(creep->OnDamage(2.f, ElementType::Ice, nullptr, &world), 3.f);
    EXPECT_FLOAT_EQ(creep->OnDamage(2.f, ElementType::Fire, nullptr, &world), 2.f);
    // The statistic counts damage after the bonus: 15 + 10 + 3 + 2 = 30.
    EXPECT_FLOAT_EQ(world.Stats.totalDamageDealt, 30.f);
    auto killer = MakeProbe();
    creep->OnDamage(100.f, ElementType::Neutral, killer.get(), &world);
    EXPECT_FALSE(creep->IsActive);
    // Death is queued, not carried out: the creep turns inactive at once, and one action waits
    // with the killer attached.
    ASSERT_EQ(world.PostPhysics.PendingCount(), 1);
    const PostAction* kill = world.PostPhysics.Peek(0);
    EXPECT_EQ(kill->ActionType, PostActionType::KillCreep);
    EXPECT_EQ(kill->Secondary, killer);
    EXPECT_FLOAT_EQ(kill->FloatArg, 3.f);
    EXPECT_FALSE(kill->BoolArg);
    EXPECT_EQ(creep->OnDamage(5.f, ElementType::Fire, nullptr, &world), 0.f);  // inactive
}

TEST_F(CreepTest, BurnKillDiesBeforeMoving) {
    auto creep = std::make_shared<SimpleMonsterEntity>(0, nullptr, nullptr, nullptr);
    auto house = MakeProbe(0.5f, 0.1f);
    house->Hp = 30;
    world.TargetHouses.push_back(house);
    world.Creeps.push_back(creep);
    creep->X = creep->Y = 0.5f;
    // Health is set low enough for the burn to kill within a single update. The house above gives
    // the creep somewhere to walk, so an unchanged Y shows that death came before movement.
    creep->Hp = 0.05f;
    creep->Buffs.ApplyBuff(CreepBuffBurn::Create(nullptr), creep.get(), &world);
    creep->UpdatePhysics(&world);
    EXPECT_FALSE(creep->IsActive);
    EXPECT_EQ(creep->Y, 0.5f);  // did not move
}

TEST_F(CreepTest, MageCastsFirst100TicksAfterCreationAndSlowerWhenSlowed) {
    auto mage = std::make_shared<MageMonsterEntity>(0, nullptr, nullptr, nullptr);
    mage->X = 0.3f;
    mage->Y = 0.8f;
    world.Creeps.push_back(mage);
    int firstCastTick = -1;
    for (int t = 1; t <= 120 && firstCastTick < 0; ++t) {
        mage->UpdatePhysics(&world);
        if (mage->IsAttacking) firstCastTick = t;
    }
    EXPECT_EQ(firstCastTick, 100);
    int ticks = 0;
    // The update that started the cast was spent in the loop above, so this counts the 64 that
    // follow. The limit of 200 keeps a cast that never ends from hanging the test.
    while (mage->IsAttacking && ticks < 200) {
        mage->UpdatePhysics(&world);
        ++ticks;
    }
    EXPECT_EQ(ticks, 64);
    // The shot was queued: a border or a shield (the mage itself is a shield candidate).
    EXPECT_EQ(world.PostPhysics.PendingCount(), 1);

    auto slowMage = std::make_shared<MageMonsterEntity>(0, nullptr, nullptr, nullptr);
    // The slow lasts far longer than the test. It stretches the cast but not the wait before it,
    // as this mage is also attacking after 100 updates.
    slowMage->Buffs.ApplyBuff(std::make_shared<CreepBuffSlow>(1.6f, 100000), slowMage.get(), &world);
    for (int t = 0; t < 100; ++t) slowMage->UpdatePhysics(&world);
    ASSERT_TRUE(slowMage->IsAttacking);
    int slowTicks = 0;
    while (slowMage->IsAttacking && slowTicks < 300) {
        slowMage->UpdatePhysics(&world);
        ++slowTicks;
    }
    EXPECT_EQ(slowTicks, 103);  // ceil(64 x 1.6) with float accumulation
}

TEST_F(CreepTest, MageShotsLandAsBorderOrShield) {
    // The first shot has no target and is expected to become a border; the second is aimed at a
    // creep and would give it a shield.
    auto crystal = std::make_shared<ParabolicProjectile3D>(0.5f, 0.8f, 0.4f, 0.3f, true, nullptr, true);
    world.Shoots.push_back(crystal);
    auto target = std::make_shared<SimpleMonsterEntity>(0, nullptr, nullptr, nullptr);
    auto shield = std::make_shared<ParabolicProjectile3D>(0.5f, 0.8f, 0.45f, 0.5f, false, target, true);
    world.Shoots.push_back(shield);
    world.Creeps.push_back(target);
    target->IsActive = false;  // died before the shot lands
    for (int i = 0; i < 200 && (crystal->IsActive || shield->IsActive); ++i) {
        crystal->UpdatePhysics(&world);
        shield->UpdatePhysics(&world);
    }
    // Buildings and the list of shots are checked after the queue has run. One building and no
    // shots left means the shield shot ended without leaving anything behind.
    Flush();
    ASSERT_EQ(world.Buildings.size(), 1u);
    EXPECT_NE(dynamic_cast<CristalBorderEntity*>(world.Buildings[0].get()), nullptr);
    EXPECT_TRUE(world.Shoots.empty());
    EXPECT_EQ(target->ShieldHp, 0.f);

    auto alive = std::make_shared<SimpleMonsterEntity>(0, nullptr, nullptr, nullptr);
    auto shot = std::make_shared<ParabolicProjectile3D>(0.5f, 0.8f, 0.45f, 0.5f, false, alive, true);
    while (shot->IsActive) shot->UpdatePhysics(&world);
    // The shield is there without a Flush, so the shot applies it directly when it lands.
    EXPECT_EQ(alive->ShieldHp, 25.f);
    EXPECT_TRUE(alive->HasProperty(EntityPropertyFlags::IceShielded));
}

TEST_F(CreepTest, FlyerDodgesAwayFromTheEdges) {
    struct Case {
        float x, hitX;
        float expectedAngle;
    };
    // In each row the hit lies opposite to the expected direction: a hit on the right gives 180,
    // one on the left gives 0. The first two rows repeat this close to the edges.
    const Case cases[] = {{0.9f, 0.95f, 180.f}, {0.1f, 0.05f, 0.f}, {0.5f, 0.4f, 0.f}, {0.5f, 0.6f, 180.f}};
    for (const auto& c : cases) {
        BaseModel owner;
        owner.X = c.x;
        EvadingPathMovableComponent evade(0.0012f, nullptr, nullptr);
        evade.BeginEvade(owner, c.hitX);
        EXPECT_EQ(evade.AngleDeg, c.expectedAngle) << c.x;
        // Dodging triples the speed, 3 * 0.0012 = 0.0036. After 32 updates the dodge must be over
        // and the old speed restored.
        EXPECT_FLOAT_EQ(evade.Speed, 0.0036f);
        EXPECT_TRUE(evade.IsEvading());
        for (int i = 0; i < 32; ++i) evade.OnUpdatePhysics(&owner, &world);
        EXPECT_FALSE(evade.IsEvading());
        EXPECT_FLOAT_EQ(evade.Speed, 0.0012f);
    }
}

TEST_F(CreepTest, DeepCloneIsAPlainCreepWithoutBuffs) {
    SimpleMonsterEntity s(1, nullptr, nullptr, nullptr);
    s.Id = 9;
    s.Buffs.ApplyBuff(CreepBuffSlow::Create(nullptr), &s, nullptr);
    auto clone = std::dynamic_pointer_cast<CreepEntity>(s.DeepClone());
    ASSERT_NE(clone, nullptr);
    // The clone keeps the data, such as Id and animation key, but not the derived type, so code
    // that casts to SimpleMonsterEntity will not match it.
    EXPECT_EQ(dynamic_cast<SimpleMonsterEntity*>(clone.get()), nullptr);
    EXPECT_EQ(clone->Id, 9);
    EXPECT_EQ(clone->MonsterAnimKey, "scorpion_a");
    EXPECT_TRUE(clone->Buffs.ActiveBuffs().empty());
    EXPECT_EQ(clone->Components.size(), 2u);
}

}  // namespace
}  // namespace gv::test

#include "ai/BuildingObstacleEntity.h"
#include "data/MonsterAnimCalibrationSO.h"

namespace gv::test {
namespace {

// Runs the creep fixture once per value of the chaining flag.
class SeamlessChainTest : public CreepTest, public ::testing::WithParamInterface<bool> {
protected:
    void TearDown() override {
        // The calibration override is static and outlives the test, so without this reset it would
        // carry over into later tests.
        MonsterAnimCalibrationSO::ResetStaticCache();
        CreepTest::TearDown();
    }
};

TEST_P(SeamlessChainTest, DestroyerChainsIntoTheNextObstacleOnlyWhenCalibrated) {
    const bool seamless = GetParam();
    auto calibration = std::make_shared<MonsterAnimCalibrationSO>();
    auto entry = std::make_shared<MonsterAnimCalibrationEntry>();
    entry->animKey = "heavy_h";
    entry->seamlessObstacleChain = seamless;
    calibration->entries.push_back(entry);
    MonsterAnimCalibrationSO::SetRuntimeOverride(calibration);

    auto heavy = std::make_shared<DestroyerMonsterEntity>(0, nullptr, nullptr, nullptr);
    heavy->X = heavy->Y = 0.5f;
    world.Creeps.push_back(heavy);
    std::vector<std::shared_ptr<BuildingObstacleEntity>> rocks;
    // Both rocks stand close to the destroyer, 0.03 away along y and 0.05 along x, so the second
    // is near when the first falls.
    for (auto [x, y] : {std::pair{0.5f, 0.47f}, std::pair{0.55f, 0.5f}}) {
        auto rock = std::make_shared<BuildingObstacleEntity>("h_rock", 20.f, 20.f, false, 0, 1);
        rock->X = x;
        rock->Y = y;
        world.Buildings.push_back(rock);
        rocks.push_back(rock);
    }
    std::vector<int64_t> fallen;
    std::vector<bool> attackingWhenFallen;
    // The handler captures locals by reference while the world is a fixture member that outlives
    // them, so no tick may run after the test body ends.
    world.Events.OnBuildingDestroyed.Subscribe([&](const EntityRef&, bool, float) {
        fallen.push_back(world.SimulationTick);
        attackingWhenFallen.push_back(heavy->IsAttacking);
    });
    for (int i = 0; i < 200 && fallen.size() < 2; ++i) world.StepTick();
    ASSERT_EQ(fallen.size(), 2u);
    // Both runs expect the rocks to fall at ticks 64 and 128, so the flag does not show in the
    // timing. What differs is whether the destroyer is still attacking when the first rock falls.
    EXPECT_EQ(fallen[0], 64);
    EXPECT_EQ(fallen[1], 128);
    // Chained, the attack never stops (its mover stays put); unchained, it pauses a tick.
    EXPECT_EQ(attackingWhenFallen[0], seamless);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithout, SeamlessChainTest, ::testing::Bool());

}  // namespace
}  // namespace gv::test
