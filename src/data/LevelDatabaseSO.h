#pragma once
// The campaign levels and challenge trials, by level id.
#include <memory>
#include <string_view>
#include <vector>

#include "data/CatalogIndex.h"
#include "data/LevelEntry.h"

namespace gv {

class LevelDatabaseSO {
public:
    static constexpr std::string_view LevelsResourcePath = "RawData/levels_desc";
    static constexpr std::string_view OrbBalanceResourcePath = "RawData/orb_level_balance";

    std::vector<std::shared_ptr<LevelEntry>> levels;

    void RebuildIndex();
    std::shared_ptr<LevelEntry> Get(std::string_view levelId) const;
    // New lists in list order: biomes 1..3 and 4..7.
    std::vector<std::shared_ptr<LevelEntry>> GetCampaignLevels() const;
    std::vector<std::shared_ptr<LevelEntry>> GetChallengeLevels() const;

    // Replaces the levels with the `levels` array of the text. A bad text
    // leaves the catalog empty (one warning); false then.
    bool LoadFromJson(std::string_view text, std::string_view resourceName = LevelsResourcePath);
    // Lays orb prices, first-clear rewards and elite caps over the levels; an
    // entry for an unknown level is ignored. A bad text changes nothing.
    bool ApplyOrbBalanceJson(std::string_view text, std::string_view resourceName = OrbBalanceResourcePath);

private:
    mutable CatalogIndex<LevelEntry> _index;
};

}  // namespace gv
