/*
 * Turns a decaying fire pulse and a tick counter into the strength of the tip light and a brief
 * swell of the body. ConfigureIceTower starts a use: it picks the sheet or a still, readies the
 * light and seeds the pulse. StepAnimationTick then lowers the pulse once a tick and applies it,
 * while TriggerFirePulse refills it. ResetForPool ends the use with the light switched off but
 * kept for the next one.
 */
#include "combat_view/IceTowerView.h"

#include <algorithm>
#include <cmath>

#include "combat_view/ContactShadowBinder.h"
#include "combat_view/SpriteImageCache.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light2D.h"
#include "engine/render/SpriteRenderer.h"
#include "vfx/SpriteSheetAnimator.h"
#include "vfx/VfxMeshUtility.h"

namespace gv {

// The sine repeats about every 70 ticks and moves the light between 0.5 and 0.68; a full pulse of
// 1 adds 0.45, so the peak is 1.13.
float IceTowerView::ApexLightIntensity(int tickCounter, float firePulse) {
    const float breath = std::clamp(0.5f + 0.5f * std::sin(0.09f * static_cast<float>(tickCounter)), 0.f, 1.f);
    return 0.5f + 0.18f * breath + 0.45f * firePulse;
}

// The 32 px floor takes over below a height of about 89 px: 100 gives 36, 60 gives 32.
float IceTowerView::ApexHeight(float logicalHeightPx) { return std::max(0.36f * logicalHeightPx, 32.f); }

// A full pulse of 1 is gone after 13 ticks, the 0.85 given at set-up after 11.
float IceTowerView::DecayFirePulse(float pulse) { return std::max(pulse - 0.08f, 0.f); }

// 3000 ticks left with a lifetime of 0 gives 0.5. The result is not clamped, so more ticks left
// than the lifetime gives a value above 1.
float IceTowerView::LifetimeRatio(int remainingTicks, int lifetimeTicks) {
    const int lifetime = lifetimeTicks > 0 ? lifetimeTicks : DefaultLifetimeTicks;
    return static_cast<float>(remainingTicks) / static_cast<float>(std::max(lifetime, 1));
}

void IceTowerView::SetUpWhenCreated() {
    EntityViewBase::SetUpWhenCreated();
    HideFrostAura();
}

void IceTowerView::HideFrostAura() {
    if (auto* animator = frostAuraAnimator.Get()) animator->Stop(false);
    if (auto* aura = frostAuraRenderer.Get()) aura->SetEnabled(false);
}

void IceTowerView::ConfigureIceTower(const SpriteRegistrySO* registry, float worldX, float worldY, float widthPx,
                                     float heightPx) {
    _firePulse = 0.f;
    _tickCounter = 0;
    ApplyCombatLitMaterialIfAvailable();
    if (registry) {
        const auto* sheet = SpriteImageCache::GetFrames(registry, "ulti1_slow");
        auto* animator = SheetAnimator();
        if (sheet && sheet->size() > 1 && animator) {
            // The summoning runs once and then holds its last frame.
            animator->Play(*sheet, SpriteSheetPlayMode::OnceWithCallback, 4, 180, nullptr, false, std::nullopt);
        } else {
            // Halts any sheet still running from an earlier use, so that it cannot draw over the
            // still.
            if (animator) animator->Stop(false);
            if (auto still = SpriteImageCache::GetSprite(registry, "ulti1_slow")) SetBaseSprite(still);
        }
    }
    HideFrostAura();
    EnsureContactShadow(ContactShadowProfile::IceTower, registry);
    EnsureApexLight();
    DisableAutoStepOnChildAnimators();
    SetBaseTint(engine::Color::White());
    SetPersistentRimLight(CryoGlowColor, 0.45f);
    PulseRimLight(CryoGlowColor, 0.95f, 14);
    _firePulse = 0.85f;
    SetWorldTransform(worldX, worldY, widthPx, heightPx, 0.f, false, false);
}

void IceTowerView::EnsureApexLight() {
    if (!_apexLight) {
        auto* go = GetGameObject();
        if (!go) return;
        // The child is looked up by name first, so a tower that already has one does not get a
        // second.
        engine::GameObject* child = go->FindChild("IceTowerApexLight2D");
        if (!child) child = engine::GameObject::Create("IceTowerApexLight2D", go);
        auto* light = child->GetComponent<engine::Light2D>();
        if (!light) light = child->AddComponent<engine::Light2D>();
        light->lightType = engine::Light2D::LightType::Point;
        light->pointLightInnerRadius = 12.f;
        light->pointLightOuterRadius = 68.f;
        light->falloffIntensity = 0.75f;
        light->color = CryoGlowColor;
        _apexLight = light;
    }
    // Runs on every set-up because ResetForPool switches the light off; 0.62 holds only until the
    // next tick computes a value.
    if (auto* light = _apexLight.Get()) {
        light->intensity = 0.62f;
        light->SetEnabled(true);
    }
}

void IceTowerView::TriggerFirePulse() {
    _firePulse = 1.f;
    PulseRimLight(CryoGlowColor, 0.95f, 12);
}

engine::Vec2 IceTowerView::GetCrystalApexWorldPos() const {
    const engine::Vec3 p = GetTransform()->Position();
    return {p.x, p.y + ApexHeight(logicalHeight)};
}

void IceTowerView::StepAnimationTick() {
    EntityViewBase::StepAnimationTick();
    if (auto* aura = frostAuraRenderer.Get(); aura && aura->Enabled())
        if (auto* animator = frostAuraAnimator.Get(); animator && animator->IsPlaying()) animator->StepTick();
    ++_tickCounter;
    if (_firePulse > 0.001f) {
        // Lowering the pulse before working out the size lets the last pass reach 0 and leave the
        // body at exactly its logical size. A pulse of 1 first falls to 0.92, a swell of about 5.5
        // percent.
        _firePulse = DecayFirePulse(_firePulse);
        const float k = 1.f + 0.06f * _firePulse;
        FitSpriteRendererToSize(MainRenderer(), logicalWidth * k, logicalHeight * k, true);
    }
    if (auto* light = _apexLight.Get(); light && light->Enabled())
        light->intensity = ApexLightIntensity(_tickCounter, _firePulse);
}

void IceTowerView::LayoutChildVisuals() {
    EntityViewBase::LayoutChildVisuals();
    // Uses the same height as GetCrystalApexWorldPos, so the light and the reported tip stay
    // together.
    if (auto* light = _apexLight.Get()) light->GetTransform()->SetLocalPosition({0.f, ApexHeight(logicalHeight), 0.f});
    if (auto* aura = frostAuraRenderer.Get(); aura && aura->Enabled()) {
        const float side = logicalWidth * auraScaleMultiplier;
        PlaceAndFit(aura, 0.f, -0.25f * logicalHeight, side, side);
    }
}

void IceTowerView::UpdateSortingOrder(float worldY) {
    EntityViewBase::UpdateSortingOrder(worldY);
    VfxMeshUtility::ConfigureSorting(frostAuraRenderer.Get(), LayerGroundEffects, CurrentBaseSortingOrder - 1);
}

void IceTowerView::ResetForPool() {
    EntityViewBase::ResetForPool();
    _firePulse = 0.f;
    if (auto* light = _apexLight.Get()) light->SetEnabled(false);
}

}  // namespace gv
