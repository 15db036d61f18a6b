/*
 * Judges whether a battle snapshot may be loaded, and names the first thing found wrong with it.
 * IsAcceptable tests the level id, the queue and the lengths of the main lists before CheckValues
 * walks their records, so an oversized list is turned down without that walk. CheckValues passes
 * the numbers to one RangeCheck, which remembers only the first failure and lets the walk go on.
 * The last pass tests the lists inside each creep and the sizes of whisp groups. The asserts tie
 * the limits to what a live battle may hold, so raising a live cap too far stops the build.
 */
#include "levels/SnapshotLimits.h"

#include <cstddef>
#include <map>

#include "combat/CombatConstants.h"
#include "combat/CreepBuff.h"
#include "core/Enums.h"
#include "core/BattleSnapshotData.h"
#include "data/LevelMapDataSO.h"
#include "data/CatalogBuilder.h"

namespace gv {

// What a live battle can hold must always load again.
static_assert(SnapshotLimits::MaxBuildings >=
              static_cast<int32_t>(LevelMapDataSO::MaxObjects) + CombatConstants::MaxLiveCrystalBorders + 500);
// A map made of nothing but houses must still fit.
static_assert(SnapshotLimits::MaxTargetHouses >= static_cast<int32_t>(LevelMapDataSO::MaxObjects));
static_assert(SnapshotLimits::MaxCreeps >= CombatConstants::MaxLiveCreeps + 500);
static_assert(SnapshotLimits::MaxSummoners >= CombatConstants::MaxLiveSummoners);

namespace {
// Returns false in every case, so a caller can fill the reason and refuse in one statement; a null
// reason is skipped.
bool Fail(std::string* reason, std::string text) {
    if (reason) *reason = std::move(text);
    return false;
}
// The limit itself still passes. It must not be negative, as the cast would turn it into a huge
// number that no real count exceeds.
bool Over(size_t count, int32_t limit) { return count > static_cast<size_t>(limit); }

// Collects the first value outside its range; a NaN is outside every range.
class RangeCheck {
public:
    // The test is written as "not inside" rather than "outside", because a NaN makes both
    // comparisons false and so fails here. Value and bounds must agree on one type.
    template <class T>
    void In(T value, T low, T high, const char* what) {
        if (_failed.empty() && !(value >= low && value <= high)) _failed = what;
    }
    // Counters may run below zero within the same bound; tick fields that must not are tested with
    // In from 0.
    void Ticks(int32_t value, const char* what) { In(value, -SnapshotLimits::MaxTicks, SnapshotLimits::MaxTicks, what); }
    void Count(int32_t value, const char* what) { In(value, 0, SnapshotLimits::MaxCount, what); }
    // 0 is accepted; as a whispGroupId it is left out of the group count in IsAcceptable.
    void Id(int32_t value, const char* what) { In(value, 0, SnapshotLimits::MaxEntityId, what); }
    void Position(float x, float y, const char* what) {
        In(x, SnapshotLimits::MinPosition, SnapshotLimits::MaxPosition, what);
        In(y, SnapshotLimits::MinPosition, SnapshotLimits::MaxPosition, what);
    }
    void Size(float width, float height, const char* what) {
        In(width, 0.f, SnapshotLimits::MaxSizeDp, what);
        In(height, 0.f, SnapshotLimits::MaxSizeDp, what);
    }
    void Hp(float value, const char* what) { In(value, 0.f, SnapshotLimits::MaxHitPoints, what); }
    void Angle(float value, const char* what) { In(value, -SnapshotLimits::MaxAngleDeg, SnapshotLimits::MaxAngleDeg, what); }
    void Factor(float value, const char* what) { In(value, 0.f, SnapshotLimits::MaxFactor, what); }
    void Small(int32_t value, const char* what) { In(value, -1000, 1000, what); }  // enum-like codes, states, indexes
    // Empty as long as every value was in range, which is why a name passed as what must not be
    // empty.
    const std::string& Failed() const { return _failed; }

private:
    std::string _failed;
};

// The order of the calls decides which field is reported when several are wrong. A new numeric
// field in the snapshot needs its own line here, or it is accepted whatever its value.
void CheckValues(const BattleSnapshotData& s, RangeCheck& c) {
    c.Small(s.gameMode, "gameMode");
    // The type is spelled out because the plain 0 is an int and would clash with a 64-bit tick
    // when T is deduced.
    c.In<int64_t>(s.simulationTick, 0, SnapshotLimits::MaxSimulationTick, "simulationTick");
    c.In(s.helpPollTickCounter, 0, SnapshotLimits::MaxTicks, "helpPollTickCounter");
    c.Small(s.activeSchool, "activeSchool");
    c.In(s.deadLandRemainingTicks, 0, SnapshotLimits::MaxTicks, "deadLandRemainingTicks");
    c.In(s.nextEntityId, 0, SnapshotLimits::MaxEntityId, "nextEntityId");

    c.Count(s.stats.monstersKilled, "stats.monstersKilled");
    c.In(s.stats.towersLost, 0, SnapshotLimits::MaxTargetHouses, "stats.towersLost");
    c.Count(s.stats.orbsSpent, "stats.orbsSpent");
    c.Count(s.stats.orbsFound, "stats.orbsFound");
    c.In(s.stats.waveNum, 0, SnapshotLimits::MaxWaveIndex, "stats.waveNum");
    c.In(s.stats.totalDamageDealt, 0.f, SnapshotLimits::MaxHitPoints, "stats.totalDamageDealt");

    c.Factor(s.mana.availableMana, "mana.availableMana");
    c.Factor(s.mana.maxMana, "mana.maxMana");
    c.Factor(s.mana.manaRegenPerTick, "mana.manaRegenPerTick");
    c.Count(s.orbField.leftCount, "orbField.leftCount");
    c.Count(s.orbField.rightCount, "orbField.rightCount");

    const auto& w = s.waves;
    c.In(w.currentWaveIndex, 0, SnapshotLimits::MaxWaveIndex, "waves.currentWaveIndex");
    c.In(w.totalWaves, -1, SnapshotLimits::MaxWaveIndex, "waves.totalWaves");
    c.Ticks(w.holdSpawnTicks, "waves.holdSpawnTicks");
    c.Ticks(w.nextWaveDelayTicks, "waves.nextWaveDelayTicks");
    c.Ticks(w.challengeSleepDelayTicks, "waves.challengeSleepDelayTicks");
    c.Factor(w.currentHpMultiplier, "waves.currentHpMultiplier");
    c.In(w.droppedOrbsSoFar, -SnapshotLimits::MaxCount, SnapshotLimits::MaxCount, "waves.droppedOrbsSoFar");
    c.In(w.auraCooldownTicks, -SnapshotLimits::MaxCount, SnapshotLimits::MaxCount, "waves.auraCooldownTicks");
    c.In(w.elementalWaveStage, 0, SnapshotLimits::MaxWaveIndex, "waves.elementalWaveStage");
    // Only the codes are tested here; IsAcceptable has already dealt with the counts.
    for (const auto& q : w.remainingQueue) {
        c.Small(q.monsterType, "waves.remainingQueue.monsterType");
        c.Small(q.bossType, "waves.remainingQueue.bossType");
        c.Small(q.elementType, "waves.remainingQueue.elementType");
    }

    for (const auto& cd : s.cooldowns) {
        c.Small(cd.school, "cooldowns.school");
        c.Small(cd.spellType, "cooldowns.spellType");
        c.Ticks(cd.remainingFrames, "cooldowns.remainingFrames");
        c.Ticks(cd.totalFrames, "cooldowns.totalFrames");
    }
    for (const auto& h : s.targetHouses) {
        c.Id(h.entityId, "targetHouses.entityId");
        c.Position(h.x, h.y, "targetHouses.position");
        c.Size(h.width, h.height, "targetHouses.size");
        c.Angle(h.rotation, "targetHouses.rotation");
        c.Hp(h.hp, "targetHouses.hp");
        c.Hp(h.maxHp, "targetHouses.maxHp");
        c.Hp(h.shieldHp, "targetHouses.shieldHp");
        c.Hp(h.maxShieldHp, "targetHouses.maxShieldHp");
        c.Ticks(h.shieldRemainingTicks, "targetHouses.shieldRemainingTicks");
    }
    // The portal and ice tower fields are tested on each building, whatever its kind, so unused
    // ones must hold values in range too.
    for (const auto& b : s.buildings) {
        c.Id(b.entityId, "buildings.entityId");
        c.Position(b.x, b.y, "buildings.position");
        c.Size(b.width, b.height, "buildings.size");
        c.Angle(b.rotation, "buildings.rotation");
        c.Hp(b.hp, "buildings.hp");
        c.Hp(b.maxHp, "buildings.maxHp");
        c.Small(b.damageStateIndex, "buildings.damageStateIndex");
        c.Small(b.totalDamageStates, "buildings.totalDamageStates");
        c.Ticks(b.portalSpawnTimer, "buildings.portalSpawnTimer");
        c.Ticks(b.iceTowerLifeTicks, "buildings.iceTowerLifeTicks");
        c.Ticks(b.iceTowerFireCooldown, "buildings.iceTowerFireCooldown");
        c.Small(b.elementType, "buildings.elementType");
    }
    for (const auto& k : s.creeps) {
        c.Id(k.entityId, "creeps.entityId");
        c.Small(k.archetype, "creeps.archetype");
        c.Small(k.biomeAct, "creeps.biomeAct");
        c.Small(k.bossTier, "creeps.bossTier");
        c.Small(k.elementType, "creeps.elementType");
        c.Position(k.x, k.y, "creeps.position");
        c.Size(k.width, k.height, "creeps.size");
        c.Angle(k.rotation, "creeps.rotation");
        c.Hp(k.hp, "creeps.hp");
        c.Hp(k.maxHp, "creeps.maxHp");
        c.Hp(k.shieldHp, "creeps.shieldHp");
        c.Hp(k.maxShieldHp, "creeps.maxShieldHp");
        c.Factor(k.speed, "creeps.speed");
        c.Factor(k.damage, "creeps.damage");
        c.Angle(k.angle, "creeps.angle");
        c.Small(k.animDirection, "creeps.animDirection");
        c.Ticks(k.attackCooldownTicks, "creeps.attackCooldownTicks");
        c.Small(k.whispState, "creeps.whispState");
        c.Id(k.whispGroupId, "creeps.whispGroupId");
        c.Count(k.whispChargeCount, "creeps.whispChargeCount");
        c.Angle(k.orbitAngleDeg, "creeps.orbitAngleDeg");
        c.Ticks(k.orbitTimerTicks, "creeps.orbitTimerTicks");
        c.Ticks(k.collapseTicks, "creeps.collapseTicks");
        // An empty list passes; a single bad entry refuses the whole snapshot. The lengths are
        // compared with the group limit later, in IsAcceptable.
        for (const int32_t e : k.constituentElements) c.Small(e, "creeps.constituentElements");
        for (const float hp : k.constituentHps) c.Hp(hp, "creeps.constituentHps");
        c.Ticks(k.dodgeCooldownTicks, "creeps.dodgeCooldownTicks");
        for (const auto& b : k.buffs) {
            c.Small(b.buffType, "buffs.buffType");
            // Only an aura lasts for ever (it is not restored); burns and slows run out.
            const bool timed = b.buffType == static_cast<int32_t>(BuffType::Burn) ||
                               b.buffType == static_cast<int32_t>(BuffType::Slow);
            // Burns and slows are tested whatever they hold, so for them the unlimited marker gets
            // no exemption. Another buff with the marker skips the test, and with 50 ticks left it
            // is tested like the rest.
            if (timed || b.remainingTicks != CreepBuff::LifetimeUnlimited)
                c.In(b.remainingTicks, 0, SnapshotLimits::MaxTicks, "buffs.remainingTicks");
            c.Factor(b.power, "buffs.power");
            c.Factor(b.tickDamage, "buffs.tickDamage");
        }
    }
    for (const auto& m : s.summoners) {
        c.Id(m.entityId, "summoners.entityId");
        c.Small(m.lichTier, "summoners.lichTier");
        c.Position(m.x, m.y, "summoners.position");
        c.Size(m.width, m.height, "summoners.size");
        c.Factor(m.damage, "summoners.damage");
        c.Ticks(m.lifeRemainingTicks, "summoners.lifeRemainingTicks");
        c.Ticks(m.attackCooldownTicks, "summoners.attackCooldownTicks");
        c.Factor(m.powerBuffLevel, "summoners.powerBuffLevel");
    }
}
}  // namespace

// The reason is written only on refusal, so a caller's old text survives a true result.
bool SnapshotLimits::IsAcceptable(const BattleSnapshotData& s, std::string* reason) {
    if (!CatalogBuilder::IsSafeResourceId(s.levelId)) return Fail(reason, "level id is not a resource id");
    // 64 bits wide, so adding up many 32-bit counts does not overflow.
    int64_t queued = 0;
    for (const auto& q : s.waves.remainingQueue) {
        if (q.count > MaxQueueRecordCount) return Fail(reason, "queued wave record too large");
        // Each record counts as at least one, so records with 0 or a negative count cannot lower
        // the sum, and the number of records is bounded too: counts of 5, 0 and -3 add up to 7.
        queued += q.count > 1 ? q.count : 1;
    }
    if (queued > MaxQueuedMonsters) return Fail(reason, "too many queued monsters");
    if (Over(s.creeps.size(), MaxCreeps)) return Fail(reason, "too many creeps");
    if (Over(s.buildings.size(), MaxBuildings)) return Fail(reason, "too many buildings");
    if (Over(s.targetHouses.size(), MaxTargetHouses)) return Fail(reason, "too many target houses");
    if (Over(s.summoners.size(), MaxSummoners)) return Fail(reason, "too many summoners");
    if (Over(s.cooldowns.size(), MaxCooldowns)) return Fail(reason, "too many cooldowns");
    // Restored as empty lists; a file may still not fill memory with them.
    if (Over(s.shoots.size(), MaxCreeps) || Over(s.challengeHazards.size(), MaxBuildings))
        return Fail(reason, "too many records");
    RangeCheck range;
    CheckValues(s, range);
    if (!range.Failed().empty()) return Fail(reason, range.Failed() + " out of range");
    // Group sizes are counted from the creeps themselves, over the whole list, so a group whose
    // members are scattered among other creeps is still added up.
    std::map<int32_t, int32_t> groupSizes;
    for (const auto& c : s.creeps) {
        if (Over(c.buffs.size(), MaxBuffsPerCreep)) return Fail(reason, "too many buffs on a creep");
        if (Over(c.constituentElements.size(), MaxGroupMembers) || Over(c.constituentHps.size(), MaxGroupMembers))
            return Fail(reason, "too many joined whisps");
        // The count goes up before it is compared, and only for creeps in a group with a positive
        // id, so a full group passes and the next member refuses the snapshot.
        if (c.isInGroup && c.whispGroupId > 0 && ++groupSizes[c.whispGroupId] > MaxGroupMembers)
            return Fail(reason, "too many whisps in a group");
    }
    return true;
}

}  // namespace gv
