/*
 * Turns the string key of a visual effect request into an enum value, and derives the numbers an
 * effect needs from its key, its loose float parameter or a facing. Every function is stateless
 * and depends on its arguments alone, so calls can come in any order. Unknown keys and
 * out-of-range values fall back to a default instead of failing.
 */
#include "combat_view/CombatVfxKey.h"

#include <array>
#include <utility>

#include "core/Numeric.h"

namespace gv {

CombatVfxKey CombatVfxRules::Lookup(std::string_view key) {
    using K = CombatVfxKey;
    // Several keys share one value, so the enum alone cannot tell them apart afterwards. The array
    // size must equal the number of rows: extra slots would hold empty keys, which an empty
    // request would then match.
    static constexpr std::array<std::pair<std::string_view, K>, 28> Table = {{
        {"explosion", K::Impact},
        {"ice_expl", K::Impact},
        {"death_explosion", K::Impact},
        {"whisp_expl", K::Impact},
        {"shock_wave_blue", K::Impact},
        {"ch_i_explosion", K::Impact},
        {"ch_i_splash", K::Impact},
        {"ch_f_lava_splash", K::Impact},
        {"orb_explosion", K::OrbExplosion},
        {"meteor_explosion", K::MeteorExplosion},
        {"fire_rain_explosion", K::FireRainExplosion},
        {"soul_of_ice_explosion", K::SoulOfIceExplosion},
        {"death_spirit_explosion", K::DeathSpiritExplosion},
        {"ulti1_death", K::UltimateSprite},
        {"ulti2_death", K::UltimateSprite},
        {"ulti2_fire", K::UltimateSprite},
        {"hit_golem_ground", K::GolemGroundHit},
        {"blood", K::Blood},
        {"thermal_resonance", K::ThermalResonance},
        {"bloom", K::Bloom},
        {"melee_strike", K::MeleeStrike},
        {"ch_death_lightning", K::DeathStatueLightning},
        {"chain_lightning_hop", K::ChainLightningHop},
        {"dead_land_start", K::DeadLandStart},
        {"fire_rain_start", K::FireRainStart},
        {"fire_rain_end", K::FireRainEnd},
        {"meteor_telegraph", K::MeteorTelegraph},
        {"summon_gate", K::SummonGate},
    }};
    // Exact, case-sensitive match by linear scan; the first row wins.
    for (const auto& [name, value] : Table)
        if (name == key) return value;
    return K::None;
}

// Anything that rounds below 2 becomes 1, so an unset 0 gives 1 while 3 stays 3. There is no upper
// limit here.
int32_t CombatVfxRules::BloomSchool(float param1) {
    const int32_t school = SafeRoundToInt(param1);
    return school < 2 ? 1 : school;
}

int32_t CombatVfxRules::BloodFadeTicks(float param1) { return param1 > 0.f ? SafeRoundToInt(param1) : 180; }

// Takes the raw key because Lookup folds all of these into Impact, losing the tint. Unlisted keys
// get the orange.
engine::Color CombatVfxRules::ResolveImpactLightColor(std::string_view key) {
    if (key == "ice_expl" || key == "shock_wave_blue" || key == "ch_i_splash" || key == "ch_i_explosion")
        return {0.22f, 0.9f, 1.f, 1.f};
    if (key == "death_explosion" || key == "whisp_expl") return {0.75f, 0.38f, 1.f, 1.f};
    return {1.f, 0.55f, 0.18f, 1.f};
}

float CombatVfxRules::TraumaFor(CombatVfxKey key) {
    switch (key) {
        case CombatVfxKey::Impact: return 0.08f;
        case CombatVfxKey::OrbExplosion: return 0.24f;
        case CombatVfxKey::GolemGroundHit: return 0.18f;
        // Zero means no camera shake from this table.
        default: return 0.f;
    }
}

float CombatVfxRules::MeteorTelegraphSeconds(float param1) {
    // Ticks at 60 per second: 90 gives 1.5 s, 6 gives 0.1 s raised to 0.25 s, and 0 or less gives
    // 0.5 s.
    return std::max(param1 > 0.f ? param1 / 60.f : 0.5f, 0.25f);
}

int32_t CombatVfxRules::SummonGateSchool(float param1) { return std::clamp(SafeRoundToInt(param1), 1, 3); }

float CombatVfxRules::StrikeAngleDeg(int32_t facing) {
    switch (static_cast<AnimDirectionType>(facing)) {
        case AnimDirectionType::Back: return 90.f;
        case AnimDirectionType::Left: return 180.f;
        case AnimDirectionType::Right: return 0.f;
        // Also catches facing numbers outside the enum.
        default: return 270.f;
    }
}

std::string CombatVfxRules::Spell1ShotLabel(MagicSchool school) {
    // Order must follow the numeric values of MagicSchool, which index it directly; a value of 7
    // yields "S1_7".
    static constexpr std::array<std::string_view, 5> Names = {"None", "Fire", "Ice", "Death", "Passive"};
    const auto index = static_cast<int32_t>(school);
    std::string label = "S1_";
    if (index >= 0 && index < static_cast<int32_t>(Names.size()))
        label += Names[static_cast<size_t>(index)];
    else
        label += std::to_string(index);
    return label;
}

}  // namespace gv
