/*
 * Carries an owner toward a fixed point. SetTarget arms a journey, each physics tick either steps
 * or snaps onto the point, and HasArrived then blocks further ticks until SetTarget clears it.
 */
#include "ai/TargetMovableComponent.h"

#include <algorithm>
#include <cmath>

#include "core/GameConfig.h"
#include "core/MathUtils.h"
#include "simulation/BaseModel.h"

namespace gv {

TargetMovableComponent::TargetMovableComponent(float speed, float targetX, float targetY, float arrivalRadiusNorm)
    : MovableComponent(speed, 0.f, true), TargetX(targetX), TargetY(targetY), ArrivalRadiusNorm(arrivalRadiusNorm) {}

void TargetMovableComponent::SetTarget(float currentX, float currentY, float targetX, float targetY, float speed) {
    TargetX = targetX;
    TargetY = targetY;
    HasArrived = false;
    AimAtNormalized(currentX, currentY, targetX, targetY, speed);
}

void TargetMovableComponent::OnUpdatePhysics(BaseModel* owner, WorldModel* world) {
    if (!Enabled() || HasArrived || !owner) return;
    const float vw = GameConfig::ViewWidth();
    const float dx = (TargetX - owner->X) * vw;
    const float dy = (TargetY - owner->Y) * GameConfig::ViewHeight();
    // One step's length replaces the radius when it is larger, so the last step cannot overshoot
    // the point: at speed 0.01, radius 0.005 and view width 480 the threshold is 4.8 pixels, not
    // 2.4.
    const float threshold = std::max(ArrivalRadiusNorm * vw, Speed * vw);
    if (std::sqrt(dx * dx + dy * dy) > threshold) {
        AngleDeg = MathUtils::CalculateAngle(0.f, 0.f, dx, dy);
        StepStraight(*owner);
        return;
    }
    owner->X = TargetX;
    owner->Y = TargetY;
    // Set before the callback, so a callback that calls SetTarget keeps its new journey.
    HasArrived = true;
    if (OnArrived) OnArrived(owner, world);
}

std::shared_ptr<ModelComponent> TargetMovableComponent::Clone() const {
    // Heading and flags are not constructor arguments and are copied by hand; OnArrived is not
    // carried over.
    auto c = std::make_shared<TargetMovableComponent>(Speed, TargetX, TargetY, ArrivalRadiusNorm);
    c->AngleDeg = AngleDeg;
    c->UseViewRatio = UseViewRatio;
    c->HasArrived = HasArrived;
    c->SetEnabled(Enabled());
    return c;
}

}  // namespace gv
