#pragma once
// The soft ground shadow under one body: its width, drop and opacity follow a profile and the
// body's rendered size, it sorts two orders below its owner on "GroundEffects", and a body that
// levitates or jumps shrinks and fades it with a height factor.
#include <memory>

#include "combat_view/ContactShadowProfile.h"
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Material;
class Sprite;
class SpriteRenderer;
class Texture;
}  // namespace engine

namespace gv {

class SpriteRegistrySO;

class ContactShadowBinder : public engine::Component {
public:
    static constexpr engine::Color ShadowTint{22.f / 255.f, 18.f / 255.f, 36.f / 255.f, 1.f};
    static constexpr int ProceduralWidth = 128;
    static constexpr int ProceduralHeight = 64;

    engine::Ref<engine::SpriteRenderer> shadowRenderer;
    ContactShadowProfile profile = ContactShadowProfile::GroundUnit;
    float baseWidthPx = 48.f;
    float baseOffsetYPx = -22.f;
    float baseAlpha = 0.46f;

    engine::SpriteRenderer* Renderer() const { return shadowRenderer.Get(); }
    ContactShadowProfile Profile() const { return profile; }
    float HeightBobFactor() const { return _heightBobFactor; }
    bool IsShadowVisible() const { return _visible; }

    // The owner's binder, added when it has none; none without an owner.
    static ContactShadowBinder* EnsureAttached(engine::GameObject* owner, engine::SpriteRenderer* existingShadowRenderer,
                                               const SpriteRegistrySO* registry);
    void BindRenderer(engine::SpriteRenderer* existingShadowRenderer, const SpriteRegistrySO* registry);
    void Configure(ContactShadowProfile shadowProfile, float logicalWidthPx, float logicalHeightPx,
                   int baseSortingOrder, const SpriteRegistrySO* registry);
    void SetVisible(bool visible);
    void UpdateSortingOrder(int baseSortingOrder);
    void ApplyTransformAndTint(float lateralOffsetPx);
    void SetHeightBob(float normalizedHeight01, float lateralOffsetPx);
    void ResetForPool();

    // The registry's "contact_shadow" sprite, else the procedural ellipse (made once).
    static std::shared_ptr<engine::Sprite> GetOrCreateEllipticalShadowSprite(const SpriteRegistrySO* registry);
    static const std::shared_ptr<engine::Material>& GetSharedShadowMaterial();
    // Alpha byte of the procedural ellipse at column x, row y.
    static uint8_t EllipseAlphaByte(int x, int y);
    // Width and alpha after the height factor h (clamped to 0..1), before the 8-pixel floor.
    static float BobbedWidth(float baseWidth, float heightFactor);
    static float BobbedAlpha(float baseAlpha, float heightFactor);

private:
    float _heightBobFactor = 0.f;
    bool _visible = true;
};

}  // namespace gv
