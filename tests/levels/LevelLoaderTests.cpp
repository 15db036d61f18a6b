/*
 * Loads small hand-made maps into a WorldModel with LevelLoader and checks what ends up there:
 * positions, sizes, ids, indexes and damage states. The order of the objects in a map matters,
 * because ids and place numbers are given out along it, with the portals themselves numbered last.
 * The sprite registry, the level entry and the grid are passed as null unless a test is about
 * them, which also shows that loading works without them.
 */
#include <gtest/gtest.h>

#include "ai/BuildingObstacleEntity.h"
#include "ai/NavGridManager.h"
#include "ai/PortalEntity.h"
#include "ai/TargetHouseEntity.h"
#include "core/Errors.h"
#include "data/SpriteEntry.h"
#include "data/SpriteRegistrySO.h"
#include "levels/LevelLoader.h"
#include "LevelTestSupport.h"
#include "simulation/WorldModel.h"
#include "../support/BattleTestSupport.h"

namespace gv {
namespace {

using test::MakeLevel;
using test::MakeMap;
using test::MapObject;

class LevelLoaderTest : public test::BattleTest {};

TEST_F(LevelLoaderTest, BuildingsInTheBottomStripMoveUpButNotAtTheBoundsNorHouses) {
    // Type 2 loads as a building and type 3 as a target house. All four objects sit at height
    // 0.10, and just the building at x 0.5 is raised, to 0.21; those at x 0.14 and 0.86 stay put,
    // and so does the house.
    auto map = MakeMap("m", {MapObject(2, 0.5f, 0.10f), MapObject(2, 0.14f, 0.10f), MapObject(2, 0.86f, 0.10f),
                             MapObject(3, 0.5f, 0.10f)});
    WorldModel world;
    LevelLoader(nullptr).LoadLevelIntoWorld(&world, nullptr, map.get(), GameMode::Normal, nullptr, nullptr);
    ASSERT_EQ(world.Buildings.size(), 3u);
    EXPECT_FLOAT_EQ(world.Buildings[0]->Y, 0.21f);
    EXPECT_FLOAT_EQ(world.Buildings[1]->Y, 0.10f);
    EXPECT_FLOAT_EQ(world.Buildings[2]->Y, 0.10f);
    ASSERT_EQ(world.TargetHouses.size(), 1u);
    EXPECT_FLOAT_EQ(world.TargetHouses[0]->Y, 0.10f);
    EXPECT_EQ(world.LevelId, "m");  // no level entry: the map's id
}

TEST_F(LevelLoaderTest, TileSizesAreExactAndCappedWhileBuildingSizesTruncate) {
    // Raw sizes are scaled by two thirds. The first tile's 960 would give 640 and is capped at
    // 320, while its 300 gives 200. A raw 100 becomes 66.6667 for a tile but is cut to 66 for a
    // building.
    auto map = MakeMap("m", {MapObject(1, 0.5f, 0.5f, 960, 300, "g"), MapObject(1, 0.5f, 0.5f, 100, 100, "g"),
                             MapObject(2, 0.5f, 0.5f, 100, 100, "b")});
    WorldModel world;
    LevelLoader(nullptr).LoadLevelIntoWorld(&world, nullptr, map.get(), GameMode::Normal, nullptr, nullptr);
    ASSERT_EQ(world.BackgroundTiles.size(), 2u);
    EXPECT_FLOAT_EQ(world.BackgroundTiles[0].WidthDp, 320.f);
    EXPECT_FLOAT_EQ(world.BackgroundTiles[0].HeightDp, 200.f);
    EXPECT_NEAR(world.BackgroundTiles[1].WidthDp, 66.6667f, 1e-3f);
    EXPECT_FLOAT_EQ(world.Buildings[0]->WidthDp, 66.f);
}

TEST_F(LevelLoaderTest, EnterPointsAndPortalPlacesAreNumberedSeparatelyAndPortalsTakeTheLastIds) {
    // Places, enter points and other objects are mixed on purpose, so that a shared counter would
    // show. The object of type 99 is not a known kind and uses up neither an id nor an index.
    auto map = MakeMap("m", {test::PortalPlace(0.2f, 0.8f), MapObject(2, 0.3f, 0.5f), test::Enter(0.1f, 0.9f),
                             test::PortalPlace(0.5f, 0.8f), MapObject(99, 0.f, 0.f), test::House(0.5f, 0.3f),
                             test::Enter(0.9f, 0.9f), test::PortalPlace(0.8f, 0.8f)});
    LevelEntry level = MakeLevel("lv", 2, 2);
    WorldModel world;
    LevelLoader(nullptr).LoadLevelIntoWorld(&world, &level, map.get(), GameMode::Elemental, nullptr, nullptr);
    ASSERT_EQ(world.EnterPoints.size(), 2u);
    EXPECT_EQ(world.EnterPoints[0].Index, 0);
    EXPECT_EQ(world.EnterPoints[1].Index, 1);
    ASSERT_EQ(world.PossiblePortals.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(world.PossiblePortals[static_cast<size_t>(i)].Index, i);

    // building 1, house 2, then the three portals 3..5 recorded on their places
    EXPECT_EQ(world.Buildings[0]->Id, 1);
    EXPECT_EQ(world.TargetHouses[0]->Id, 2);
    ASSERT_EQ(world.Buildings.size(), 4u);
    // The portals follow the one ordinary building in the list, hence i + 1. For i = 2 that is
    // Buildings[3] with Id 5, and PossiblePortals[2] must name the same id as its occupant.
    for (int i = 0; i < 3; ++i) {
        const auto& portal = world.Buildings[static_cast<size_t>(i + 1)];
        ASSERT_NE(dynamic_cast<PortalEntity*>(portal.get()), nullptr);
        EXPECT_EQ(portal->Id, 3 + i);
        EXPECT_EQ(world.PossiblePortals[static_cast<size_t>(i)].OccupiedByEntityId, portal->Id);
    }
    EXPECT_EQ(world.CountActivePortals(), 3);
    EXPECT_EQ(world.LevelId, "lv");
    EXPECT_EQ(world.GameMode, GameMode::Elemental);
    // The world keeps the address of the caller's entry, not a copy, so the entry has to outlive
    // the world's use of it.
    EXPECT_EQ(world.LevelInfo, &level);
}

TEST_F(LevelLoaderTest, LoadingReplacesWhatTheWorldHeldAndBakesTheGrid) {
    WorldModel world;
    // A leftover creep and a late tick give the load something to clear.
    world.Creeps.push_back(test::MakeProbe());
    world.SimulationTick = 500;
    NavGridManager grid;
    auto map = MakeMap("m", {test::House(0.5f, 0.3f)});
    LevelLoader(nullptr).LoadLevelIntoWorld(&world, nullptr, map.get(), GameMode::Normal, nullptr, &grid);
    EXPECT_TRUE(world.Creeps.empty());
    EXPECT_EQ(world.SimulationTick, 0);
    EXPECT_EQ(world.TargetHouses[0]->Id, 1);
    // The grid is no longer dirty right after the load, so the caller need not bake it in a step
    // of its own.
    EXPECT_FALSE(grid.IsDirty());
    EXPECT_GT(grid.CellCount(), 0);
    EXPECT_EQ(world.DrawList().size(), 1u);
}

TEST_F(LevelLoaderTest, WithoutEntryOrMapTheWorldIsEmptyOnLevelH1AndNullWorldThrows) {
    WorldModel world;
    LevelLoader(nullptr).LoadLevelIntoWorld(&world, nullptr, nullptr, GameMode::Normal, nullptr, nullptr);
    // Last resort for the level id: the entry's id comes first ("lv" over "m" above), then the
    // map's, then this default.
    EXPECT_EQ(world.LevelId, "h_1");
    EXPECT_TRUE(world.Buildings.empty());
    // The world is the one argument that must not be null; the call above passes null for all the
    // other pointers and succeeds.
    EXPECT_THROW(LevelLoader(nullptr).LoadLevelIntoWorld(nullptr, nullptr, nullptr, GameMode::Normal, nullptr, nullptr),
                 ArgumentNullError);
}

TEST_F(LevelLoaderTest, DamageStatesComeFromTheCatalogWhenItListsSeveralElseFromTheTable) {
    SpriteRegistrySO registry;
    auto single = std::make_shared<SpriteEntry>();
    single->name = "h_wall";
    single->damageSprites.resize(1);
    auto three = std::make_shared<SpriteEntry>();
    three->name = "h_house1";
    three->damageSprites.resize(3);
    registry.sprites = {single, three};
    // The index is rebuilt once the list is filled, so that the lookups by name find both entries.
    registry.RebuildIndex();

    EXPECT_EQ(LevelLoader::ResolveDamageStateCount("h_wall", nullptr), 4);
    // A single listed sprite does not count as several, so the table's 4 stands. For h_house1 the
    // three listed sprites win over the table's 2, and a name found in neither gives 1.
    EXPECT_EQ(LevelLoader::ResolveDamageStateCount("h_wall", &registry), 4);
    EXPECT_EQ(LevelLoader::ResolveDamageStateCount("h_house1", &registry), 3);
    EXPECT_EQ(LevelLoader::ResolveDamageStateCount("h_house1", nullptr), 2);
    EXPECT_EQ(LevelLoader::ResolveDamageStateCount("h_tower2", nullptr), 5);
    EXPECT_EQ(LevelLoader::ResolveDamageStateCount("unknown", &registry), 1);
    EXPECT_EQ(LevelLoader::ResolveDamageStateCount("", &registry), 1);

    auto map = MakeMap("m", {MapObject(2, 0.5f, 0.5f, 60, 60, "h_wall"), MapObject(3, 0.5f, 0.3f, 60, 60, "h_house1")});
    WorldModel world;
    LevelLoader(&registry).LoadLevelIntoWorld(&world, nullptr, map.get(), GameMode::Normal, nullptr, nullptr);
    // Loading uses the same counts for buildings and houses. A cast to a reference throws on the
    // wrong type, so it checks the kind of entity as well.
    EXPECT_EQ(dynamic_cast<BuildingObstacleEntity&>(*world.Buildings[0]).MaxDamageStates, 4);
    EXPECT_EQ(dynamic_cast<TargetHouseEntity&>(*world.TargetHouses[0]).DamageStateCount(), 3);
}

}  // namespace
}  // namespace gv
