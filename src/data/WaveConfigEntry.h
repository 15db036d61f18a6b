#pragma once
// The wave configuration of a level: which monster kinds and auras the
// generator may use, hit-point scaling and scripted waves.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Json.h"

namespace gv {

struct CustomWaveSpawnEntry {
    int32_t monsterType = 0;
    int32_t bossType = 0;
    int32_t count = 0;
};
GLV_JSON_RECORD(CustomWaveSpawnEntry, monsterType, bossType, count)

struct CustomWaveEntry {
    int32_t waveIdx = 0;
    std::vector<CustomWaveSpawnEntry> spawns;
};
GLV_JSON_RECORD(CustomWaveEntry, waveIdx, spawns)

struct WaveConfigEntry {
    std::string waveConfigId;
    bool enableSimple = false;
    bool enableHeavy = false;
    bool enableFly = false;
    bool enableMage = false;
    bool simpleAura1 = false;
    bool simpleAura2 = false;
    bool heavyAura1 = false;
    bool heavyAura2 = false;
    bool flyAura1 = false;
    bool flyAura2 = false;
    bool mageAura1 = false;
    bool mageAura2 = false;
    float hpMultiplier = 1.f;
    float hpMultiplierInc = 0.f;
    std::vector<CustomWaveEntry> customWaves;

    // Kinds are Simple 1, Heavy 2, Fly 3, Mage 4; aura tiers 1 and 2.
    bool IsMonsterEnabled(int32_t monsterType) const;
    bool IsAuraEnabled(int32_t monsterType, int32_t auraTier) const;
    // The first scripted wave for that index; none when there is none.
    const CustomWaveEntry* GetCustomWave(int32_t waveIndex) const;

    // A single configuration from its own text; none (one warning) when unreadable.
    static std::shared_ptr<WaveConfigEntry> FromJson(std::string_view text, std::string_view resourceName);
};

GLV_JSON_RECORD(WaveConfigEntry, waveConfigId, enableSimple, enableHeavy, enableFly, enableMage, simpleAura1,
                simpleAura2, heavyAura1, heavyAura2, flyAura1, flyAura2, mageAura1, mageAura2, hpMultiplier,
                hpMultiplierInc, customWaves)

}  // namespace gv
