/*
 * Checks the walking grid and the greedy path search that runs over it. Tests put blockers into
 * the fixture's world, bake the grid, directly or through StepTick, and then read cells or ask for
 * paths. Blocker changes are followed by a new bake, or by FreeSquare for a destroyed holder,
 * before the cells are read again. The grid's version ties the two classes together: a stored path
 * is handed out again only while the version it was planned for lasts. On the 480 by 800 field a
 * cell is 20 px, so the centre of column or row n lies at 10 + 20 * n px.
 */
#include <gtest/gtest.h>

#include "../support/BattleTestSupport.h"
#include "ai/NavGridManager.h"
#include "ai/PathfinderGBFS.h"
#include "core/Errors.h"

namespace gv::test {
namespace {

class NavGridTest : public BattleTest {
protected:
    // Google Test builds a new fixture for each test, so blockers never carry over from one test
    // to another.
    WorldModel world;
    // A blocker whose box covers whole cells: centred on a cell, a multiple of 20 px wide.
    std::shared_ptr<ProbeEntity> Blocker(EntityList& list, int col, int row, float sizeDp, bool destroyable) {
        // Column 5 gives 110 px, or about 0.229 of the width. At 1.5 px per dp a size of 8 dp is
        // 12 px and stays inside one cell, while 50 / 1.5 dp is 50 px and reaches into the cells
        // on both sides.
        auto e = MakeProbe((10.f + 20.f * col) / 480.f, (10.f + 20.f * row) / 800.f, sizeDp);
        e->IsActiveForPathFind = true;
        e->CanBeDestroyed = destroyable;
        list.push_back(e);
        return e;
    }
};

TEST_F(NavGridTest, LayoutFollowsViewHeight) {
    NavGridManager grid;
    EXPECT_EQ(grid.SquareSizePx, 20.f);
    EXPECT_EQ(grid.Cols, 24);
    EXPECT_EQ(grid.Rows, 40);
    EXPECT_EQ(grid.CellCount(), 960);
    // A new grid already stands at version 2 and is dirty until its first bake, so tests that
    // count versions start from 2.
    EXPECT_EQ(grid.GridVersion, 2);
    EXPECT_TRUE(grid.IsDirty());
    const NavCell* c = grid.GetCell(3, 2);
    // Cells are numbered row by row, so the index is row * Cols + column, here 51.
    EXPECT_EQ(c->Index, 2 * 24 + 3);
    EXPECT_FLOAT_EQ(c->CenterPxX, 70.f);
    EXPECT_EQ(grid.GetCellAtNorm(-1.f, 2.f), grid.GetCell(0, 39));  // clamped to the border
    // Lookup by column and row does not clamp as the normalised lookup does: one past the last
    // column gives null.
    EXPECT_EQ(grid.GetCell(24, 0), nullptr);

    // The square size is taken from the view height when a grid is built, so the new height has to
    // be set before the second grid is made.
    GameConfig::Init(480.f, 700.f, 1.5f);
    NavGridManager small;
    EXPECT_EQ(small.SquareSizePx, 10.f);
}

TEST_F(NavGridTest, BakeMarksHoldersAndEveryChangeRaisesVersion) {
    NavGridManager grid;
    auto house = Blocker(world.TargetHouses, 5, 5, 20.f / 1.5f, true);
    auto rock = Blocker(world.Buildings, 10, 10, 8.f, false);
    BackgroundTileModel lava;
    lava.X = (10.f + 20.f * 15) / 480.f;
    lava.Y = (10.f + 20.f * 15) / 800.f;
    lava.WidthDp = lava.HeightDp = 10.f;
    // A tile is no entity: its cell is blocked but has no holder. Code that reads HolderObject
    // from a blocked cell must therefore expect null.
    lava.CanWalkThrough = false;
    world.BackgroundTiles.push_back(lava);
    world.PathGrid = &grid;
    // The tick bakes the world's grid because it is dirty, which takes the version from 2 to 3.
    world.StepTick();
    EXPECT_FALSE(grid.IsDirty());
    EXPECT_EQ(grid.GridVersion, 3);
    const NavCell* h = grid.GetCell(5, 5);
    EXPECT_FALSE(h->IsFree);
    EXPECT_EQ(h->HolderObject, house);
    EXPECT_TRUE(h->CanBeHolderDestroyed);
    EXPECT_FALSE(grid.GetCell(10, 10)->CanBeHolderDestroyed);
    EXPECT_EQ(grid.GetCell(10, 10)->HolderObject, rock);
    EXPECT_FALSE(grid.GetCell(15, 15)->IsFree);
    EXPECT_EQ(grid.GetCell(15, 15)->HolderObject, nullptr);
    EXPECT_TRUE(grid.GetCell(0, 0)->IsFree);
    world.StepTick();
    EXPECT_EQ(grid.GridVersion, 3);  // not dirty, no rebake

    house->OnDestroyed(&world);
    grid.FreeSquare(house.get(), &world);
    EXPECT_TRUE(grid.GetCell(5, 5)->IsFree);
    EXPECT_EQ(grid.GridVersion, 4);
    // The house holds no cells any more, so the version must stay. Raising it would make the
    // finder plan paths again that still hold.
    grid.FreeSquare(house.get(), &world);
    EXPECT_EQ(grid.GridVersion, 4);  // nothing freed
}

TEST_F(NavGridTest, RandomFreeCellFallsBackToTheMiddle) {
    NavGridManager grid;
    auto giant = MakeProbe(0.5f, 0.5f, 1000.f);
    giant->IsActiveForPathFind = true;
    world.Buildings.push_back(giant);
    grid.BakeGrid(&world);
    // Cell 480 is half of 960, which is row 20, column 0. The fallback is returned even though it
    // is blocked, so a caller cannot take the result as free.
    EXPECT_EQ(grid.GetRandomFreeCell(0.2f, 0.8f), grid.GetCell(480));
    world.Buildings.clear();
    grid.BakeGrid(&world);
    for (int i = 0; i < 20; ++i) {
        const NavCell* c = grid.GetRandomFreeCell(0.2f, 0.8f);
        // The bounds are fractions of the 40 rows: 0.2 gives row 8, which is included, and 0.8
        // gives row 32, which is not.
        EXPECT_GE(c->Row, 8);
        EXPECT_LT(c->Row, 32);
    }
}

struct PathCase {
    const char* name;
    bool direct, canDestroy;
    bool passesDestroyable, passesIndestructible;
};

TEST_F(NavGridTest, QueriesPassWhatTheirKindMay) {
    // A wall across the field at row 20 with a destroyable part, an indestructible part
    // and a tile part; no gap.
    NavGridManager grid;
    PathfinderGBFS finder(&grid);
    // Columns 0 to 7 can be broken and 8 to 23 cannot. The target in column 3 lies behind the
    // breakable stretch.
    for (int col = 0; col < 24; ++col) {
        Blocker(world.Buildings, col, 20, 8.f, col < 8);
    }
    grid.BakeGrid(&world);
    const float sx = 10.f / 480.f, sy = 10.f / 800.f;               // cell (0, 0)
    const float tx = (10.f + 20.f * 3) / 480.f, ty = 790.f / 800.f;  // cell (3, 39)
    // A path that is not empty proves nothing, because a blocked search still returns the way to
    // the closest cell. Only the target cell at the end shows a crossing.
    auto crosses = [&](const NavPath& p) {
        return !p->empty() && p->back()->Row == 39 && p->back()->Col == 3;
    };
    EXPECT_TRUE(crosses(finder.FindPath(sx, sy, tx, ty, true, false, nullptr)));
    EXPECT_TRUE(crosses(finder.FindPath(sx, sy, tx, ty, false, true, nullptr)));
    // Simple walker: stuck below the wall, path ends at the closest explored cell.
    const NavPath simple = finder.FindPath(sx, sy, tx, ty, false, false, nullptr);
    ASSERT_FALSE(simple->empty());
    EXPECT_EQ(simple->back()->Row, 19);
    // Make the destroyable part indestructible: the heavy walker is stuck too.
    for (auto& b : world.Buildings) b->CanBeDestroyed = false;
    // Each cell carries its own CanBeHolderDestroyed, filled by the bake, so the change to the
    // buildings needs a new bake to reach the finder.
    grid.BakeGrid(&world);
    EXPECT_FALSE(crosses(finder.FindPath(sx, sy, tx, ty, false, true, nullptr)));
}

TEST_F(NavGridTest, TargetHolderCellsArePassableAndCacheFollowsVersion) {
    NavGridManager grid;
    PathfinderGBFS finder(&grid);
    auto house = Blocker(world.TargetHouses, 12, 30, 50.f / 1.5f, true);  // 3 x 3 cells
    grid.BakeGrid(&world);
    // The target cell is ringed by the house's own cells. Passing the house as holder opens them,
    // although this query may neither ignore nor break obstacles.
    const NavPath a = finder.FindPath(0.5f, 0.1f, house->X, house->Y, false, false, house.get());
    ASSERT_FALSE(a->empty());
    EXPECT_EQ(a->back(), grid.GetCell(12, 30));
    EXPECT_EQ(finder.FindPath(0.5f, 0.1f, house->X, house->Y, false, false, house.get()), a);  // same array
    grid.BakeGrid(&world);
    // Nothing in the world changed, but the bake raised the version, so the path is planned anew.
    // The old one is still held here, so its array cannot be reused and the pointers must differ.
    EXPECT_NE(finder.FindPath(0.5f, 0.1f, house->X, house->Y, false, false, house.get()), a);

    // Both ends fall into column 12, row 20: 0.501 is only 240.48 px across and 400.8 px down. The
    // path is then that single cell, not an empty list.
    const NavPath same = finder.FindPath(0.5f, 0.5f, 0.501f, 0.501f, false, false, nullptr);
    ASSERT_EQ(same->size(), 1u);
    EXPECT_EQ((*same)[0], grid.GetCellAtNorm(0.5f, 0.5f));
    EXPECT_NE(finder.FindPath(0.5f, 0.5f, 0.501f, 0.501f, false, false, nullptr), same);  // not cached
}

TEST_F(NavGridTest, StartAlreadyClosestGivesTheStartCell) {
    NavGridManager grid;
    PathfinderGBFS finder(&grid);
    // Box the start cell (5, 5) in completely.
    for (int dc = -1; dc <= 1; ++dc)
        for (int dr = -1; dr <= 1; ++dr)
            if (dc || dr) Blocker(world.Buildings, 5 + dc, 5 + dr, 8.f, false);
    grid.BakeGrid(&world);
    const NavPath p = finder.FindPath(110.f / 480.f, 110.f / 800.f, 0.9f, 0.9f, false, false, nullptr);
    ASSERT_EQ(p->size(), 1u);
    EXPECT_EQ((*p)[0], grid.GetCell(5, 5));
}

TEST_F(NavGridTest, EqualEstimatesGoToTheEarliestFoundNeighbour) {
    NavGridManager grid;
    PathfinderGBFS finder(&grid);
    Blocker(world.Buildings, 5, 1, 8.f, false);  // right above the start
    grid.BakeGrid(&world);
    auto at = [&](int col, int row) {
        const NavCell* c = grid.GetCell(col, row);
        return std::pair{c->CenterNormX, c->CenterNormY};
    };
    const auto [sx, sy] = at(5, 0);
    const auto [tx, ty] = at(5, 2);
    // North-east (6, 1) and north-west (4, 1) both lie 2 steps from the target; the
    // north-east one is found first (east, north-east, north, north-west, ...) and wins.
    const NavPath p = finder.FindPath(sx, sy, tx, ty, false, false, nullptr);
    // The start cell is not part of a path that leaves it: (5, 0) is missing here, and the run
    // east below holds columns 6 to 9 only.
    ASSERT_EQ(p->size(), 2u);
    EXPECT_EQ((*p)[0], grid.GetCell(6, 1));
    EXPECT_EQ((*p)[1], grid.GetCell(5, 2));
    // On an open field the greedy search runs straight east.
    const auto [ex, ey] = at(9, 0);
    const NavPath east = finder.FindPath(sx, sy, ex, ey, false, false, nullptr);
    ASSERT_EQ(east->size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ((*east)[static_cast<size_t>(i)], grid.GetCell(6 + i, 0));
}

TEST_F(NavGridTest, DirectionFromAngle) {
    struct Case {
        float angle;
        AnimDirectionType dir;
    };
    // The four sectors are not equal quarters. 215 gives Front though it is nearer to 180, and
    // both 55 and 125 miss Back though they are only 35 degrees from 90. An angle of -90 wraps
    // round to 270.
    const Case cases[] = {{270, AnimDirectionType::Front}, {90, AnimDirectionType::Back},  {180, AnimDirectionType::Left},
                          {0, AnimDirectionType::Right},   {340, AnimDirectionType::Right}, {215, AnimDirectionType::Front},
                          {125, AnimDirectionType::Left},  {55, AnimDirectionType::Right}, {-90, AnimDirectionType::Front}};
    for (const auto& c : cases) EXPECT_EQ(PathfinderGBFS::GetDirectionFromAngle(c.angle), c.dir) << c.angle;
}

// The null grid is refused in the constructor, so a finder that exists was given a grid.
TEST_F(NavGridTest, FinderNeedsAGrid) { EXPECT_THROW(PathfinderGBFS(nullptr), ArgumentNullError); }

}  // namespace
}  // namespace gv::test
