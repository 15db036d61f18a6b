#include "levels/SnapshotLimits.h"

#include <cstddef>
#include <map>

#include "core/BattleSnapshotData.h"
#include "data/CatalogBuilder.h"

namespace gv {

namespace {
bool Fail(std::string* reason, std::string text) {
    if (reason) *reason = std::move(text);
    return false;
}
bool Over(size_t count, int32_t limit) { return count > static_cast<size_t>(limit); }
}  // namespace

bool SnapshotLimits::IsAcceptable(const BattleSnapshotData& s, std::string* reason) {
    if (!CatalogBuilder::IsSafeResourceId(s.levelId)) return Fail(reason, "level id is not a resource id");
    int64_t queued = 0;
    for (const auto& q : s.waves.remainingQueue) {
        if (q.count > MaxQueueRecordCount) return Fail(reason, "queued wave record too large");
        queued += q.count > 1 ? q.count : 1;
    }
    if (queued > MaxQueuedMonsters) return Fail(reason, "too many queued monsters");
    if (Over(s.creeps.size(), MaxCreeps)) return Fail(reason, "too many creeps");
    if (Over(s.buildings.size(), MaxBuildings)) return Fail(reason, "too many buildings");
    if (Over(s.targetHouses.size(), MaxTargetHouses)) return Fail(reason, "too many target houses");
    if (Over(s.summoners.size(), MaxSummoners)) return Fail(reason, "too many summoners");
    if (Over(s.cooldowns.size(), MaxCooldowns)) return Fail(reason, "too many cooldowns");
    std::map<int32_t, int32_t> groupSizes;
    for (const auto& c : s.creeps) {
        if (Over(c.buffs.size(), MaxBuffsPerCreep)) return Fail(reason, "too many buffs on a creep");
        if (Over(c.constituentElements.size(), MaxGroupMembers) || Over(c.constituentHps.size(), MaxGroupMembers))
            return Fail(reason, "too many joined whisps");
        if (c.isInGroup && c.whispGroupId > 0 && ++groupSizes[c.whispGroupId] > MaxGroupMembers)
            return Fail(reason, "too many whisps in a group");
    }
    return true;
}

}  // namespace gv
