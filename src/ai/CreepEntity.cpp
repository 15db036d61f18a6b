/*
 * Carries a creep from setup through its per-tick step to its death. Boss and health scaling
 * change its base numbers, each step runs the buffs before the base movement, and damage passes
 * through the fire and ice rule before the base class applies it. A killing hit only switches the
 * creep off and queues the kill for after physics.
 */
#include "ai/CreepEntity.h"

#include <algorithm>
#include <cmath>

#include "ai/MovableComponent.h"
#include "combat/CombatConstants.h"
#include "combat/CreepBuffAura.h"
#include "combat/PassiveSkillCalculator.h"
#include "simulation/WorldModel.h"

namespace gv {

// The act is held to 0..2, so 5 becomes 2. The calculator is a borrowed pointer that may be null
// and must outlive the creep.
CreepEntity::CreepEntity(MonsterArchetype archetype, int32_t biomeAct, const PassiveSkillCalculator* calculator)
    : Archetype(archetype), BiomeAct(std::clamp(biomeAct, 0, 2)), Calculator(calculator) {
    SetKind(ModelKind::Creep);
    IsActive = true;
    IsVisible = true;
    CanBeDestroyed = true;
    AnimSpeedTicks = 4;
    AnimFrameCount = 16;
    AnimPlayMode = gv::AnimPlayMode::Loop;
}

// The factors multiply the current values, so a second call would stack on the first. Health is
// refilled to the new maximum.
void CreepEntity::ApplyBossAura(BossAuraTier tier, WorldModel* world) {
    if (tier == BossAuraTier::None) return;
    const bool second = tier == BossAuraTier::Aura2;
    MaxHp *= second ? CombatConstants::BossAura2HpMult : CombatConstants::BossAura1HpMult;
    Hp = MaxHp;
    BossTier = tier;
    BaseSpeed *= CombatConstants::BossSpeedMult;
    // The mover keeps its own speed, so it has to be given the new one.
    if (auto* mover = GetComponent<MovableComponent>()) mover->Speed = BaseSpeed;
    const float size = second ? CombatConstants::BossAura2SizeMult : CombatConstants::BossAura1SizeMult;
    WidthDp *= size;
    HeightDp *= size;
    Buffs.ApplyBuff(std::make_shared<CreepBuffAura>(tier), this, world);
}

void CreepEntity::ApplyHpMultiplier(float mult) {
    // A factor of about 1 returns before the refill, so a hurt creep stays hurt.
    if (mult <= 0.f || std::fabs(mult - 1.f) <= 0.000001f) return;
    MaxHp *= mult;
    Hp = MaxHp;
}

void CreepEntity::RunCreepStep(WorldModel* world) {
    Buffs.UpdatePhysics(this, world);
    // Tested again because the buff update may have ended the creep.
    if (IsActive && !IsDestroyed) RunBaseStep(world);
}

void CreepEntity::UpdatePhysics(WorldModel* world) {
    if (!IsActive || IsDestroyed) return;
    RunCreepStep(world);
}

float CreepEntity::OnDamage(float damage, gv::ElementType element, BaseModel* source, WorldModel* world) {
    if (!IsActive || IsDestroyed || damage <= 0.f) return 0.f;
    // Raises the hit before the base sees it: at a multiplier of 1.5, 10 becomes 15.
    if ((element == gv::ElementType::Fire && HasProperty(EntityPropertyFlags::Slowed)) ||
        (element == gv::ElementType::Ice && HasProperty(EntityPropertyFlags::Burning)))
        damage *= Calculator ? Calculator->GetFireAndIceMultiplier() : 1.f;
    const float dealt = BaseModel::OnDamage(damage, element, source, world);
    if (dealt > 0.f && world) world->Stats.totalDamageDealt += dealt;
    // Only a hit that did harm can kill: an invulnerable creep (a whisp group has no
    // hit points of its own) stays alive whatever reaches it.
    if (dealt > 0.f && Hp <= 0.f && IsActive) {
        // Cleared before queuing, so a later hit in the same tick returns 0 above and the kill is
        // queued once.
        IsActive = false;
        if (world)
            world->PostPhysics.Enqueue(PostActionType::KillCreep, SharedSelf(), SharedOf(source), nullptr, 0,
                                       ManaRewardBase, BossTier != BossAuraTier::None);
    }
    return dealt;
}

void CreepEntity::OnDestroyed(WorldModel* world) {
    Buffs.RemoveAll(this, world);
    BaseModel::OnDestroyed(world);
}

// Builds a plain CreepEntity, so a derived type needs its own override, and a new field must be
// added here by hand. The target house is shared with the original, not cloned.
std::shared_ptr<BaseModel> CreepEntity::DeepClone() const {
    auto clone = std::make_shared<CreepEntity>(Archetype, BiomeAct, Calculator);
    clone->BossTier = BossTier;
    clone->BaseSpeed = BaseSpeed;
    clone->MeleeDamage = MeleeDamage;
    clone->ManaRewardBase = ManaRewardBase;
    clone->CanDestroyObstacles = CanDestroyObstacles;
    clone->CanSpawnLich = CanSpawnLich;
    clone->IsJoinedOrGroupWhisp = IsJoinedOrGroupWhisp;
    clone->MonsterAnimKey = MonsterAnimKey;
    clone->CurrentTargetHouse = CurrentTargetHouse;
    clone->IsAttacking = IsAttacking;
    CopyBaseFieldsTo(*clone);
    return clone;
}

}  // namespace gv
