/*
 * Gathers compile-time balance numbers that combat code reads by name, such as the projectile
 * factor CanBeShotPredictive passes to its box test. Durations are whole ticks, while speeds,
 * rates and multipliers are floats. The hit-point tables at the end are indexed by act, counting
 * from 0. Some values depend on each other without the code tying them together, so a change to
 * one may call for a change to its partner.
 */
#pragma once
// The battle's named numbers and the hit-point tables of the monster kinds by act.
#include <array>
#include <cstdint>

namespace gv {

// Has static constexpr members only, so values are read straight from the type and no object is
// needed.
struct CombatConstants {
    // Mana and kill rewards.
    static constexpr float BaseMaxMana = 100.f;
    static constexpr float BaseInitMana = 10.f;
    // One point takes 250 ticks, so regeneration alone needs 90 / 0.004 = 22500 ticks to go from
    // the initial 10 to the base maximum of 100.
    static constexpr float BaseManaRegenPerTick = 0.004f;
    static constexpr float ManaSiphonParticleSpeedPx = 20.f;
    // No smaller than the particle speed above: taken as a step of 20 px, a particle heading
    // straight for the centre cannot jump over this circle.
    static constexpr float ManaSiphonArrivalRadiusPx = 20.f;
    static constexpr int32_t ManaSiphonParticleCount = 10;
    static constexpr float ManaKillSimple = 3.f;
    static constexpr float ManaKillDestroyer = 6.f;
    static constexpr float ManaKillFly = 4.f;
    static constexpr float ManaKillMage = 4.f;
    static constexpr float ManaKillWhisp = 3.f;
    static constexpr float ManaKillWhispJoining = 9.f;
    static constexpr float ManaKillPortal = 8.f;

    // Passive talent ids (spell types of the Passive school).
    static constexpr int32_t PassiveThrowingMastery = 1;
    static constexpr int32_t PassiveFireAndIce = 2;
    static constexpr int32_t PassivePowerControl = 3;
    static constexpr int32_t PassiveDamageMastery = 4;
    static constexpr int32_t PassiveIceMastery = 5;
    static constexpr int32_t PassiveArchitect = 6;
    static constexpr int32_t PassiveNecromancer = 7;
    static constexpr int32_t PassiveDarkLord = 8;

    // Structures, liches and monsters.
    static constexpr float BaseTowerHp = 30.f;
    static constexpr float DefaultHumanPortalHp = 150.f;
    static constexpr float DefaultAsiaPortalHp = 150.f;
    static constexpr int32_t PortalGrowTicks = 36;
    static constexpr float CrystalBorderHp = 25.f;
    static constexpr float CrystalBorderStateHp = 5.f;
    static constexpr int32_t CrystalBorderGrowTicks = 40;
    static constexpr int32_t LichMaxLifeTicks = 2700;
    // What one battle holds at most, so that its snapshot always loads again: no
    // monster spawns while this many are alive, no lich rises and no crystal border
    // is dropped past these.
    static constexpr int32_t MaxLiveCreeps = 3000;
    static constexpr int32_t MaxLiveSummoners = 800;
    static constexpr int32_t MaxLiveCrystalBorders = 500;
    // Added once per tick, as CanBeShotPredictive does with its speeds, 0.024 crosses the full
    // width in about 42 ticks; the ice tower's shot below needs twice as long.
    static constexpr float LichShotSpeed = 0.024f;
    static constexpr float IceTowerShotSpeed = 0.012f;
    static constexpr int32_t IceTowerFirePeriodTicks = 150;
    static constexpr float WhispBeamSpeed = 0.016f;
    static constexpr float MonsterMeleeDamage = 5.f;
    static constexpr float WhispSameSchoolDmgMult = 0.25f;
    static constexpr int32_t WhispGroupCollapseTicks = 30;
    // Taken as a share of full hit points, healing from WhispJoinStartHpRatio (0.3) to full lasts
    // 0.7 / 0.0025 = 280 ticks.
    static constexpr float WhispJoinHealFractionPerTick = 0.0025f;
    static constexpr float SimpleBaseSpeed = 0.0006f;
    static constexpr float DestroyerBaseSpeed = 0.0006f;
    static constexpr float FlyBaseSpeed = 0.0012f;
    static constexpr float MageBaseSpeed = 0.0006f;
    static constexpr float WhispBaseSpeed = 0.0018f;
    static constexpr float BossAura1HpMult = 4.f;
    // Applied to the tables below, a simple monster of act 0 goes from 12 to 96 hit points,
    // against 48 with the first aura's factor.
    static constexpr float BossAura2HpMult = 8.f;
    static constexpr float BossSpeedMult = 1.5f;
    static constexpr float BossAura1SizeMult = 1.2f;
    // Scaling both sides by 1.5 gives 2.25 times the area, so a boss is also a much larger target.
    static constexpr float BossAura2SizeMult = 1.5f;
    static constexpr float MageAllyShieldHp = 25.f;
    static constexpr int32_t MageInitialCastCounter = 500;
    static constexpr int32_t MageCastPeriodTicks = 600;
    static constexpr int32_t WhispCountdownTicks = 250;
    static constexpr float WhispJoinStartHpRatio = 0.3f;

