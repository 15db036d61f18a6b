#pragma once
// A snapshot read from disk is outside input: sane upper bounds on every count it
// carries, far above what a real battle reaches, and the check that refuses a
// record outside them (or naming a level id that is not a plain resource id).
#include <cstdint>
#include <string>

namespace gv {

struct BattleSnapshotData;

struct SnapshotLimits {
    static constexpr int32_t MaxQueuedMonsters = 20000;
    static constexpr int32_t MaxQueueRecordCount = 64;
    static constexpr int32_t MaxCreeps = 4000;
    static constexpr int32_t MaxBuildings = 1000;
    static constexpr int32_t MaxTargetHouses = 64;
    static constexpr int32_t MaxSummoners = 500;
    static constexpr int32_t MaxCooldowns = 64;
    static constexpr int32_t MaxBuffsPerCreep = 16;
    static constexpr int32_t MaxGroupMembers = 64;

    // True when the record fits; otherwise false with the reason.
    static bool IsAcceptable(const BattleSnapshotData& snapshot, std::string* reason = nullptr);
};

}  // namespace gv
