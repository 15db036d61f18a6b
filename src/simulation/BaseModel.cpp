/*
 * Implements the state and per-tick step shared by battle entities. Each step runs the enabled
 * components in list order, then copies the position to the projection, then advances the
 * animation, so the later stages see what the components changed. Damage drains the shield before
 * the hit points, and OnDestroyed sets the flags that stop further steps and damage. Cloning
 * copies the fields and gives the clone its own components.
 */
#include "simulation/BaseModel.h"

#include <limits>

#include "core/GameConfig.h"
#include "core/MathUtils.h"

namespace gv {

// Reserving all the slots at once claims the in-entity room in a single allocation. Growing one by
// one would take the room for the first component and go to the heap for the second, since the
// room can be taken only once.
BaseModel::BaseModel() { Components.reserve(ComponentSlots::Count); }

void BaseModel::SetResourceKey(const std::string& key) {
    _resourceKey = key;
    RealSize = RealSizeManager::Get(key);
}

float BaseModel::WidthPx() const { return WidthDp * GameConfig::Msm(); }
float BaseModel::HeightPx() const { return HeightDp * GameConfig::Msm(); }
// Positions are fractions of the view: X 0.5 on a view 800 wide gives 400.
float BaseModel::PixelX() const { return X * GameConfig::ViewWidth(); }
float BaseModel::PixelY() const { return Y * GameConfig::ViewHeight(); }

void BaseModel::AddComponent(std::shared_ptr<ModelComponent> component) {
    if (!component) return;
    // Listed before OnAttach runs, so the component can already be found through GetComponent
    // while it attaches.
    Components.push_back(component);
    component->OnAttach(this);
}

void BaseModel::ClearComponents() {
    for (size_t i = 0; i < Components.size(); ++i) {
        // This extra reference keeps the component alive through OnDetach even if the list changes
        // meanwhile.
        auto keep = Components[i];
        keep->OnDetach(this);
    }
    Components.clear();
}

bool BaseModel::Intersects(const BaseModel* other) const {
    if (!other) return false;
    return MathUtils::Intersect(X, Y, WidthDp, HeightDp, &RealSize, FlipX, other->X, other->Y, other->WidthDp,
                                other->HeightDp, &other->RealSize, other->FlipX, 1.f, false, false);
}

float BaseModel::DistanceToPixels(const BaseModel* other) const {
    // A missing entity counts as the farthest possible, so a nearer-than check rejects it.
    if (!other) return std::numeric_limits<float>::max();
    return MathUtils::DistancePixelsFromNorm(X, Y, other->X, other->Y);
}

void BaseModel::OnAddedToWorld(WorldModel* /*world*/) {
    // An entity with its own projection keeps the values it has set.
    if (UsesCustomProjection) return;
    SizeMultiplier = 1.f;
    XProjection = X;
    YProjection = Y;
}

void BaseModel::UpdatePhysics(WorldModel* world) {
    if (!IsActive || IsDestroyed) return;
    RunBaseStep(world);
}

void BaseModel::RunBaseStep(WorldModel* world) {
    // Re-read the count: a component may add another while it runs (the list may move, the
    // component does not; none is taken off during a step).
    for (size_t i = 0; i < Components.size(); ++i) {
        ModelComponent* component = Components[i].get();
        if (component->Enabled()) component->OnUpdatePhysics(this, world);
    }
    if (!UsesCustomProjection) {
        XProjection = X;
        YProjection = Y;
    }
    StepAnimation();
}

void BaseModel::StepAnimation() {
    if (AnimPlayMode == gv::AnimPlayMode::Static || AnimFrameCount < 2 || AnimSpeedTicks < 1) return;
    AnimCounter += 1;
    // With AnimSpeedTicks 5, four calls return here and the fifth resets the counter and moves the
    // frame.
    if (AnimCounter < AnimSpeedTicks) return;
    AnimCounter = 0;
    switch (AnimPlayMode) {
        case gv::AnimPlayMode::Loop: AnimIndex = (AnimIndex + 1) % AnimFrameCount; break;
        case gv::AnimPlayMode::Once:
            if (AnimIndex < AnimFrameCount - 1) AnimIndex += 1;
            break;
        case gv::AnimPlayMode::Reverse:
            if (AnimIndex > 0) AnimIndex -= 1;
            break;
        default: break;  // FadeOut and PingPong are animated by their views.
    }
}

float BaseModel::OnDamage(float damage, gv::ElementType /*element*/, BaseModel* /*source*/, WorldModel* /*world*/) {
    if (!IsActive || damage <= 0.f || IsDestroyed || HasProperty(EntityPropertyFlags::Invulnerable)) return 0.f;
    if (ShieldHp > 0.f) {
        ShieldHp -= damage;
        // A negative shield is the damage it could not absorb: shield 10, Hp 50 and damage 30
        // leave the shield at -20, so Hp drops to 30 and the shield returns to 0.
        if (ShieldHp < 0.f) {
            Hp += ShieldHp;
            ShieldHp = 0.f;
        }
    } else {
        Hp -= damage;
    }
    if (Hp < 0.f) Hp = 0.f;
    // The full hit is returned, including what the shield took and what exceeded the remaining Hp.
    return damage;
}

void BaseModel::OnDealingDamage(BaseModel* /*target*/, float /*damage*/, WorldModel* /*world*/) {}
void BaseModel::AfterDealingDamage(BaseModel* /*target*/, float /*damage*/, WorldModel* /*world*/) {}

void BaseModel::OnDestroyed(WorldModel* /*world*/) {
    IsActive = false;
    IsDestroyed = true;
}

std::shared_ptr<BaseModel> BaseModel::DeepClone() const {
    auto clone = std::make_shared<BaseModel>();
    CopyBaseFieldsTo(*clone);
    return clone;
}

// A new field in BaseModel must be added here too, or clones keep its default. The kind is not
// copied.
void BaseModel::CopyBaseFieldsTo(BaseModel& clone) const {
    clone.Id = Id;
    clone.ModelTag = ModelTag;
    clone.ElementType = ElementType;
    clone.X = X;
    clone.Y = Y;
    clone.Z = Z;
    clone.WidthDp = WidthDp;
    clone.HeightDp = HeightDp;
    clone.RotationDeg = RotationDeg;
    clone.FlipX = FlipX;
    clone.FlipY = FlipY;
    clone.Alpha = Alpha;
    clone.Scale = Scale;
    clone.XProjection = XProjection;
    clone.YProjection = YProjection;
    clone.SizeMultiplier = SizeMultiplier;
    clone.UsesCustomProjection = UsesCustomProjection;
    // Written directly, because SetResourceKey would look RealSize up again and lose a value
    // changed since.
    clone._resourceKey = _resourceKey;
    clone.RealSize = RealSize;
    clone.AnimIndex = AnimIndex;
    clone.AnimFrameCount = AnimFrameCount;
    clone.AnimPlayMode = AnimPlayMode;
    clone.AnimSpeedTicks = AnimSpeedTicks;
    clone.AnimCounter = AnimCounter;
    clone.SlowFactor = SlowFactor;
    clone.AnimDirection = AnimDirection;
    clone.DamageStateIndex = DamageStateIndex;
    clone.Properties = Properties;
    clone.IsActive = IsActive;
    clone.IsDestroyed = IsDestroyed;
    clone.IsVisible = IsVisible;
    clone.IsActiveForPathFind = IsActiveForPathFind;
    clone.CanBeDestroyed = CanBeDestroyed;
    clone.Hp = Hp;
    clone.MaxHp = MaxHp;
    clone.ShieldHp = ShieldHp;
    clone.MaxShieldHp = MaxShieldHp;
    for (const auto& c : Components) clone.Components.push_back(c->Clone());
}

}  // namespace gv
