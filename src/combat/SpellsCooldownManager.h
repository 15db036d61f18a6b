#pragma once
// One countdown per (school, slot): a spell on cooldown cannot be cast until its
// entry runs out. Stepped once per tick by the world.
#include <cstdint>
#include <vector>

#include "core/Enums.h"
#include "simulation/WorldControllers.h"

namespace gv {

struct CooldownEntry {
    MagicSchool School = MagicSchool::None;
    SpellSlotType Slot = SpellSlotType::None;
    int32_t RemainingTicks = 0;
    int32_t TotalTicks = 0;
};

class SpellsCooldownManager : public ICooldownController {
public:
    SpellsCooldownManager() = default;

    void UpdatePhysics(WorldModel* world) override;
    bool IsOnCooldown(MagicSchool school, SpellSlotType slot) const override;
    int32_t GetRemainingTicks(MagicSchool school, SpellSlotType slot) const override;
    int32_t GetTotalTicks(MagicSchool school, SpellSlotType slot) const override;
    void StartCooldown(MagicSchool school, SpellSlotType slot, int32_t totalTicks) override;
    void CaptureSnapshot(std::vector<CooldownSnapshotData>& dst) const override;
    void RestoreSnapshot(const std::vector<CooldownSnapshotData>& src) override;

    void Reset() { _entries.clear(); }
    const std::vector<CooldownEntry>& Entries() const { return _entries; }

private:
    const CooldownEntry* Find(MagicSchool school, SpellSlotType slot) const;

    std::vector<CooldownEntry> _entries;
};

}  // namespace gv
