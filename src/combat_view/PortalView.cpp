/*
 * Drives a portal's look from one decaying pulse value that feeds the light, the vortex shader
 * and, next to a separate scale value, the sizes of the sprites. ConfigurePortal picks the biome's
 * look, loads the sprite, prepares overlay and light and then places the view; it has to run again
 * after ResetForPool, which leaves overlay and light switched off. SetSpawnPulse and health losses
 * in SetHealthRatio raise the pulse, and StepAnimationTick eases it back. Shader values go through
 * ApplyVortexValues, which does nothing unless PrepareVortexOverlay has found a material.
 */
#include "combat_view/PortalView.h"

#include <algorithm>
#include <cmath>

#include "combat_view/SpriteImageCache.h"
#include "data/SpriteRegistrySO.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light2D.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "vfx/GlintvaneShaderIds.h"
#include "vfx/SpriteSheetAnimator.h"
#include "vfx/VfxMeshUtility.h"

namespace gv {

namespace {

constexpr engine::Color DamageRim{1.f, 0.25f, 0.55f, 1.f};

// Built on the first call and shared by all portals afterwards. The reference stays valid because
// the static pointer lives until the program ends.
const std::shared_ptr<engine::Sprite>& VortexQuad() {
    static const std::shared_ptr<engine::Sprite> sprite = [] {
        auto s = engine::Sprite::FromTexture(engine::Texture::White(), 1.f);
        s->name = "PortalVortexQuad";
        return s;
    }();
    return sprite;
}

}  // namespace

// The values are listed in the field order of Look: sprite key, bar offset, light, core, rim. The
// three colours share one type, so reordering the fields would swap them without a compile error.
PortalView::Look PortalView::GetLook(bool asiaBiome) {
    if (asiaBiome)
        return {"a_portal", 0.3f, {1.f, 0.35f, 0.58f, 1.f}, {1.f, 0.62f, 0.92f, 1.f}, {0.95f, 0.28f, 0.5f, 1.f}};
    return {"h_portal", 0.5f, {0.72f, 0.32f, 1.f, 1.f}, {0.92f, 0.72f, 1.f, 1.f}, {0.62f, 0.18f, 0.95f, 1.f}};
}

// Runs from 0.95 at rest to 1.85 at full pulse; a pulse of 0.6 gives 0.95 + 0.54 = 1.49.
float PortalView::LightIntensity(float spawnPulse) { return 0.95f + 0.9f * std::clamp(spawnPulse, 0.f, 1.f); }

// The pulse falls linearly and stops at exactly 0, so a full pulse of 1 lasts 23 ticks. The scale
// closes in on 1 by a share of the remaining gap: 1.12 becomes 1.1008, then about 1.0847.
void PortalView::StepPulse(float& spawnPulse, float& scalePulse) {
    spawnPulse = std::max(spawnPulse - 0.045f, 0.f);
    scalePulse += (1.f - scalePulse) * 0.16f;
}

engine::Light2D* PortalView::PortalLight() const { return _portalLight.Get(); }

void PortalView::SetUpWhenCreated() {
    EntityViewBase::SetUpWhenCreated();
    _vortexPropBlock.Clear();
}

void PortalView::ConfigurePortal(const SpriteRegistrySO* registry, bool asiaBiome, float worldX, float worldY,
                                 float widthPx, float heightPx) {
    // The biome flag and the pulse must be set before PrepareVortexOverlay, because
    // ApplyVortexValues reads both.
    isAsianPortal = asiaBiome;
    const Look look = GetLook(asiaBiome);
    hpBarOffsetYFraction = look.hpBarOffsetYFraction;
    _spawnPulseAmount = 0.6f;
    _scalePulse = 1.f;
    ApplyCombatLitMaterialIfAvailable();
    if (registry) {
        if (auto entry = registry->GetEntry(look.spriteKey)) {
            auto* animator = sheetAnimator.Get();
            // Several frames need an animator to hold them. Without one, the entry's single sprite
            // is used, if it has one.
            if (entry->frames.size() > 1 && animator) {
                animator->Play(SpriteImageCache::ResolveList(entry->frames), SpriteSheetPlayMode::Loop, 4, 180,
                               nullptr, false, std::nullopt);
                // Play is called only to load the frame list. Stopping at frame 0 at once keeps
                // the loop from running on its own.
                animator->Stop(false);
                animator->SetFrame(0);
            } else if (entry->sprite) {
                if (animator) animator->Stop(false);
                SetBaseSprite(SpriteImageCache::Resolve(entry->sprite));
            }
        }
    }
    PrepareVortexOverlay();
    // Runs only while no light is held. An existing child or component of that name is taken over
    // first, so a portal doesn't gather a second light.
    if (!_portalLight) {
        engine::GameObject* child = GetGameObject()->FindChild("PortalRiftPointLight2D");
        if (!child) {
            child = engine::GameObject::Create("PortalRiftPointLight2D", GetGameObject());
            child->GetTransform()->SetLocalPosition({0.f, 0.f, 0.f});
        }
        auto* light = child->GetComponent<engine::Light2D>();
        if (!light) light = child->AddComponent<engine::Light2D>();
        light->lightType = engine::Light2D::LightType::Point;
        light->pointLightInnerRadius = 16.f;
        light->pointLightOuterRadius = 110.f;
        light->falloffIntensity = 0.65f;
        _portalLight = light;
    }
    // Set outside the block above, since a reused portal may return in the other biome and
    // ResetForPool has disabled its light. The intensity of 1 holds until the next tick computes
    // it from the pulse.
    _portalLight->color = look.lightColor;
    _portalLight->intensity = 1.f;
    _portalLight->SetEnabled(true);
    EnsureContactShadow(ContactShadowProfile::Portal, registry);
    DisableAutoStepOnChildAnimators();
    EntityViewBase::SetWorldTransform(worldX, worldY, widthPx, heightPx, 0.f, false, false);
}

void PortalView::PrepareVortexOverlay() {
    auto* overlay = swirlOverlayRenderer.Get();
    if (!overlay) return;
    auto material = ResolveSharedShaderMaterial(
        "Mat_ChaosRiftVortex",
        {"Glintvane/2D/ChaosRiftVortex", "Glintvane/ChaosRiftVortex", "Thornmere/ChaosRiftVortex"},
        {"Materials/Mat_ChaosRiftVortex", "Mat_ChaosRiftVortex"});
    // Without a material the overlay is hidden, and the flag makes ApplyVortexValues and
    // LayoutChildVisuals skip it.
    if (!material) {
        _usingVortexShader = false;
        overlay->SetEnabled(false);
        return;
    }
    _usingVortexShader = true;
    // The sheet animator is stopped before the quad is assigned, so its frames don't replace the
    // quad that the shader draws on.
    if (auto* animator = swirlAnimator.Get()) animator->Stop(false);
    overlay->SetSharedMaterial(material);
    overlay->sprite = VortexQuad();
    overlay->SetEnabled(true);
    ApplyVortexValues();
}

void PortalView::ApplyVortexValues() {
    auto* overlay = swirlOverlayRenderer.Get();
    if (!_usingVortexShader || !overlay) return;
    const Look look = GetLook(isAsianPortal);
    // The renderer's block is read first and written back last, so these values are laid over what
    // it already held.
    overlay->GetPropertyBlock(_vortexPropBlock);
    _vortexPropBlock.SetColor(GlintvaneShaderIds::CoreColor, look.coreColor);
    _vortexPropBlock.SetColor(GlintvaneShaderIds::RimColor, look.rimColor);
    _vortexPropBlock.SetFloat(GlintvaneShaderIds::SwirlSpeed, SwirlSpeed(_spawnPulseAmount));
    _vortexPropBlock.SetFloat(GlintvaneShaderIds::SpawnPulse, _spawnPulseAmount);
    // The glitch grows with lost health: a last ratio of 0.25 gives 0.75.
    _vortexPropBlock.SetFloat(GlintvaneShaderIds::DamageGlitch, std::clamp(1.f - LastHpNormalized, 0.f, 1.f));
    overlay->SetPropertyBlock(_vortexPropBlock);
}

void PortalView::FitBodyToPulse() {
    FitSpriteRendererToSize(mainRenderer.Get(), logicalWidth * _scalePulse, logicalHeight * _scalePulse, true);
}

void PortalView::SetHealthRatio(float hp) {
    // Lost health as a share from 0 to 1: a ratio of 0.3 gives 0.7, a negative one gives 1 and a
    // ratio above 1 gives 0.
    const float crack = hp < 0.f ? 1.f : 1.f - std::min(hp, 1.f);
    // The first report has no earlier value to compare with, so a portal that appears already
    // damaged shows its cracks without a flash.
    if (!HasInitializedHealth) {
        EntityViewBase::SetHealthRatio(hp);
        SetDamageCrack(crack);
        return;
    }
    // Must be read before the base call, which receives the new ratio.
    const float previous = LastHpNormalized;
    EntityViewBase::SetHealthRatio(hp);
    SetDamageCrack(crack);
    // The small margin keeps rounding noise from counting as a hit: a drop from 0.5 to 0.4996
    // gives no flash.
    if (hp < previous - 0.0005f) {
        // A hit lifts a weak pulse to 0.75 but leaves a stronger one, say 0.9, as it is.
        _spawnPulseAmount = std::max(_spawnPulseAmount, 0.75f);
        PulseRimLight(DamageRim, 0.9f, 10);
        ApplyVortexValues();
    }
}

// Writes size and shader values at once instead of waiting for a tick. The multiplier is kept
// between 0.85 and 1.25, so a request of 2 gives 1.25.
void PortalView::SetSpawnPulse(float scaleMultiplier) {
    _scalePulse = std::clamp(scaleMultiplier, 0.85f, 1.25f);
    _spawnPulseAmount = 1.f;
    FitBodyToPulse();
    ApplyVortexValues();
}

void PortalView::StepAnimationTick() {
    if (auto* animator = swirlAnimator.Get(); animator && animator->IsPlaying()) animator->StepTick();
    StepCombatShaderTimers();
    // Once both values have settled, the refit and the shader update are skipped. After the
    // default pulse of 1.12 the scale is the last to settle, after 28 ticks.
    if (_spawnPulseAmount > 0.001f || std::abs(_scalePulse - 1.f) > 0.001f) {
        StepPulse(_spawnPulseAmount, _scalePulse);
        FitBodyToPulse();
        ApplyVortexValues();
    }
    if (auto* light = _portalLight.Get(); light && light->Enabled()) light->intensity = LightIntensity(_spawnPulseAmount);
}

void PortalView::LayoutChildVisuals() {
    EntityViewBase::LayoutChildVisuals();
    auto* overlay = swirlOverlayRenderer.Get();
    if (!_usingVortexShader || !overlay || !overlay->Enabled()) return;
    overlay->GetTransform()->SetLocalPosition({0.f, -0.04f * logicalHeight, 0.f});
    // The vortex is a square that fits the tighter side: a 100 by 100 portal gives min(76, 52) =
    // 52, and a full pulse widens it to 59.28.
    const float size = std::min(0.76f * logicalWidth, 0.52f * logicalHeight) * (1.f + 0.14f * _spawnPulseAmount);
    FitSpriteRendererToSize(overlay, size, size, true);
}

void PortalView::UpdateSortingOrder(float worldY) {
    EntityViewBase::UpdateSortingOrder(worldY);
    // Runs after the base call because it reads the base order, and places the vortex one step
    // above it.
    VfxMeshUtility::ConfigureSorting(swirlOverlayRenderer.Get(), sortingLayerName, CurrentBaseSortingOrder + 1);
}

// The light child is disabled, not removed, so the next ConfigurePortal finds it through
// _portalLight. The vortex flag may stay set, since PrepareVortexOverlay decides it anew when an
// overlay exists.
void PortalView::ResetForPool() {
    EntityViewBase::ResetForPool();
    _spawnPulseAmount = 0.f;
    _scalePulse = 1.f;
    if (auto* overlay = swirlOverlayRenderer.Get()) overlay->SetEnabled(false);
    if (auto* light = _portalLight.Get()) light->SetEnabled(false);
}

}  // namespace gv
