#pragma once
// A ballistic arc launched at 60 degrees whose range equals the distance to the
// landing point; the owner is drawn at a projected point and grows with height.
#include <functional>

#include "simulation/ModelComponent.h"

namespace gv {

class MageShootMovable3DComponent : public ModelComponent {
public:
    using LandingCallback = std::function<void(BaseModel*, WorldModel*)>;

    static constexpr float Cos60 = 0.5f;
    static constexpr float Sin60 = 0.8660254f;
    static constexpr float Cos45 = 0.7071068f;
    static constexpr float Sin45 = 0.7071068f;

    MageShootMovable3DComponent(float startX, float startY, float targetX, float targetY,
                                bool useVerticalOnlyProjection);

    float TargetX = 0.f;
    float TargetY = 0.f;
    float PlanarAngleRad = 0.f;
    float Gravity = 0.f;
    float VelocityHoriz = 0.f;
    float VelocityVert = 0.f;
    float Height = 0.f;
    float Dt = 0.02f;
    bool UseVerticalOnlyProjection = false;
    bool HasLanded = false;
    LandingCallback OnLanded;

    void Initialize(float startX, float startY, float targetX, float targetY, bool useVerticalOnlyProjection);
    void UpdateOwnerProjection(BaseModel* owner) const;

    void OnAttach(BaseModel* owner) override;
    void OnUpdatePhysics(BaseModel* owner, WorldModel* world) override;
    std::shared_ptr<ModelComponent> Clone() const override;
};

}  // namespace gv
