/*
 * Draws a soft elliptical shadow under a view and makes it shrink and fade as the view rises.
 * EnsureAttached gets or adds the component and binds a sprite renderer; Configure then turns a
 * profile and the view's size into a base width, offset and alpha. SetHeightBob scales those base
 * values afresh on each call, so repeated bobbing does not accumulate. Both end in
 * ApplyTransformAndTint, which also decides from the visible flag and the profile whether the
 * renderer is on.
 */
#include "combat_view/ContactShadowBinder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "combat_view/SpriteImageCache.h"
#include "core/Numeric.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "vfx/VfxMeshUtility.h"

namespace gv {

namespace {
constexpr std::string_view GroundEffectsLayer = "GroundEffects";
}

// Maps the pixel centre to -1..1 on both axes, 64 and 32 being half of a 128 by 64 image, so d is
// 1 on the ellipse's rim. The exponential gives the soft falloff, and the clamped factor, below 1
// once d passes about 0.71, brings the rim to zero without a visible edge. At d = 0.5 the result
// is 68; the corners give 0.
uint8_t ContactShadowBinder::EllipseAlphaByte(int x, int y) {
    const float nx = (static_cast<float>(x) + 0.5f) / 64.f - 1.f;
    const float ny = (static_cast<float>(y) + 0.5f) / 32.f - 1.f;
    const float d = nx * nx + ny * ny;
    if (d >= 1.f) return 0;
    const float a = std::exp(-2.65f * d) * std::clamp((1.f - d) * 3.5f, 0.f, 1.f);
    return static_cast<uint8_t>(std::min(RoundHalfEven(a * 255.f), 255.f));
}

// Full height leaves 78% of the width: a base of 100 gives 89 at factor 0.5 and 78 at 1.
float ContactShadowBinder::BobbedWidth(float baseWidth, float heightFactor) {
    const float h = std::clamp(heightFactor, 0.f, 1.f);
    return baseWidth * (1.f + (0.78f - 1.f) * h);
}

float ContactShadowBinder::BobbedAlpha(float alpha, float heightFactor) {
    const float h = std::clamp(heightFactor, 0.f, 1.f);
    return alpha * (1.f + (0.65f - 1.f) * h);
}

// Registry art wins and is looked up on every call; the drawn ellipse is built once, on the first
// call that finds no art, and then shared.
std::shared_ptr<engine::Sprite> ContactShadowBinder::GetOrCreateEllipticalShadowSprite(
    const SpriteRegistrySO* registry) {
    if (auto fromArt = SpriteImageCache::GetSprite(registry, "contact_shadow")) return fromArt;
    static const std::shared_ptr<engine::Sprite> ellipse = [] {
        // Colour stays white and only alpha is written, so the renderer's tint alone sets the
        // shadow's colour.
        std::vector<uint8_t> pixels(static_cast<size_t>(ProceduralWidth) * ProceduralHeight * 4, 255);
        for (int y = 0; y < ProceduralHeight; ++y)
            for (int x = 0; x < ProceduralWidth; ++x)
                pixels[(static_cast<size_t>(y) * ProceduralWidth + x) * 4 + 3] = EllipseAlphaByte(x, y);
        auto texture = engine::Texture::FromPixels(ProceduralWidth, ProceduralHeight, pixels,
                                                   "RuntimeContactShadowEllipse_128x64");
        texture->wrapMode = engine::TextureWrapMode::Clamp;
        texture->filterMode = engine::FilterMode::Bilinear;
        auto sprite = engine::Sprite::FromTexture(texture, 1.f);
        sprite->name = "ContactShadowEllipseSprite";
        return sprite;
    }();
    return ellipse;
}

// One instance serves every shadow renderer created here, so a change to it shows on all of them.
const std::shared_ptr<engine::Material>& ContactShadowBinder::GetSharedShadowMaterial() {
    static const std::shared_ptr<engine::Material> material =
        std::make_shared<engine::Material>(engine::Shader::Default(), "RuntimeContactShadowUnlit");
    return material;
}

ContactShadowBinder* ContactShadowBinder::EnsureAttached(engine::GameObject* owner,
                                                         engine::SpriteRenderer* existingShadowRenderer,
                                                         const SpriteRegistrySO* registry) {
    if (!owner) return nullptr;
    auto* binder = owner->GetComponent<ContactShadowBinder>();
    if (!binder) binder = owner->AddComponent<ContactShadowBinder>();
    binder->BindRenderer(existingShadowRenderer, registry);
    return binder;
}

// A given renderer replaces the bound one; with none given, a bound one is kept, then a
// "ContactShadow" child is looked for, and only then is one created. Only a created renderer gets
// the shared material; an adopted one keeps its own.
void ContactShadowBinder::BindRenderer(engine::SpriteRenderer* existing, const SpriteRegistrySO* registry) {
    if (existing) {
        shadowRenderer = existing;
    } else if (!shadowRenderer && GetGameObject()) {
        engine::GameObject* child = GetGameObject()->FindChild("ContactShadow");
        if (child) {
            shadowRenderer = child->GetComponent<engine::SpriteRenderer>();
        } else {
            child = engine::GameObject::Create("ContactShadow", GetGameObject());
            child->GetTransform()->SetLocalPosition({0.f, 0.f, 0.f});
            auto* renderer = child->AddComponent<engine::SpriteRenderer>();
            renderer->SetSharedMaterial(GetSharedShadowMaterial());
            shadowRenderer = renderer;
        }
    }
    if (auto* r = shadowRenderer.Get()) {
        r->sprite = GetOrCreateEllipticalShadowSprite(registry);
        r->flipX = false;
        r->flipY = false;
        r->SetSortingLayerName(GroundEffectsLayer);
    }
}

void ContactShadowBinder::Configure(ContactShadowProfile shadowProfile, float logicalWidthPx, float logicalHeightPx,
                                    int baseSortingOrder, const SpriteRegistrySO* registry) {
    profile = shadowProfile;
    _heightBobFactor = 0.f;
    if (profile == ContactShadowProfile::None) {
        SetVisible(false);
        return;
    }
    if (!shadowRenderer) BindRenderer(nullptr, registry);
    // A sprite without usable width would defeat the width-based scaling, so it is replaced first.
    if (auto* r = shadowRenderer.Get(); r && (!r->sprite || r->sprite->Size().x <= 0.001f))
        r->sprite = GetOrCreateEllipticalShadowSprite(registry);
    ContactShadowShape shape;
    if (TryGetContactShadowShape(profile, shape)) {
        // Sizes under 16 count as 16, so tiny views still get a shadow. A profile without a shape
        // keeps the previous base values.
        baseWidthPx = std::max(logicalWidthPx, 16.f) * shape.widthFactor;
        baseOffsetYPx = std::max(logicalHeightPx, 16.f) * shape.offsetYFactor;
        baseAlpha = shape.alpha;
    }
    // Must be set before the final call, which would otherwise switch the renderer off.
    _visible = true;
    UpdateSortingOrder(baseSortingOrder);
    ApplyTransformAndTint(0.f);
}

void ContactShadowBinder::SetVisible(bool visible) {
    _visible = visible;
    if (auto* r = shadowRenderer.Get()) r->SetEnabled(visible);
}

void ContactShadowBinder::UpdateSortingOrder(int baseSortingOrder) {
    VfxMeshUtility::ConfigureSorting(shadowRenderer.Get(), GroundEffectsLayer, baseSortingOrder - 2);
}

// The lateral offset is not stored: each call replaces the last one.
void ContactShadowBinder::ApplyTransformAndTint(float lateralOffsetPx) {
    auto* r = shadowRenderer.Get();
    if (!r) return;
    const bool shown = _visible && profile != ContactShadowProfile::None;
    r->SetEnabled(shown);
    if (!shown) return;
    const float s = r->sprite ? r->sprite->Size().x : 128.f;
    auto* node = r->GetTransform();
    node->SetLocalPosition({lateralOffsetPx, baseOffsetYPx, 0.f});
    node->SetLocalRotation(0.f);
    const float width = BobbedWidth(baseWidthPx, _heightBobFactor);
    // The scale is uniform, so height follows the sprite's proportions: width 64 on a 128-wide
    // sprite gives 0.5. Width never drops below 8.
    const float scale = s > 0.001f ? std::max(width, 8.f) / s : 1.f;
    node->SetLocalScale({scale, scale, 1.f});
    r->color = ShadowTint.WithAlpha(BobbedAlpha(baseAlpha, _heightBobFactor));
}

// On a hidden shadow this only records the height; it does not show it.
void ContactShadowBinder::SetHeightBob(float normalizedHeight01, float lateralOffsetPx) {
    _heightBobFactor = std::clamp(normalizedHeight01, 0.f, 1.f);
    ApplyTransformAndTint(lateralOffsetPx);
}

// Profile, base sizes and renderer survive; Configure sets the shadow up for the next use.
void ContactShadowBinder::ResetForPool() {
    _heightBobFactor = 0.f;
    SetVisible(false);
}

}  // namespace gv
