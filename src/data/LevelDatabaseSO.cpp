/*
 * Loads the level catalog from JSON text, lays orb values over it and answers lookups by id or by
 * biome range. The records are shared pointers, so a level handed out by a lookup or a list is the
 * same object that the overlay writes to later. The id index is refreshed after a load, around an
 * overlay, and on lookup when its own check asks for it.
 */
#include "data/LevelDatabaseSO.h"

#include "data/CatalogJson.h"
#include "data/LevelDatabaseJson.h"

namespace gv {

namespace {
const std::string& KeyOf(const LevelEntry& e) { return e.levelId; }

std::vector<std::shared_ptr<LevelEntry>> FilterByBiome(const std::vector<std::shared_ptr<LevelEntry>>& levels,
                                                       int first, int last) {
    std::vector<std::shared_ptr<LevelEntry>> out;
    for (const auto& level : levels) {
        // Null records are skipped and both ends are inclusive: with 1 and 3, biome 3 is kept and
        // biome 4 is not.
        if (level && level->biomeType >= first && level->biomeType <= last) out.push_back(level);
    }
    return out;
}
}  // namespace

void LevelDatabaseSO::RebuildIndex() { _index.Rebuild(levels, KeyOf); }

std::shared_ptr<LevelEntry> LevelDatabaseSO::Get(std::string_view levelId) const {
    if (levelId.empty()) return nullptr;
    // The check is given just the list size, so code that changes an id in place should call
    // RebuildIndex itself.
    if (_index.NeedsRebuild(levels.size())) _index.Rebuild(levels, KeyOf);
    return _index.Find(levelId);
}

std::vector<std::shared_ptr<LevelEntry>> LevelDatabaseSO::GetCampaignLevels() const {
    return FilterByBiome(levels, 1, 3);
}

std::vector<std::shared_ptr<LevelEntry>> LevelDatabaseSO::GetChallengeLevels() const {
    return FilterByBiome(levels, 4, 7);
}

bool LevelDatabaseSO::LoadFromJson(std::string_view text, std::string_view resourceName) {
    LevelDatabaseJson parsed;
    const bool ok = CatalogJson::Read(text, resourceName, "LevelDatabaseSO", parsed);
    // A failed read assigns an empty list, so levels from an earlier load do not survive it.
    levels = ok ? ToSharedRecords(std::move(parsed.levels)) : std::vector<std::shared_ptr<LevelEntry>>{};
    RebuildIndex();
    return ok;
}

bool LevelDatabaseSO::ApplyOrbBalanceJson(std::string_view text, std::string_view resourceName) {
    OrbBalanceDatabaseJson overlay;
    if (!CatalogJson::Read(text, resourceName, "LevelDatabaseSO", overlay)) return false;
    // The list is public and may have been edited since the last indexing, so the ids are indexed
    // afresh before the overlay looks them up.
    RebuildIndex();
    for (const auto& entry : overlay.entries) {
        auto level = _index.Find(entry.levelId);
        if (!level) continue;
        // Writes through the shared pointer, so holders of this level see the new values; if an id
        // is repeated, its last entry wins.
        level->orbPrice = entry.orbPrice;
        level->orbReward = entry.orbReward;
        level->maxDroppedOrbs = entry.maxDroppedOrbs;
    }
    RebuildIndex();
    return true;
}

}  // namespace gv
