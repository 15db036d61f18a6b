/*
 * Keeps the loaded maps in one list and finds them by id through an index, refreshed after a bulk
 * load or on a lookup whose size check asks for it.
 */
#include "data/LevelMapRegistrySO.h"

namespace gv {

namespace {
const std::string& KeyOf(const LevelMapDataSO& m) { return m.levelId; }
}  // namespace

void LevelMapRegistrySO::RebuildIndex() { _index.Rebuild(maps, KeyOf); }

std::shared_ptr<LevelMapDataSO> LevelMapRegistrySO::Get(std::string_view mapId) const {
    if (mapId.empty()) return nullptr;
    if (_index.NeedsRebuild(maps.size())) _index.Rebuild(maps, KeyOf);
    return _index.Find(mapId);
}

bool LevelMapRegistrySO::AddFromJson(std::string_view text, std::string_view resourceName) {
    auto map = LevelMapDataSO::FromJson(text, resourceName);
    if (!map) return false;
    maps.push_back(std::move(map));
    return true;
}

void LevelMapRegistrySO::LoadFromJsonTexts(const std::vector<std::pair<std::string, std::string>>& texts) {
    maps.clear();
    // A text that yields no map is skipped and the remaining ones still load.
    for (const auto& [name, text] : texts) AddFromJson(text, name);
    RebuildIndex();
}

}  // namespace gv
