#pragma once
// A snapshot read from disk is outside input: bounds on every list it carries, set
// from what a live battle can hold, a range for every number in it that a live
// battle can produce (with room, and far from the ends of its type, so that no
// counter of a resumed battle can run over), and the check that refuses a record
// outside them (or naming a level id that is not a plain resource id).
#include <cstdint>
#include <string>

namespace gv {

struct BattleSnapshotData;

struct SnapshotLimits {
    static constexpr int32_t MaxQueuedMonsters = 20000;
    static constexpr int32_t MaxQueueRecordCount = 64;
    // The wave sources stop spawning at CombatConstants::MaxLiveCreeps; what is on the
    // field then (whisps that split, monsters queued that tick) stays well below this.
    static constexpr int32_t MaxCreeps = 4000;
    // Every map object, the capped crystal borders and room for the towers of spells.
    static constexpr int32_t MaxBuildings = 3000;
    static constexpr int32_t MaxTargetHouses = 1000;
    static constexpr int32_t MaxSummoners = 1000;
    static constexpr int32_t MaxCooldowns = 64;
    static constexpr int32_t MaxBuffsPerCreep = 16;
    static constexpr int32_t MaxGroupMembers = 64;

    static constexpr int64_t MaxSimulationTick = int64_t{1} << 40;  // ~1,000 years of play
    static constexpr int32_t MaxEntityId = 1'000'000'000;
    static constexpr int32_t MaxTicks = 1'000'000;     // any countdown, cooldown, lifetime or timer
    static constexpr int32_t MaxCount = 100'000'000;   // statistics and running counters
    static constexpr int32_t MaxWaveIndex = 1'000'000;
    static constexpr float MinPosition = -2.f;         // normalised field coordinates, with room off the field
    static constexpr float MaxPosition = 3.f;
    static constexpr float MaxSizeDp = 100000.f;
    static constexpr float MaxHitPoints = 1e12f;
    static constexpr float MaxAngleDeg = 1e6f;
    static constexpr float MaxFactor = 1e6f;           // mana, multipliers, powers, damages, speeds

    // True when the record fits; otherwise false with the reason.
    static bool IsAcceptable(const BattleSnapshotData& snapshot, std::string* reason = nullptr);
};

}  // namespace gv
