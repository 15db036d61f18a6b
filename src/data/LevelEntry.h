#pragma once
// One campaign level or challenge trial as the level catalog holds it.
#include <cstdint>
#include <string>

#include "engine/platform/Json.h"

namespace gv {

struct LevelEntry {
    std::string levelId;
    int32_t biomeType = 0;
    int32_t waveGenerator = 2;
    std::string nameKey;
    int32_t waves = 0;
    int32_t complexity = 0;
    int32_t goalType = 0;
    std::string goalDescKey;
    std::string dependencyLevelId;
    std::string mapFileId;
    std::string waveConfigId;
    int32_t orbPrice = 0;
    int32_t orbReward = 0;
    int32_t maxDroppedOrbs = 0;

    int32_t WaveGeneratorType() const { return waveGenerator; }
    int32_t WavesCount() const { return waves; }
    bool IsHuman() const { return biomeType == 1; }
    bool IsAsia() const { return biomeType == 2; }
    bool IsVolcano() const { return biomeType == 3; }
    bool IsFireChallenge() const { return biomeType == 4; }
    bool IsIceChallenge() const { return biomeType == 5; }
    bool IsDeathChallenge() const { return biomeType == 6; }
    bool IsUltimateChallenge() const { return biomeType == 7; }
    bool IsCampaign() const { return biomeType >= 1 && biomeType <= 3; }
    bool IsChallenge() const { return biomeType >= 4 && biomeType <= 7; }

    // The map this level plays on: the two trials of a school share one map.
    std::string ResolvedMapId() const;
    // The wave configuration: the late volcano levels share one, every trial
    // uses the first fire trial's.
    std::string ResolvedWaveConfigId() const;
};

GLV_JSON_RECORD(LevelEntry, levelId, biomeType, waveGenerator, nameKey, waves, complexity, goalType, goalDescKey,
                dependencyLevelId, mapFileId, waveConfigId, orbPrice, orbReward, maxDroppedOrbs)

}  // namespace gv