    // Spells and orbs.
    static constexpr float DefaultPreparedSpellSpeed = 0.006f;
    static constexpr int32_t BurnDurationTicks = 360;
    static constexpr int32_t DelayedUltiAnimTicks = 80;
    static constexpr int32_t DemonIntroAnimTicks = 64;
    static constexpr int32_t MeteorFlightTicks = 30;
    static constexpr int32_t FireRainDurationTicks = 92;
    // Equal to ActiveSpellEffectsSim::NapalmRingSize, which is written out separately; change the
    // two together.
    static constexpr int32_t NapalmMaxParticles = 300;
    // With 300 slots and 37 ticks of life, the pool can sustain about 8 new particles a tick
    // before live ones would outnumber the slots.
    static constexpr int32_t NapalmParticleLifeTicks = 37;
    static constexpr int32_t NapalmElementalMaxHits = 15;
    // The float literals matter: this is about 85.33, where whole-number division would give 85.
    static constexpr float NapalmParticleDiameterDp = 256.f / 3.f;
    static constexpr float NapalmMaxSpeedPx = 30.f;
    static constexpr float NapalmFlameNoise = 0.5f;
    static constexpr float LichPowerDrainPerTickBase = 0.08f;
    // Ten units, for example, come to 450 ticks.
    static constexpr int32_t DeadLandTicksPerC2Unit = 45;
    static constexpr int32_t MaxOrbsPerFight = 10;
    static constexpr float OrbBaseDamage = 20.f;
    static constexpr float OrbHeroLevelScale = 2.16f;
    static constexpr int32_t OrbExplosionDelayTicks = 48;
    static constexpr int32_t OrbChainDelayTicks = 4;

    // Hit-box scale factors of the collision tests.
    static constexpr float CollMultProjectileVsCreep = 0.6f;
    static constexpr float CollMultProjectileVsBuildingObb = 0.8f;
    static constexpr float CollMultMeleeAttack = 0.75f;
    static constexpr float CollMultIceBallPair = 0.5f;
    static constexpr float CollMultTowerNavBake = 1.0f;
    // Above 1, so the scaled box is larger than the hit box itself, unlike the 0.5 to 0.8 factors
    // of the attack tests.
    static constexpr float CollMultObstacleNavBake = 1.2f;

    // Waves.
    static constexpr int32_t SpawnPointInitCounter = 30;
    static constexpr int32_t SpawnPointDelayTicks = 60;
    static constexpr int32_t HoldSpawnTicks = 60;
    static constexpr int32_t InterWaveDelayTicks = 1800;
    static constexpr float ChallengeDelayBaseTicks = 240.f;
    // Multiplied in once per step, the delay goes 240, 235.2, 230.5 and so on, and would drop
    // below the 60-tick minimum at the 69th step.
    static constexpr float ChallengeDelayDecay = 0.98f;
    static constexpr float ChallengeDelayMinTicks = 60.f;

    // Hit points by the level's act (0, 1, 2).
    static constexpr std::array<float, 3> SimpleHpByAct = {12.f, 25.f, 40.f};
    // Each table has exactly three entries and operator[] does not promise a bounds check, so the
    // act must be 0 to 2. A further act needs a larger array size and a new value in every table.
    static constexpr std::array<float, 3> DestroyerHpByAct = {25.f, 51.f, 81.f};
    static constexpr std::array<float, 3> FlyHpByAct = {15.f, 38.f, 57.f};
    static constexpr std::array<float, 3> MageHpByAct = {15.f, 38.f, 57.f};
    static constexpr std::array<float, 3> WhispHpByAct = {18.f, 30.f, 48.f};
    // Exactly twice WhispHpByAct in each act; keep the pair in step if that ratio is to hold.
    static constexpr std::array<float, 3> WhispJoiningHpByAct = {36.f, 60.f, 96.f};
};

}  // namespace gv
