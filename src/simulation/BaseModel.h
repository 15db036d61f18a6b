#pragma once
// The base of every simulated battle entity: identity, position, size, look,
// animation frame, property flags, activity, hit points and shield, and an ordered
// list of behaviour components. Entities are shared: post-actions, targets, paths
// and groups keep removed entities valid. The members ElementType and AnimPlayMode
// share their enum's name, so entity code spells the enums gv::ElementType and
// gv::AnimPlayMode.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "core/RealSize.h"
#include "simulation/ModelComponent.h"
#include "simulation/ComponentSlots.h"

namespace gv {

class WorldModel;

// What an entity is, for the hot paths that would otherwise ask the type system every tick.
// Each class named here sets its kind in its constructor (its subclasses keep it), so an
// entity of a kind is always that class or one derived from it; see ModelAs.
enum class ModelKind : uint8_t { Other, Creep, Obstacle, Portal, CristalBorder, TargetHouse, Lich, PreparedSpell };

// An entity's components, stored in the entity while they fit (see ComponentSlots).
using ComponentList =
    std::vector<std::shared_ptr<ModelComponent>, ComponentSlotAllocator<std::shared_ptr<ModelComponent>>>;

class BaseModel : public std::enable_shared_from_this<BaseModel> {
    // Ahead of the component list that draws on it: built before it, destroyed after it.
    ComponentSlots _componentSlots;

public:
    BaseModel();
    virtual ~BaseModel() = default;
    BaseModel(const BaseModel&) = delete;
    BaseModel& operator=(const BaseModel&) = delete;

    int32_t Id = 0;
    std::string ModelTag;
    gv::ElementType ElementType = gv::ElementType::Neutral;
    float X = 0.f;
    float Y = 0.f;
    float Z = 0.f;
    float WidthDp = 0.f;
    float HeightDp = 0.f;
    float RotationDeg = 0.f;
    bool FlipX = false;
    bool FlipY = false;
    float Alpha = 1.f;
    float Scale = 1.f;
    float XProjection = 0.f;
    float YProjection = 0.f;
    float SizeMultiplier = 1.f;
    bool UsesCustomProjection = false;
    RealSizeEntry RealSize = RealSizeEntry::Default();
    int32_t AnimIndex = 0;
    int32_t AnimFrameCount = 1;
    gv::AnimPlayMode AnimPlayMode = gv::AnimPlayMode::Static;
    int32_t AnimSpeedTicks = 5;
    int32_t AnimCounter = 0;
    float SlowFactor = 1.f;
    AnimDirectionType AnimDirection = AnimDirectionType::Front;
    int32_t DamageStateIndex = 0;
    EntityPropertyFlags Properties = EntityPropertyFlags::None;
    bool IsActive = true;
    bool IsDestroyed = false;
    bool IsVisible = true;
    bool IsActiveForPathFind = false;
    bool CanBeDestroyed = true;
    float Hp = 0.f;
    float MaxHp = 0.f;
    float ShieldHp = 0.f;
    float MaxShieldHp = 0.f;
    ComponentList Components{ComponentSlotAllocator<std::shared_ptr<ModelComponent>>(&_componentSlots)};

    // Setting the art key also picks its hit-box entry.
    const std::string& ResourceKey() const { return _resourceKey; }
    void SetResourceKey(const std::string& key);

    float WidthPx() const;
    float HeightPx() const;
    float PixelX() const;
    float PixelY() const;
    float RenderXNorm() const { return UsesCustomProjection ? XProjection : X; }
    float RenderYNorm() const { return UsesCustomProjection ? YProjection : Y; }
    bool DrawOnTop() const { return HasProperty(EntityPropertyFlags::DrawOnTop); }
    ModelKind Kind() const { return _kind; }

    bool HasProperty(EntityPropertyFlags flag) const { return (Properties & flag) != EntityPropertyFlags::None; }
    void AddProperty(EntityPropertyFlags flag) { Properties |= flag; }
    void RemoveProperty(EntityPropertyFlags flag) { Properties &= ~flag; }

    void AddComponent(std::shared_ptr<ModelComponent> component);
    // A component class carrying a KindBit is found by its kind, any other by a type query.
    template <typename T>
    T* GetComponent() const {
        if constexpr (requires { T::KindBit; }) {
            for (const auto& c : Components)
                if (c->IsKind(T::KindBit)) return static_cast<T*>(c.get());
        } else {
            for (const auto& c : Components)
                if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
        }
        return nullptr;
    }
    template <typename T>
    bool RemoveComponent() {
        for (size_t i = 0; i < Components.size(); ++i) {
            if (dynamic_cast<T*>(Components[i].get())) {
                auto keep = Components[i];
                keep->OnDetach(this);
                Components.erase(Components.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }
    void ClearComponents();

    bool Intersects(const BaseModel* other) const;
    float DistanceToPixels(const BaseModel* other) const;

    // The owning shared pointer of this entity; null for an entity not held by one.
    std::shared_ptr<BaseModel> SharedSelf() { return weak_from_this().lock(); }
    std::shared_ptr<const BaseModel> SharedSelf() const { return weak_from_this().lock(); }

    virtual void OnAddedToWorld(WorldModel* world);
    virtual void UpdatePhysics(WorldModel* world);
    // Returns the damage dealt.
    virtual float OnDamage(float damage, gv::ElementType element, BaseModel* source, WorldModel* world);
    virtual void OnDealingDamage(BaseModel* target, float damage, WorldModel* world);
    virtual void AfterDealingDamage(BaseModel* target, float damage, WorldModel* world);
    virtual void OnDestroyed(WorldModel* world);
    // A plain entity carrying this one's fields and component clones (same id).
    virtual std::shared_ptr<BaseModel> DeepClone() const;

    void CopyBaseFieldsTo(BaseModel& clone) const;

protected:
    void SetKind(ModelKind kind) { _kind = kind; }
    virtual void StepAnimation();
    // The shared base step: components, render position, animation.
    void RunBaseStep(WorldModel* world);

private:
    std::string _resourceKey;
    ModelKind _kind = ModelKind::Other;
};

// The entity as T (a class with an EntityKind), or null: answered by its kind, not the type system.
template <typename T>
T* ModelAs(BaseModel* model) {
    return model && model->Kind() == T::EntityKind ? static_cast<T*>(model) : nullptr;
}
template <typename T>
const T* ModelAs(const BaseModel* model) {
    return model && model->Kind() == T::EntityKind ? static_cast<const T*>(model) : nullptr;
}

// The owning pointer of an entity passed by raw pointer; null when there is none.
inline std::shared_ptr<BaseModel> SharedOf(BaseModel* model) {
    return model ? model->SharedSelf() : nullptr;
}

}  // namespace gv
