/*
 * Turns a speed and a heading into a straight step per physics tick. Derived movers change
 * AngleDeg and reuse StepStraight, so both follow the same velocity rules.
 */
#include "ai/MovableComponent.h"

#include <cmath>
#include <numbers>

#include "core/GameConfig.h"
#include "core/MathUtils.h"
#include "simulation/BaseModel.h"

namespace gv {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;
}

MovableComponent::MovableComponent(float speed, float angleDeg, bool useViewRatio)
    : Speed(speed), AngleDeg(MathUtils::NormalizeAngle(angleDeg)), UseViewRatio(useViewRatio) {
    AddKind(KindBit);
}

float MovableComponent::VelocityX() const { return Speed * std::cos(AngleDeg * kDegToRad); }

float MovableComponent::VelocityY() const {
    return Speed * std::sin(AngleDeg * kDegToRad) * (UseViewRatio ? GameConfig::ViewRatio() : 1.f);
}

void MovableComponent::SetMotion(float speed, float angleDeg) {
    Speed = speed;
    AngleDeg = MathUtils::NormalizeAngle(angleDeg);
}

// The angle is taken in pixels because normalised axes differ in scale. In a 1920 by 1080 view an
// offset of (0.1, 0.1) is 192 by 108 px, a heading of about 29 degrees, not 45.
void MovableComponent::AimAtNormalized(float fromX, float fromY, float toX, float toY, float speed) {
    Speed = speed;
    AngleDeg = MathUtils::CalculateAngle(fromX * GameConfig::ViewWidth(), fromY * GameConfig::ViewHeight(),
                                         toX * GameConfig::ViewWidth(), toY * GameConfig::ViewHeight());
}

void MovableComponent::StepStraight(BaseModel& owner) const {
    if (Speed == 0.f) return;
    owner.X += VelocityX();
    owner.Y += VelocityY();
}

void MovableComponent::OnUpdatePhysics(BaseModel* owner, WorldModel* /*world*/) {
    if (!Enabled() || !owner) return;
    StepStraight(*owner);
}

// The heading passes through NormalizeAngle again in the constructor; the enabled state has to be
// copied separately.
std::shared_ptr<ModelComponent> MovableComponent::Clone() const {
    auto c = std::make_shared<MovableComponent>(Speed, AngleDeg, UseViewRatio);
    c->SetEnabled(Enabled());
    return c;
}

}  // namespace gv
