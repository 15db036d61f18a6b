/*
 * Steps the spell effects by hand against a small battle world and checks which entities lose
 * health, how much and when. The fixture supplies the world, the effects, the calculator and a
 * record of visual effects. A case places entities, starts a stream, an explosion or a delayed
 * action, and calls UpdatePhysics once for each simulation step. Nothing runs between those calls,
 * so step counts are exact. Streams emit a varying two or three particles, so cases measure the
 * batch instead of assuming its size.
 */
#include <gtest/gtest.h>

#include "SpellTestFixture.h"
#include <functional>

#include "ai/BuildingObstacleEntity.h"
#include "ai/CristalBorderEntity.h"
#include "ai/LichEntity.h"
#include "ai/PortalEntity.h"
#include "ai/TargetHouseEntity.h"
#include "ai/WhispEntity.h"

namespace gv::test {
namespace {

// Positions are normalised, so entities put on the emitter's or the explosion's own coordinates
// are in reach from the first step.
class SpellEffectsTest : public SpellBattleTest {
protected:
    int Alive() const {
        int n = 0;
        // Alive is a flag, and adding it up counts the live particles.
        for (const auto& p : effects->NapalmParticles()) n += p.Alive;
        return n;
    }
    // One batch of fire particles at (0.5, 0.1), then the stream is off.
    void EmitOneBatch() {
        // The stream emits during an update, so it has to stay on for exactly one. Turning it off
        // stops new particles but leaves the batch alive.
        effects->SetNapalmStream(true, MagicSchool::Fire, 0.5f, 0.1f, 90.f, 30.f);
        effects->UpdatePhysics(&world);
        effects->SetNapalmStream(false, MagicSchool::Fire, 0.f, 0.f, 0.f, 0.f);
    }
};

TEST_F(SpellEffectsTest, StreamRhythmFollowsThePullStrength) {
    world.ManaController = nullptr;  // free particles
    effects->SetNapalmStream(true, MagicSchool::Fire, 0.5f, 0.1f, 90.f, 30.f);
    for (int i = 0; i < 5; ++i) {
        // The cursor moves on by one for each emitted particle, so its difference over an update
        // is the size of the batch.
        const int before = effects->NapalmCursor();
        effects->UpdatePhysics(&world);
        const int batch = effects->NapalmCursor() - before;
        EXPECT_TRUE(batch == 2 || batch == 3) << batch;
    }
    effects->Reset();
    // At a pull of 30 every update emits. At 0.2 the first 47 updates emit nothing and the 48th
    // brings the first batch. The Reset before it puts the cursor back to 0, which the check
    // relies on.
    effects->SetNapalmStream(true, MagicSchool::Ice, 0.5f, 0.1f, 90.f, 0.2f);
    for (int i = 0; i < 47; ++i) effects->UpdatePhysics(&world);
    EXPECT_EQ(effects->NapalmCursor(), 0);
    effects->UpdatePhysics(&world);
    EXPECT_GE(effects->NapalmCursor(), 2);
    EXPECT_EQ(effects->NapalmParticles()[0].Element, ElementType::Ice);
    EXPECT_TRUE(effects->NapalmParticles()[0].ApplySlow);
}

TEST_F(SpellEffectsTest, ParticleLivesThirtyEightSteps) {
    world.ManaController = nullptr;
    EmitOneBatch();
    const int batch = Alive();
    // The update that emitted the batch is not counted: 37 more leave it whole, and the 38th
    // removes all of it at once.
    for (int i = 0; i < 37; ++i) effects->UpdatePhysics(&world);
    EXPECT_EQ(Alive(), batch);
    effects->UpdatePhysics(&world);
    EXPECT_EQ(Alive(), 0);
}

TEST_F(SpellEffectsTest, ElementalParticlesStopAfterFifteenHitsNormalOnesHurtBuildings) {
    world.ManaController = nullptr;
    std::vector<std::shared_ptr<SimpleMonsterEntity>> crowd;
    // Twenty creeps on one spot are five more than a particle can hit, so the limit shows in who
    // is left unhurt.
    for (int i = 0; i < 20; ++i) crowd.push_back(AddCreep(0.5f, 0.1f, 100.f));
    auto portal = std::make_shared<PortalEntity>(0.5f, 0.1f, LevelBiomeType::Human, calc.get(), 0);
    portal->Hp = portal->MaxHp = 100.f;
    // Without this, the unchanged health in Elemental mode could come from invulnerability instead
    // of the mode.
    portal->RemoveProperty(EntityPropertyFlags::Invulnerable);
    world.Buildings.push_back(portal);

    world.GameMode = GameMode::Elemental;
    EmitOneBatch();
    effects->UpdatePhysics(&world);
    EXPECT_EQ(Alive(), 0);  // every particle spent its 15 hits in one step
    // Targets are taken in list order, so every particle spends its hits on the same first fifteen
    // creeps and the last five stay at full health.
    for (int i = 0; i < 15; ++i) EXPECT_LT(crowd[i]->Hp, 100.f);
    for (int i = 15; i < 20; ++i) EXPECT_FLOAT_EQ(crowd[i]->Hp, 100.f);
    EXPECT_FLOAT_EQ(portal->Hp, 100.f);

    world.GameMode = GameMode::Normal;
    EmitOneBatch();
    // The Elemental particles are all gone by now, so this counts the new batch alone.
    const int batch = Alive();
    effects->UpdatePhysics(&world);
    EXPECT_EQ(Alive(), batch);
    // The last creep and the portal were untouched so far, so their loss comes from this batch
    // only. Each particle takes 0.04 from each target: a batch of 3 leaves 99.88. In Normal mode
    // hits do not use particles up.
    EXPECT_NEAR(crowd[19]->Hp, 100.f - 0.04f * batch, 1e-4f);
    EXPECT_NEAR(portal->Hp, 100.f - 0.04f * batch, 1e-4f);
}

TEST_F(SpellEffectsTest, ExplosionHitsInsideItsFrontOnceAndSpellBreakableBuildingsOnly) {
    auto inside = AddCreep(0.5f, 0.5f, 100.f);
    // 200 / 800 puts this creep a quarter of the field below or above the centre, at y = 0.75.
    auto edge = AddCreep(0.5f, 0.5f + 200.f / 800.f, 100.f);  // beyond any rain front (130 to 170 px)
    auto brittle = std::make_shared<BuildingObstacleEntity>("vase", 40.f, 40.f, false, 0, 1);
    // This flag is what separates the two buildings: they share size and position, and only the
    // one that carries it may break.
    brittle->DestroyOnSingleHit = true;
    brittle->X = brittle->Y = 0.5f;
    brittle->IsActive = true;
    brittle->Id = world.AllocateEntityId();
    auto sturdy = std::make_shared<BuildingObstacleEntity>("wall", 40.f, 40.f, false, 0, 1);
    sturdy->X = sturdy->Y = 0.5f;
    sturdy->IsActive = true;
    sturdy->Hp = sturdy->MaxHp = 100.f;
    sturdy->Id = world.AllocateEntityId();
    world.Buildings = {brittle, sturdy};
    effects->SpawnExplosion(0.5f, 0.5f, 100, 20, 0.8f, 7.f, ElementType::Fire, false, 0, "fire_rain_explosion", 2.5f,
                            &world);
    EXPECT_EQ(CountVfx("fire_rain_explosion"), 1);
    EXPECT_FLOAT_EQ(vfx[0].Scale, 2.5f);
    // The explosion was given 20 steps: it is still active after 19 and gone after the 20th.
    for (int i = 0; i < 19; ++i) effects->UpdatePhysics(&world);
    EXPECT_EQ(effects->ActiveExplosionCount(), 1);
    effects->UpdatePhysics(&world);
    EXPECT_EQ(effects->ActiveExplosionCount(), 0);
    // The creep stood at the centre for all 20 steps but lost the damage of 7 a single time, 100 -
    // 7 = 93.
    EXPECT_FLOAT_EQ(inside->Hp, 93.f);
    EXPECT_FLOAT_EQ(edge->Hp, 100.f);
    EXPECT_TRUE(brittle->IsDestroyed);
    EXPECT_FLOAT_EQ(sturdy->Hp, 100.f);
}

// The effects pick their targets by what the entities are: every kind of creep in the
// creep list, the spell-breakable buildings in the building list, and nothing else
// standing on the same spot.
TEST_F(SpellEffectsTest, StreamsAndExplosionsHitEveryKindOfCreepAndNothingElse) {
    // InCreepList says which world list receives the entity, and Hit says whether it should lose
    // health there. Some rows put an entity in a list where it does not belong, to show that
    // membership alone does not make it a target.
    struct Case {
        const char* Name;
        bool InCreepList;
        bool Hit;
        std::function<std::shared_ptr<BaseModel>(const PassiveSkillCalculator*)> Make;
    };
    const Case cases[] = {
        {"walker", true, true, [](auto* c) { return std::make_shared<SimpleMonsterEntity>(0, c, nullptr, nullptr); }},
        {"breaker", true, true, [](auto* c) { return std::make_shared<DestroyerMonsterEntity>(0, c, nullptr, nullptr); }},
        {"flyer", true, true, [](auto* c) { return std::make_shared<FlyMonsterEntity>(0, c, nullptr, nullptr); }},
        {"mage", true, true, [](auto* c) { return std::make_shared<MageMonsterEntity>(0, c, nullptr, nullptr); }},
        {"whisp", true, true,
         [](auto* c) { return std::make_shared<WhispEntity>(0, ElementType::Ice, c, false, nullptr, nullptr); }},
        {"plain entity among the creeps", true, false, [](auto*) { return std::make_shared<BaseModel>(); }},
        {"lich among the creeps", true, false,
         [](auto* c) { return std::make_shared<LichEntity>(LichTier::Normal, 0.f, 0.f, c); }},
        {"portal", false, true,
         [](auto* c) { return std::make_shared<PortalEntity>(0.f, 0.f, LevelBiomeType::Human, c, 0); }},
        {"grown border", false, true,
         [](auto*) {
             auto b = std::make_shared<CristalBorderEntity>(0.f, 0.f);
             // Growth is finished by hand, so this row covers the border in its grown state only.
             b->ForceFinishedGrowing();
             return b;
         }},
        {"brittle obstacle", false, true,
         [](auto*) {
             auto o = std::make_shared<BuildingObstacleEntity>("vase", 40.f, 40.f, false, 0, 1);
             o->DestroyOnSingleHit = true;
             return o;
         }},
        {"sturdy obstacle", false, false,
         [](auto*) { return std::make_shared<BuildingObstacleEntity>("wall", 40.f, 40.f, false, 0, 1); }},
        {"house among the buildings", false, false,
         [](auto* c) { return std::make_shared<TargetHouseEntity>("h_tower", 60.f, 90.f, c, 4); }},
        {"plain entity among the buildings", false, false, [](auto*) { return std::make_shared<BaseModel>(); }},
    };
    world.ManaController = nullptr;
    for (const Case& c : cases) {
        for (const bool stream : {false, true}) {
            SCOPED_TRACE(std::string(c.Name) + (stream ? ", stream" : ", explosion"));
            world.Creeps.clear();
            world.Buildings.clear();
            // Particles outlive a pass by many steps. Without the reset, those of one stream could
            // hurt the next entity.
            effects->Reset();
            // Each pass gets a fresh entity, so damage or destruction from the other effect does
            // not carry over.
            auto e = c.Make(calc.get());
            e->X = 0.5f;
            e->Y = 0.1f;
            e->IsActive = true;
            // Every kind gets the same health and loses its invulnerability. An unhurt entity was
            // therefore passed over by the targeting and not protected by its own state.
            e->RemoveProperty(EntityPropertyFlags::Invulnerable);
            e->Hp = e->MaxHp = 100.f;
            e->Id = world.AllocateEntityId();
            (c.InCreepList ? world.Creeps : world.Buildings).push_back(e);
            if (stream) {
                EmitOneBatch();
                // Guards the rows that expect no hit: they would also pass if no particle had been
                // emitted.
                ASSERT_GT(Alive(), 0);
            } else {
                effects->SpawnExplosion(0.5f, 0.1f, 10, 3, 1.f, 7.f, ElementType::Fire, false, 0, "fire_rain_explosion",
                                        1.f, &world);
            }
            effects->UpdatePhysics(&world);
            if (c.Hit)
                EXPECT_LT(e->Hp, 100.f);
            else
                EXPECT_FLOAT_EQ(e->Hp, 100.f);
        }
    }
}

TEST_F(SpellEffectsTest, DelayedCallbackRunsOnItsStepAndResetClearsEverything) {
    int ranAt = 0, step = 0;
    // The callback captures `step` by reference, and the loop below advances it, so `ranAt` ends
    // up holding the number of the update that ran the callback.
    effects->ScheduleDelayedAction(3, [&](WorldModel* w) {
        EXPECT_EQ(w, &world);
        ranAt = step;
    });
    effects->ScheduleDelayedAction(0, nullptr);
    // The null action was dropped, so only the first one is waiting.
    EXPECT_EQ(effects->DelayedCallbackCount(), 1);
    // The loop goes one step past the due one. A second run would overwrite `ranAt` with 4.
    for (step = 1; step <= 4; ++step) effects->UpdatePhysics(&world);
    EXPECT_EQ(ranAt, 3);

    effects->ScheduleDelayedAction(5, [](WorldModel*) {});
    effects->ActivateDeadLand(0, &world);
    // Activating with 0 still leaves one tick to run, so Reset has an active dead land to clear.
    EXPECT_EQ(effects->DeadLandRemainingTicks(), 1);
    effects->SpawnExplosion(0.5f, 0.5f, 1, 5, 1.f, 1.f, ElementType::Fire, false, 0, "x", 1.f, nullptr);
    effects->Reset();
    // Neither count can be negative, so a sum of 0 means that both are empty.
    EXPECT_EQ(effects->DelayedCallbackCount() + effects->ActiveExplosionCount(), 0);
    EXPECT_FALSE(effects->IsDeadLandActive());
    // The calculator carries its own dead land flag, which has to be cleared together with the
    // state in the effects.
    EXPECT_FALSE(calc->IsDeadLandActive);

    effects->RestoreDeadLandState(300, &world);
    EXPECT_EQ(CountVfx("dead_land_start"), 2);
    // Restoring with 0 ends a running dead land, unlike ActivateDeadLand, where 0 gave one tick.
    effects->RestoreDeadLandState(0, &world);
    EXPECT_FALSE(effects->IsDeadLandActive());
}

}  // namespace
}  // namespace gv::test
