/*
 * Starts a throwaway battle for a level, reads its road tiles and routes as pixel values, and
 * writes the routes as JSON text. Of gathers everything into a MapRoads, which ToJsonLine can
 * write out later without a battle. The road tiles stay in MapRoads and are left out of the JSON.
 */
#include "MapWalks.h"

#include "ai/NavGridManager.h"
#include "ai/PathMovableComponent.h"
#include "ai/PathfinderGBFS.h"
#include "core/Enums.h"
#include "core/GameConfig.h"
#include "engine/platform/Json.h"
#include "levels/BattleSession.h"
#include "levels/HeadlessBattle.h"
#include "simulation/WorldModel.h"

namespace gv {

// Case-sensitive match anywhere in the key: "crossroad" counts, "Road" doesn't.
bool MapWalks::IsRoadKey(const std::string& key) { return key.find("road") != std::string::npos; }

MapRoads MapWalks::Of(const BattleCatalogs& catalogs, const std::string& levelId) {
    MapRoads out;
    // The battle as it starts: the map laid out, the portals placed, the walk grid baked.
    HeadlessBattle battle(catalogs, levelId, GameMode::Normal, 1, false, nullptr);
    // These references die with the local battle, so out takes plain numbers and no pointers.
    BattleSession& session = battle.Session();
    const WorldModel& world = *session.World;
    const float w = GameConfig::ViewWidth(), h = GameConfig::ViewHeight(), msm = GameConfig::Msm();
    out.CellPx = session.NavGrid->SquareSizePx;
    // Positions are view fractions and sizes are dp: X 0.5 in a view 1000 wide gives 500, and 64
    // dp at Msm 2 gives a half width of 64.
    for (const auto& tile : world.BackgroundTiles)
        if (IsRoadKey(tile.ResourceKey))
            out.Roads.push_back({{tile.X * w, tile.Y * h}, {tile.WidthDp * msm / 2.f, tile.HeightDp * msm / 2.f}});

    // A copy, so adding portals leaves the world's own list alone.
    std::vector<MapPointMarker> spawns = world.EnterPoints;
    if (battle.Level().goalType == static_cast<int32_t>(LevelGoalType::Portals))
        spawns.insert(spawns.end(), world.PossiblePortals.begin(), world.PossiblePortals.end());
    for (const auto& spawn : spawns) {
        for (const auto& house : world.TargetHouses) {
            float tx = 0.f, ty = 0.f;
            PathMovableComponent::GetRealSizeCenterNorm(house.get(), tx, ty);
            // The route aims at the centre from GetRealSizeCenterNorm, while HousePx comes from
            // the house's X and Y, so the two can differ.
            const NavPath path = session.Pathfinder->FindPath(spawn.X, spawn.Y, tx, ty, false, false, house.get());
            MapWalk walk;
            walk.FromPx = {spawn.X * w, spawn.Y * h};
            walk.HousePx = {house->X * w, house->Y * h};
            walk.HouseHalfSizePx = {house->WidthDp * msm / 2.f, house->HeightDp * msm / 2.f};
            if (path)
                for (const NavCell* cell : *path) walk.CellsPx.emplace_back(cell->CenterPxX, cell->CenterPxY);
            // A pair with no path is kept with empty CellsPx: 2 spawns and 3 houses give 6 walks,
            // grouped by spawn.
            out.Walks.push_back(std::move(walk));
        }
    }
    return out;
}

std::string MapWalks::ToJsonLine(const std::string& levelId, const MapRoads& roads) {
    auto point = [](engine::Vec2 p) { return engine::Json::array({p.x, p.y}); };
    engine::Json line;
    line["level"] = levelId;
    line["cellPx"] = roads.CellPx;
    engine::Json walks = engine::Json::array();
    for (const MapWalk& walk : roads.Walks) {
        engine::Json one;
        one["from"] = point(walk.FromPx);
        one["house"] = point(walk.HousePx);
        one["houseHalfSize"] = point(walk.HouseHalfSizePx);
        engine::Json cells = engine::Json::array();
        for (const engine::Vec2& c : walk.CellsPx) cells.push_back(point(c));
        one["cells"] = std::move(cells);
        walks.push_back(std::move(one));
    }
    line["walks"] = std::move(walks);
    return line.dump();
}

}  // namespace gv
