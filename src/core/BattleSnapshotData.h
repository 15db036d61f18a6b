/*
 * Builds the snapshot from the bottom up: small records hold plain values, larger ones nest them,
 * and BattleSnapshotData at the end gathers everything into one tree. The structs have no methods;
 * each is followed by a GLV_JSON_RECORD line naming the fields that take part in the JSON. A
 * record must be defined, with that line, before another record holds it by value or in a vector.
 * Enumerations are held as plain int32_t numbers, which is why the values in core/Enums.h must
 * stay fixed.
 */
#pragma once
// The mid-battle snapshot: everything a resumed battle needs to continue where it
// stopped. Plain records stored as JSON by field name; a missing key keeps the
// default given here. Capture and restore live with the battle world.

#include <cstdint>
#include <string>
#include <vector>

#include "core/LevelStatisticsData.h"
#include "engine/platform/Json.h"

namespace gv {

// The field names double as JSON keys, so renaming one breaks older snapshots quietly: if maxMana
// became manaCap, the stored maxMana would no longer be matched and manaCap would load as 0.
struct ManaSnapshotData {
    float availableMana = 0.0f;
    float maxMana = 0.0f;
    float manaRegenPerTick = 0.0f;
};
// A field added to the struct must be added to this list too; left out, it is not stored and comes
// back with its default.
GLV_JSON_RECORD(ManaSnapshotData, availableMana, maxMana, manaRegenPerTick)

struct OrbFieldSnapshotData {
    int32_t leftCount = 0;
    int32_t rightCount = 0;
};
GLV_JSON_RECORD(OrbFieldSnapshotData, leftCount, rightCount)

struct CooldownSnapshotData {
    // School and spellType together name one spell as enumeration numbers: school 2 with spellType
    // 11 is Ice, Ultimate1. Both default to 0, which is None in either enumeration.
    int32_t school = 0;
    int32_t spellType = 0;
    int32_t remainingFrames = 0;
    int32_t totalFrames = 0;
};
GLV_JSON_RECORD(CooldownSnapshotData, school, spellType, remainingFrames, totalFrames)

struct QueuedWaveMonsterData {
    // One entry stands for a group of monsters through count, so a queue of 30 equal monsters can
    // be a single entry.
    int32_t monsterType = 0;
    int32_t bossType = 0;
    int32_t elementType = 0;
    int32_t count = 0;
};
GLV_JSON_RECORD(QueuedWaveMonsterData, monsterType, bossType, elementType, count)

struct WaveManagerSnapshotData {
    int32_t currentWaveIndex = 0;
    int32_t totalWaves = 0;
    int32_t holdSpawnTicks = 0;
    int32_t nextWaveDelayTicks = 0;
    int32_t challengeSleepDelayTicks = 0;
    // Defaults to 1 and not 0 because it is a factor: a snapshot without this key leaves hit
    // points unscaled instead of turning them into 0.
    float currentHpMultiplier = 1.0f;
    int32_t droppedOrbsSoFar = 0;
    int32_t auraCooldownTicks = 0;
    int32_t elementalWaveStage = 0;
    bool inInterWaveWait = false;
    // A JSON array keeps its order, so the entries come back in the sequence in which they were
    // queued.
    std::vector<QueuedWaveMonsterData> remainingQueue;
};
GLV_JSON_RECORD(WaveManagerSnapshotData, currentWaveIndex, totalWaves, holdSpawnTicks,
                nextWaveDelayTicks, challengeSleepDelayTicks, currentHpMultiplier, droppedOrbsSoFar,
                auraCooldownTicks, elementalWaveStage, inInterWaveWait, remainingQueue)

struct BuffSnapshotData {
    // Holds a BuffType number, for example 2 for Burn; 0 is None. The record is defined ahead of
    // CreepSnapshotData, which keeps a list of them.
    int32_t buffType = 0;
    int32_t remainingTicks = 0;
    float power = 0.0f;
    float tickDamage = 0.0f;
};
GLV_JSON_RECORD(BuffSnapshotData, buffType, remainingTicks, power, tickDamage)

struct TargetHouseSnapshotData {
    int32_t entityId = 0;
    std::string resourceKey;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float rotation = 0.0f;
    bool flipX = false;
    bool flipY = false;
    // Current and maximum values are stored separately so that damage survives the resume: a house
    // at 40 of 100 comes back with hp 40 and maxHp 100.
    float hp = 0.0f;
    float maxHp = 0.0f;
    float shieldHp = 0.0f;
    float maxShieldHp = 0.0f;
    int32_t shieldRemainingTicks = 0;
    bool isDestroyed = false;
};
GLV_JSON_RECORD(TargetHouseSnapshotData, entityId, resourceKey, x, y, width, height, rotation, flipX,
                flipY, hp, maxHp, shieldHp, maxShieldHp, shieldRemainingTicks, isDestroyed)

struct BuildingSnapshotData {
    int32_t entityId = 0;
    std::string buildingClass;
    std::string resourceKey;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float rotation = 0.0f;
    bool flipX = false;
    bool flipY = false;
    float hp = 0.0f;
    float maxHp = 0.0f;
    int32_t damageStateIndex = 0;
    int32_t totalDamageStates = 0;
    bool isAnimatedLoop = false;
    bool isFinishedGrowing = false;
    bool canBeDestroyed = false;
    // Plain buildings, portals and ice towers share this record. These two flags tell them apart,
    // and the portal and ice tower timers below are present in every entry, whatever its kind.
    bool isPortal = false;
    bool isIceTower = false;
    int32_t portalSpawnTimer = 0;
    int32_t iceTowerLifeTicks = 0;
    int32_t iceTowerFireCooldown = 0;
    int32_t elementType = 0;
};
GLV_JSON_RECORD(BuildingSnapshotData, entityId, buildingClass, resourceKey, x, y, width, height,
                rotation, flipX, flipY, hp, maxHp, damageStateIndex, totalDamageStates,
                isAnimatedLoop, isFinishedGrowing, canBeDestroyed, isPortal, isIceTower,
                portalSpawnTimer, iceTowerLifeTicks, iceTowerFireCooldown, elementType)

struct CreepSnapshotData {
    int32_t entityId = 0;
    // A MonsterArchetype number, for example 3 for Fly or 5 for Whisp. The whisp fields further
    // down are part of every creep's entry, not just those with archetype 5.
    int32_t archetype = 0;
    int32_t biomeAct = 0;
    int32_t bossTier = 0;
    int32_t elementType = 0;
    std::string resourceKey;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float rotation = 0.0f;
    bool flipX = false;
    bool flipY = false;
    float hp = 0.0f;
    float maxHp = 0.0f;
    float shieldHp = 0.0f;
    float maxShieldHp = 0.0f;
    float speed = 0.0f;
    float damage = 0.0f;
    float angle = 0.0f;
    // The defaults of the enumeration fields here are real states and not blanks: animDirection 0
    // is Front and whispState 0 is Idle.
    int32_t animDirection = 0;
    int32_t attackCooldownTicks = 0;
    int32_t whispState = 0;
    int32_t whispGroupId = 0;
    int32_t whispChargeCount = 0;
    std::string creepClass;
    bool isInGroup = false;
    bool whispRespawnAsGroup = false;
    float orbitAngleDeg = 0.0f;
    int32_t orbitTimerTicks = 0;
    bool isCollapsing = false;
    int32_t collapseTicks = 0;
    // Elements and hit points are two separate lists, and the record itself does not tie their
    // lengths together. Code that adds or removes an entry in one has to keep the other in step.
    std::vector<int32_t> constituentElements;
    std::vector<float> constituentHps;
    bool isDodging = false;
    int32_t dodgeCooldownTicks = 0;
    std::vector<BuffSnapshotData> buffs;
};
GLV_JSON_RECORD(CreepSnapshotData, entityId, archetype, biomeAct, bossTier, elementType, resourceKey,
                x, y, width, height, rotation, flipX, flipY, hp, maxHp, shieldHp, maxShieldHp, speed,
                damage, angle, animDirection, attackCooldownTicks, whispState, whispGroupId,
                whispChargeCount, creepClass, isInGroup, whispRespawnAsGroup, orbitAngleDeg,
                orbitTimerTicks, isCollapsing, collapseTicks, constituentElements, constituentHps,
                isDodging, dodgeCooldownTicks, buffs)

struct SummonerSnapshotData {
    int32_t entityId = 0;
    // LichTier starts at 1, so the default 0 matches no tier; a filled record carries 1, 2 or 3.
    int32_t lichTier = 0;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float damage = 0.0f;
    int32_t lifeRemainingTicks = 0;
    int32_t attackCooldownTicks = 0;
    float powerBuffLevel = 0.0f;
};
GLV_JSON_RECORD(SummonerSnapshotData, entityId, lichTier, x, y, width, height, damage,
                lifeRemainingTicks, attackCooldownTicks, powerBuffLevel)

// Projectiles in flight are not kept across a resume; the list is written empty.
struct ShootSnapshotData {
    int32_t entityId = 0;
    std::string shootClass;
    int32_t school = 0;
    int32_t spellType = 0;
    int32_t mageShootType = 0;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float vx = 0.0f;
    float vy = 0.0f;
    float vz = 0.0f;
    float speed = 0.0f;
    float angle = 0.0f;
    float damage = 0.0f;
    float splashRadius = 0.0f;
    int32_t remainingTicks = 0;
    bool isEnemyProjectile = false;
};
GLV_JSON_RECORD(ShootSnapshotData, entityId, shootClass, school, spellType, mageShootType, x, y, z,
                width, height, vx, vy, vz, speed, angle, damage, splashRadius, remainingTicks,
                isEnemyProjectile)

// Hazards restart from their initial state on resume; the list is written empty.
struct ChallengeHazardSnapshotData {
    int32_t entityId = 0;
    std::string hazardClass;
    std::string resourceKey;
    float x = 0.0f;
    float y = 0.0f;
    int32_t stateTimerTicks = 0;
    int32_t activeElement = 0;
    bool isActive = false;
};
GLV_JSON_RECORD(ChallengeHazardSnapshotData, entityId, hazardClass, resourceKey, x, y,
                stateTimerTicks, activeElement, isActive)

struct BattleSnapshotData {
    // A snapshot without this key reads as version 1, so a later layout can be told apart only if
    // it writes its own number.
    int32_t schemaVersion = 1;
    std::string levelId;
    int32_t gameMode = 0;
    // 64 bits wide because it counts over the whole battle, while the countdowns in the other
    // records fit in 32.
    int64_t simulationTick = 0;
    int32_t helpPollTickCounter = 0;
    // Starts at 1, which is MagicSchool::Fire; 0 would mean that no school is selected.
    int32_t activeSchool = 1;
    int32_t deadLandRemainingTicks = 0;
    // Stored together with the entities because their ids are stored too: a counter restarted at 1
    // could hand out an id that a restored creep or building already carries.
    int32_t nextEntityId = 1;
    LevelStatisticsData stats;
    ManaSnapshotData mana;
    OrbFieldSnapshotData orbField;
    WaveManagerSnapshotData waves;
    // A missing key for any of these lists leaves it empty, which reads the same as a battle that
    // had no such entities.
    std::vector<CooldownSnapshotData> cooldowns;
    std::vector<TargetHouseSnapshotData> targetHouses;
    std::vector<BuildingSnapshotData> buildings;
    std::vector<CreepSnapshotData> creeps;
    std::vector<SummonerSnapshotData> summoners;
    std::vector<ShootSnapshotData> shoots;
    std::vector<ChallengeHazardSnapshotData> challengeHazards;
};
GLV_JSON_RECORD(BattleSnapshotData, schemaVersion, levelId, gameMode, simulationTick,
                helpPollTickCounter, activeSchool, deadLandRemainingTicks, nextEntityId, stats, mana,
                orbField, waves, cooldowns, targetHouses, buildings, creeps, summoners, shoots,
                challengeHazards)

}  // namespace gv
