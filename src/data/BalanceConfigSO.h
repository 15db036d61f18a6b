/*
 * Holds the balance numbers as plain fields whose initialisers are the defaults, and binds them to
 * a JSON text. LoadFromJson overrides them by key, and the static readers take a pointer that may
 * be null and then answer with the default. The fields are independent: overriding one leaves
 * related ones as they were.
 */
#pragma once
// The gameplay tuning values with their defaults, and the two battle-screen
// feature switches. Readers treat a missing catalog as these defaults.
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/platform/Json.h"

namespace gv {

class BalanceConfigSO {
public:
    int32_t startingOrbs = 5;
    int32_t startingHeroLevel = 0;
    int32_t initialLevelExpDiff = 30;
    // As a factor, 1.15 adds 15 percent each time it is applied: 100 becomes 115, then 132.25.
    float levelExpGrowthMultiplier = 1.15f;
    float baseMaxMana = 100.f;
    float baseInitMana = 10.f;
    // A small step per tick: 250 ticks of 0.004 add up to 1.
    float baseManaRegenPerTick = 0.004f;
    float manaRestoreSimple = 3.f;
    float manaRestoreHeavy = 6.f;
    float manaRestoreFly = 4.f;
    float manaRestoreMage = 4.f;
    float manaRestorePortal = 8.f;
    float manaRestoreWhisp = 3.f;
    float manaRestoreWhispJoining = 9.f;
    float baseTowerHp = 30.f;
    float humanPortalHp = 150.f;
    float asiaPortalHp = 150.f;
    float volcanoPortalHp = 400.f;
    float crystalBorderHp = 25.f;
    float mageAllyShieldHp = 25.f;
    int32_t lichLifetimeTicks = 2700;
    int32_t portalSpawnIntervalTicks = 600;
    // A probability from 0 to 1; 0.01 succeeds on average once in 100 rolls.
    float portalSpawnChancePerTick = 0.01f;
    // The ByAct arrays have exactly three slots, indexed from 0, so a fourth act would need each
    // of them widened and its index checked.
    std::array<float, 3> simpleHpByAct{12.f, 25.f, 40.f};
    std::array<float, 3> heavyHpByAct{25.f, 51.f, 81.f};
    std::array<float, 3> flyHpByAct{15.f, 38.f, 57.f};
    std::array<float, 3> mageHpByAct{15.f, 38.f, 57.f};
    std::array<float, 3> whispHpByAct{18.f, 30.f, 48.f};
    // These defaults are twice whispHpByAct (36 against 18), but nothing links the two, so a
    // change to one must be repeated in the other to keep the ratio.
    std::array<float, 3> whispJoiningHpByAct{36.f, 60.f, 96.f};
    float simpleSpeed = 0.0006f;
    float heavySpeed = 0.0006f;
    float flySpeed = 0.0012f;
    float mageSpeed = 0.0006f;
    float whispSpeed = 0.0018f;
    float monsterHitDamage = 5.f;
    std::array<float, 3> simpleDmgByAct{5.f, 5.f, 5.f};
    std::array<float, 3> heavyDmgByAct{5.f, 5.f, 5.f};
    std::array<float, 3> flyDmgByAct{5.f, 5.f, 5.f};
    std::array<float, 3> mageDmgByAct{5.f, 5.f, 5.f};
    float aura1HpMultiplier = 4.f;
    float aura2HpMultiplier = 8.f;
    // The two speed defaults are equal, unlike the health and scale pairs, yet they are still
    // overridden separately.
    float aura1SpeedMultiplier = 1.5f;
    float aura2SpeedMultiplier = 1.5f;
    float aura1ScaleMultiplier = 1.2f;
    float aura2ScaleMultiplier = 1.5f;
    // A fraction of 0 yields nothing until a tuning text raises it.
    float aura2ShieldFraction = 0.f;
    float orbBaseDamage = 20.f;
    float orbHeroLevelDamageScale = 2.16f;
    int32_t orbChainDelayTicks = 4;
    int32_t maxVisibleOrbsInWells = 10;
    // A factor above 1 is a bonus: 20 damage times 1.25 is 25.
    float fireOnSlowedBonusMultiplier = 1.25f;
    float iceOnBurningBonusMultiplier = 1.25f;
    // A factor below 1 slows: 0.0006 times 0.8 is 0.00048.
    float slowSpeedFactor = 0.8f;
    int32_t defaultWaveHoldTicks = 60;
    int32_t challengeBaseWaveDelayTicks = 240;
    // Multiplying 240 by 0.98 again and again first falls below the minimum of 60 at the 69th step
    // (about 59.5).
    float challengeWaveDelayDecay = 0.98f;
    int32_t challengeMinWaveDelayTicks = 60;
    int32_t challengeMinWaveForOrbDrop = 10;
    int32_t challengeMinWaveForRank = 10;
    int32_t challengeMaxOrbsDropped = 3;
    // Both switches default to on, which matches what their readers return for a null catalog.
    bool enableRuneInkTrail = true;
    bool enableBattleSpeedToggle = true;
    // DailyBonusOrbsOf writes the same 5 as a literal, so a new default has to be changed there
    // too.
    int32_t standaloneDailyBonusOrbs = 5;

