/*
 * Burns a creep by dealing it the same fire damage on each step while the count runs down. The
 * total from the calculator is spread evenly over the duration when the buff is created. The
 * burning property goes on with the buff and comes off with it, and a second burn merges into the
 * held one.
 */
#include "combat/CreepBuffBurn.h"

#include <algorithm>

#include "ai/CreepEntity.h"
#include "combat/CombatConstants.h"
#include "combat/PassiveSkillCalculator.h"
#include "simulation/RecycledBlocks.h"
#include "simulation/WorldModel.h"

namespace gv {

namespace {
constexpr int32_t kResonanceEveryTicks = 36;
}

CreepBuffBurn::CreepBuffBurn(float damagePerTick, int32_t durationTicks)
    : CreepBuff(BuffType::Burn, durationTicks), DamagePerTick(damagePerTick) {}

std::shared_ptr<CreepBuffBurn> CreepBuffBurn::Create(const PassiveSkillCalculator* calc) {
    const float total = calc ? calc->GetBurnTotalDamage() : 35.f;
    return MakeRecycled<CreepBuffBurn>(total / static_cast<float>(CombatConstants::BurnDurationTicks),
                                           CombatConstants::BurnDurationTicks);
}

void CreepBuffBurn::OnApply(BaseModel* target, WorldModel* world) {
    if (!target) return;
    target->AddProperty(EntityPropertyFlags::Burning);
    if (world)
        world->Events.RequestVfx("burn", target->X, target->Y, 1.f, static_cast<float>(RemainingTicks),
                                 SharedOf(target));
}

void CreepBuffBurn::RefreshLifetime(const CreepBuff* incoming) {
    CreepBuff::RefreshLifetime(incoming);
    if (incoming && incoming->Type() == BuffType::Burn)
        DamagePerTick = std::max(DamagePerTick, static_cast<const CreepBuffBurn*>(incoming)->DamagePerTick);
}

void CreepBuffBurn::UpdatePhysics(BaseModel* target, WorldModel* world) {
    if (MaxTicks != LifetimeUnlimited) RemainingTicks -= 1;
    if (!target || !target->IsActive || target->IsDestroyed || DamagePerTick <= 0.f) return;
    // The count gates only the visual effect, which shows at remaining counts such as 72, 36 and
    // 0. The multiplier read below sets its strength and leaves DamagePerTick as it is.
    if (world && target->HasProperty(EntityPropertyFlags::Slowed) && RemainingTicks % kResonanceEveryTicks == 0) {
        auto* creep = AsCreep(target);
        if (creep && creep->Calculator) {
            const float mult = creep->Calculator->GetFireAndIceMultiplier();
            if (mult > 1.001f)
                world->Events.RequestVfx("thermal_resonance", target->X, target->Y, mult, 1.f, SharedOf(target));
        }
    }
    // The count drops before the damage, so the step that reaches 0 still hurts and a burn of N
    // ticks deals N hits.
    target->OnDamage(DamagePerTick, gv::ElementType::Fire, nullptr, world);
}

void CreepBuffBurn::OnRemove(BaseModel* target, WorldModel* /*world*/) {
    if (target) target->RemoveProperty(EntityPropertyFlags::Burning);
}

BuffSnapshotData CreepBuffBurn::ToSnapshot() const {
    BuffSnapshotData s;
    s.buffType = static_cast<int32_t>(BuffType::Burn);
    s.remainingTicks = RemainingTicks;
    s.power = 0.f;
    s.tickDamage = DamagePerTick;
    return s;
}

}  // namespace gv
