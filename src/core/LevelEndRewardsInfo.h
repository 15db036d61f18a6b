/*
 * Bundles one battle's outcome, level change, orbs, ranks and statistics in a copyable record
 * whose defaults mean a defeat in normal mode with no gains.
 */
#pragma once
// A battle's results as the result dialogs show them.

#include <cstdint>
#include <string>

#include "core/Enums.h"
#include "core/LevelStatisticsData.h"

namespace gv {

struct LevelEndRewardsInfo {
    std::string levelId;
    GameMode gameMode = GameMode::Normal;
    bool victory = false;
    int32_t expGained = 0;
    int32_t previousHeroLevel = 0;
    int32_t newHeroLevel = 0;
    int32_t firstClearOrbs = 0;
    int32_t droppedOrbs = 0;
    RankType previousRank = RankType::RNO;
    RankType newRank = RankType::RNO;
    int32_t bestWave = 0;
    bool isNewHighScore = false;
    // Held by value, so later changes to the source statistics don't alter this record.
    LevelStatisticsData stats;
};

}  // namespace gv
