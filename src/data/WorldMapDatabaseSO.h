#pragma once
// The world-map territories, one polygon per level.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/CatalogIndex.h"
#include "data/MapPolygonEntry.h"
#include "engine/platform/Json.h"

namespace gv {

// Text form of a polygon: points and bounds as {x, y} and {x, y, width, height}.
struct MapPointJson {
    float x = 0.f;
    float y = 0.f;
};
GLV_JSON_RECORD(MapPointJson, x, y)

struct MapRectJson {
    float x = 0.f;
    float y = 0.f;
    float width = 0.f;
    float height = 0.f;
};
GLV_JSON_RECORD(MapRectJson, x, y, width, height)

struct MapPolygonEntryJson {
    std::string levelId;
    float centerX = 0.f;
    float centerY = 0.f;
    std::vector<MapPointJson> points;
    MapRectJson bounds;
};
GLV_JSON_RECORD(MapPolygonEntryJson, levelId, centerX, centerY, points, bounds)

struct WorldMapDatabaseJson {
    std::vector<MapPolygonEntryJson> polygons;
};
GLV_JSON_RECORD(WorldMapDatabaseJson, polygons)

class WorldMapDatabaseSO {
public:
    static constexpr std::string_view ResourcePath = "RawData/world_map_config";

    int32_t mapWidth = 2048;
    int32_t mapHeight = 2048;
    std::vector<std::shared_ptr<MapPolygonEntry>> polygons;

    // Polygons without usable bounds compute their metrics first.
    void RebuildIndex();
    std::shared_ptr<MapPolygonEntry> Get(std::string_view levelId) const;

    // Replaces the polygons with those of the text, computes every polygon's
    // metrics and indexes. A bad text leaves no polygons (one warning).
    bool LoadFromJson(std::string_view text, std::string_view resourceName = ResourcePath);

private:
    void BuildIndex() const;

    mutable CatalogIndex<MapPolygonEntry> _index;
};

}  // namespace gv
