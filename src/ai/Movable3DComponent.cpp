/*
 * Moves its owner by one velocity step per tick until the height reaches 0, then stops and calls
 * OnLanded.
 */
#include "ai/Movable3DComponent.h"

#include "core/GameConfig.h"
#include "simulation/BaseModel.h"

namespace gv {

Movable3DComponent::Movable3DComponent(float vx, float vy, float vz, bool enableGravity, bool enableViewRatio,
                                       float gravity)
    : Vx(vx), Vy(vy), Vz(vz), Gravity(gravity), EnableGravity(enableGravity), EnableViewRatio(enableViewRatio) {}

void Movable3DComponent::OnUpdatePhysics(BaseModel* owner, WorldModel* world) {
    if (!Enabled() || HasLanded || !owner) return;
    owner->X += Vx;
    owner->Y += Vy * (EnableViewRatio ? GameConfig::ViewRatio() : 1.f);
    // Gravity changes Vz before the height step: with Vz 0.1, Gravity 1 and Dt 0.02, the first
    // tick rises by 0.08.
    if (EnableGravity) Vz -= Gravity * Dt;
    owner->Z += Vz;
    if (owner->Z <= 0.f) {
        owner->Z = 0.f;
        // Set before the callback runs, so the callback already sees the landed state and later
        // ticks return early.
        HasLanded = true;
        if (OnLanded) OnLanded(owner, world);
    }
}

std::shared_ptr<ModelComponent> Movable3DComponent::Clone() const {
    auto c = std::make_shared<Movable3DComponent>(Vx, Vy, Vz, EnableGravity, EnableViewRatio, Gravity);
    c->Dt = Dt;
    c->HasLanded = HasLanded;
    c->SetEnabled(Enabled());
    return c;
}

}  // namespace gv
