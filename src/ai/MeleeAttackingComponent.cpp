/*
 * Runs a creep's strikes as a loop over one held target. Each update drops a target that is gone,
 * searches for a new one if needed, checks that the two still touch, and advances the strike; a
 * full cycle requests the effect and deals damage. A kill forces a repath, since the way may now
 * be open, and some creeps then chain straight into the next target. The creep's IsAttacking flag
 * is kept in step with whether a target is held.
 */
#include "ai/MeleeAttackingComponent.h"

#include <algorithm>
#include <cmath>

#include "ai/BuildingObstacleEntity.h"
#include "ai/CreepEntity.h"
#include "ai/PathMovableComponent.h"
#include "combat/CombatCollisionUtils.h"
#include "combat/CombatConstants.h"
#include "core/GameConfig.h"
#include "core/MathUtils.h"
#include "core/Numeric.h"
#include "data/MonsterAnimCalibrationSO.h"
#include "simulation/WorldModel.h"

namespace gv {

namespace {
bool InContact(const BaseModel& creep, const BaseModel& target) {
    return CombatCollisionUtils::Intersect(&creep, &target, CombatConstants::CollMultMeleeAttack, false);
}

// How far (pixels) the entity's contact box reaches sideways from its position: its centre
// shift plus its half-width at the melee multiplier.
float SideReachPx(const BaseModel& e) {
    const float w = std::fabs(e.WidthDp) * GameConfig::Msm();
    return w * (std::fabs(e.RealSize.xcMod) + std::fabs(e.RealSize.xS) * (CombatConstants::CollMultMeleeAttack * 0.5f));
}

// False only where the contact test must fail: the two are farther apart sideways than
// both reaches together. The slack keeps rounding from ever turning away a true contact.
bool MayBeInContact(const BaseModel& creep, float creepReachPx, const BaseModel& target) {
    const float apartPx = std::fabs(creep.X - target.X) * GameConfig::ViewWidth();
    // Reaches of 20 and 30 pixels give a limit of 50.55, so a pair 50.4 apart still gets the full
    // test and one 51 apart is skipped. Written as a negated comparison, it also lets a NaN
    // through to the full test.
    return !(apartPx > (creepReachPx + SideReachPx(target)) * 1.001f + 0.5f);
}

// Aims at the centre of the target's real size rather than its X and Y, which may lie off the
// visible body.
AnimDirectionType FacingToward(const BaseModel& creep, const BaseModel& target) {
    float cx = 0.f, cy = 0.f;
    PathMovableComponent::GetRealSizeCenterNorm(&target, cx, cy);
    return MathUtils::GetAnimAttackDirection(creep.X, creep.Y, cx, cy);
}
}  // namespace

MeleeAttackingComponent::MeleeAttackingComponent(float damage, const PassiveSkillCalculator* calc)
    : _damage(damage), _calc(calc) {}

// Searches in order of priority: living houses, then the obstacle blocking the creep's path, then
// other destructible buildings that count for pathfinding. Within a list the first in contact
// wins, not the nearest. Creeps that cannot destroy obstacles stop after the houses.
std::shared_ptr<BaseModel> MeleeAttackingComponent::FindMeleeTarget(CreepEntity& creep, const WorldModel& world) {
    const float reach = SideReachPx(creep);
    for (const auto& house : world.TargetHouses)
        if (house && !house->IsDestroyed && house->IsActive && house->Hp > 0.f && MayBeInContact(creep, reach, *house) &&
            InContact(creep, *house))
            return house;
    if (!creep.CanDestroyObstacles) return nullptr;
    if (auto* path = creep.GetComponent<PathMovableComponent>()) {
        const auto& blocking = path->BlockingObstacle;
        // IsActive is not required here, matching OnUpdatePhysics, which keeps an inactive
        // obstacle as a valid target.
        if (blocking && !blocking->IsDestroyed && blocking->CanBeDestroyed && InContact(creep, *blocking))
            return blocking;
    }
    for (const auto& b : world.Buildings)
        if (b && !b->IsDestroyed && b->CanBeDestroyed && b->IsActiveForPathFind && MayBeInContact(creep, reach, *b) &&
            InContact(creep, *b))
            return b;
    return nullptr;
}

// The target must not be null, as its position is read at once for the facing.
void MeleeAttackingComponent::StartAttack(CreepEntity& creep, std::shared_ptr<BaseModel> target) {
    _attackTarget = std::move(target);
    creep.IsAttacking = true;
    _attackProgressTicks = 0.f;
    creep.AnimIndex = 0;
    creep.AnimDirection = FacingToward(creep, *_attackTarget);
}

void MeleeAttackingComponent::OnUpdatePhysics(BaseModel* owner, WorldModel* world) {
    if (!world || !owner || !Enabled()) return;
    auto* creep = AsCreep(owner);
    if (!creep) return;

    if (_attackTarget) {
        const bool staticObstacle = _attackTarget->Kind() == ModelKind::Obstacle;
        // An Obstacle may be inactive and still be struck, so only destruction ends the attack on
        // it; other targets must also stay active.
        if (_attackTarget->IsDestroyed || !(_attackTarget->IsActive || staticObstacle)) {
            _attackTarget.reset();
            creep->IsAttacking = false;
        }
    }
    if (!_attackTarget) {
        auto found = FindMeleeTarget(*creep, *world);
        if (!found) {
            creep->IsAttacking = false;
            return;
        }
        StartAttack(*creep, std::move(found));
    }
    // Tested every tick, so a creep that is moved away loses its target, and the unfinished strike
    // deals nothing.
    if (!InContact(*creep, *_attackTarget)) {
        _attackTarget.reset();
        creep->IsAttacking = false;
        return;
    }
    creep->AnimDirection = FacingToward(*creep, *_attackTarget);
    // A SlowFactor of 2 adds 0.5 per tick, so a strike takes 128 ticks instead of 64.
    _attackProgressTicks += 1.f / std::max(creep->SlowFactor, 1.f);
    creep->AnimIndex = std::clamp(SafeFloorToInt(_attackProgressTicks / 4.f), 0, 15);
    if (_attackProgressTicks < BaseAttackFramePeriod) return;

    // Subtracting instead of zeroing carries the overshoot into the next strike. At SlowFactor 1.2
    // the cycle ends on tick 77 with about 64.17, and 0.17 is kept.
    _attackProgressTicks -= BaseAttackFramePeriod;
    float cx = 0.f, cy = 0.f;
    PathMovableComponent::GetRealSizeCenterNorm(_attackTarget.get(), cx, cy);
    // Places the effect just short of halfway to the target's centre: from 0.40 toward 0.50 it
    // appears at 0.448.
    world->Events.RequestVfx("melee_strike", creep->X + (cx - creep->X) * 0.48f, creep->Y + (cy - creep->Y) * 0.48f,
                             1.f, static_cast<float>(creep->AnimDirection), SharedOf(creep));
    // This copy keeps the target alive through OnDamage and the checks after it, even if
    // _attackTarget is released meanwhile.
    const auto target = _attackTarget;
    target->OnDamage(_damage, gv::ElementType::Neutral, creep, world);
    if (!target->IsDestroyed && target->Hp > 0.f) return;

    _attackTarget.reset();
    _attackProgressTicks = 0.f;
    if (auto* path = creep->GetComponent<PathMovableComponent>()) path->ForceRepath();
    // Starting the next attack in the same tick keeps IsAttacking true throughout, so the creep
    // does not drop out of its attack between two obstacles.
    if (creep->CanDestroyObstacles && ShouldUseSeamlessObstacleChain(*creep)) {
        if (auto next = FindMeleeTarget(*creep, *world)) {
            StartAttack(*creep, std::move(next));
            return;
        }
    }
    creep->IsAttacking = false;
}

// Opt-in per monster: without an animation key or an active calibration entry the answer is false,
// and the creep ends its attack after each kill.
bool MeleeAttackingComponent::ShouldUseSeamlessObstacleChain(const CreepEntity& creep) {
    if (creep.MonsterAnimKey.empty()) return false;
    const auto entry = MonsterAnimCalibrationSO::ResolveActiveEntry(creep.MonsterAnimKey);
    return entry && entry->seamlessObstacleChain;
}

// Copies the damage, calculator and enabled state but not the target or progress, so a clone has
// to find its own target.
std::shared_ptr<ModelComponent> MeleeAttackingComponent::Clone() const {
    auto c = std::make_shared<MeleeAttackingComponent>(_damage, _calc);
    c->SetEnabled(Enabled());
    return c;
}

}  // namespace gv
