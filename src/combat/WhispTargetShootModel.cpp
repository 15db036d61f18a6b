/*
 * A homing shot that hands its target, start point and speed to HomingShotModel and keeps only the
 * damage; OnReachedTarget then hurts the tower and asks the world for an explosion effect at the
 * shot's own position.
 */
#include "combat/WhispTargetShootModel.h"

#include "combat/CombatConstants.h"
#include "simulation/WorldModel.h"

namespace gv {

WhispTargetShootModel::WhispTargetShootModel(std::shared_ptr<BaseModel> targetTower, float startX, float startY,
                                             float damage)
    : HomingShotModel(std::move(targetTower), startX, startY, CombatConstants::WhispBeamSpeed, 0.02f, 1.0f),
      _damage(damage) {
    WidthDp = HeightDp = 32.f;
    SetResourceKey("whisp_shoot");
    ElementType = gv::ElementType::Neutral;
    AnimFrameCount = 16;
    AnimPlayMode = gv::AnimPlayMode::Loop;
    AnimSpeedTicks = 3;
}

void WhispTargetShootModel::OnReachedTarget(WorldModel& world) {
    _target->OnDamage(_damage, gv::ElementType::Neutral, this, &world);
    world.Events.RequestVfx("whisp_expl", X, Y, 1.f, 0.f);
}

}  // namespace gv
