#pragma once
// The effect keys the battle asks the presentation for, looked up once per request, and the small
// numeric rules of their parameters. A key the table lacks is dropped.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Enums.h"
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
    FireRainStart,
    FireRainEnd,
    MeteorTelegraph,
    SummonGate,
};

struct CombatVfxRules {
    // Screen-shake trauma the driver adds for a world event of its own.
    static constexpr float TargetHouseDamagedTrauma = 0.14f;
    static constexpr float UltimateCastTrauma = 0.18f;
    static constexpr float OrbLaunchTrauma = 0.14f;
    // Squared normalised reach from a portal within which a new creep counts as stepping out of it.
    static constexpr float PortalSpawnReachSq = 0.018f;
    static constexpr float SummonGateSeconds = 1.35f;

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
    // The trauma an effect key adds by itself (0: none). The big explosions and the lightning bolts
    // shake the screen from inside their own effects, so they are not counted twice here.
    static float TraumaFor(CombatVfxKey key);
    // The meteor's warning circle: 60 px times the scale; it lasts param1 ticks (half a second when
    // not given), never less than a quarter of a second.
    static float MeteorTelegraphRadius(float scale) { return 60.f * ScaleOr(scale, 1.f); }
    static float MeteorTelegraphSeconds(float param1);
    // The summoning gate: 68 px times the scale, in the school of param1 rounded and kept to 1..3.
    static float SummonGateRadius(float scale) { return 68.f * ScaleOr(scale, 1.f); }
    static int32_t SummonGateSchool(float param1);
    // A melee hit's spark: fire-coloured for the volcano act's monsters, else the death violet.
    static int32_t StrikeSchool(int32_t biomeAct) { return biomeAct == 2 ? 1 : 3; }
    // The direction a monster strikes toward by its facing (as its integer): Back up, Left, Right, Front down.
    static float StrikeAngleDeg(int32_t facing);
    // The debug label of a first-spell cast: "S1_" and the school's name.
    static std::string Spell1ShotLabel(MagicSchool school);
};

}  // namespace gv
