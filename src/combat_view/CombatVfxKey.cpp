#include "combat_view/CombatVfxKey.h"

#include <array>
#include <utility>

#include "core/Numeric.h"

namespace gv {

CombatVfxKey CombatVfxRules::Lookup(std::string_view key) {
    using K = CombatVfxKey;
    static constexpr std::array<std::pair<std::string_view, K>, 24> Table = {{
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
    }};
    for (const auto& [name, value] : Table)
        if (name == key) return value;
    return K::None;
}

int32_t CombatVfxRules::BloomSchool(float param1) {
    const int32_t school = SafeRoundToInt(param1);
    return school < 2 ? 1 : school;
}

int32_t CombatVfxRules::BloodFadeTicks(float param1) { return param1 > 0.f ? SafeRoundToInt(param1) : 180; }

engine::Color CombatVfxRules::ResolveImpactLightColor(std::string_view key) {
    if (key == "ice_expl" || key == "shock_wave_blue" || key == "ch_i_splash" || key == "ch_i_explosion")
        return {0.22f, 0.9f, 1.f, 1.f};
    if (key == "death_explosion" || key == "whisp_expl") return {0.75f, 0.38f, 1.f, 1.f};
    return {1.f, 0.55f, 0.18f, 1.f};
}

}  // namespace gv
