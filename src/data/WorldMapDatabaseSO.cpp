#include "data/WorldMapDatabaseSO.h"

#include "data/CatalogJson.h"

namespace gv {

void WorldMapDatabaseSO::BuildIndex() const {
    _index.Reset(polygons.size());
    for (const auto& polygon : polygons) {
        if (!polygon || polygon->levelId.empty()) continue;
        if (polygon->bounds.width <= 0.f && !polygon->points.empty()) polygon->ComputeDerivedMetrics();
        _index.Put(polygon->levelId, polygon);
    }
}

void WorldMapDatabaseSO::RebuildIndex() { BuildIndex(); }

std::shared_ptr<MapPolygonEntry> WorldMapDatabaseSO::Get(std::string_view levelId) const {
    if (levelId.empty()) return nullptr;
    if (_index.NeedsRebuild(polygons.size())) BuildIndex();
    return _index.Find(levelId);
}

bool WorldMapDatabaseSO::LoadFromJson(std::string_view text, std::string_view resourceName) {
    polygons.clear();
    WorldMapDatabaseJson parsed;
    const bool ok = CatalogJson::Read(text, resourceName, "WorldMapDatabaseSO", parsed);
    if (ok) {
        polygons.reserve(parsed.polygons.size());
        for (auto& src : parsed.polygons) {
            auto polygon = std::make_shared<MapPolygonEntry>();
            polygon->levelId = std::move(src.levelId);
            polygon->centerX = src.centerX;
            polygon->centerY = src.centerY;
            polygon->points.reserve(src.points.size());
            for (const auto& p : src.points) polygon->points.emplace_back(p.x, p.y);
            polygon->bounds = engine::Rect(src.bounds.x, src.bounds.y, src.bounds.width, src.bounds.height);
            polygon->ComputeDerivedMetrics();
            polygons.push_back(std::move(polygon));
        }
    }
    BuildIndex();
    return ok;
}

}  // namespace gv
