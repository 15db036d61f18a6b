/*
 * Puts the boss property on its creep and writes a snapshot record with no buff type, its tier
 * carried as the power.
 */
#include "combat/CreepBuffAura.h"

#include "simulation/BaseModel.h"

namespace gv {

void CreepBuffAura::OnApply(BaseModel* target, WorldModel* /*world*/) {
    if (target) target->AddProperty(EntityPropertyFlags::IsBoss);
}

BuffSnapshotData CreepBuffAura::ToSnapshot() const {
    BuffSnapshotData s;
    s.buffType = static_cast<int32_t>(BuffType::None);
    s.remainingTicks = LifetimeUnlimited;
    s.power = static_cast<float>(Tier);
    s.tickDamage = 0.f;
    return s;
}

}  // namespace gv
