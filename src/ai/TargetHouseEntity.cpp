/*
 * Models a house with hit points, visible damage stages and a timed ice shield. While the shield
 * runs, physics steps restore hit points and hits are weakened and slow the creep that dealt them.
 * Both healing and damage refresh the visible stage. When the hit points run out, the house goes
 * inactive at once and its deletion is queued for after physics.
 */
#include "ai/TargetHouseEntity.h"

#include <algorithm>

#include "ai/CreepEntity.h"
#include "combat/CombatConstants.h"
#include "combat/CreepBuffSlow.h"
#include "combat/PassiveSkillCalculator.h"
#include "core/GameConfig.h"
#include "core/Numeric.h"
#include "simulation/WorldModel.h"

namespace gv {

TargetHouseEntity::TargetHouseEntity(const std::string& resourceKey, float widthDp, float heightDp,
                                     const PassiveSkillCalculator* calc, int32_t damageStateCount)
    : _calc(calc), _damageStateCount(std::max(1, damageStateCount)) {
    SetKind(EntityKind);
    SetResourceKey(resourceKey);
    WidthDp = widthDp;
    HeightDp = heightDp;
    MaxHp = calc ? calc->GetTowerMaxHp() : CombatConstants::BaseTowerHp;
    Hp = MaxHp;
    IsActive = true;
    IsVisible = true;
    IsActiveForPathFind = true;
    CanBeDestroyed = true;
    AddProperty(EntityPropertyFlags::IsTargetHouse);
    IceShieldDamageReduction = calc ? calc->GetIceShieldDamageReductionFraction() : 0.5f;
    IceShieldRegenPerTick = calc ? calc->GetIceShieldRegenPerTick() : 0.005f;
}

// A second activation does not add up: the longer remaining time wins, but reduction and
// regeneration are taken from the newest call, even if they are weaker.
void TargetHouseEntity::ActivateIceShield(int32_t durationTicks, float damageReduction, float regenPerTick) {
    IceShieldRemainingTicks = std::max(IceShieldRemainingTicks, durationTicks);
    IceShieldDamageReduction = std::clamp(damageReduction, 0.f, 1.f);
    IceShieldRegenPerTick = regenPerTick > 0.f ? regenPerTick : 0.f;
    AddProperty(EntityPropertyFlags::IceShielded);
}

// Splits the lost share of hit points into equal stages. With 4 stages and 60 of 100 points left,
// 0.4 * 4 = 1.6 gives stage 1; at 0 points the result 4 is clamped to 3.
void TargetHouseEntity::UpdateDamageVisualState() {
    if (_damageStateCount < 2 || MaxHp <= 0.f) {
        DamageStateIndex = 0;
        return;
    }
    const float ratio = Hp / MaxHp;
    const float lost = ratio < 0.f ? 1.f : 1.f - std::min(ratio, 1.f);
    const int32_t stage =
        std::clamp(SafeFloorToInt(lost * static_cast<float>(_damageStateCount)), 0, _damageStateCount - 1);
    DamageStateIndex = stage;
    AnimIndex = stage;
}

void TargetHouseEntity::UpdatePhysics(WorldModel* world) {
    if (!IsActive || IsDestroyed) return;
    if (IceShieldRemainingTicks > 0) {
        // Counted down before healing, so the last tick still heals and then removes the shield
        // property.
        IceShieldRemainingTicks -= 1;
        if (Hp < MaxHp) {
            Hp = std::min(MaxHp, Hp + IceShieldRegenPerTick);
            UpdateDamageVisualState();
        }
        if (IceShieldRemainingTicks <= 0) {
            IceShieldRemainingTicks = 0;
            RemoveProperty(EntityPropertyFlags::IceShielded);
        }
    }
    RunBaseStep(world);
}

float TargetHouseEntity::OnDamage(float damage, gv::ElementType element, BaseModel* source, WorldModel* world) {
    if (!IsActive || IsDestroyed || damage <= 0.f || GameConfig::DebugFlags::GodMode) return 0.f;
    if (IceShieldRemainingTicks > 0) {
        // Reduced before the base class sees it, so the damage dealt and reported is the weakened
        // amount.
        damage *= 1.f - IceShieldDamageReduction;
        if (auto* creep = ModelAs<CreepEntity>(source)) creep->Buffs.ApplyBuff(CreepBuffSlow::Create(_calc), creep, world);
    }
    const float dealt = BaseModel::OnDamage(damage, element, source, world);
    UpdateDamageVisualState();
    if (world) world->Events.NotifyTargetHouseDamaged(SharedSelf(), dealt);
    if (Hp <= 0.f && IsActive) {
        // Going inactive first makes further hits return early, so the deletion is queued only
        // once.
        IsActive = false;
        if (world) world->PostPhysics.Enqueue(PostActionType::DeleteTargetHouse, SharedSelf());
    }
    return dealt;
}

}  // namespace gv
