#pragma once
// Text forms of the level catalog and of the orb-balance overlay.
#include <cstdint>
#include <string>
#include <vector>

#include "data/LevelEntry.h"
#include "engine/platform/Json.h"

namespace gv {

struct LevelDatabaseJson {
    std::vector<LevelEntry> levels;
};
GLV_JSON_RECORD(LevelDatabaseJson, levels)

struct OrbBalanceEntryJson {
    std::string levelId;
    int32_t orbPrice = 0;
    int32_t orbReward = 0;
    int32_t maxDroppedOrbs = 0;
};
GLV_JSON_RECORD(OrbBalanceEntryJson, levelId, orbPrice, orbReward, maxDroppedOrbs)

struct OrbBalanceDatabaseJson {
    std::vector<OrbBalanceEntryJson> entries;
};
GLV_JSON_RECORD(OrbBalanceDatabaseJson, entries)

}  // namespace gv