    // Overrides from a tuning text; absent keys keep their values. A bad text
    // restores the defaults (one warning) and returns false.
    bool LoadFromJson(std::string_view text, std::string_view resourceName);

    // The values the game reads, with a missing catalog counting as the defaults.
    static float AsiaPortalHpOf(const BalanceConfigSO* balance);
    static int32_t ChallengeMinWaveForRankOf(const BalanceConfigSO* balance);
    // 0 or less counts as 5.
    static int32_t DailyBonusOrbsOf(const BalanceConfigSO* balance);
    static bool RuneInkTrailEnabled(const BalanceConfigSO* balance);
    static bool BattleSpeedToggleEnabled(const BalanceConfigSO* balance);
};

// This list ties the fields to the keys of the tuning text. A field added above but left out here
// could not be overridden from it.
GLV_JSON_RECORD(BalanceConfigSO, startingOrbs, startingHeroLevel, initialLevelExpDiff, levelExpGrowthMultiplier,
                baseMaxMana, baseInitMana, baseManaRegenPerTick, manaRestoreSimple, manaRestoreHeavy, manaRestoreFly,
                manaRestoreMage, manaRestorePortal, manaRestoreWhisp, manaRestoreWhispJoining, baseTowerHp,
                humanPortalHp, asiaPortalHp, volcanoPortalHp, crystalBorderHp, mageAllyShieldHp, lichLifetimeTicks,
                portalSpawnIntervalTicks, portalSpawnChancePerTick, simpleHpByAct, heavyHpByAct, flyHpByAct,
                mageHpByAct, whispHpByAct, whispJoiningHpByAct, simpleSpeed, heavySpeed, flySpeed, mageSpeed,
                whispSpeed, monsterHitDamage, simpleDmgByAct, heavyDmgByAct, flyDmgByAct, mageDmgByAct,
                aura1HpMultiplier, aura2HpMultiplier, aura1SpeedMultiplier, aura2SpeedMultiplier,
                aura1ScaleMultiplier, aura2ScaleMultiplier, aura2ShieldFraction, orbBaseDamage,
                orbHeroLevelDamageScale, orbChainDelayTicks, maxVisibleOrbsInWells, fireOnSlowedBonusMultiplier,
                iceOnBurningBonusMultiplier, slowSpeedFactor, defaultWaveHoldTicks, challengeBaseWaveDelayTicks,
                challengeWaveDelayDecay, challengeMinWaveDelayTicks, challengeMinWaveForOrbDrop,
                challengeMinWaveForRank, challengeMaxOrbsDropped, enableRuneInkTrail, enableBattleSpeedToggle,
                standaloneDailyBonusOrbs)

}  // namespace gv
