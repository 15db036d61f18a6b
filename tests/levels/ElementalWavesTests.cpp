/*
 * Checks how ElementalWavesManager fills its wave queue, restores it from a snapshot and turns
 * entries into spawned whisps. InitializeSpawnPoints builds the first queue, and UpdatePhysics
 * then takes entries off it and leaves the new entities as pending post-physics actions in the
 * world. The world itself is not stepped, so those actions stay there to be inspected.
 */
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "ai/WhispEntity.h"
#include "ai/WhispGroupEntity.h"
#include "core/BattleSnapshotData.h"
#include "core/Errors.h"
#include "levels/ElementalWavesManager.h"
#include "levels/LevelLoader.h"
#include "LevelTestSupport.h"
#include "simulation/WorldModel.h"
#include "../support/BattleTestSupport.h"

namespace gv {
namespace {

using test::MakeLevel;
using Entry = ElementalWavesManager::ElementalSpawnEntry;

class ElementalWavesTest : public test::BattleTest {
protected:
    WorldModel world;
};

// Prices a queue without its free whisps, which come first. A group costs its members plus 2 and a
// single costs 1, so a group of 3 costs 5 and one of 13 costs 15.
int BoughtCost(const std::deque<Entry>& queue) {
    int cost = 0;
    for (size_t i = ElementalWavesManager::FreeWhispsPerWave; i < queue.size(); ++i)
        cost += queue[i].IsGroup ? queue[i].WhispCount + 2 : 1;
    return cost;
}

TEST_F(ElementalWavesTest, FourFreeWhispsThenTheBudgetIsSpentOnSinglesAndGroups) {
    LevelEntry level = MakeLevel("h_3", 1, 1, 5, 70);
    // The mix is random, so the rules are checked over twenty seeds, each set before its manager
    // is built to keep a failure repeatable.
    for (int seed = 1; seed <= 20; ++seed) {
        MathUtils::SetRandomSeed(seed);
        ElementalWavesManager waves(&level, nullptr, nullptr, nullptr);
        EXPECT_FLOAT_EQ(waves.LevelDifficulty(), 10.f);
        waves.InitializeSpawnPoints(&world);
        const auto& q = waves.WaveQueue();
        ASSERT_GE(q.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_FALSE(q[i].IsGroup);
            EXPECT_NE(q[i].SoloElement, ElementType::Neutral);
        }
        const int spent = BoughtCost(q);
        EXPECT_LE(spent, 20);
        // The cheapest group costs 5, so a remainder of 1 to 4 can be used up by singles alone.
        EXPECT_EQ(spent, 20);  // singles fill what no group fits
        for (size_t i = 4; i < q.size(); ++i)
            if (q[i].IsGroup) {
                EXPECT_GE(q[i].WhispCount, 3);
                EXPECT_LE(q[i].WhispCount, 13);
                // Neutral marks a group's entry; a single whisp must carry a real element, as
                // checked for the free ones above.
                EXPECT_EQ(q[i].SoloElement, ElementType::Neutral);
            }
    }
}

TEST_F(ElementalWavesTest, ABudgetOfOneBuysOneSingleWhispAtMost) {
    LevelEntry level = MakeLevel("h_3", 1, 1, 5, 0);
    for (int seed = 1; seed <= 10; ++seed) {
        MathUtils::SetRandomSeed(seed);
        ElementalWavesManager waves(&level, nullptr, nullptr, nullptr);
        waves.InitializeSpawnPoints(&world);
        // Four free whisps and one bought single make five entries; a budget of 1 is below the
        // price of any group.
        EXPECT_LE(waves.WaveQueue().size(), 5u);
        for (const Entry& e : waves.WaveQueue()) EXPECT_FALSE(e.IsGroup);
    }
}

TEST_F(ElementalWavesTest, RestoredRecordsGiveGroupsAndRandomSchoolElementsAndGroupsSpawnMembersFirst) {
    LevelEntry level = MakeLevel("h_3", 1, 1, 5, 70);
    ElementalWavesManager waves(&level, nullptr, nullptr, nullptr);
    waves.InitializeSpawnPoints(&world);
    WaveManagerSnapshotData rec;
    rec.currentWaveIndex = 1;
    rec.elementalWaveStage = 2;
    rec.holdSpawnTicks = 60;
    // The third number is the element and the fourth the count. Elements 0 and 4 lie outside the
    // schools 1 to 3 and are replaced by a random one, 2 stays Ice, and a count of 0 is raised to
    // 1.
    rec.remainingQueue = {{5, 2, 0, 13}, {5, 0, 0, 1}, {5, 0, 4, 1}, {0, 0, 2, 0}};
    waves.RestoreSnapshot(rec);
    const auto& q = waves.WaveQueue();
    ASSERT_EQ(q.size(), 4u);
    EXPECT_TRUE(q[0].IsGroup);
    EXPECT_EQ(q[0].WhispCount, 13);
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_FALSE(q[i].IsGroup);
        EXPECT_GE(static_cast<int>(q[i].SoloElement), 1);
        EXPECT_LE(static_cast<int>(q[i].SoloElement), 3);
    }
    EXPECT_EQ(q[3].SoloElement, ElementType::Ice);
    EXPECT_EQ(q[3].WhispCount, 1);

