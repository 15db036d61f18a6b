#pragma once
// Straight motion at a speed (normalised units per tick along X; Y steps are scaled
// by the view ratio so one speed gives one pixel speed in every direction) and a
// heading in degrees.
#include "simulation/ModelComponent.h"

namespace gv {

class MovableComponent : public ModelComponent {
public:
    static constexpr KindBits KindBit = 1u << 0;

    MovableComponent(float speed = 0.f, float angleDeg = 0.f, bool useViewRatio = true);

    float Speed = 0.f;
    float AngleDeg = 0.f;
    bool UseViewRatio = true;

    float VelocityX() const;
    float VelocityY() const;

    void SetMotion(float speed, float angleDeg);
    // Speed, and the heading of the pixel vector from the first point to the second.
    void AimAtNormalized(float fromX, float fromY, float toX, float toY, float speed);

    void OnUpdatePhysics(BaseModel* owner, WorldModel* world) override;
    std::shared_ptr<ModelComponent> Clone() const override;

protected:
    void StepStraight(BaseModel& owner) const;
};

}  // namespace gv
