/*
 * Checks how an aimed spell lives in the world: its launch, the moment a queued cast joins, the
 * delay between hit and kill, and which buildings stop it. A cast is put on the world's
 * post-physics queue and enters the shoot list when the next tick flushes that queue, so a tick
 * must run before the bolt can move or collide. The tests then step either the whole world or the
 * bolt alone, and read the outcome from events and from the bolt's own state.
 */
#include <gtest/gtest.h>

#include "../support/BattleTestSupport.h"
#include "ai/BuildingObstacleEntity.h"
#include "ai/CristalBorderEntity.h"
#include "ai/IceTowerEntity.h"
#include "ai/MonsterKinds.h"
#include "ai/MovableComponent.h"
#include "ai/PortalEntity.h"
#include "ai/TargetHouseEntity.h"
#include "combat/PreparedSpellModel.h"

namespace gv::test {
namespace {

// An aimed spell of fixed damage, as the spell kinds make them.
class TestBolt : public PreparedSpellModel {
public:
    TestBolt() : PreparedSpellModel(MagicSchool::Fire, gv::ElementType::Fire, nullptr) {
        WidthDp = HeightDp = 48.f;
        HitEffectKey = "explosion";
    }
    // A fixed 20 exceeds the 5 hit points the creep has when struck, so a single hit kills it.
    float GetDamage() const override { return 20.f; }
};

class PreparedSpellModelTest : public BattleTest {
protected:
    WorldModel world;
    // Returns the bolt while it is still only queued; the shared pointer lets the test keep
    // watching it after the world has dropped it. Angle 90 flies towards larger Y, and speed 0
    // selects the default speed.
    std::shared_ptr<TestBolt> Cast(float x, float y) {
        auto bolt = std::make_shared<TestBolt>();
        bolt->Launch(x, y, 90.f, 0.f);
        world.PostPhysics.Enqueue(PostActionType::AddShoot, bolt);  // queued between ticks, as a cast is
        return bolt;
    }
};

TEST_F(PreparedSpellModelTest, LaunchAtSpeedZeroFliesAtTheDefaultSpeed) {
    TestBolt bolt;
    bolt.Launch(0.5f, 0.1f, 90.f, 0.f);
    EXPECT_FLOAT_EQ(bolt.Mover()->Speed, 0.006f);
    // Rotation is measured from the 90 degree direction, so a shot at 90 has rotation 0.
    EXPECT_FLOAT_EQ(bolt.RotationDeg, 0.f);
}

TEST_F(PreparedSpellModelTest, CastJoinsAfterTheStepsAndAKillLandsOneFlushLater) {
    auto creep = std::make_shared<SimpleMonsterEntity>(0, nullptr, nullptr, nullptr);  // 12 hit points
    creep->X = 0.5f;
    creep->Y = 0.16f;
    // With its components gone, none of them acts on the creep during the ticks, and it stays in
    // the bolt's path.
    creep->Components.clear();
    world.Creeps.push_back(creep);
    auto bolt = Cast(0.5f, 0.1f);
    world.StepTick();
    ASSERT_EQ(world.Shoots.size(), 1u);
    EXPECT_FLOAT_EQ(bolt->Y, 0.1f);  // joined after this tick's entity steps
    EXPECT_EQ(world.DrawList().back(), bolt);
    creep->Hp = 5.f;
    // -1 marks an event not seen yet and also keeps the loop below running.
    int64_t hitTick = -1, killTick = -1;
    world.Events.OnProjectileImpact.Subscribe(
        [&](const EntityRef&, float, float, ElementType) { hitTick = world.SimulationTick; });
    world.Events.OnCreepKilled.Subscribe([&](const EntityRef&, float, bool) { killTick = world.SimulationTick; });
    // At 0.006 a tick the gap of 0.06 takes ten ticks from centre to centre, so 20 ticks leave
    // room and still bound the loop.
    for (int i = 0; i < 20 && killTick < 0; ++i) world.StepTick();
    ASSERT_GT(hitTick, 0);
    // The impact is raised in the tick of contact, while the death goes through the queue and
    // lands in the following tick.
    EXPECT_EQ(killTick, hitTick + 1);
    EXPECT_TRUE(world.Shoots.empty());
    EXPECT_TRUE(world.Creeps.empty());
}

TEST_F(PreparedSpellModelTest, OnlyBlockingBuildingsStopAimedSpells) {
    struct Case {
        const char* name;
        // A factory instead of a finished object, so each case builds its own building when its
        // turn comes.
        std::function<std::shared_ptr<BaseModel>()> make;
        bool stops;
    };
    const Case cases[] = {
        {"house", [] { return std::make_shared<TargetHouseEntity>("h_tower", 60.f, 90.f, nullptr, 1); }, false},
        {"ice tower", [] { return std::make_shared<IceTowerEntity>(0.f, 0.f, nullptr); }, false},
        {"rock", [] { return std::make_shared<BuildingObstacleEntity>("h_rock", 40.f, 40.f, true, 0, 3); }, false},
        {"temple", [] { return std::make_shared<BuildingObstacleEntity>("a_old_temple", 40.f, 40.f, true, 0, 3); }, true},
        {"portal", [] { return std::make_shared<PortalEntity>(0.f, 0.f, LevelBiomeType::Human, nullptr, 0); }, true},
        {"grown border",
         [] {
             auto b = std::make_shared<CristalBorderEntity>(0.f, 0.f);
             // A border blocks only once it is fully grown; the last case leaves it growing and
             // expects the bolt to pass.
             b->ForceFinishedGrowing();
             return b;
         },
         true},
        {"growing border", [] { return std::make_shared<CristalBorderEntity>(0.f, 0.f); }, false},
    };
    for (const auto& c : cases) {
        // Empties the world, or the building of an earlier case could stop this bolt.
        world.Reset();
        auto thing = c.make();
        thing->X = 0.5f;
        thing->Y = 0.5f;
        // Houses are kept in a list of their own, apart from the other buildings.
        if (dynamic_cast<TargetHouseEntity*>(thing.get()))
            world.TargetHouses.push_back(thing);
        else
            world.Buildings.push_back(thing);
        auto bolt = Cast(0.5f, 0.3f);
        // This tick only brings the bolt into the world. After it the bolt is stepped alone, so
        // the buildings do not advance and the growing border cannot finish. 200 steps of 0.006
        // cover 1.2, enough to get from Y 0.3 past the field's edge.
        world.StepTick();
        for (int i = 0; i < 200 && bolt->IsActive; ++i) bolt->UpdatePhysics(&world);
        EXPECT_EQ(bolt->HasHit, c.stops) << c.name;
        if (!c.stops) {
            EXPECT_GT(bolt->Y, 1.0f) << c.name;  // flew on and left the field
        }
    }
}

}  // namespace
}  // namespace gv::test
