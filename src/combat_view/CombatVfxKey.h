#pragma once
// The effect keys the battle asks the presentation for, looked up once per request, and the small
// numeric rules of their parameters. A key the table lacks is dropped.
#include <algorithm>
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
    Bloom,
    MeleeStrike,
    DeathStatueLightning,  // "ch_death_lightning"
    ChainLightningHop,
    DeadLandStart,
};

struct CombatVfxRules {
    static CombatVfxKey Lookup(std::string_view vfxKey);
    // A scale of 0 or less counts as not given.
    static float ScaleOr(float scale, float fallback) { return scale > 0.f ? scale : fallback; }
    // The bloom under a large explosion: the request's scale (the fallback when not given), capped.
    static float ExplosionBloomScale(float scale, float fallback, float cap) { return std::min(ScaleOr(scale, fallback), cap); }
    // The school of a "bloom" request: param1 rounded, values below 2 giving fire (1); no upper clamp.
    static int32_t BloomSchool(float param1);
    // Fade ticks of a blood stain: param1 rounded when above 0, else 180.
    static int32_t BloodFadeTicks(float param1);
    // The light colour of an impact by its key: ice blue, death violet, else fire orange.
    static engine::Color ResolveImpactLightColor(std::string_view vfxKey);
};

}  // namespace gv
