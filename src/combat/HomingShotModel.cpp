/*
 * Flies a shot at a moving target and ends it once. Each step checks that the target still lives,
 * aims the mover at its present place, moves, and then tests for arrival or contact. Derived kinds
 * supply the effect of a hit and the cleanup, which runs on a miss too.
 */
#include "combat/HomingShotModel.h"

#include "ai/TargetMovableComponent.h"
#include "combat/CombatCollisionUtils.h"
#include "core/GameConfig.h"
#include "core/MathUtils.h"
#include "simulation/RecycledBlocks.h"
#include "simulation/WorldModel.h"

namespace gv {

namespace {
// Positions are fractions of the view, whose width and height differ, so the angle is taken in
// pixels to match what is seen.
float PixelAngle(const BaseModel& from, float toX, float toY) {
    return MathUtils::CalculateAngle(from.X * GameConfig::ViewWidth(), from.Y * GameConfig::ViewHeight(),
                                     toX * GameConfig::ViewWidth(), toY * GameConfig::ViewHeight());
}
}  // namespace

HomingShotModel::HomingShotModel(std::shared_ptr<BaseModel> target, float startX, float startY, float speed,
                                 float arrivalRadius, float hitFactor)
    : _target(std::move(target)), _hitFactor(hitFactor) {
    X = startX;
    Y = startY;
    IsActive = true;
    IsVisible = true;
    const float tx = _target ? _target->X : startX;
    const float ty = _target ? _target->Y : startY;
    RotationDeg = PixelAngle(*this, tx, ty);
    _mover = MakeRecycled<TargetMovableComponent>(speed, tx, ty, arrivalRadius);
    _mover->SetTarget(X, Y, tx, ty, speed);
    AddComponent(_mover);
}

void HomingShotModel::UpdatePhysics(WorldModel* world) {
    if (!IsActive || IsDestroyed || !world) return;
    if (!_target || !_target->IsActive || _target->IsDestroyed) {
        Finish(*world, false);
        return;
    }
    // The aim is set before the base step, so the mover heads for this tick's position.
    _mover->TargetX = _target->X;
    _mover->TargetY = _target->Y;
    RotationDeg = PixelAngle(*this, _target->X, _target->Y);
    RunBaseStep(world);
    if (_mover->HasArrived || CombatCollisionUtils::Intersect(this, _target.get(), _hitFactor, false))
        Finish(*world, true);
}

void HomingShotModel::Finish(WorldModel& world, bool hit) {
    if (hit) OnReachedTarget(world);
    OnFinished();
    // Going inactive stops further steps while the removal waits in the queue, so a shot cannot
    // hit twice.
    IsActive = false;
    world.PostPhysics.Enqueue(PostActionType::RemoveShoot, SharedSelf());
}

}  // namespace gv