    waves.UpdatePhysics(&world);  // the slot passes 60: the group comes out
    // One group entry yields 13 whisps and then the group itself, 14 actions in all, with the
    // group at index 13.
    ASSERT_EQ(world.PostPhysics.PendingCount(), 14);
    std::set<ElementType> elements;
    for (int i = 0; i < 13; ++i) {
        auto w = std::dynamic_pointer_cast<WhispEntity>(world.PostPhysics.Peek(i)->Subject);
        ASSERT_TRUE(w);
        elements.insert(w->ElementType);
    }
    EXPECT_GT(elements.size(), 1u);
    auto group = std::dynamic_pointer_cast<WhispGroupEntity>(world.PostPhysics.Peek(13)->Subject);
    ASSERT_TRUE(group);
    // The group holds its members, yet stays Neutral while they have mixed elements.
    EXPECT_EQ(group->Members.size(), 13u);
    EXPECT_EQ(group->ElementType, ElementType::Neutral);
}

TEST_F(ElementalWavesTest, EverySpawnHoldsAllSlotsSoTwoFreshSlotsNeverSpawnInOneTick) {
    LevelEntry level = MakeLevel("h_3", 1, 1, 3, 70);
    auto map = test::MakeMap("h_3", {test::House(0.5f, 0.2f), test::Enter(0.3f, 0.9f), test::Enter(0.7f, 0.9f)});
    // Loading comes before InitializeSpawnPoints, which takes the spawn slots from the world; the
    // two enter points give two slots that start out equally fresh.
    LevelLoader(nullptr).LoadLevelIntoWorld(&world, &level, map.get(), GameMode::Elemental, nullptr, nullptr);
    ElementalWavesManager waves(&level, nullptr, nullptr, nullptr);
    waves.InitializeSpawnPoints(&world);
    int spawnTicks = 0;
    for (int t = 0; t < 600 && !waves.InInterWaveWait(); ++t) {
        const int before = world.PostPhysics.PendingCount();
        const size_t queued = waves.WaveQueue().size();
        waves.UpdatePhysics(&world);
        // Ticks without a spawn prove nothing here and are skipped.
        if (world.PostPhysics.PendingCount() == before) continue;
        ++spawnTicks;
        if (waves.InInterWaveWait()) break;  // the last spawn: the next wave is queued already
        // Spawns are counted by queue entries and not by pending actions, because one group entry
        // adds several actions in a single tick.
        EXPECT_EQ(waves.WaveQueue().size() + 1, queued) << "one spawn per tick at tick " << t;
    }
    // The four free whisps and at least one bought entry come out on separate ticks, so there are
    // five or more.
    EXPECT_GT(spawnTicks, 4);
    EXPECT_EQ(waves.CurrentWaveIndex(), 1);
    EXPECT_THROW(ElementalWavesManager(nullptr, nullptr, nullptr, nullptr), ArgumentNullError);
}

}  // namespace
}  // namespace gv
