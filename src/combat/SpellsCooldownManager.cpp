/*
 * Keeps a short list of running cooldowns, in which a missing entry means the spell is ready.
 * StartCooldown adds or restarts an entry, UpdatePhysics counts it down and erases it at the end,
 * and the queries search the list by school and slot. Snapshots copy the same list out and back.
 */
#include "combat/SpellsCooldownManager.h"

#include "core/BattleSnapshotData.h"
#include "simulation/WorldModel.h"

namespace gv {

const CooldownEntry* SpellsCooldownManager::Find(MagicSchool school, SpellSlotType slot) const {
    for (const auto& e : _entries)
        if (e.School == school && e.Slot == slot) return &e;
    return nullptr;
}

void SpellsCooldownManager::UpdatePhysics(WorldModel* world) {
    // Runs backwards because erasing shifts later entries down; those have already been stepped.
    for (size_t i = _entries.size(); i-- > 0;) {
        // A copy, since the entry may be erased before the event below reports it.
        CooldownEntry entry = _entries[i];
        // A cooldown started at 3 reports 2, 1 and 0 on three steps, and is erased on the last.
        if (entry.RemainingTicks > 1) {
            --_entries[i].RemainingTicks;
            entry.RemainingTicks = _entries[i].RemainingTicks;
        } else {
            _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(i));
            entry.RemainingTicks = 0;
        }
        if (world) world->Events.NotifyCooldownChanged(entry.School, entry.Slot, entry.RemainingTicks, entry.TotalTicks);
    }
}

bool SpellsCooldownManager::IsOnCooldown(MagicSchool school, SpellSlotType slot) const {
    return GetRemainingTicks(school, slot) > 0;
}

int32_t SpellsCooldownManager::GetRemainingTicks(MagicSchool school, SpellSlotType slot) const {
    const auto* e = Find(school, slot);
    return e ? e->RemainingTicks : 0;
}

int32_t SpellsCooldownManager::GetTotalTicks(MagicSchool school, SpellSlotType slot) const {
    const auto* e = Find(school, slot);
    return e ? e->TotalTicks : 0;
}

void SpellsCooldownManager::StartCooldown(MagicSchool school, SpellSlotType slot, int32_t totalTicks) {
    // Ignored, so this cannot be used to cancel a running cooldown.
    if (totalTicks <= 0) return;
    for (auto& e : _entries) {
        if (e.School == school && e.Slot == slot) {
            // A restart overwrites, even with a shorter time, and keeps one entry per pair.
            e.RemainingTicks = totalTicks;
            e.TotalTicks = totalTicks;
            return;
        }
    }
    _entries.push_back({school, slot, totalTicks, totalTicks});
}

void SpellsCooldownManager::CaptureSnapshot(std::vector<CooldownSnapshotData>& dst) const {
    dst.clear();
    for (const auto& e : _entries)
        dst.push_back({static_cast<int32_t>(e.School), static_cast<int32_t>(e.Slot), e.RemainingTicks, e.TotalTicks});
}

void SpellsCooldownManager::RestoreSnapshot(const std::vector<CooldownSnapshotData>& src) {
    _entries.clear();
    for (const auto& rec : src) {
        if (rec.remainingFrames <= 0) continue;
        // A record without a usable total takes the remaining time instead: 40 left of 0 becomes
        // 40 of 40.
        _entries.push_back({static_cast<MagicSchool>(rec.school), static_cast<SpellSlotType>(rec.spellType),
                            rec.remainingFrames, rec.totalFrames > 0 ? rec.totalFrames : rec.remainingFrames});
    }
}

}  // namespace gv
