/*
 * Builds small worlds by hand and steps them to pin the rules of a battle tick. StepTick moves the
 * listed entities and applies the actions queued in PostPhysics; while the battle goes on it also
 * runs effects and the help poll, and once the evaluator ends the battle further steps change
 * nothing. The evaluator, effects, path grid and action handler are plugged in as pointers to
 * small local implementations that count calls or give fixed answers. Other tests cover draw
 * order, entity ids, cloning, reset and map loading.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "../support/BattleTestSupport.h"
#include "simulation/WorldModel.h"

namespace gv::test {
namespace {

class WorldModelTest : public BattleTest {};

// Ends the battle on one chosen tick. The world counts the tick before it asks, so with endOnTick
// at 3 the third StepTick is the last; the default -1 matches no tick of a world counting up from
// 0. The victory flag is written on every call, also when the answer is false.
struct FixedEvaluator : IEndGameEvaluator {
    int64_t endOnTick = -1;
    bool victory = true;
    bool Evaluate(WorldModel* world, bool& isVictory) override {
        isVictory = victory;
        return world->SimulationTick == endOnTick;
    }
};

struct CountingEffects : IEffectsTickController {
    int calls = 0;
    void UpdatePhysics(WorldModel*) override { ++calls; }
};

TEST_F(WorldModelTest, EndingTickSkipsFlushEffectsAndHelpThenWorldFreezes) {
    WorldModel w;
    FixedEvaluator eval;
    eval.endOnTick = 3;
    CountingEffects effects;
    int polls = 0;
    w.EndGameEvaluator = &eval;
    w.EffectsController = &effects;
    // Answering 0 means no wait before the next question, so the number of polls equals the number
    // of ticks that got as far as the poll.
    w.CombatHelpPoller = [&](WorldModel&) { ++polls; return 0; };
    w.HelpPollTickCounter = 45;  // the poller is asked on every tick that goes on
    int finished = 0;
    LevelStatisticsData received;
    w.Events.OnBattleFinished.Subscribe([&](bool victory, const LevelStatisticsData& s) {
        ++finished;
        EXPECT_TRUE(victory);
        received = s;
        // The statistics handed out are a copy: a change of the live record does not show.
        w.Stats.monstersKilled = 9;
        EXPECT_EQ(s.monstersKilled, 4);
        EXPECT_NE(&s, &w.Stats);
    });
    auto creep = MakeProbe();
    w.Creeps.push_back(creep);
    w.StepTick();
    w.StepTick();
    EXPECT_EQ(effects.calls, 2);
    EXPECT_EQ(polls, 2);
    auto shot = MakeProbe();
    w.PostPhysics.Enqueue(PostActionType::AddShoot, shot);
    w.Stats.monstersKilled = 4;
    w.StepTick();  // ends the battle
    EXPECT_TRUE(w.IsBattleEnded);
    EXPECT_TRUE(w.IsVictory);
    EXPECT_EQ(finished, 1);
    // The ending tick still applies what it queued (its last kills must count),
    // but runs no effects and no help poll.
    EXPECT_EQ(w.PostPhysics.PendingCount(), 0);
    ASSERT_EQ(w.Shoots.size(), 1u);
    EXPECT_EQ(w.Shoots[0], shot);
    EXPECT_EQ(effects.calls, 2);
    EXPECT_EQ(polls, 2);
    EXPECT_EQ(w.DrawList().size(), 2u);  // read after the ending tick, with the shot
    EXPECT_EQ(received.monstersKilled, 4);
    // Further calls on an ended world are ignored: the tick stays at 3 and the finish event is not
    // raised again. The creep's 3 steps also show that the ending tick itself still moved the
    // entities.
    for (int i = 0; i < 3; ++i) w.StepTick();
    EXPECT_EQ(w.SimulationTick, 3);
    EXPECT_EQ(creep->Steps, 3);
    EXPECT_EQ(finished, 1);
}

TEST_F(WorldModelTest, WorldWithoutEvaluatorNeverEndsAndFlushesEveryTick) {
    WorldModel w;
    for (int i = 0; i < 5; ++i) {
        w.PostPhysics.Enqueue(PostActionType::AddCreep, MakeProbe());
        w.StepTick();
        EXPECT_EQ(w.PostPhysics.PendingCount(), 0);
    }
    EXPECT_EQ(w.Creeps.size(), 5u);
    EXPECT_FALSE(w.IsBattleEnded);
}

TEST_F(WorldModelTest, HelpPollCadence) {
    WorldModel w;
    std::vector<int64_t> raised;
    w.Events.OnHelpTopicTriggered.Subscribe([&](int32_t topic) {
        EXPECT_EQ(topic, 7);
        raised.push_back(w.SimulationTick);
    });
    w.CombatHelpPoller = [](WorldModel&) { return 7; };
    for (int i = 0; i < 90; ++i) w.StepTick();
    ASSERT_GE(raised.size(), 3u);
    // A poller that answers with a topic is first asked on tick 41 and then has to wait 16 ticks
    // each time: 41, 57, 73.
    EXPECT_EQ(raised[0], 41);
    EXPECT_EQ(raised[1], 57);
    EXPECT_EQ(raised[2], 73);

    WorldModel quiet;
    std::vector<int64_t> asked;
    quiet.CombatHelpPoller = [&](WorldModel& world) {
        asked.push_back(world.SimulationTick);
        return 0;
    };
    for (int i = 0; i < 300; ++i) quiet.StepTick();
    // With the answer 0 there is no such wait: the poller is asked on each tick from 41 to 150,
    // which makes 110 calls, and not once in the 150 ticks that follow.
    ASSERT_EQ(asked.size(), 110u);
    EXPECT_EQ(asked.front(), 41);
    EXPECT_EQ(asked.back(), 150);
}

TEST_F(WorldModelTest, DrawOrder) {
    WorldModel w;
    auto creepA = MakeProbe(0.1f, 0.5f);
    auto creepB = MakeProbe(0.2f, 0.5f);
    auto building = MakeProbe(0.3f, 0.5f);
    auto flyer = MakeProbe(0.4f, 0.05f);
    flyer->AddProperty(EntityPropertyFlags::DrawOnTop);
    auto high = MakeProbe(0.5f, 0.9f);
    auto shot = MakeProbe(0.5f, 0.95f);
    shot->AddProperty(EntityPropertyFlags::DrawOnTop);
    auto hidden = MakeProbe(0.5f, 0.2f);
    hidden->IsVisible = false;
    auto inactive = MakeProbe(0.5f, 0.1f);
    inactive->IsActive = false;
    w.Creeps = {creepA, flyer, creepB, hidden, inactive};
    w.Buildings = {building};
    w.TargetHouses = {high};
    w.Shoots = {shot};
    w.RebuildDrawList();
    // At height 0.5 the building comes before both creeps and creepA before creepB, so ties keep
    // list order with Buildings ahead of Creeps. The hidden entity is left out, while the inactive
    // one keeps its place. The shot has the largest Y of all, yet DrawOnTop puts it behind every
    // plain entity in the list.
    const EntityList expected = {high, building, creepA, creepB, inactive, flyer, shot};
    EXPECT_EQ(w.DrawList(), expected);
    // Being inactive was not enough to leave the draw order, but being destroyed is, even though
    // the entity still sits in Creeps.
    inactive->OnDestroyed(&w);
    w.RebuildDrawList();
    EXPECT_EQ(std::count(w.DrawList().begin(), w.DrawList().end(), inactive), 0);
}

// A battle nobody draws never sorts its draw order; a reader gets the order of the world
// as it is now, and a removed entity is not kept alive by an order read before.
TEST_F(WorldModelTest, DrawOrderIsBuiltWhenReadAndFollowsTheWorld) {
    WorldModel w;
    auto low = MakeProbe(0.5f, 0.2f);
    auto high = MakeProbe(0.5f, 0.8f);
    w.PostPhysics.Enqueue(PostActionType::AddCreep, low);
    w.PostPhysics.Enqueue(PostActionType::AddCreep, high);
    for (int i = 0; i < 50; ++i) w.StepTick();
    EXPECT_EQ(w.DrawListBuilds(), 0);

    EXPECT_EQ(w.DrawList(), (EntityList{high, low}));
    EXPECT_EQ(w.DrawList(), (EntityList{high, low}));
    EXPECT_EQ(w.DrawListBuilds(), 1);  // read twice, built once

    low->Y = 0.9f;
    w.StepTick();
    EXPECT_EQ(w.DrawList(), (EntityList{low, high}));

    // With the local reference gone, the creep list, the queued action and the order read earlier
    // are what could still hold the creep. Its expiry right after the step, before DrawList is
    // read again, shows that all three let go.
    std::weak_ptr<BaseModel> gone = high;
    w.PostPhysics.Enqueue(PostActionType::RemoveCreep, high);
    high.reset();
    w.StepTick();
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(w.DrawList(), (EntityList{low}));
}

// The plain rule, a stable sort by (top, larger Y first), on crowded fields with repeated
// heights, both zeros and negative heights.
TEST_F(WorldModelTest, DrawOrderOfACrowdedFieldIsTheStableOrderByTopThenHeight) {
    // The fixed seed gives the same fields on each run, so a failing field number can be
    // reproduced.
    std::mt19937 rng(7);
    const float heights[] = {0.f, -0.f, 0.25f, 0.5f, -0.1f, 1.f, 0.75f};
    for (int field = 0; field < 20; ++field) {
        WorldModel w;
        EntityList all;
        for (int i = 0; i < 40 + field * 25; ++i) {
            // About a third of the heights come from the short table, which makes ties frequent.
            // The two zeros compare equal, so entities at 0 and -0 count as a tie and must keep
            // their list order.
            const float y = rng() % 3 == 0 ? heights[rng() % 7] : std::uniform_real_distribution<float>(-0.2f, 1.2f)(rng);
            auto e = MakeProbe(0.5f, y);
            if (rng() % 5 == 0) e->AddProperty(EntityPropertyFlags::DrawOnTop);
            (i % 3 == 0 ? w.Buildings : w.Creeps).push_back(e);
        }
        // Joined in the order that ties must keep, buildings first and then creeps; the stable
        // sort below preserves it among equals.
        for (const EntityList* list : {&w.Buildings, &w.Creeps}) all.insert(all.end(), list->begin(), list->end());
        std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
            return a->DrawOnTop() != b->DrawOnTop() ? !a->DrawOnTop() : a->Y > b->Y;
        });
        w.RebuildDrawList();
        ASSERT_EQ(w.DrawList(), all) << "field " << field;
    }
}

TEST_F(WorldModelTest, EntityIdsOnlyMoveForward) {
    WorldModel w;
    for (int i = 0; i < 8; ++i) w.AllocateEntityId();
    // Eight allocations leave the counter at 9, so asking for 5 is ignored; going back would hand
    // out ids 5 to 8 a second time. In the fresh world the counter stands at 3 and does jump to 5.
    w.SetNextEntityId(5);
    EXPECT_EQ(w.NextEntityId(), 9);
    WorldModel fresh;
    fresh.AllocateEntityId();
    fresh.AllocateEntityId();
    fresh.SetNextEntityId(5);
    EXPECT_EQ(fresh.AllocateEntityId(), 5);
}

TEST_F(WorldModelTest, ListStepSkipsEmptyAndInactiveAndSeesAppendedEntries) {
    WorldModel w;
    auto late = MakeProbe();
    auto first = MakeProbe();
    bool appended = false;
    // Grows the list while the world is walking it. A pass that fixed its end beforehand would
    // miss the new entry, and one that held on to positions in the list's storage could be left
    // with stale ones when it grows.
    first->OnStep = [&](ProbeEntity&, WorldModel* world) {
        if (!appended) world->Creeps.push_back(late);
        appended = true;
    };
    auto inactive = MakeProbe();
    inactive->IsActive = false;
    w.Creeps = {first, nullptr, inactive};
    w.StepTick();
    EXPECT_EQ(first->Steps, 1);
    EXPECT_EQ(late->Steps, 1);  // appended during the pass, stepped in it
    EXPECT_EQ(inactive->Steps, 0);
}

TEST_F(WorldModelTest, FindEntityByIdSearchesHousesFirst) {
    WorldModel w;
    auto house = MakeProbe();
    house->Id = 4;
    auto creep = MakeProbe();
    creep->Id = 4;
    w.Creeps = {nullptr, creep};
    w.TargetHouses = {house};
    // Both entities carry id 4 and the house wins. The search for 99 has to get past the empty
    // slot in Creeps and ends with null.
    EXPECT_EQ(w.FindEntityById(4), house);
    EXPECT_EQ(w.FindEntityById(99), nullptr);
}

// Runs one action at a time without a tick: Apply queues it and flushes at once through
// ExecutePostAction, so its effects can be checked on the next line. The subscriptions made in
// SetUp write each event to the log as text, which lets a test compare both the events and their
// order.
struct PostActionFixture : WorldModelTest {
    WorldModel w;
    std::vector<std::string> log;
    void SetUp() override {
        WorldModelTest::SetUp();
        w.Events.OnEntityAdded.Subscribe([this](const EntityRef& e) { log.push_back("added " + std::to_string(e->Id)); });
        w.Events.OnEntityRemoved.Subscribe(
            [this](const EntityRef& e) { log.push_back("removed " + std::to_string(e->Id)); });
        w.Events.OnCreepKilled.Subscribe([this](const EntityRef&, float mana, bool orb) {
            log.push_back("killed " + std::to_string(static_cast<int>(mana)) + (orb ? " orb" : ""));
        });
    }
    void Apply(PostActionType type, std::shared_ptr<BaseModel> subject, std::shared_ptr<BaseModel> secondary = nullptr,
               int intArg = 0, float floatArg = 0.f, bool boolArg = false) {
        w.PostPhysics.Enqueue(type, std::move(subject), std::move(secondary), nullptr, intArg, floatArg, boolArg);
        w.PostPhysics.Flush(&w, [this](PostAction* a, WorldModel* world) { w.ExecutePostAction(a, world); });
    }
};

TEST_F(PostActionFixture, AddingKeepsGivenIdsAndRemovingTwiceRaisesOnce) {
    auto creep = MakeProbe();
    creep->Id = 12;
    Apply(PostActionType::AddCreep, creep);
    EXPECT_EQ(creep->Id, 12);
    // An entity that arrives with an id does not use up the counter. The shot comes with id 0 and
    // is given the 1 that is still free.
    EXPECT_EQ(w.NextEntityId(), 1);
    auto shot = MakeProbe();
    Apply(PostActionType::AddShoot, shot);
    EXPECT_EQ(shot->Id, 1);
    Apply(PostActionType::RemoveShoot, shot);
    // The shot has already left its list, so nothing more is raised. The stranger below was never
    // in a list either: it is marked destroyed, but no "removed 30" appears in the log.
    Apply(PostActionType::RemoveShoot, shot);
    EXPECT_TRUE(shot->IsDestroyed);
    auto stranger = MakeProbe();
    stranger->Id = 30;
    Apply(PostActionType::RemoveCreep, stranger);
    EXPECT_TRUE(stranger->IsDestroyed);
    EXPECT_EQ(log, (std::vector<std::string>{"added 12", "added 1", "removed 1"}));
}

TEST_F(PostActionFixture, ShootHitAndKillWithoutHandler) {
    auto shot = MakeProbe();
    auto target = MakeProbe();
    target->Hp = 10;
    // The integer argument carries the element and the float the damage: 10 - 4 leaves 6 hit
    // points, and the same 4 goes into the statistics.
    Apply(PostActionType::ShootHit, shot, target, static_cast<int>(ElementType::Fire), 4.f);
    EXPECT_FLOAT_EQ(target->Hp, 6.f);
    EXPECT_FLOAT_EQ(w.Stats.totalDamageDealt, 4.f);
    target->OnDestroyed(&w);
    // The target is destroyed by now, so this hit is not counted and the total stays at 4.
    Apply(PostActionType::ShootHit, shot, target, 1, 4.f);
    EXPECT_FLOAT_EQ(w.Stats.totalDamageDealt, 4.f);

    auto creep = MakeProbe();
    creep->Id = 3;
    w.Creeps.push_back(creep);
    // The float is reported as mana and the flag as the orb. The kill event comes before the
    // removal event, so a listener hears of the kill first.
    Apply(PostActionType::KillCreep, creep, shot, 0, 3.f, true);
    EXPECT_EQ(w.Stats.monstersKilled, 1);
    EXPECT_TRUE(w.Creeps.empty());
    EXPECT_EQ(log, (std::vector<std::string>{"killed 3 orb", "removed 3"}));
}

// Sees each action before the world does. Returning true claims the action, and the world then
// leaves it alone: the creep below never reaches Creeps, while the shot, answered with false, is
// added as usual.
struct TakingHandler : IPostPhysicsActionHandler {
    int seen = 0;
    bool HandleAction(PostAction* action, WorldModel*) override {
        ++seen;
        return action->ActionType == PostActionType::AddCreep;
    }
};

TEST_F(PostActionFixture, HandlerGoesFirst) {
    TakingHandler handler;
    w.CustomPostPhysicsHandler = &handler;
    Apply(PostActionType::AddCreep, MakeProbe());
    Apply(PostActionType::AddShoot, MakeProbe());
    EXPECT_EQ(handler.seen, 2);
    EXPECT_TRUE(w.Creeps.empty());
    EXPECT_EQ(w.Shoots.size(), 1u);
}

// Counts requests only and keeps no dirty state, so the numbers show how often the world calls,
// not how often a real grid would rebuild.
struct CountingGrid : IPathGridController {
    int dirty = 0, rebuilds = 0;
    void MarkDirty() override { ++dirty; }
    void RebuildIfDirty(WorldModel*) override { ++rebuilds; }
};

TEST_F(PostActionFixture, StructureChangesMarkTheGridDirty) {
    CountingGrid grid;
    w.PathGrid = &grid;
    auto border = MakeProbe();
    Apply(PostActionType::AddBuilding, border);
    EXPECT_EQ(grid.dirty, 1);
    bool wasPortal = false;
    w.Events.OnBuildingDestroyed.Subscribe([&](const EntityRef&, bool portal, float) { wasPortal = portal; });
    // Set after the building was added; the event still reports a portal, so the property is read
    // at removal.
    border->AddProperty(EntityPropertyFlags::IsPortal);
    Apply(PostActionType::RemoveBuilding, border, nullptr, 0, 8.f);
    EXPECT_TRUE(wasPortal);
    EXPECT_EQ(grid.dirty, 2);
    auto house = MakeProbe();
    w.TargetHouses.push_back(house);
    Apply(PostActionType::DeleteTargetHouse, house);
    // Losing a target house counts as a lost tower and marks the grid a third time, after the
    // building's arrival and its removal.
    EXPECT_EQ(w.Stats.towersLost, 1);
    EXPECT_EQ(grid.dirty, 3);
    w.StepTick();
    // One request per tick, however many changes were marked before it: three marks, one call.
    EXPECT_EQ(grid.rebuilds, 1);
}

TEST_F(WorldModelTest, ResetEmptiesListsAndQueuesButKeepsSlots) {
    WorldModel w;
    CountingGrid grid;
    w.PathGrid = &grid;
    w.Creeps.push_back(MakeProbe());
    w.PostPhysics.Enqueue(PostActionType::AddCreep, MakeProbe());
    w.AllocateEntityId();
    w.Stats.waveNum = 3;
    w.IsBattleEnded = true;
    // Clears what belongs to the battle, and ids start at 1 again. The grid pointer stays, so a
    // restarted world need not be wired up anew; the grid is a local of this test, which the world
    // merely borrows.
    w.Reset();
    EXPECT_TRUE(w.Creeps.empty());
    EXPECT_EQ(w.PostPhysics.PendingCount(), 0);
    EXPECT_EQ(w.NextEntityId(), 1);
    EXPECT_EQ(w.Stats.waveNum, 0);
    EXPECT_FALSE(w.IsBattleEnded);
    EXPECT_EQ(w.PathGrid, &grid);
}

TEST_F(WorldModelTest, DeepCloneIsDetached) {
    WorldModel w;
    w.LevelId = "h_1";
    auto creep = MakeProbe();
    creep->Id = 5;
    w.Creeps.push_back(creep);
    w.Stats.waveNum = 2;
    w.AllocateEntityId();
    int added = 0;
    w.Events.OnEntityAdded.Subscribe([&](const EntityRef&) { ++added; });
    // The clone gets entity objects of its own with the same ids, and the id counter comes along:
    // one allocation before the copy makes 2 the next id in both worlds.
    auto clone = w.DeepClone();
    EXPECT_EQ(clone->LevelId, "h_1");
    ASSERT_EQ(clone->Creeps.size(), 1u);
    EXPECT_NE(clone->Creeps[0], creep);
    EXPECT_EQ(clone->Creeps[0]->Id, 5);
    EXPECT_EQ(clone->Stats.waveNum, 2);
    EXPECT_EQ(clone->NextEntityId(), 2);
    EXPECT_EQ(clone->DrawList().size(), 1u);
    clone->PostPhysics.Enqueue(PostActionType::AddCreep, MakeProbe());
    // Adds a creep in the clone. The counter subscribed on the source world stays at 0, so
    // subscriptions are not carried over.
    clone->StepTick();
    EXPECT_EQ(added, 0);
}

}  // namespace
}  // namespace gv::test

#include "data/LevelMapDataSO.h"

namespace gv::test {
namespace {

TEST_F(WorldModelTest, StaticMapGeometryNumbersMarkersPerList) {
    WorldModel w;
    CountingGrid grid;
    w.PathGrid = &grid;
    LevelMapDataSO map;
    auto obj = [](int type, float x, float y) {
        MapObjectEntry e;
        e.objectType = type;
        e.normX = x;
        e.normY = y;
        return e;
    };
    // Type 11 fills EnterPoints, type 12 fills PossiblePortals, and type 3 shows up in none of the
    // lists checked here. The kinds are mixed on purpose: the last entry is the sixth object but
    // gets Index 2, because each list counts for itself.
    map.objects = {obj(11, 0.1f, 0.9f), obj(12, 0.2f, 0.8f), obj(11, 0.3f, 0.9f), obj(3, 0.5f, 0.1f),
                   obj(12, 0.4f, 0.8f), obj(11, 0.5f, 0.9f)};
    MapObjectEntry tile = obj(1, 0.5f, 0.5f);
    // Raw sizes are divided by 1.5 and the fraction is cut: 90 gives 60, and 31 gives 20.67,
    // stored as 20.
    tile.rawWidth = 90;
    tile.rawHeight = 31;
    tile.textureName = "lava";
    tile.canWalkThrough = false;
    map.objects.push_back(tile);
    w.LoadStaticMapGeometry(&map);
    ASSERT_EQ(w.EnterPoints.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(w.EnterPoints[static_cast<size_t>(i)].Index, i);
    EXPECT_FLOAT_EQ(w.EnterPoints[2].X, 0.5f);
    ASSERT_EQ(w.PossiblePortals.size(), 2u);
    EXPECT_EQ(w.PossiblePortals[1].Index, 1);
    ASSERT_EQ(w.BackgroundTiles.size(), 1u);
    EXPECT_EQ(w.BackgroundTiles[0].WidthDp, 60.f);
    EXPECT_EQ(w.BackgroundTiles[0].HeightDp, 20.f);  // whole dp
    EXPECT_FALSE(w.BackgroundTiles[0].CanWalkThrough);
    EXPECT_EQ(grid.dirty, 1);
    // A null map leaves the geometry loaded before in place.
    w.LoadStaticMapGeometry(nullptr);
    EXPECT_EQ(w.EnterPoints.size(), 3u);
}

TEST_F(WorldModelTest, ResetFromAnEventHandlerDuringAFlushIsSafe) {
    WorldModel w;
    int kills = 0;
    w.Events.OnCreepKilled.Subscribe([&](const EntityRef&, float, bool) {
        ++kills;
        w.Reset();  // e.g. a handler that restarts the battle
    });
    // Holds its own references, so the creeps outlive the reset that empties w.Creeps in the
    // middle of the flush.
    std::vector<std::shared_ptr<BaseModel>> creeps;
    for (int i = 0; i < 6; ++i) {
        creeps.push_back(MakeProbe());
        w.Creeps.push_back(creeps.back());
    }
    for (const auto& c : creeps) w.PostPhysics.Enqueue(PostActionType::KillCreep, c);
    w.StepTick();
    EXPECT_EQ(kills, 1) << "the reset dropped the kills still queued";
    EXPECT_EQ(w.PostPhysics.PendingCount(), 0);
    EXPECT_TRUE(w.Creeps.empty());
    w.Creeps.push_back(MakeProbe());
    w.PostPhysics.Enqueue(PostActionType::KillCreep, w.Creeps.back());
    // The handler runs again and resets again. That kills reaches 2 shows two things: the
    // interrupted flush was properly ended, and event subscriptions survive Reset.
    w.StepTick();
    EXPECT_EQ(kills, 2) << "the queue works after the reset";
}

}  // namespace
}  // namespace gv::test
