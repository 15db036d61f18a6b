#pragma once
// Free motion in three axes with optional gravity; lands when the height reaches 0.
#include <functional>

#include "simulation/ModelComponent.h"

namespace gv {

class Movable3DComponent : public ModelComponent {
public:
    using LandingCallback = std::function<void(BaseModel*, WorldModel*)>;

    Movable3DComponent(float vx, float vy, float vz, bool enableGravity, bool enableViewRatio, float gravity);

    float Vx = 0.f;
    float Vy = 0.f;
    float Vz = 0.f;
    float Gravity = 0.f;
    bool EnableGravity = false;
    bool EnableViewRatio = false;
    float Dt = 0.02f;
    bool HasLanded = false;
    LandingCallback OnLanded;

    void OnUpdatePhysics(BaseModel* owner, WorldModel* world) override;
    std::shared_ptr<ModelComponent> Clone() const override;
};

}  // namespace gv
