#pragma once
// The walks a level's monsters make when its battle starts: from every spawn (and, on a
// portal level, every portal place) to every house, over the cells the path finder gives
// a walker. The road checks and the road layer of the map data are drawn from them.
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"

namespace gv {

struct BattleCatalogs;

struct MapWalk {
    engine::Vec2 FromPx;                 // the spawn, in reference pixels
    engine::Vec2 HousePx;                // the house walked to
    engine::Vec2 HouseHalfSizePx;        // half its drawn size
    std::vector<engine::Vec2> CellsPx;   // the centres of the cells walked, in order
};

struct MapRoads {
    std::vector<MapWalk> Walks;
    // The road tiles as drawn: upright, centre and half size in reference pixels.
    std::vector<std::pair<engine::Vec2, engine::Vec2>> Roads;
    float CellPx = 0.f;
};

class MapWalks {
public:
    // A texture key names road when it says so.
    static bool IsRoadKey(const std::string& key);
    static MapRoads Of(const BattleCatalogs& catalogs, const std::string& levelId);
    // One JSON line: the level, its cell size and its walks.
    static std::string ToJsonLine(const std::string& levelId, const MapRoads& roads);
};

}  // namespace gv
