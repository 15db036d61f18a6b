#pragma once
// One running spell cooldown as the combat HUD shows it; frames are battle ticks of 1/60 s.
#include <cstdint>

#include "core/Enums.h"

namespace gv {

struct ActiveCooldownEntry {
    MagicSchool School = MagicSchool::None;
    int32_t SpellType = 0;
    int32_t RemainingFrames = 0;
    int32_t TotalFrames = 0;
};

// The HUD's order: school ascending (Fire, Ice, Death, Passive), then spell type ascending.
// Entries of the same school and type compare equal.
inline bool CooldownDisplayOrder(const ActiveCooldownEntry& a, const ActiveCooldownEntry& b) {
    if (a.School != b.School) return static_cast<int32_t>(a.School) < static_cast<int32_t>(b.School);
    return a.SpellType < b.SpellType;
}

}  // namespace gv
