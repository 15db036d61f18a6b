#pragma once
// The wave configurations, by id. An id ending in "_waves" is also found
// without that suffix.
#include <memory>
#include <string_view>
#include <vector>

#include "data/CatalogIndex.h"
#include "data/WaveConfigEntry.h"
#include "engine/platform/Json.h"

namespace gv {

struct WaveConfigDatabaseJson {
    std::vector<WaveConfigEntry> waves;
};
GLV_JSON_RECORD(WaveConfigDatabaseJson, waves)

class WaveConfigDatabaseSO {
public:
    static constexpr std::string_view ResourcePath = "RawData/Waves/all_waves";
    static constexpr std::string_view PerLevelResourceFolder = "RawData/Waves";

    std::vector<std::shared_ptr<WaveConfigEntry>> waves;

    void RebuildIndex();
    std::shared_ptr<WaveConfigEntry> Get(std::string_view configId) const;
    std::shared_ptr<WaveConfigEntry> GetForLevel(std::string_view levelId) const;

    // Replaces the waves with the `waves` array of the text; a bad text leaves
    // the catalog empty (one warning) and returns false.
    bool LoadFromJson(std::string_view text, std::string_view resourceName = ResourcePath);

private:
    void BuildIndex() const;
    mutable CatalogIndex<WaveConfigEntry> _index;
};

}  // namespace gv
