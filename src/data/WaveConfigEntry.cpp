#include "data/WaveConfigEntry.h"

#include "data/CatalogJson.h"

namespace gv {

bool WaveConfigEntry::IsMonsterEnabled(int32_t monsterType) const {
    switch (monsterType) {
        case 1: return enableSimple;
        case 2: return enableHeavy;
        case 3: return enableFly;
        case 4: return enableMage;
        default: return false;
    }
}

bool WaveConfigEntry::IsAuraEnabled(int32_t monsterType, int32_t auraTier) const {
    if (auraTier != 1 && auraTier != 2) return false;
    const bool first = auraTier == 1;
    switch (monsterType) {
        case 1: return first ? simpleAura1 : simpleAura2;
        case 2: return first ? heavyAura1 : heavyAura2;
        case 3: return first ? flyAura1 : flyAura2;
        case 4: return first ? mageAura1 : mageAura2;
        default: return false;
    }
}

const CustomWaveEntry* WaveConfigEntry::GetCustomWave(int32_t waveIndex) const {
    for (const auto& wave : customWaves) {
        if (wave.waveIdx == waveIndex) return &wave;
    }
    return nullptr;
}

std::shared_ptr<WaveConfigEntry> WaveConfigEntry::FromJson(std::string_view text, std::string_view resourceName) {
    WaveConfigEntry parsed;
    if (!CatalogJson::Read(text, resourceName, "WaveConfigEntry", parsed)) return nullptr;
    return std::make_shared<WaveConfigEntry>(std::move(parsed));
}

}  // namespace gv
