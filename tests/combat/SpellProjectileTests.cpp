/*
 * Plays player shots against creeps and buildings and checks what one hit sets off: damage, kill
 * rewards, effects, slowing and raised liches. One case casts through the spell controller and
 * steps the whole world. The others build a projectile on the stack, launch it or call a damage
 * hook directly, and read the action queue, the recorders or the summoner list right after. Shots
 * built with a null calculator fall back on built-in numbers, so those cases don't depend on the
 * catalog.
 */
#include <gtest/gtest.h>

#include "SpellTestFixture.h"
#include "ai/BuildingObstacleEntity.h"
#include "ai/CristalBorderEntity.h"
#include "ai/IceTowerEntity.h"
#include "ai/LichEntity.h"
#include "ai/PortalEntity.h"
#include "ai/TargetHouseEntity.h"
#include "combat/DeathShootModel.h"
#include "combat/FireBallModel.h"
#include "combat/IceBallModel.h"

namespace gv::test {
namespace {

using SpellProjectileTest = SpellBattleTest;

// One impact has to take the boss's 5 hp; a second impact, removal or reward from the same kill
// would show up in the counters.
TEST_F(SpellProjectileTest, FlickedFireballKillsAnEliteOnce) {
    Learn(MagicSchool::Fire, 1);
    SetMana(20.f);
    auto boss = AddCreep(0.5f, 0.3f, 5.f);
    boss->BossTier = BossAuraTier::Aura1;
    progress.Balance = 2;
    int kills = 0, removed = 0, impacts = 0;
    float killMana = 0.f;
    // The handlers hold references to the locals above, so they may fire only while this body
    // runs.
    world.Events.OnCreepKilled.Subscribe([&](const EntityRef&, float m, bool orb) {
        ++kills;
        killMana = m;
        EXPECT_TRUE(orb);
    });
    // Counts the boss alone, so the removal of another entity would not disturb the total.
    world.Events.OnEntityRemoved.Subscribe([&](const EntityRef& e) { removed += e == boss; });
    world.Events.OnProjectileImpact.Subscribe([&](const EntityRef&, float, float, ElementType el) {
        ++impacts;
        EXPECT_EQ(el, ElementType::Fire);
    });
    ASSERT_TRUE(spells->TryCastSpell1(0.5f, 0.1f, 90.f, 0.01f, &world));
    // Read after the cast, so the spell's price stays out of the sum below: 60 ticks add 60 x
    // 0.004 = 0.24 and the kill adds 3, which makes 3.24 above this value.
    const float afterCast = mana->AvailableMana();
    Steps(60);
    EXPECT_TRUE(world.Creeps.empty());
    EXPECT_TRUE(world.Shoots.empty());
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(impacts, 1);
    EXPECT_FLOAT_EQ(killMana, 3.f);
    EXPECT_EQ(world.Stats.monstersKilled, 1);
    EXPECT_EQ(world.Stats.orbsFound, 1);
    // The elite's orb takes the balance from 2 to 3.
    EXPECT_EQ(progress.Balance, 3);
    EXPECT_EQ(orbs->TotalPlayerOrbs(), 3);
    EXPECT_EQ(CountVfx("explosion"), 1);
    EXPECT_EQ(CountSfx("fireball_hit"), 1);
    EXPECT_EQ(CountVfx("blood"), 1);
    EXPECT_NEAR(mana->AvailableMana(), afterCast + 60 * 0.004f + 3.f, 1e-3f);  // the siphon has arrived
}

TEST_F(SpellProjectileTest, FireballLaunchedWithoutSpeedUsesTheDefault) {
    FireBallModel ball(nullptr);
    EXPECT_FLOAT_EQ(ball.GetDamage(), 5.f);
    EXPECT_FLOAT_EQ(IceBallModel(nullptr).GetDamage(), 4.f);
    EXPECT_FLOAT_EQ(DeathShootModel(nullptr).GetDamage(), 4.f);
    // A speed of 0 selects the built-in one: at angle 0 a single update moves the ball by 0.006
    // along x and leaves y alone. The rotation for that angle is -90.
    ball.Launch(0.5f, 0.5f, 0.f, 0.f);
    ball.UpdatePhysics(&world);
    EXPECT_NEAR(ball.X, 0.506f, 1e-6f);
    EXPECT_FLOAT_EQ(ball.Y, 0.5f);
    EXPECT_FLOAT_EQ(ball.RotationDeg, -90.f);
}

TEST_F(SpellProjectileTest, OnlyBlockingBuildingsStopAShot) {
    struct Case {
        const char* name;
        std::shared_ptr<BaseModel> building;
        bool stops;
    };
    // Has the same constructor arguments as the open obstacle below apart from the name, so the
    // flag is what separates the two outcomes.
    auto blocking = std::make_shared<BuildingObstacleEntity>("rock", 60.f, 60.f, false, 0, 1);
    blocking->BlocksPlayerProjectiles = true;
    std::vector<Case> cases = {
        {"house", std::make_shared<TargetHouseEntity>("tower", 60.f, 60.f, calc.get(), 1), false},
        {"ice tower", std::make_shared<IceTowerEntity>(0.5f, 0.5f, calc.get()), false},
        {"open obstacle", std::make_shared<BuildingObstacleEntity>("bush", 60.f, 60.f, false, 0, 1), false},
        {"blocking obstacle", blocking, true},
        {"portal", std::make_shared<PortalEntity>(0.5f, 0.5f, LevelBiomeType::Human, calc.get(), 0), true},
        {"crystal border", std::make_shared<CristalBorderEntity>(0.5f, 0.5f), true},
    };
    for (auto& c : cases) {
        world.Buildings = {c.building};
        // The building is moved onto the launch point, made active and stripped of
        // invulnerability, so a shot that passes does so because of the building's kind or flag
        // and not because of its place or state.
        c.building->X = 0.5f;
        c.building->Y = 0.5f;
        c.building->IsActive = true;
        c.building->RemoveProperty(EntityPropertyFlags::Invulnerable);
        // Dropping the previous case's actions keeps the count and the Peek indexes below tied to
        // this shot.
        world.PostPhysics.Clear();
        FireBallModel ball(nullptr);
        ball.Launch(0.5f, 0.5f, 90.f, 0.001f);
        ball.UpdatePhysics(&world);
        EXPECT_EQ(ball.HasHit, c.stops) << c.name;
        if (c.stops) {
            ASSERT_EQ(world.PostPhysics.PendingCount(), 2) << c.name;
            // The hit is the first of the two queued actions; the struck building travels in
            // Secondary and the damage in FloatArg.
            EXPECT_EQ(world.PostPhysics.Peek(0)->ActionType, PostActionType::ShootHit);
            EXPECT_EQ(world.PostPhysics.Peek(0)->Secondary, c.building);
            EXPECT_FLOAT_EQ(world.PostPhysics.Peek(0)->FloatArg, 5.f);
        }
    }
}

TEST_F(SpellProjectileTest, ThermalResonanceNeedsTheTalent) {
    // The talent level doubles as the expected number of popups: 0 gives none, 1 gives one.
    for (int level : {0, 1}) {
        progress.SetLevel(MagicSchool::Passive, 2, level);
        vfx.clear();
        auto creep = AddCreep(0.5f, 0.5f, 100.f);
        // The creep is slowed before the fire hit in both passes, so the talent level is the one
        // thing that differs.
        creep->AddProperty(EntityPropertyFlags::Slowed);
        FireBallModel ball(calc.get());
        ball.Launch(0.5f, 0.5f, 90.f, 0.001f);
        ball.UpdatePhysics(&world);
        ASSERT_TRUE(ball.HasHit);
        EXPECT_EQ(CountVfx("thermal_resonance"), level) << level;
        if (level == 1) {
            EXPECT_FLOAT_EQ(vfx[0].Scale, 1.25f);
        }
        world.Creeps.clear();
    }
}

TEST_F(SpellProjectileTest, IceBallSlowsTheMonsterItHits) {
    auto creep = AddCreep(0.5f, 0.5f, 100.f);
    IceBallModel ball(calc.get());
    // The damage hook is called directly, so no flight or collision is involved.
    ball.OnDealingDamage(creep.get(), 4.f, &world);
    EXPECT_TRUE(creep->HasProperty(EntityPropertyFlags::Slowed));
}

TEST_F(SpellProjectileTest, DeathShotKillRaisesLichOnRollsUpToTheChance) {
    // The seed that makes the shot draw each roll is looked up first; the chance
    // without a calculator is 15, and a roll of exactly 15 still raises one.
    auto seedDrawing = [](int roll) {
        // Seeds start at 1, which leaves 0 free to mean that no seed was found.
        for (int seed = 1; seed < 100000; ++seed) {
            MathUtils::SetRandomSeed(seed);
            if (MathUtils::RandomInt(100) == roll) return seed;
        }
        return 0;
    };
    struct Case {
        int roll;
        bool raises;
    };
    const Case cases[] = {{0, true}, {14, true}, {15, true}, {16, false}, {99, false}};
    int raised = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roll);
        world.Summoners.clear();
        auto creep = AddCreep(0.5f, 0.5f, 1.f);
        // 10 damage against 1 hp leaves a dead creep, the state in which the shot may raise a
        // lich.
        creep->OnDamage(10.f, ElementType::Death, nullptr, &world);
        ASSERT_FALSE(creep->IsActive);
        const int seed = seedDrawing(c.roll);
        ASSERT_NE(seed, 0);
        // Seeded after the creep is made and killed, because the shot's roll has to be the first
        // draw from here on; a draw slipped in between would shift the result.
        MathUtils::SetRandomSeed(seed);
        DeathShootModel shot(nullptr);
        shot.AfterDealingDamage(creep.get(), 1.f, &world);
        EXPECT_EQ(world.Summoners.size(), c.raises ? 1u : 0u);
        raised += c.raises;
    }
    // Rolls 0, 14 and 15 raise one, so the sounds split 3 to 2 over the five cases.
    EXPECT_EQ(CountSfx("death_hit_lich"), raised);
    EXPECT_EQ(CountSfx("death_hit_no_lich"), 5 - raised);

    // A survivor never raises one.
    world.Summoners.clear();
    auto survivor = AddCreep(0.5f, 0.5f, 100.f);
    DeathShootModel shot(nullptr);
    // 16 of the 100 possible rolls pass, so if survivors counted, 30 tries would raise at least
    // one lich about 99.5 percent of the time.
    for (int i = 0; i < 30; ++i) shot.AfterDealingDamage(survivor.get(), 1.f, &world);
    EXPECT_TRUE(world.Summoners.empty());
}

}  // namespace
}  // namespace gv::test
