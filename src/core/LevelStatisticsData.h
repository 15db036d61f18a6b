#pragma once
// A battle's running statistics; kept in memory during a battle and inside the
// mid-battle snapshot.

#include <cstdint>

#include "engine/platform/Json.h"

namespace gv {

struct LevelStatisticsData {
    int32_t monstersKilled = 0;
    int32_t towersLost = 0;
    int32_t orbsSpent = 0;
    int32_t orbsFound = 0;
    int32_t waveNum = 0;
    float totalDamageDealt = 0.0f;

    LevelStatisticsData Clone() const { return *this; }
};
GLV_JSON_RECORD(LevelStatisticsData, monstersKilled, towersLost, orbsSpent, orbsFound, waveNum,
                totalDamageDealt)

}  // namespace gv
