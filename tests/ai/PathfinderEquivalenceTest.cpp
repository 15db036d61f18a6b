// The path finder's fast search (bucket queue, flat stamped state, early stop in areas
// known not to reach the target) must give exactly the paths of the plain search as the
// rules state it: smallest H first, ties to the earliest opened, the whole reachable area
// expanded before giving up. The plain search is written out here and both run on
// random fields of walls, destroyable rocks and houses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "../support/BattleTestSupport.h"
#include "ai/NavGridManager.h"
#include "ai/PathfinderGBFS.h"

namespace gv::test {
namespace {

std::vector<int32_t> PlainSearch(NavGridManager& grid, const NavCell& start, const NavCell& target, bool direct,
                                 bool canDestroy, const BaseModel* holder) {
    const int32_t count = grid.CellCount();
    std::vector<int32_t> g(count, 0), h(count, 0), parent(count, -1);
    std::vector<char> touched(count, 0), closed(count, 0);
    std::vector<int32_t> open;  // insertion order
    auto manhattan = [&](const NavCell& c) { return std::abs(c.Col - target.Col) + std::abs(c.Row - target.Row); };
    touched[start.Index] = 1;
    h[start.Index] = manhattan(start);
    open.push_back(start.Index);
    int32_t best = start.Index, bestH = h[start.Index], end = -1;
    while (!open.empty()) {
        size_t pick = 0;
        for (size_t i = 1; i < open.size(); ++i)
            if (h[open[i]] < h[open[pick]]) pick = i;
        const int32_t cur = open[pick];
        open.erase(open.begin() + static_cast<std::ptrdiff_t>(pick));
        closed[cur] = 1;
        if (h[cur] < bestH) best = cur, bestH = h[cur];
        if (cur == target.Index) {
            end = cur;
            break;
        }
        const NavCell& c = *grid.GetCell(cur);
        for (size_t d = 0; d < 8; ++d) {
            NavCell* n = grid.GetCell(c.Col + PathfinderGBFS::DirCol[d], c.Row + PathfinderGBFS::DirRow[d]);
            if (!n || (touched[n->Index] && closed[n->Index])) continue;
            bool passable = direct || n->IsFree || (holder && n->HolderObject.get() == holder);
            if (!passable) passable = n->Index == target.Index || (canDestroy && n->CanBeHolderDestroyed);
            if (!passable) continue;
            if (!touched[n->Index]) {
                touched[n->Index] = 1;
                g[n->Index] = g[cur] + 1;
                h[n->Index] = manhattan(*n);
                parent[n->Index] = cur;
                open.push_back(n->Index);
            } else if (g[cur] + 1 < g[n->Index]) {
                g[n->Index] = g[cur] + 1;
                parent[n->Index] = cur;
            }
        }
    }
    if (end < 0) end = best;
    std::vector<int32_t> path;
    for (int32_t walk = end; walk >= 0; walk = parent[walk]) path.push_back(walk);
    std::reverse(path.begin(), path.end());
    if (path.size() >= 2) path.erase(path.begin());
    return path;
}

class PathfinderEquivalenceTest : public BattleTest {};

TEST_F(PathfinderEquivalenceTest, FastSearchGivesThePlainSearchPathsOnRandomFields) {
    std::mt19937 rng(12345);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    int unreachable = 0;
    for (int field = 0; field < 24; ++field) {
        WorldModel world;
        NavGridManager grid;
        world.PathGrid = &grid;
        std::vector<std::shared_ptr<ProbeEntity>> houses;
        for (int i = 0; i < 2; ++i) {
            auto house = MakeProbe(uniform(0.1f, 0.9f), uniform(0.05f, 0.2f), 40.f);
            house->IsActiveForPathFind = true;
            world.TargetHouses.push_back(house);
            houses.push_back(house);
        }
        // A wall with a gap on some fields and none on others, and loose rocks.
        const bool closedWall = field % 3 == 0;
        const int gap = static_cast<int>(rng() % 20);
        for (int i = 0; i < 24; ++i) {
            if (!closedWall && (i == gap || i == gap + 1)) continue;
            auto rock = MakeProbe((10.f + 20.f * static_cast<float>(i)) / 480.f, 0.5f, 14.f);
            rock->IsActiveForPathFind = true;
            rock->CanBeDestroyed = rng() % 4 == 0;
            world.Buildings.push_back(rock);
        }
        for (int i = 0; i < 30; ++i) {
            auto rock = MakeProbe(uniform(0.f, 1.f), uniform(0.f, 1.f), uniform(8.f, 40.f));
            rock->IsActiveForPathFind = true;
            rock->CanBeDestroyed = rng() % 2 == 0;
            world.Buildings.push_back(rock);
        }
        grid.BakeGrid(&world);
        PathfinderGBFS finder(&grid);
        // Each query runs twice (after the cache is dropped), so the second run meets the
        // areas that the first learnt.
        for (int round = 0; round < 2; ++round) {
            std::mt19937 queries(static_cast<uint32_t>(field));
            for (int q = 0; q < 60; ++q) {
                auto u = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(queries); };
                const bool direct = queries() % 8 == 0;
                const bool canDestroy = queries() % 3 == 0;
                const auto& house = houses[queries() % 2];
                const bool towardHouse = queries() % 4 != 0;
                const float tx = towardHouse ? house->X : u(0.f, 1.f);
                const float ty = towardHouse ? house->Y : u(0.f, 1.f);
                const float sx = u(0.f, 1.f), sy = u(0.f, 1.f);
                const BaseModel* holder = towardHouse ? house.get() : nullptr;
                NavCell* start = grid.GetCellAtNorm(sx, sy);
                NavCell* target = grid.GetCellAtNorm(tx, ty);
                if (start == target) continue;
                const NavPath fast = finder.FindPath(sx, sy, tx, ty, direct, canDestroy, holder);
                const BaseModel* used = holder ? holder : target->HolderObject.get();
                const std::vector<int32_t> plain = PlainSearch(grid, *start, *target, direct, canDestroy, used);
                std::vector<int32_t> got;
                for (const NavCell* c : *fast) got.push_back(c->Index);
                ASSERT_EQ(got, plain) << "field " << field << " query " << q << " round " << round;
                if (!plain.empty() && plain.back() != target->Index) ++unreachable;
            }
            finder.ClearCache();
        }
    }
    EXPECT_GT(unreachable, 50);  // the fields do exercise the searches that give up
}

}  // namespace
}  // namespace gv::test
