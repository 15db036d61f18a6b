/*
 * Turns one map text into a shared map object, or null when that fails, and filters a map's
 * objects by type. The filter returns copies, so changing its result leaves the map as it was.
 */
#include "data/LevelMapDataSO.h"

#include <string>

#include "core/DiagLogger.h"
#include "data/CatalogJson.h"

namespace gv {

std::vector<MapObjectEntry> LevelMapDataSO::GetByObjectType(int32_t objectType) const {
    std::vector<MapObjectEntry> out;
    for (const auto& obj : objects) {
        if (obj.objectType == objectType) out.push_back(obj);
    }
    return out;
}

std::shared_ptr<LevelMapDataSO> LevelMapDataSO::FromJson(std::string_view text, std::string_view resourceName) {
    LevelMapJson parsed;
    if (!CatalogJson::Read(text, resourceName, "LevelMapDataSO", parsed)) return nullptr;
    if (parsed.levelId.empty()) {
        CatalogJson::WarnUnreadable(resourceName, "LevelMapDataSO", "no levelId");
        return nullptr;
    }
    auto map = std::make_shared<LevelMapDataSO>();
    map->levelId = std::move(parsed.levelId);
    // Builds the name from map->levelId because parsed.levelId has already been moved from; id
    // "ch_f" without a source file gives "ch_f.lcfg".
    map->sourceFile = parsed.sourceFile.empty() ? map->levelId + ".lcfg" : std::move(parsed.sourceFile);
    map->objects = std::move(parsed.objects);
    if (map->objects.size() > MaxObjects) {
        DiagLogger::Warn(std::string(CatalogJson::LogTag),
                         "Map '" + std::string(resourceName) + "' holds " + std::to_string(map->objects.size()) +
                             " objects; only the first " + std::to_string(MaxObjects) + " are used.");
        // Cuts from the end, so load order decides what stays: of 1200 objects the last 200 go.
        map->objects.resize(MaxObjects);
    }
    return map;
}

}  // namespace gv
