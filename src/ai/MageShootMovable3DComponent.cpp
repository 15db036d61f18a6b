/*
 * Flies its owner along an arc in which the ground position moves at constant speed and a separate
 * Height rises and falls under gravity. Initialize solves the launch speed, each update integrates
 * one Dt step and refreshes the projected draw position, and touching the ground sets HasLanded
 * and calls OnLanded once.
 */
#include "ai/MageShootMovable3DComponent.h"

#include <cmath>

#include "core/GameConfig.h"
#include "simulation/BaseModel.h"

namespace gv {

MageShootMovable3DComponent::MageShootMovable3DComponent(float startX, float startY, float targetX, float targetY,
                                                         bool useVerticalOnlyProjection) {
    Initialize(startX, startY, targetX, targetY, useVerticalOnlyProjection);
}

void MageShootMovable3DComponent::Initialize(float startX, float startY, float targetX, float targetY,
                                             bool useVerticalOnlyProjection) {
    TargetX = targetX;
    TargetY = targetY;
    UseVerticalOnlyProjection = useVerticalOnlyProjection;
    HasLanded = false;
    Height = 0.f;
    Gravity = GameConfig::Deceleration() / GameConfig::ViewHeight();
    const float dx = targetX - startX;
    const float dy = targetY - startY;
    PlanarAngleRad = std::atan2(dy, dx);
    const float d = std::sqrt(dx * dx + dy * dy);
    // Range is 2 * v² * Sin60 * Cos60 / Gravity, and as Cos60 is 0.5 this is v² * Sin60 / Gravity,
    // solved here for v. With d 0.5 and Gravity 1, v is about 0.76. A near-zero distance gives v
    // 0, so the shot lands on its first update.
    const float v = d > 0.00001f ? std::sqrt(d * Gravity / Sin60) : 0.f;
    VelocityHoriz = v * Cos60;
    VelocityVert = v * Sin60;
}

void MageShootMovable3DComponent::UpdateOwnerProjection(BaseModel* owner) const {
    if (!owner) return;
    owner->UsesCustomProjection = true;
    owner->XProjection = UseVerticalOnlyProjection ? owner->X : owner->X + Height * Cos45;
    owner->YProjection = owner->Y + Height * Sin45;
    // Scale is 1 on the ground and 2 at Height 1; the cap of 20 avoids dividing by zero or a
    // negative as Height nears 2.
    owner->SizeMultiplier = (2.f - Height > 0.1f) ? 2.f / (2.f - Height) : 20.f;
}

void MageShootMovable3DComponent::OnAttach(BaseModel* owner) { UpdateOwnerProjection(owner); }

void MageShootMovable3DComponent::OnUpdatePhysics(BaseModel* owner, WorldModel* world) {
    if (!Enabled() || !owner || HasLanded) return;
    const float h = VelocityHoriz * Dt;
    owner->X += h * std::cos(PlanarAngleRad);
    owner->Y += h * std::sin(PlanarAngleRad);
    // Uses the velocity from before this step's gravity, which the half-g term expects, so the
    // velocity must be updated afterwards.
    Height += Dt * VelocityVert - 0.5f * Gravity * Dt * Dt;
    VelocityVert -= Dt * Gravity;
    if (Height > 0.f) {
        owner->Z = Height;
        UpdateOwnerProjection(owner);
        return;
    }
    Height = 0.f;
    owner->Z = 0.f;
    UpdateOwnerProjection(owner);
    // Set before the callback, so OnLanded already sees a landed component.
    HasLanded = true;
    if (OnLanded) OnLanded(owner, world);
}

std::shared_ptr<ModelComponent> MageShootMovable3DComponent::Clone() const {
    // The zero start point makes the constructor compute a wrong launch, so the flight values are
    // overwritten below. OnLanded is left empty in the copy.
    auto c = std::make_shared<MageShootMovable3DComponent>(0.f, 0.f, TargetX, TargetY, UseVerticalOnlyProjection);
    c->PlanarAngleRad = PlanarAngleRad;
    c->Gravity = Gravity;
    c->VelocityHoriz = VelocityHoriz;
    c->VelocityVert = VelocityVert;
    c->Height = Height;
    c->Dt = Dt;
    c->HasLanded = HasLanded;
    c->SetEnabled(Enabled());
    return c;
}

}  // namespace gv
