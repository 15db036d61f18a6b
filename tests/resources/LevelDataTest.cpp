// The shipped levels, maps and waves: every level is complete and playable.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "GameDataFixture.h"
#include "MapWalks.h"
#include "ai/PathMovableComponent.h"
#include "ai/PathfinderGBFS.h"
#include "core/GameConstants.h"
#include "core/MathUtils.h"
#include "levels/HeadlessBattle.h"

namespace gv::test {
namespace {

// Checks both id lists against the level catalogue. A failed ASSERT ends the test at once because
// the lines after it dereference the entry, while a failed EXPECT lets the remaining ids be
// checked too.
TEST_F(GameDataTest, EveryLevelIdHasOneEntryOfTheRightKind) {
    ASSERT_TRUE(Levels);
    for (std::string_view id : GameConstants::CampaignLevelIds) {
        const auto level = Levels->Get(id);
        ASSERT_TRUE(level) << id;
        EXPECT_TRUE(level->IsCampaign()) << id;
        EXPECT_NE(level->goalType, static_cast<int32_t>(LevelGoalType::Challenge)) << id;
        EXPECT_GT(level->complexity, 0) << id;
        // Only a level won by surviving waves has to name a positive wave count; the other
        // campaign goals are left free here.
        if (level->goalType == static_cast<int32_t>(LevelGoalType::Waves)) {
            EXPECT_GT(level->waves, 0) << id;
        }
    }
    for (std::string_view id : GameConstants::ChallengeLevelIds) {
        const auto level = Levels->Get(id);
        ASSERT_TRUE(level) << id;
        EXPECT_TRUE(level->IsChallenge()) << id;
        EXPECT_EQ(level->goalType, static_cast<int32_t>(LevelGoalType::Challenge)) << id;
        EXPECT_LE(level->waves, 0) << id << ": a trial has no last wave";
    }
    // Each listed id was found above, so an extra or duplicate catalogue entry shows up only as a
    // difference in the counts.
    EXPECT_EQ(Levels->levels.size(), GameConstants::AllLevelIds.size());
}

TEST_F(GameDataTest, CampaignIsOneChainFromTheFirstLevelWithRisingComplexity) {
    const auto first = Levels->Get("h_1");
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->dependencyLevelId.empty());
    // Collects the distinct predecessors met on all the walks. With three levels where two depend
    // on "h_1", it would hold one id instead of the two a chain gives, so a fork is caught by the
    // size check at the end.
    std::set<std::string> dependedOn;
    for (std::string_view id : GameConstants::CampaignLevelIds) {
        // Walking the dependencies back from any level must end at "h_1",
        // through campaign levels only and without a loop.
        std::set<std::string> seen;
        auto level = Levels->Get(id);
        while (level && !level->dependencyLevelId.empty()) {
            // A second visit to the same level makes insert report false, and the ASSERT then
            // leaves the test; without it a cycle would keep this while loop running for ever.
            ASSERT_TRUE(seen.insert(level->levelId).second) << "loop through " << level->levelId;
            const auto previous = Levels->Get(level->dependencyLevelId);
            ASSERT_TRUE(previous) << level->levelId << " depends on unknown " << level->dependencyLevelId;
            ASSERT_TRUE(previous->IsCampaign()) << level->levelId;
            // Equal complexity on neighbouring levels is allowed; only a drop from a level to the
            // one it unlocks fails.
            EXPECT_LE(previous->complexity, level->complexity) << level->levelId;
            dependedOn.insert(previous->levelId);
            level = previous;
        }
        ASSERT_TRUE(level);
        EXPECT_EQ(level->levelId, "h_1") << id << " does not lead back to the first level";
    }
    // A single chain: every level but the last unlocks another.
    EXPECT_EQ(dependedOn.size(), GameConstants::CampaignLevelIds.size() - 1);
}

// Reads the raw overlay next to the loaded catalogue, so it proves two things: each entry names a
// real level, and that level really carries the overlay's reward after loading.
TEST_F(GameDataTest, OrbBalanceOverlayNamesOnlyKnownLevels) {
    const std::string text = ReadResource("RawData/orb_level_balance");
    engine::Json json;
    ASSERT_TRUE(engine::JsonTryParse(text, json, nullptr));
    ASSERT_TRUE(json.contains("entries"));
    for (const auto& entry : json["entries"]) {
        const auto level = Levels->Get(entry.value("levelId", std::string()));
        ASSERT_TRUE(level) << entry.dump();
        // An entry without a reward reads as -1 here, which then has to match the loaded level and
        // so normally fails.
        EXPECT_EQ(level->orbReward, entry.value("orbReward", -1));
        EXPECT_GE(level->orbPrice, 0);
    }
}

TEST_F(GameDataTest, EveryLevelHasItsWaves) {
    for (std::string_view id : GameConstants::AllLevelIds) {
        const auto level = Levels->Get(id);
        ASSERT_TRUE(level);
        const auto waves = Waves->GetForLevel(id);
        ASSERT_TRUE(waves) << id;
        // The lookup by level id and the lookup through the level's resolved configuration id must
        // lead to the same configuration, or a level could be tuned in one place and played from
        // another.
        EXPECT_EQ(waves, Waves->Get(level->ResolvedWaveConfigId())) << id;
        bool anyKind = false;
        // Monster kinds are numbered from 1 to 4. One enabled kind is enough, since a level with
        // none would have nothing for its generated waves to send.
        for (int kind = 1; kind <= 4; ++kind) anyKind = anyKind || waves->IsMonsterEnabled(kind);
        EXPECT_TRUE(anyKind) << id;
        EXPECT_GT(waves->hpMultiplier, 0.f) << id;
        for (const auto& custom : waves->customWaves) {
            EXPECT_GE(custom.waveIdx, 1) << id;
            // Scripted waves count from 1, so a level of 10 waves may script waves 1 to 10. A
            // count of zero or less means there is no last wave, and then no upper bound applies.
            if (level->waves > 0) {
                EXPECT_LE(custom.waveIdx, level->waves) << id;
            }
            for (const auto& spawn : custom.spawns) {
                EXPECT_TRUE(waves->IsMonsterEnabled(spawn.monsterType)) << id << " scripts a disabled monster";
                EXPECT_GT(spawn.count, 0) << id;
            }
        }
    }
}

// Lays each level out in a fresh world and grid, so obstacles of one map can't block the next,
// then asks the pathfinder for a walk for each pair of spawn and house.
TEST_F(GameDataTest, EveryMapHasHousesAndSpawnsAndEverySpawnCanWalkToEveryHouse) {
    for (std::string_view id : GameConstants::AllLevelIds) {
        SCOPED_TRACE(std::string(id));
        const auto level = Levels->Get(id);
        ASSERT_TRUE(level);
        const auto map = Maps->Get(level->ResolvedMapId());
        ASSERT_TRUE(map) << "no map " << level->ResolvedMapId();
        WorldModel world;
        NavGridManager grid;
        LayOut(*level, *map, world, grid);
        ASSERT_FALSE(world.TargetHouses.empty());
        ASSERT_FALSE(world.EnterPoints.empty());
        // Portal levels spawn from their portals as well.
        std::vector<MapPointMarker> spawns = world.EnterPoints;
        if (level->goalType == static_cast<int32_t>(LevelGoalType::Portals)) {
            ASSERT_FALSE(world.PossiblePortals.empty());
            spawns.insert(spawns.end(), world.PossiblePortals.begin(), world.PossiblePortals.end());
        }
        PathfinderGBFS paths(&grid);
        for (const auto& spawn : spawns) {
            const NavCell* start = grid.GetCellAtNorm(spawn.X, spawn.Y);
            ASSERT_TRUE(start);
            // Checked apart from the path, so a spawn placed inside an obstacle is reported as
            // such and not only as a failed walk.
            EXPECT_TRUE(start->IsFree) << "spawn at " << spawn.X << "," << spawn.Y << " is walled in";
            for (const auto& house : world.TargetHouses) {
                // Walkers aim at the house's hit-box centre, crossing free cells only.
                float tx = 0.f, ty = 0.f;
                PathMovableComponent::GetRealSizeCenterNorm(house.get(), tx, ty);
                const NavPath path = paths.FindPath(spawn.X, spawn.Y, tx, ty, false, false, house.get());
                ASSERT_TRUE(path && !path->empty());
                // A non-empty path doesn't prove arrival, so its last cell is compared with the
                // cell under the target. Both pointers come from the same grid, which makes
                // comparing addresses enough.
                const NavCell* end = path->back();
                EXPECT_EQ(end, grid.GetCellAtNorm(tx, ty))
                    << "no walk from " << spawn.X << "," << spawn.Y << " to the house at " << house->X << ","
                    << house->Y;
            }
        }
    }
}

// Where a map draws its roads, they are where its monsters walk: every spawn and every cell
// of every walk from a spawn to a house lies on a road tile (as drawn: upright, at its
// size) or within one walk cell of one, or at the house it walks to. Trial arenas draw no
// road and are open ground.
TEST_F(GameDataTest, EveryMapsRoadsLeadFromItsSpawnsToItsHouses) {
    const BattleCatalogs catalogs = BattleCatalogs::LoadFromResources();
    // Tests a box grown by the margin on each side, edges included. With centre (100,100), half
    // size (20,10) and margin 5, the point (124,100) is inside because 24 <= 25, and (126,100) is
    // outside.
    auto within = [](engine::Vec2 p, engine::Vec2 centre, engine::Vec2 half, float margin) {
        return std::abs(p.x - centre.x) <= half.x + margin && std::abs(p.y - centre.y) <= half.y + margin;
    };
    int mapsWithRoads = 0;
    for (std::string_view id : GameConstants::AllLevelIds) {
        SCOPED_TRACE(std::string(id));
        const MapRoads map = MapWalks::Of(catalogs, std::string(id));
        // Maps without roads are skipped silently, so the count of maps with roads is compared at
        // the end to keep this skip from hiding a campaign map that lost its roads.
        if (map.Roads.empty()) continue;
        ++mapsWithRoads;
        ASSERT_FALSE(map.Walks.empty());
        auto onRoad = [&](engine::Vec2 p) {
            return std::any_of(map.Roads.begin(), map.Roads.end(),
                               [&](const auto& road) { return within(p, road.first, road.second, map.CellPx); });
        };
        for (const MapWalk& walk : map.Walks) {
            EXPECT_TRUE(onRoad(walk.FromPx)) << "spawn at " << walk.FromPx.x << "," << walk.FromPx.y;
            ASSERT_FALSE(walk.CellsPx.empty());
            int off = 0;
            std::string where;
            for (const engine::Vec2& cell : walk.CellsPx) {
                // The house's own box counts as road because a walk ends at the house centre,
                // which may lie beyond the last road tile.
                if (onRoad(cell) || within(cell, walk.HousePx, walk.HouseHalfSizePx, map.CellPx)) continue;
                // All stray cells are counted but only the first three are written out: five
                // strays give off = 5 and three coordinates in the message.
                if (off++ < 3) where += " (" + std::to_string(static_cast<int>(cell.x)) + "," +
                                        std::to_string(static_cast<int>(cell.y)) + ")";
            }
            EXPECT_EQ(off, 0) << "the walk from " << walk.FromPx.x << "," << walk.FromPx.y << " to the house at "
                              << walk.HousePx.x << "," << walk.HousePx.y << " leaves the road at" << where;
        }
    }
    EXPECT_EQ(mapsWithRoads, static_cast<int>(GameConstants::CampaignLevelIds.size()));
}

// Looks the landmarks up by exact texture name, so renaming one in the map data without changing
// this table fails the test.
TEST_F(GameDataTest, TrialMapsCarryTheirHazardLandmarks) {
    const std::pair<const char*, const char*> landmarks[] = {
        {"ch_f", "ch_f_rock_4"}, {"ch_i", "ch_i_monster"}, {"ch_d", "ch_d_necr_source"}};
    for (const auto& [mapId, key] : landmarks) {
        const auto map = Maps->Get(mapId);
        ASSERT_TRUE(map) << mapId;
        int count = 0;
        for (const auto& o : map->GetByObjectType(static_cast<int32_t>(MapObjectConfigType::Building)))
            count += o.textureName == key ? 1 : 0;
        // Exactly two of each are required; a third copy fails just as a lost one does.
        EXPECT_EQ(count, 2) << mapId;
    }
    const auto ultimate = Maps->Get("ch_u");
    ASSERT_TRUE(ultimate);
    bool place = false;
    // Searches objects of any type, unlike the landmarks above, which must be buildings, and is
    // content with one or more.
    for (const auto& o : ultimate->objects) place = place || o.textureName == "ch_u_shift_place";
    EXPECT_TRUE(place);
}

TEST_F(GameDataTest, EveryLevelOwnsOneTerritoryOnTheWorldMap) {
    ASSERT_TRUE(WorldMap);
    for (std::string_view id : GameConstants::AllLevelIds) {
        const auto territory = WorldMap->Get(id);
        ASSERT_TRUE(territory) << id;
        ASSERT_GE(territory->points.size(), 3u) << id;
        const engine::Vec2 centre = territory->Centroid();
        // The centroid of a concave outline can fall outside it, so a territory with a deep bay
        // may need its points changed to keep the marker on its own land.
        EXPECT_TRUE(MathUtils::ContainsPoint(territory->points, centre)) << id << " marker outside its land";
        for (std::string_view other : GameConstants::AllLevelIds) {
            if (other == id) continue;
            const auto neighbour = WorldMap->Get(other);
            ASSERT_TRUE(neighbour);
            // Only the marker point is tested against the neighbours; outlines that overlap
            // elsewhere pass.
            EXPECT_FALSE(MathUtils::ContainsPoint(neighbour->points, centre)) << id << " marker inside " << other;
        }
        // Points may lie exactly on the map's edge, since both limits are inclusive.
        for (const auto& p : territory->points) {
            EXPECT_GE(p.x, 0.f);
            EXPECT_LE(p.x, static_cast<float>(GameConstants::WorldMapSize));
            EXPECT_GE(p.y, 0.f);
            EXPECT_LE(p.y, static_cast<float>(GameConstants::WorldMapSize));
        }
    }
}

}  // namespace
}  // namespace gv::test
