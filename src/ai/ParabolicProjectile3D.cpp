/*
 * Flies a mage's shot to its target and applies the effect on landing. The constructor wires the
 * motion component's OnLanded to HandleLanded, which either queues a crystal border or shields the
 * target. Adding the border and removing the shot go through the PostPhysics queue, so the world's
 * lists are not changed in the middle of the physics step.
 */
#include "ai/ParabolicProjectile3D.h"

#include <cmath>

#include "ai/CristalBorderEntity.h"
#include "ai/MageShootMovable3DComponent.h"
#include "combat/CombatConstants.h"
#include "core/GameConfig.h"
#include "core/MathUtils.h"
#include "simulation/RecycledBlocks.h"
#include "simulation/WorldModel.h"

namespace gv {

ParabolicProjectile3D::ParabolicProjectile3D(float startX, float startY, float targetX, float targetY,
                                             bool isCrystalBorder, std::shared_ptr<BaseModel> shieldTarget,
                                             bool verticalOnlyProjection)
    : IsCrystalBorder(isCrystalBorder), ShieldTarget(std::move(shieldTarget)) {
    X = startX;
    Y = startY;
    WidthDp = HeightDp = 30.f;
    SetResourceKey("mage_shoot");
    IsActive = true;
    IsVisible = true;
    UsesCustomProjection = true;
    AnimFrameCount = 16;
    AnimPlayMode = gv::AnimPlayMode::Loop;
    AnimSpeedTicks = 3;
    RotationDeg = MathUtils::CalculateAngle(startX * GameConfig::ViewWidth(), startY * GameConfig::ViewHeight(),
                                            targetX * GameConfig::ViewWidth(), targetY * GameConfig::ViewHeight());
    ParabolicMotion =
        MakeRecycled<MageShootMovable3DComponent>(startX, startY, targetX, targetY, verticalOnlyProjection);
    // The callback holds no strong reference to the shot, so the two never keep each other alive.
    ParabolicMotion->OnLanded = [this](BaseModel* owner, WorldModel* world) { HandleLanded(owner, world); };
    AddComponent(ParabolicMotion);
}

void ParabolicProjectile3D::UpdatePhysics(WorldModel* world) {
    if (!IsActive || IsDestroyed) return;
    RunBaseStep(world);
    // Checked again because a landing during the base step clears IsActive. The spin is 10 degrees
    // per tick, a full turn in 36 ticks, and wraps from 355 to 5.
    if (IsActive && !IsDestroyed) RotationDeg = std::fmod(RotationDeg + 10.f, 360.f);
}

void ParabolicProjectile3D::HandleLanded(BaseModel* /*owner*/, WorldModel* world) {
    if (!world || IsDestroyed) return;
    if (IsCrystalBorder) {
        // The border is placed at the aimed point, not at the shot's last position.
        world->PostPhysics.Enqueue(PostActionType::AddBuilding,
                                   MakeRecycled<CristalBorderEntity>(ParabolicMotion->TargetX, ParabolicMotion->TargetY));
    } else if (ShieldTarget && ShieldTarget->IsActive && !ShieldTarget->IsDestroyed) {
        // A new shield replaces what was left of the old one instead of adding to it. If the
        // target died during the flight, nothing is shielded, but the shot is still removed below.
        ShieldTarget->ShieldHp = CombatConstants::MageAllyShieldHp;
        ShieldTarget->MaxShieldHp = CombatConstants::MageAllyShieldHp;
        ShieldTarget->AddProperty(EntityPropertyFlags::IceShielded);
    }
    IsActive = false;
    world->PostPhysics.Enqueue(PostActionType::RemoveShoot, SharedSelf());
}

}  // namespace gv
