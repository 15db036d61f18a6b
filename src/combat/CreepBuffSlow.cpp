/*
 * Slows a creep by scaling its mover's speed down and stretching its animation ticks, and keeps
 * what it needs to undo both. Applying and removing form a pair guarded by one flag, so the
 * scaling happens once however often either is called.
 */
#include "combat/CreepBuffSlow.h"

#include <algorithm>

#include "ai/MovableComponent.h"
#include "combat/PassiveSkillCalculator.h"
#include "core/Numeric.h"
#include "simulation/RecycledBlocks.h"
#include "simulation/WorldModel.h"

namespace gv {

CreepBuffSlow::CreepBuffSlow(float slowFactorS, int32_t durationTicks)
    : CreepBuff(BuffType::Slow, durationTicks), SlowFactorS(slowFactorS) {}

std::shared_ptr<CreepBuffSlow> CreepBuffSlow::Create(const PassiveSkillCalculator* calc) {
    if (!calc) return MakeRecycled<CreepBuffSlow>(1.2f, 360);
    return MakeRecycled<CreepBuffSlow>(calc->GetSlowFactorS(), calc->GetSlowDurationTicks());
}

// S = 1.2 gives 0.8 of the speed; S = 1.95 would give 0.05 and is raised to 0.1, so the creep
// never stops or turns back.
float CreepBuffSlow::SpeedMultiplier() const { return std::max(0.1f, 2.f - SlowFactorS); }

void CreepBuffSlow::OnApply(BaseModel* target, WorldModel* world) {
    if (!target || _appliedToTarget) return;
    _appliedToTarget = true;
    target->AddProperty(EntityPropertyFlags::Slowed);
    if (auto* mover = target->GetComponent<MovableComponent>()) mover->Speed *= SpeedMultiplier();
    _originalAnimSpeedTicks = target->AnimSpeedTicks;
    target->SlowFactor = SlowFactorS;
    // With S = 1.2 an animation of 20 ticks takes 24; the floor of 1 keeps the count positive.
    target->AnimSpeedTicks =
        std::max(1, SafeRoundToInt(SlowFactorS * static_cast<float>(_originalAnimSpeedTicks)));
    if (world)
        world->Events.RequestVfx("ice_frost", target->X, target->Y, 1.f, static_cast<float>(RemainingTicks),
                                 SharedOf(target));
}

void CreepBuffSlow::OnRemove(BaseModel* target, WorldModel* /*world*/) {
    if (!target || !_appliedToTarget) return;
    _appliedToTarget = false;
    target->RemoveProperty(EntityPropertyFlags::Slowed);
    target->SlowFactor = 1.f;
    const float mult = SpeedMultiplier();
    // Dividing, rather than putting back a saved speed, keeps other changes made to the speed
    // meanwhile. It relies on SlowFactorS being the same as when the slow was applied.
    if (auto* mover = target->GetComponent<MovableComponent>(); mover && mult > 0.001f) mover->Speed /= mult;
    if (_originalAnimSpeedTicks > 0) target->AnimSpeedTicks = _originalAnimSpeedTicks;
}

BuffSnapshotData CreepBuffSlow::ToSnapshot() const {
    BuffSnapshotData s;
    s.buffType = static_cast<int32_t>(BuffType::Slow);
    s.remainingTicks = RemainingTicks;
    s.power = SlowFactorS;
    s.tickDamage = 0.f;
    return s;
}

}  // namespace gv
