#pragma once
// One row of spell balance: a spell (or passive talent) at one level.
#include <cstdint>
#include <string>

#include "engine/platform/Json.h"

namespace gv {

struct SpellLevelEntry {
    int32_t school = 0;
    int32_t spellType = 0;
    int32_t level = 0;
    int32_t reqHeroLevel = 0;
    int32_t orbsCost = 0;
    bool canBeUpgraded = false;
    float damage = 0.f;
    float manaCost = 0.f;
    int32_t cooldownFrames = 0;
    std::string nextLvlDesc1;
    std::string nextLvlDesc2;
    std::string descKey;
    float customData1 = 0.f;
    float customData2 = 0.f;
    float customData3 = 0.f;
    bool hasCustomData1 = false;
    bool hasCustomData2 = false;
    bool hasCustomData3 = false;

    float Dmg() const { return damage; }
};

GLV_JSON_RECORD(SpellLevelEntry, school, spellType, level, reqHeroLevel, orbsCost, canBeUpgraded, damage, manaCost,
                cooldownFrames, nextLvlDesc1, nextLvlDesc2, descKey, customData1, customData2, customData3,
                hasCustomData1, hasCustomData2, hasCustomData3)

// The summary of one spell, derived from its rows.
struct BaseSpellMeta {
    int32_t school = 0;
    int32_t spellType = 0;
    std::string iconSpriteKey;
    bool isUltimate = false;
    int32_t maxLevel = 0;
};

}  // namespace gv
