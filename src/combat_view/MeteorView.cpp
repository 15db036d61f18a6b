/*
 * Poses a falling meteor from positions and a height that the caller supplies; no flight is
 * simulated here. ConfigureMeteor picks the art and switches the shadow on, then each
 * SetMeteorPose call places body and shadow afresh from its arguments. The normalized height
 * drives the shadow's size and opacity, and the impact row drives the sorting of both sprites.
 */
#include "combat_view/MeteorView.h"

#include <algorithm>
#include <cmath>

#include "combat_view/ContactShadowBinder.h"
#include "combat_view/SpriteImageCache.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "vfx/SpriteSheetAnimator.h"
#include "vfx/VfxMeshUtility.h"

namespace gv {

// Grows by 3 percent for each nominal tick of fall: 40 px at height 1, about 62 px at 0.5 (15
// ticks) and about 97 px at 0.
float MeteorView::ShadowDiameter(float height) {
    const float fall = 1.f - std::clamp(height, 0.f, 1.f);
    return InitialShadowDiameterPx * std::pow(ShadowGrowthPerTick, NominalFlightTicks * fall);
}

// Linear in the fall: with the default limits, height 0.25 gives 0.28 + 0.57 * 0.75, about 0.71.
float MeteorView::ShadowAlpha(float height, float minAlpha, float maxAlpha) {
    const float fall = 1.f - std::clamp(height, 0.f, 1.f);
    return minAlpha + (maxAlpha - minAlpha) * std::clamp(fall, 0.f, 1.f);
}

void MeteorView::SetUpWhenCreated() {
    useCombatLitShader = false;
    drawOnTop = true;
    sortingLayerName = std::string(LayerEffects);
    EntityViewBase::SetUpWhenCreated();
    if (auto* animator = SheetAnimator()) animator->SetAutoStep(false);
}

void MeteorView::ConfigureMeteor(const SpriteRegistrySO* registry, float widthPx, float heightPx) {
    drawOnTop = true;
    sortingLayerName = std::string(LayerEffects);
    logicalWidth = std::max(widthPx, 1.f);
    logicalHeight = std::max(heightPx, 1.f);
    if (registry) {
        if (auto meteor = SpriteImageCache::GetSprite(registry, "meteor2")) SetBaseSprite(meteor);
        if (auto* shadow = ShadowRenderer()) {
            auto sprite = SpriteImageCache::GetSprite(registry, "meteor_shadow");
            // Without meteor shadow art the generated ellipse stands in, so the impact point is
            // still marked.
            shadow->sprite = sprite ? sprite : ContactShadowBinder::GetOrCreateEllipticalShadowSprite(registry);
        }
    }
    if (auto* shadow = ShadowRenderer()) shadow->SetEnabled(true);
    ApplySortingLayerNames();
}

void MeteorView::SetMeteorPose(float meteorWorldX, float meteorWorldY, float impactWorldX, float impactWorldY,
                               float heightNormalized01, float widthPx, float heightPx, float rotationDeg) {
    _heightNormalized01 = std::clamp(heightNormalized01, 0.f, 1.f);
    logicalWidth = std::max(widthPx, 1.f);
    logicalHeight = std::max(heightPx, 1.f);
    auto* t = GetTransform();
    const float z = t->Position().z;
    t->SetPosition({meteorWorldX, meteorWorldY, z});
    t->SetLocalScale({1.f, 1.f, 1.f});
    if (auto* body = MainRenderer()) {
        // With the body on a child node only that child turns and the root stays upright;
        // otherwise the root itself carries the rotation.
        if (BodyOnChildNode()) {
            body->GetTransform()->SetLocalPosition({0.f, 0.f, 0.f});
            body->GetTransform()->SetLocalRotation(rotationDeg);
        } else {
            t->SetLocalRotation(rotationDeg);
        }
        FitSpriteRendererToSize(body, logicalWidth, logicalHeight, true);
    }
    if (auto* shadow = ShadowRenderer()) {
        shadow->SetEnabled(true);
        auto* st = shadow->GetTransform();
        // World position and rotation, set after the root has moved and turned, keep the shadow
        // level at the impact point.
        st->SetPosition({impactWorldX, impactWorldY, z});
        st->SetRotation(0.f);
        engine::Color tint = ContactShadowBinder::ShadowTint;
        tint.a = ShadowAlpha(_heightNormalized01, minShadowAlpha, maxShadowAlpha);
        shadow->color = tint;
        const float d = ShadowDiameter(_heightNormalized01);
        FitSpriteRendererToSize(shadow, d, d, true);
    }
    // Sorting by the impact row keeps the draw order steady while the meteor's own y changes.
    UpdateSortingOrder(impactWorldY);
}

void MeteorView::SetMeteorPoseNormalized(float meteorX, float meteorY, float impactX, float impactY,
                                         float heightNormalized01, float widthPx, float heightPx, float rotationDeg) {
    // Positions are fractions of a 480 x 800 field, so (0.5, 0.25) becomes (240, 200); width and
    // height are passed on unscaled, in pixels.
    SetMeteorPose(meteorX * 480.f, meteorY * 800.f, impactX * 480.f, impactY * 800.f, heightNormalized01, widthPx,
                  heightPx, rotationDeg);
}

void MeteorView::UpdateSortingOrder(float worldY) {
    const int base = ComputeBaseSortingOrder(worldY, true);
    CurrentBaseSortingOrder = base;
    VfxMeshUtility::ConfigureSorting(ShadowRenderer(), LayerGroundEffects, base - 2);
    VfxMeshUtility::ConfigureSorting(MainRenderer(), LayerEffects, base + 5);
}

void MeteorView::ResetForPool() {
    EntityViewBase::ResetForPool();
    _heightNormalized01 = 1.f;
    if (auto* shadow = ShadowRenderer()) {
        shadow->GetTransform()->SetLocalPosition({0.f, 0.f, 0.f});
        // The shadow stays hidden until the next ConfigureMeteor or SetMeteorPose call enables it.
        shadow->SetEnabled(false);
    }
}

}  // namespace gv
