/*
 * Declares a calculator whose answers combine outside data, read through four pointers, with a
 * little battle state of its own. Other code switches the public modifier fields, and the damage
 * getters read them on their next call. Private helpers share the lookup and fallback rules among
 * the public getters.
 */
#pragma once
// The one-per-battle source of every number that depends on the player: learned
// spell levels and their catalog rows, passive talents, challenge ranks and the two
// battle-wide modifiers (dead land, lich power). Every formula has a built-in
// fallback, so a battle runs without any catalog or service. Nothing is cached.
#include <array>
#include <cstddef>
#include <cstdint>

#include "core/Enums.h"

namespace gv {

class SpellDatabaseSO;
class IProgressService;
class ILeaderboardService;
class BalanceConfigSO;
struct SpellLevelEntry;

class PassiveSkillCalculator {
public:
    // Built-in talent tables, indexed by learned level, with 0 for an unlearned talent. They apply
    // when the catalog has no usable row. Their lengths differ, so each lookup needs its own
    // table's size.
    static constexpr std::array<float, 5> FireAndIcePct = {0, 25, 50, 75, 100};
    static constexpr std::array<float, 6> PowerControlPct = {0, 20, 40, 60, 80, 100};
    static constexpr std::array<float, 6> DamageMasteryPct = {0, 10, 20, 30, 40, 50};
    static constexpr std::array<float, 4> IceMasteryPct = {0, 20, 40, 60};
    static constexpr std::array<float, 6> ArchitectPct = {0, 40, 80, 125, 170, 220};
    // Added to a percent chance, unlike the neighbouring tables, which feed multipliers.
    static constexpr std::array<float, 5> NecromancerBonus = {0, 10, 20, 30, 40};
    static constexpr std::array<float, 6> DarkLordPct = {0, 20, 40, 60, 80, 100};

    PassiveSkillCalculator(const SpellDatabaseSO* spellDb, const IProgressService* progress,
                           const ILeaderboardService* leaderboard, const BalanceConfigSO* balance);

    // The two flags and the factor are plain inputs: nothing here switches them on or ends them by
    // time, so the code that sets them must also clear them or call ResetBattleModifiers.
    bool IsDeadLandActive = false;
    bool IsLichPowerBuffEnabled = false;
    // Needs IsLichPowerBuffEnabled as well; at 0 or below there is no bonus, and above 1 it counts
    // as 1.
    float LichPowerChannelFactor = 0.f;
    float ChallengeDelayTicks() const { return _challengeDelayTicks; }

    int32_t GetSpellLevel(MagicSchool school, int32_t spellType) const;
    // May return null; the row is borrowed, so do not delete it.
    const SpellLevelEntry* GetSpellEntry(MagicSchool school, int32_t spellType) const;
    int32_t HeroLevel() const;
    bool HasThrowingMastery() const;
    float ModifyFirstSpellSpeedSquared(float vSqNorm) const;
    // The fallback is returned when the spell is unlearned, has no row or has a negative value.
    float GetSpellManaCost(MagicSchool school, SpellSlotType slot, float fallback) const;
    int32_t GetSpellCooldownTicks(MagicSchool school, SpellSlotType slot, int32_t fallback) const;
    float GetRawSpellDamage(MagicSchool school, SpellSlotType slot, float fallback) const;

    float GetFireAndIceMultiplier() const;
    float GetPowerControlMultiplier() const;
    float GetGlobalDamageMultiplier() const;
    float GetSlowFactorS() const;
    int32_t GetSlowDurationTicks() const;
    float GetTowerMaxHp() const;
    int32_t GetNecromancerChanceBonus() const;
    float GetDarkLordLichMultiplier() const;

    float GetUltimateRankMultiplier() const;
    float GetSchoolRankMultiplier(MagicSchool school) const;

    float GetDeadLandMultiplier() const;
    int32_t GetDeadLandDurationTicks() const;
    float GetLichPowerMultiplier() const;

    float GetFireballDamage() const;
    float GetMeteorDamage() const;
    float GetBurnTotalDamage() const;
    float GetBurnDamagePerTick() const;
    float GetFireRainMeteorDamage() const;
    float GetNapalmPerParticleTickDamage() const;
    float GetIceballDamage() const;
    float GetBlizzardPerParticleTickDamage() const;
    float GetSoulOfIceDamage() const;
    float GetDeathShootDamage() const;
    float GetDeathSpiritDamage() const;
    float GetLichShotDamage(LichTier tier) const;
    float GetOrbDamage() const;

    float GetNapalmManaPerParticle() const;
    float GetBlizzardManaPerParticle() const;

    int32_t GetFireRainSpawnDelayTicks() const;
    int32_t GetIceTowerLifetimeTicks() const;
    int32_t GetIceShieldDurationTicks() const;
    float GetIceShieldDamageReductionFraction() const;
    float GetIceShieldRegenPerTick() const;
    int32_t GetDeathShootLichChancePercent() const;
    int32_t GetDeathSpiritLichChancePercent() const;
    void GetDeadArmyParams(int32_t& count, LichTier& tier) const;

    // Must be called for a wave before ChallengeDelayTicks reports that wave's delay.
    float UpdateChallengeWaveDelay(int32_t waveIndex);
    float GetPortalHp(LevelBiomeType biome) const;
    void ResetBattleModifiers();

private:
    float TalentValue(int32_t talentId, const float* table, std::size_t tableSize) const;
    // Deduces the size from the array, so a table cannot be passed with the wrong length.
    template <std::size_t N>
    float Talent(int32_t talentId, const std::array<float, N>& table) const {
        return TalentValue(talentId, table.data(), N);
    }
    float BaseDamage(MagicSchool school, int32_t spellType, float fallback) const;
    float StreamManaPerParticle(MagicSchool school) const;

    // Borrowed pointers, checked for null before use. Since they are read on each query, the
    // objects must outlive the calculator.
    const SpellDatabaseSO* _spellDb;
    const IProgressService* _progress;
    const ILeaderboardService* _leaderboard;
    const BalanceConfigSO* _balance;
    // Holds until the first UpdateChallengeWaveDelay or ResetBattleModifiers call, which takes its
    // value from CombatConstants instead.
    float _challengeDelayTicks = 240.f;
};

}  // namespace gv
