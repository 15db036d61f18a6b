#pragma once
// Motion toward a point; on arrival the owner is placed on it and the callback runs once.
#include <functional>

#include "ai/MovableComponent.h"

namespace gv {

class TargetMovableComponent : public MovableComponent {
public:
    using ArrivalCallback = std::function<void(BaseModel*, WorldModel*)>;

    TargetMovableComponent(float speed, float targetX, float targetY, float arrivalRadiusNorm = 0.005f);

    float TargetX = 0.f;
    float TargetY = 0.f;
    float ArrivalRadiusNorm = 0.005f;
    bool HasArrived = false;
    ArrivalCallback OnArrived;

    void SetTarget(float currentX, float currentY, float targetX, float targetY, float speed);

    void OnUpdatePhysics(BaseModel* owner, WorldModel* world) override;
    std::shared_ptr<ModelComponent> Clone() const override;
};

}  // namespace gv
