/*
 * Turns learned levels, catalog rows, talents and ranks into the numbers combat uses. Most queries
 * go through GetSpellLevel and GetSpellEntry, take a field of the row or a built-in fallback, and
 * then apply multipliers. Results are worked out anew on each call, so a new level, rank or battle
 * flag takes effect at the next query. The exception is the challenge delay, which is stored until
 * the next update or reset.
 */
#include "combat/PassiveSkillCalculator.h"

#include <algorithm>
#include <cmath>

#include "core/GameEnumExtensions.h"
#include "core/ILeaderboardService.h"
#include "core/IProgressService.h"
#include "core/Numeric.h"
#include "combat/CombatConstants.h"
#include "data/BalanceConfigSO.h"
#include "data/SpellDatabaseSO.h"
#include "data/SpellLevelEntry.h"

namespace gv {

namespace {
// Spell type ids for the lookups below. SpellSlotType values are cast into the same argument, so
// the enum and these ids must share one numbering.
constexpr int32_t kSpell1 = 1;
constexpr int32_t kSpell2 = 2;
constexpr int32_t kUltimate1 = 11;
constexpr int32_t kUltimate2 = 12;
constexpr int32_t kUltimate3 = 13;
}  // namespace

PassiveSkillCalculator::PassiveSkillCalculator(const SpellDatabaseSO* spellDb, const IProgressService* progress,
                                               const ILeaderboardService* leaderboard, const BalanceConfigSO* balance)
    : _spellDb(spellDb), _progress(progress), _leaderboard(leaderboard), _balance(balance) {}

// Without a progress service the player knows just the first fire spell, at level 1.
int32_t PassiveSkillCalculator::GetSpellLevel(MagicSchool school, int32_t spellType) const {
    if (_progress) return _progress->GetSpellLevel(school, spellType);
    return school == MagicSchool::Fire && spellType == kSpell1 ? 1 : 0;
}

// Returns null for an unlearned spell, so callers then use their fallback instead of failing. The
// database takes precedence: if it has no row, the progress service is not asked. The pointer does
// not own the row.
const SpellLevelEntry* PassiveSkillCalculator::GetSpellEntry(MagicSchool school, int32_t spellType) const {
    const int32_t level = GetSpellLevel(school, spellType);
    if (level <= 0) return nullptr;
    if (_spellDb) return _spellDb->GetSpellLevel(static_cast<int32_t>(school), spellType, level).get();
    if (_progress) return _progress->GetSpellLevelData(school, spellType);
    return nullptr;
}

int32_t PassiveSkillCalculator::HeroLevel() const { return _progress ? _progress->HeroLevel() : 0; }

bool PassiveSkillCalculator::HasThrowingMastery() const {
    return GetSpellLevel(MagicSchool::Passive, CombatConstants::PassiveThrowingMastery) > 0;
}

// The value is a squared speed, so dividing by 3 cuts the speed itself by the square root of 3:
// 0.09 becomes 0.03, and the speed drops from 0.3 to about 0.17.
float PassiveSkillCalculator::ModifyFirstSpellSpeedSquared(float vSqNorm) const {
    return HasThrowingMastery() ? vSqNorm : vSqNorm / 3.f;
}

float PassiveSkillCalculator::GetSpellManaCost(MagicSchool school, SpellSlotType slot, float fallback) const {
    const SpellLevelEntry* row = GetSpellEntry(school, static_cast<int32_t>(slot));
    // Zero is a real cost and is kept; a negative value means the row sets none. Cooldown and
    // damage follow the same rule.
    return row && row->manaCost >= 0.f ? row->manaCost : fallback;
}

int32_t PassiveSkillCalculator::GetSpellCooldownTicks(MagicSchool school, SpellSlotType slot, int32_t fallback) const {
    const SpellLevelEntry* row = GetSpellEntry(school, static_cast<int32_t>(slot));
    return row && row->cooldownFrames >= 0 ? row->cooldownFrames : fallback;
}

// The damage before any talent, rank or battle multiplier.
float PassiveSkillCalculator::GetRawSpellDamage(MagicSchool school, SpellSlotType slot, float fallback) const {
    return BaseDamage(school, static_cast<int32_t>(slot), fallback);
}

// Talent rows keep their bonus in the damage column. A missing row or a negative value falls back
// to the built-in table, indexed by level. Levels past its end use the last entry: with
// DamageMasteryPct, level 2 gives 20 and level 9 gives 50. The table must not be empty.
float PassiveSkillCalculator::TalentValue(int32_t talentId, const float* table, size_t tableSize) const {
    const int32_t level = GetSpellLevel(MagicSchool::Passive, talentId);
    if (level < 1) return 0.f;
    if (_spellDb) {
        auto row = _spellDb->GetSpellLevel(static_cast<int32_t>(MagicSchool::Passive), talentId, level);
        if (row && row->damage >= 0.f) return row->damage;
    }
    return table[std::min(static_cast<size_t>(level), tableSize - 1)];
}

float PassiveSkillCalculator::GetFireAndIceMultiplier() const {
    return 1.f + Talent(CombatConstants::PassiveFireAndIce, FireAndIcePct) / 100.f;
}
float PassiveSkillCalculator::GetPowerControlMultiplier() const {
    return 1.f + Talent(CombatConstants::PassivePowerControl, PowerControlPct) / 100.f;
}
// Talent and rank multiply: a 20 percent talent bonus with a rank multiplier of 1.1 gives 1.32.
float PassiveSkillCalculator::GetGlobalDamageMultiplier() const {
    return GetUltimateRankMultiplier() * (1.f + Talent(CombatConstants::PassiveDamageMastery, DamageMasteryPct) / 100.f);
}
float PassiveSkillCalculator::GetSlowFactorS() const {
    return 1.2f + Talent(CombatConstants::PassiveIceMastery, IceMasteryPct) / 100.f;
}
// Duration scales with the slow factor: 360 ticks without the talent, 540 at level 3 of the
// built-in table.
int32_t PassiveSkillCalculator::GetSlowDurationTicks() const { return SafeTruncToInt(GetSlowFactorS() * 300.f); }
float PassiveSkillCalculator::GetTowerMaxHp() const {
    return CombatConstants::BaseTowerHp * (1.f + Talent(CombatConstants::PassiveArchitect, ArchitectPct) / 100.f);
}
// Percentage points to be added to a chance, not a multiplier.
int32_t PassiveSkillCalculator::GetNecromancerChanceBonus() const {
    return SafeRoundToInt(Talent(CombatConstants::PassiveNecromancer, NecromancerBonus));
}
float PassiveSkillCalculator::GetDarkLordLichMultiplier() const {
    return 1.f + Talent(CombatConstants::PassiveDarkLord, DarkLordPct) / 100.f;
}

// Stays neutral until leaderboard data is available, so damage can change during a battle once it
// arrives.
float PassiveSkillCalculator::GetUltimateRankMultiplier() const {
    if (!_leaderboard || !_leaderboard->IsDataAvailable()) return 1.f;
    return GetDamageMultiplier(_leaderboard->GetRank("ch_u"));
}

float PassiveSkillCalculator::GetSchoolRankMultiplier(MagicSchool school) const {
    if (!_leaderboard || !_leaderboard->IsDataAvailable()) return 1.f;
    std::string_view first, second;
    if (!TryGetSchoolTrialIds(school, first, second)) return 1.f;
    // The better of the school's two trials counts; they do not stack.
    return std::max(GetDamageMultiplier(_leaderboard->GetRank(first)),
                    GetDamageMultiplier(_leaderboard->GetRank(second)));
}

float PassiveSkillCalculator::GetDeadLandMultiplier() const {
    if (!IsDeadLandActive) return 1.f;
    const SpellLevelEntry* row = GetSpellEntry(MagicSchool::Death, kUltimate2);
    // A row with customData1 of 30 gives 1.3. A row holding 0 gives 1, not the 1.5 used when there
    // is no row.
    return row ? 1.f + row->customData1 / 100.f : 1.5f;
}

int32_t PassiveSkillCalculator::GetDeadLandDurationTicks() const {
    const SpellLevelEntry* row = GetSpellEntry(MagicSchool::Death, kUltimate2);
    // Here a zero or negative value does count as unset and leads to the fixed duration.
    if (row && row->customData2 > 0.f)
        return SafeRoundToInt(row->customData2 * static_cast<float>(CombatConstants::DeadLandTicksPerC2Unit));
    return 1350;
}

// Scales the bonus by the channel factor, capped at 1: a 20 percent bonus at factor 0.5 gives 1.1.
float PassiveSkillCalculator::GetLichPowerMultiplier() const {
    if (!IsLichPowerBuffEnabled || LichPowerChannelFactor <= 0.f) return 1.f;
    const SpellLevelEntry* row = GetSpellEntry(MagicSchool::Death, kSpell2);
    const float a = row ? row->customData1 : 20.f;
    return 1.f + a / 100.f * std::min(LichPowerChannelFactor, 1.f);
}

float PassiveSkillCalculator::BaseDamage(MagicSchool school, int32_t spellType, float fallback) const {
    const SpellLevelEntry* row = GetSpellEntry(school, spellType);
    return row && row->damage >= 0.f ? row->damage : fallback;
}

// The pattern of the damage getters below: base from the row or fallback, times the global and
// school multipliers. With no row, a 20 percent talent and no rank bonus, 5 becomes 6.
float PassiveSkillCalculator::GetFireballDamage() const {
    return BaseDamage(MagicSchool::Fire, kSpell1, 5.f) * GetGlobalDamageMultiplier() *
           GetSchoolRankMultiplier(MagicSchool::Fire);
}
float PassiveSkillCalculator::GetMeteorDamage() const {
    return BaseDamage(MagicSchool::Fire, kUltimate1, 25.f) * GetGlobalDamageMultiplier() *
           GetSchoolRankMultiplier(MagicSchool::Fire);
}
float PassiveSkillCalculator::GetBurnTotalDamage() const {
    return BaseDamage(MagicSchool::Fire, kUltimate2, 35.f) * GetGlobalDamageMultiplier() *
           GetSchoolRankMultiplier(MagicSchool::Fire);
}
// Spreads the total evenly over the burn, so changing the burn's length keeps its total damage.
float PassiveSkillCalculator::GetBurnDamagePerTick() const {
    return GetBurnTotalDamage() / static_cast<float>(CombatConstants::BurnDurationTicks);
}
float PassiveSkillCalculator::GetFireRainMeteorDamage() const {
    return BaseDamage(MagicSchool::Fire, kUltimate3, 50.f) * GetGlobalDamageMultiplier() *
           GetSchoolRankMultiplier(MagicSchool::Fire);
}
// The row's damage is divided by 5 and by 100 to get one particle's share per tick: the fallback
// 20 gives 0.04 before multipliers.
float PassiveSkillCalculator::GetNapalmPerParticleTickDamage() const {
    return BaseDamage(MagicSchool::Fire, kSpell2, 20.f) / 5.f * GetGlobalDamageMultiplier() *
           GetSchoolRankMultiplier(MagicSchool::Fire) / 100.f;
}
float PassiveSkillCalculator::GetIceballDamage() const {
    return BaseDamage(MagicSchool::Ice, kSpell1, 4.f) * GetGlobalDamageMultiplier() *
           GetSchoolRankMultiplier(MagicSchool::Ice);
}
float PassiveSkillCalculator::GetBlizzardPerParticleTickDamage() const {
    return BaseDamage(MagicSchool::Ice, kSpell2, 16.f) / 5.f * GetGlobalDamageMultiplier() *
           GetSchoolRankMultiplier(MagicSchool::Ice) / 100.f;
}
float PassiveSkillCalculator::GetSoulOfIceDamage() const {
    return BaseDamage(MagicSchool::Ice, kUltimate3, 40.f) * GetGlobalDamageMultiplier() *
           GetSchoolRankMultiplier(MagicSchool::Ice);
}
// Death damage also takes the dead land multiplier, which is 1 while that modifier is off.
float PassiveSkillCalculator::GetDeathShootDamage() const {
    return BaseDamage(MagicSchool::Death, kSpell1, 4.f) * GetGlobalDamageMultiplier() * GetDeadLandMultiplier() *
           GetSchoolRankMultiplier(MagicSchool::Death);
}
float PassiveSkillCalculator::GetDeathSpiritDamage() const {
    return BaseDamage(MagicSchool::Death, kUltimate3, 30.f) * GetGlobalDamageMultiplier() * GetDeadLandMultiplier() *
           GetSchoolRankMultiplier(MagicSchool::Death);
}
float PassiveSkillCalculator::GetLichShotDamage(LichTier tier) const {
    // Lich base damage is fixed here and not read from the catalog; a tier other than Boss or
    // Medium gets 2.
    const float base = tier == LichTier::Boss ? 4.f : tier == LichTier::Medium ? 3.f : 2.f;
    return base * GetLichPowerMultiplier() * GetDeadLandMultiplier() * GetDarkLordLichMultiplier() *
           GetGlobalDamageMultiplier() * GetSchoolRankMultiplier(MagicSchool::Death);
}
float PassiveSkillCalculator::GetOrbDamage() const {
    return GetGlobalDamageMultiplier() *
           (CombatConstants::OrbBaseDamage + CombatConstants::OrbHeroLevelScale * static_cast<float>(HeroLevel()));
}

// The row's cost covers 100 particles, so 12 means 0.12 each. A negative cost counts as 9, giving
// the same 0.09 as a missing row, while zero makes the stream free.
float PassiveSkillCalculator::StreamManaPerParticle(MagicSchool school) const {
    const SpellLevelEntry* row = GetSpellEntry(school, kSpell2);
    if (!row) return 0.09f;
    return (row->manaCost < 0.f ? 9.f : row->manaCost) / 100.f;
}
float PassiveSkillCalculator::GetNapalmManaPerParticle() const { return StreamManaPerParticle(MagicSchool::Fire); }
float PassiveSkillCalculator::GetBlizzardManaPerParticle() const { return StreamManaPerParticle(MagicSchool::Ice); }

int32_t PassiveSkillCalculator::GetFireRainSpawnDelayTicks() const {
    const SpellLevelEntry* row = GetSpellEntry(MagicSchool::Fire, kUltimate3);
    const int32_t ticks = row && row->customData1 > 0.f ? SafeRoundToInt(row->customData1 * 6.f) : 6;
    // Never less than one tick: customData1 of 0.1 rounds to 1, and 0.05 rounds to 0 and is raised
    // to 1.
    return ticks < 2 ? 1 : ticks;
}

int32_t PassiveSkillCalculator::GetIceTowerLifetimeTicks() const {
    const SpellLevelEntry* row = GetSpellEntry(MagicSchool::Ice, kUltimate1);
    // The fallback equals a customData1 of 2. The rank multiplier is applied before rounding down,
    // so a better rank lengthens the tower's life.
    const float base = row && row->customData1 > 0.f ? row->customData1 * 3000.f : 6000.f;
    return SafeFloorToInt(base * GetSchoolRankMultiplier(MagicSchool::Ice));
}

int32_t PassiveSkillCalculator::GetIceShieldDurationTicks() const {
    const SpellLevelEntry* row = GetSpellEntry(MagicSchool::Ice, kUltimate2);
    const float base = row && row->customData3 > 0.f ? row->customData3 * 3000.f : 3000.f;
    return SafeFloorToInt(base * GetSchoolRankMultiplier(MagicSchool::Ice));
}

// The clamp matters because rank can push the share past 1: 80 percent times 1.3 would be 1.04,
// more than the whole hit.
float PassiveSkillCalculator::GetIceShieldDamageReductionFraction() const {
    const SpellLevelEntry* row = GetSpellEntry(MagicSchool::Ice, kUltimate2);
    const float pct = row && row->customData1 > 0.f ? row->customData1 : 50.f;
    return std::clamp(pct / 100.f * GetSchoolRankMultiplier(MagicSchool::Ice), 0.f, 1.f);
}

float PassiveSkillCalculator::GetIceShieldRegenPerTick() const {
    const SpellLevelEntry* row = GetSpellEntry(MagicSchool::Ice, kUltimate2);
    const float base = row && row->customData2 > 0.f ? row->customData2 : 15.f;
    // The base is the amount restored over 3000 ticks, so the fallback 15 gives 0.005 per tick
    // before the rank multiplier.
    return base * GetSchoolRankMultiplier(MagicSchool::Ice) / 3000.f;
}

int32_t PassiveSkillCalculator::GetDeathShootLichChancePercent() const {
    const SpellLevelEntry* row = GetSpellEntry(MagicSchool::Death, kSpell1);
    const int32_t base = row && row->customData1 > 0.f ? SafeRoundToInt(row->customData1) : 15;
    return base + GetNecromancerChanceBonus();
}

// The sum is not capped: the fallback 80 plus the table's 40 at talent level 4 gives 120.
int32_t PassiveSkillCalculator::GetDeathSpiritLichChancePercent() const {
    const SpellLevelEntry* row = GetSpellEntry(MagicSchool::Death, kUltimate3);
    const int32_t base = row && row->customData1 > 0.f ? SafeRoundToInt(row->customData1) : 80;
    return base + GetNecromancerChanceBonus();
}

// Both outputs are set before the row is looked up, so callers get 3 normal liches even without
// one.
void PassiveSkillCalculator::GetDeadArmyParams(int32_t& count, LichTier& tier) const {
    count = 3;
    tier = LichTier::Normal;
    const SpellLevelEntry* row = GetSpellEntry(MagicSchool::Death, kUltimate1);
    if (!row) return;
    if (row->customData1 > 0.f) count = SafeRoundToInt(row->customData1);
    const int32_t t = row->customData2 > 0.f ? SafeRoundToInt(row->customData2) : 0;
    // Capped at Boss so that a large catalog value cannot produce a tier outside the enum; this
    // relies on Boss having the highest value.
    if (t > 0) tier = static_cast<LichTier>(std::min(t, static_cast<int32_t>(LichTier::Boss)));
}

// Computed from the base each time, not from the previous delay, so repeating or skipping a wave
// cannot make the decay drift. Wave 0 and negative indexes give the undecayed base, and the
// minimum stops late waves from shrinking further.
float PassiveSkillCalculator::UpdateChallengeWaveDelay(int32_t waveIndex) {
    const float decayed = CombatConstants::ChallengeDelayBaseTicks *
                          std::pow(CombatConstants::ChallengeDelayDecay, static_cast<float>(std::max(waveIndex, 0)));
    _challengeDelayTicks = std::max(decayed, CombatConstants::ChallengeDelayMinTicks);
    return _challengeDelayTicks;
}

// Only Asia has a configurable portal; other biomes, or a missing balance config, use the default.
float PassiveSkillCalculator::GetPortalHp(LevelBiomeType biome) const {
    if (_balance && biome == LevelBiomeType::Asia) return _balance->asiaPortalHp;
    return CombatConstants::DefaultHumanPortalHp;
}

// Clears the state that outlives a single query; otherwise a modifier left on would carry into the
// next battle.
void PassiveSkillCalculator::ResetBattleModifiers() {
    IsDeadLandActive = false;
    IsLichPowerBuffEnabled = false;
    LichPowerChannelFactor = 0.f;
    _challengeDelayTicks = CombatConstants::ChallengeDelayBaseTicks;
}

}  // namespace gv
