#pragma once
// The level maps, by map id.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/CatalogIndex.h"
#include "data/LevelMapDataSO.h"

namespace gv {

class LevelMapRegistrySO {
public:
    static constexpr std::string_view ResourceFolder = "RawData/Levels";

    std::vector<std::shared_ptr<LevelMapDataSO>> maps;

    void RebuildIndex();
    std::shared_ptr<LevelMapDataSO> Get(std::string_view mapId) const;

    // Adds one map text; an unreadable text or one without an id is skipped
    // with a warning (false). The index is not rebuilt here.
    bool AddFromJson(std::string_view text, std::string_view resourceName);
    // Replaces the maps with those of the texts (resource name, text), then indexes.
    void LoadFromJsonTexts(const std::vector<std::pair<std::string, std::string>>& texts);

private:
    mutable CatalogIndex<LevelMapDataSO> _index;
};

}  // namespace gv
