/*
 * Carries one aimed shot from launch to its end. Launch places it and gives the mover its heading;
 * UpdatePhysics then runs the base step, drops the shot once it is well outside the field, and
 * otherwise tests creeps before buildings. The first overlap goes to RegisterHit, which spends the
 * shot and queues the hit and the removal. IsActive and HasHit together make sure that a spent
 * shot is not stepped or tested again.
 */
#include "combat/PreparedSpellModel.h"

#include "ai/BuildingObstacleEntity.h"
#include "ai/CreepEntity.h"
#include "ai/CristalBorderEntity.h"
#include "ai/MovableComponent.h"
#include "ai/PortalEntity.h"
#include "combat/CombatCollisionUtils.h"
#include "combat/CombatConstants.h"
#include "combat/PassiveSkillCalculator.h"
#include "simulation/RecycledBlocks.h"
#include "simulation/WorldModel.h"

namespace gv {

PreparedSpellModel::PreparedSpellModel(MagicSchool school, gv::ElementType element,
                                       const PassiveSkillCalculator* calc)
    : School(school), Calc(calc) {
    SetKind(EntityKind);
    ElementType = element;
    IsActive = true;
    IsVisible = true;
    AnimFrameCount = 16;
    AnimSpeedTicks = 3;
    AnimPlayMode = gv::AnimPlayMode::Loop;
    _mover = MakeRecycled<MovableComponent>(CombatConstants::DefaultPreparedSpellSpeed, 90.f, true);
    AddComponent(_mover);
}

void PreparedSpellModel::Launch(float startXNorm, float startYNorm, float angleDeg, float speed) {
    X = startXNorm;
    Y = startYNorm;
    // The drawn rotation lags the flight angle by a quarter turn: a launch at 90 degrees is drawn
    // at 0, while the mover below gets the unshifted 90.
    RotationDeg = angleDeg - 90.f;
    _mover->SetMotion(speed > 0.f ? speed : CombatConstants::DefaultPreparedSpellSpeed, angleDeg);
}

bool PreparedSpellModel::BlocksPlayerProjectiles(const BaseModel* building) {
    if (!building) return false;
    switch (building->Kind()) {
        case ModelKind::CristalBorder:
        case ModelKind::Portal: return true;
        case ModelKind::Obstacle: return static_cast<const BuildingObstacleEntity*>(building)->BlocksPlayerProjectiles;
        default: return false;
    }
}

void PreparedSpellModel::UpdatePhysics(WorldModel* world) {
    if (!IsActive || IsDestroyed || !world || HasHit) return;
    RunBaseStep(world);
    // Positions are fractions of the field, so a shot may go a tenth beyond an edge before it is
    // dropped: 1.05 flies on, 1.11 is removed. The return skips the hit tests.
    if (X < -0.1f || X > 1.1f || Y < -0.1f || Y > 1.1f) {
        IsActive = false;
        world->PostPhysics.Enqueue(PostActionType::RemoveShoot, SharedSelf());
        return;
    }
    for (size_t i = 0; i < world->Creeps.size(); ++i) {
        BaseModel* creep = world->Creeps[i].get();
        if (!creep || !creep->IsActive || creep->IsDestroyed || creep->HasProperty(EntityPropertyFlags::Invulnerable))
            continue;
        // The plain box test comes first, so the finer test runs just for pairs that are already
        // close.
        if (CombatCollisionUtils::SimpleBoxIntersect(this, creep) &&
            CombatCollisionUtils::Intersect(this, creep, CombatConstants::CollMultProjectileVsCreep, false)) {
            RegisterHit(creep, world);
            return;
        }
    }
    // Reached when no creep was hit, so a shot overlapping both a creep and a portal counts as a
    // creep hit.
    for (size_t i = 0; i < world->Buildings.size(); ++i) {
        BaseModel* b = world->Buildings[i].get();
        if (!b || !b->IsActive || b->IsDestroyed || b->HasProperty(EntityPropertyFlags::Invulnerable)) continue;
        if (!BlocksPlayerProjectiles(b)) continue;
        if (CombatCollisionUtils::SimpleBoxIntersect(this, b) &&
            CombatCollisionUtils::RotatedIntersect(this, b, CombatConstants::CollMultProjectileVsBuildingObb)) {
            RegisterHit(b, world);
            return;
        }
    }
}

void PreparedSpellModel::RegisterHit(BaseModel* target, WorldModel* world) {
    // Both flags are set before the world check, so the shot is spent even when no world is given.
    IsActive = false;
    HasHit = true;
    if (!world) return;
    const float damage = GetDamage();
    // The hit is queued ahead of the removal, and the damage is worked out now and travels with
    // the action.
    world->PostPhysics.Enqueue(PostActionType::ShootHit, SharedSelf(), SharedOf(target), nullptr,
                               static_cast<int32_t>(ElementType), damage);
    world->PostPhysics.Enqueue(PostActionType::RemoveShoot, SharedSelf());
    // Effects appear halfway between shot and target: 0.40 and 0.50 give 0.45. Without a target
    // the shot's own position is used.
    const float hx = target ? (target->X + X) * 0.5f : X;
    const float hy = target ? (target->Y + Y) * 0.5f : Y;
    if (AsCreep(target) && Calc &&
        ((ElementType == gv::ElementType::Fire && target->HasProperty(EntityPropertyFlags::Slowed)) ||
         (ElementType == gv::ElementType::Ice && target->HasProperty(EntityPropertyFlags::Burning)))) {
        const float scale = Calc->GetFireAndIceMultiplier();
        // The small margin above 1 keeps a neutral multiplier from showing the effect. The
        // multiplier sets the size of the visual here and leaves the queued damage as it is.
        if (scale > 1.001f)
            world->Events.RequestVfx("thermal_resonance", hx, hy, scale, static_cast<float>(ElementType),
                                     SharedOf(target));
    }
    if (!HitEffectKey.empty()) world->Events.RequestVfx(HitEffectKey, hx, hy, 1.f, 0.f);
    if (!HitSfxKey.empty()) world->Events.RequestSfx(HitSfxKey, 1.f);
    world->Events.NotifyProjectileImpact(SharedSelf(), hx, hy, ElementType);
}

}  // namespace gv
