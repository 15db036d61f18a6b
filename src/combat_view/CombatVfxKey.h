#pragma once
// The effect keys the battle asks the presentation for, looked up once per request, and the small
// numeric rules of their parameters. A key the table lacks is dropped.
#include <cstdint>
#include <string_view>

#include "engine/core/MathTypes.h"

namespace gv {

enum class CombatVfxKey : int32_t {
    None,
    Impact,           // "explosion", "ice_expl", ... one-shot hit sprites
    OrbExplosion,
    MeteorExplosion,
    FireRainExplosion,
    SoulOfIceExplosion,
    DeathSpiritExplosion,
    UltimateSprite,   // "ulti1_death", "ulti2_death", "ulti2_fire"
    GolemGroundHit,
    Blood,
    ThermalResonance,
};

struct CombatVfxRules {
    static CombatVfxKey Lookup(std::string_view vfxKey);
    // A scale of 0 or less counts as not given.
    static float ScaleOr(float scale, float fallback) { return scale > 0.f ? scale : fallback; }
    // Fade ticks of a blood stain: param1 rounded when above 0, else 180.
    static int32_t BloodFadeTicks(float param1);
    // The light colour of an impact by its key: ice blue, death violet, else fire orange.
    static engine::Color ResolveImpactLightColor(std::string_view vfxKey);
};

}  // namespace gv
