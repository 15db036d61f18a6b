#pragma once
// Marks a boss; never expires and never merges.
#include "combat/CreepBuff.h"

namespace gv {

class CreepBuffAura : public CreepBuff {
public:
    explicit CreepBuffAura(BossAuraTier tier) : CreepBuff(BuffType::None, LifetimeUnlimited), Tier(tier) {}

    BossAuraTier Tier;

    void OnApply(BaseModel* target, WorldModel* world) override;
    BuffSnapshotData ToSnapshot() const override;
};

}  // namespace gv
