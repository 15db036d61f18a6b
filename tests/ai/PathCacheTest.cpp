// The path cache keeps a bounded number of paths it may drop, and what it drops or clears
// goes back to the path arrays for reuse; a battle must plan exactly as it would with a
// cache that never forgets.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <random>
#include <vector>

#include "../support/BattleTestSupport.h"
#include "ai/NavGridManager.h"
#include "ai/PathArrayPool.h"
#include "ai/PathCache.h"
#include "ai/PathfinderGBFS.h"

namespace gv::test {
namespace {

struct Key {
    int32_t Value = 0;
    bool operator==(const Key&) const = default;
};
// Every key lands on one slot, so every entry sits in one long probe run.
struct CollidingHash {
    size_t operator()(const Key&) const { return 5; }
};

NavPath PathOf(NavCell* cell) { return std::make_shared<const std::vector<NavCell*>>(1, cell); }

TEST(PathCacheTest, DropsTheOldestDroppablePathsAndStillFindsTheRest) {
    std::vector<NavCell> cells(10);
    PathCache<Key, CollidingHash> cache(16, 3);
    std::vector<const NavCell*> dropped;
    auto sink = [&](NavPath p) { dropped.push_back(p->front()); };

    cache.Insert(Key{100}, PathOf(&cells[9]), false, sink);  // kept until cleared
    for (int i = 0; i < 6; ++i) cache.Insert(Key{i}, PathOf(&cells[static_cast<size_t>(i)]), true, sink);

    EXPECT_EQ(dropped, (std::vector<const NavCell*>{&cells[0], &cells[1], &cells[2]}));
    EXPECT_EQ(cache.Count(), 4u);
    EXPECT_EQ(cache.EvictableCount(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cache.Find(Key{i}), nullptr) << i;
    for (int i = 3; i < 6; ++i) {
        const NavPath* p = cache.Find(Key{i});
        ASSERT_NE(p, nullptr) << i;
        EXPECT_EQ((*p)->front(), &cells[static_cast<size_t>(i)]);
    }
    ASSERT_NE(cache.Find(Key{100}), nullptr);

    dropped.clear();
    cache.Clear(sink);
    EXPECT_EQ(cache.Count(), 0u);
    EXPECT_EQ(dropped.size(), 4u);
    EXPECT_EQ(cache.Find(Key{4}), nullptr);
    // Refilled after a clear, the ring starts over.
    cache.Insert(Key{7}, PathOf(&cells[7]), true, sink);
    EXPECT_EQ(cache.EvictableCount(), 1u);
    ASSERT_NE(cache.Find(Key{7}), nullptr);
}

class PathCachePlanningTest : public BattleTest {};

// Houses and rocks at random, and queries that ask a key more than once with different
// holders: a finder that may keep only two droppable paths must answer every query as one
// that keeps everything (which returns the first answer for a key, whatever holder comes later).
TEST_F(PathCachePlanningTest, ABoundedCacheAnswersAsOneThatKeepsEverything) {
    std::mt19937 rng(777);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    size_t dropped = 0;
    for (int field = 0; field < 16; ++field) {
        WorldModel world;
        NavGridManager grid;
        std::vector<std::shared_ptr<ProbeEntity>> holders;
        for (int i = 0; i < 2; ++i) {
            auto house = MakeProbe(uniform(0.1f, 0.9f), uniform(0.05f, 0.3f), 40.f);
            house->IsActiveForPathFind = true;
            world.TargetHouses.push_back(house);
            holders.push_back(house);
        }
        for (int i = 0; i < 40; ++i) {
            auto rock = MakeProbe(uniform(0.f, 1.f), uniform(0.f, 1.f), uniform(8.f, 40.f));
            rock->IsActiveForPathFind = true;
            rock->CanBeDestroyed = rng() % 2 == 0;
            world.Buildings.push_back(rock);
            if (i < 2) holders.push_back(rock);
        }
        grid.BakeGrid(&world);
        PathfinderGBFS keepsAll(&grid, 1u << 20);
        PathfinderGBFS keepsTwo(&grid, 2);
        std::vector<std::array<float, 4>> asked;
        for (int q = 0; q < 150; ++q) {
            std::array<float, 4> ends{};
            if (!asked.empty() && rng() % 2 == 0) {
                ends = asked[rng() % asked.size()];  // the same key again
            } else {
                const auto& toward = holders[rng() % holders.size()];
                const bool onHolder = rng() % 2 == 0;
                ends = {uniform(0.f, 1.f), uniform(0.f, 1.f), onHolder ? toward->X : uniform(0.f, 1.f),
                        onHolder ? toward->Y : uniform(0.f, 1.f)};
                asked.push_back(ends);
            }
            const bool direct = rng() % 8 == 0;
            const bool canDestroy = rng() % 3 == 0;
            const uint32_t pick = rng() % (holders.size() + 1);
            const BaseModel* holder = pick < holders.size() ? holders[pick].get() : nullptr;
            const NavPath expected = keepsAll.FindPath(ends[0], ends[1], ends[2], ends[3], direct, canDestroy, holder);
            const NavPath got = keepsTwo.FindPath(ends[0], ends[1], ends[2], ends[3], direct, canDestroy, holder);
            ASSERT_EQ(*got, *expected) << "field " << field << " query " << q;
        }
        dropped += keepsAll.CachedPathCount() - keepsTwo.CachedPathCount();
    }
    EXPECT_GT(dropped, 300u);  // the small cache did drop paths, and planned some of them again
}

class PathArrayReuseTest : public BattleTest {};

TEST_F(PathArrayReuseTest, AnArrayIsRefilledOnlyOnceNobodyHoldsIt) {
    NavGridManager grid;
    WorldModel world;
    grid.BakeGrid(&world);  // an open field: every path may be dropped
    PathfinderGBFS finder(&grid, 1);

    // One-cell paths are never cached: released, the array serves the next one.
    NavPath single = finder.FindPath(0.5f, 0.5f, 0.501f, 0.501f, false, false, nullptr);
    const auto* singleArray = single.get();
    const NavPath held = finder.FindPath(0.2f, 0.2f, 0.201f, 0.201f, false, false, nullptr);
    EXPECT_NE(held.get(), singleArray);  // the first was still held
    single.reset();
    const NavPath next = finder.FindPath(0.7f, 0.7f, 0.701f, 0.701f, false, false, nullptr);
    EXPECT_EQ(next.get(), singleArray);
    EXPECT_EQ(next->front(), grid.GetCellAtNorm(0.7f, 0.7f));
    EXPECT_EQ(held->front(), grid.GetCellAtNorm(0.2f, 0.2f));

    // A dropped path that a mover still walks keeps its cells.
    const NavPath walking = finder.FindPath(0.1f, 0.1f, 0.9f, 0.9f, false, false, nullptr);
    const std::vector<NavCell*> cells = *walking;
    NavPath other = finder.FindPath(0.9f, 0.1f, 0.1f, 0.9f, false, false, nullptr);  // drops the first
    const auto* otherArray = other.get();
    other.reset();
    finder.FindPath(0.1f, 0.5f, 0.9f, 0.5f, false, false, nullptr);  // drops the second, which nobody holds
    const NavPath reused = finder.FindPath(0.5f, 0.1f, 0.5f, 0.9f, false, false, nullptr);
    EXPECT_EQ(reused.get(), otherArray);
    EXPECT_EQ(*walking, cells);
    EXPECT_EQ(reused->back(), grid.GetCellAtNorm(0.5f, 0.9f));
}

// When the grid changes every mover plans again while it still walks its old path, so nearly
// every waiting array is held: the one free array is found wherever it waits, and a new one
// is made only when none is free.
TEST(PathArrayPoolTest, TheOneFreeArrayIsFoundWhereverItWaits) {
    PathArrayPool pool;
    std::vector<std::shared_ptr<std::vector<NavCell*>>> walked;
    for (int i = 0; i < 600; ++i) walked.push_back(pool.Take(1));
    for (const auto& array : walked) pool.GiveBack(array);  // waiting, and every one still walked
    for (const size_t k : {0u, 300u, 599u, 17u}) {
        const auto* freed = walked[k].get();
        walked[k].reset();
        walked[k] = pool.Take(1);
        EXPECT_EQ(walked[k].get(), freed) << "the free array at " << k;
        pool.GiveBack(walked[k]);
    }
    EXPECT_EQ(pool.SpareCount(), 600u);
    const auto fresh = pool.Take(1);
    EXPECT_TRUE(std::none_of(walked.begin(), walked.end(), [&](const auto& a) { return a == fresh; }));
}

}  // namespace
}  // namespace gv::test
