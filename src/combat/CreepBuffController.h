#pragma once
// The buffs of one creep in the order they were added.
#include <memory>
#include <vector>

#include "combat/CreepBuff.h"

namespace gv {

class CreepBuffController {
public:
    CreepBuffController() { _buffs.reserve(4); }

    const std::vector<std::shared_ptr<CreepBuff>>& ActiveBuffs() const { return _buffs; }

    // Merges into a held buff of the same type (auras never merge), else appends and applies.
    void ApplyBuff(std::shared_ptr<CreepBuff> buff, BaseModel* owner, WorldModel* world);
    void RemoveBuff(BuffType type, BaseModel* owner, WorldModel* world);
    void RemoveAll(BaseModel* owner, WorldModel* world);
    bool HasBuff(BuffType type) const;
    void UpdatePhysics(BaseModel* owner, WorldModel* world);
    void CaptureSnapshots(std::vector<BuffSnapshotData>& dst) const;
    void RestoreSnapshots(const std::vector<BuffSnapshotData>& src, BaseModel* owner, WorldModel* world);

private:
    std::vector<std::shared_ptr<CreepBuff>> _buffs;
};

}  // namespace gv
