/*
 * Turns one reusable view into any of four hazards. ConfigureHazard sets body, shadow, overlay and
 * light for the kind; after that the caller drives an arc pose, a statue alpha or a school change,
 * while StepAnimationTick advances the overlay clip and the altar's spin and pulse. Most helpers
 * branch on hazardKind, so it is written before they run. The overlay renderer is shared by
 * splash, skull and altar, and the light is created once and then reused.
 */
#include "combat_view/ChallengeHazardView.h"

#include <algorithm>
#include <cmath>

#include "combat_view/ContactShadowBinder.h"
#include "combat_view/SpriteImageCache.h"
#include "data/SpriteRegistrySO.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light2D.h"
#include "engine/render/SpriteRenderer.h"
#include "vfx/VfxMeshUtility.h"

namespace gv {

namespace {
constexpr float DegToRad = 0.017453292f;
}

// ------------------------------------------------------------------------------------------------
// Pure rules

float ChallengeHazardView::ArcSizeFactor(float heightNorm) {
    const float h = std::max(heightNorm, 0.f);
    // Height 0 gives 1, height 1 doubles the size and 1.5 gives 4. From about 1.9 the factor holds
    // at 20, which is what 2 / 0.1 yields, so the cap brings no jump and no division by zero.
    return 2.f - h > 0.1f ? 2.f / (2.f - h) : 20.f;
}

// A height of 0.5 lifts the sprite by about 283 and, unless the arc is vertical only, moves it
// sideways by about 170.
engine::Vec2 ChallengeHazardView::ArcLift(float heightNorm, bool verticalOnly) {
    const float h = std::max(heightNorm, 0.f);
    return {verticalOnly ? 0.f : h * IsoProjectionFactor * 480.f, h * IsoProjectionFactor * 800.f};
}

// Alpha falls from 0.55 on the ground to 0.395 at half height and 0.24 at height 1, where it
// stays.
float ChallengeHazardView::ArcShadowAlpha(float heightNorm) {
    return 0.55f - 0.31f * std::min(std::max(heightNorm, 0.f), 1.f);
}

// Scale falls from 0.82 on the ground to 0.64 at half height and 0.46 at height 1 and above.
float ChallengeHazardView::ArcShadowScale(float heightNorm) {
    return 0.82f - 0.36f * std::min(std::max(heightNorm, 0.f), 1.f);
}

engine::Color ChallengeHazardView::ResolveSchoolLightColor(MagicSchool school) {
    switch (school) {
        case MagicSchool::Ice: return {0.17f, 0.9f, 1.f, 1.f};
        case MagicSchool::Death: return {0.75f, 0.45f, 1.f, 1.f};
        default: return {1.f, 0.58f, 0.18f, 1.f};
    }
}

float ChallengeHazardView::AltarOverlaySize(float spinDeg, float pulse) {
    return (1.f + 0.025f * std::sin(3.f * spinDeg * DegToRad) + 0.14f * pulse) * SchoolSwitcherSizePx;
}

float ChallengeHazardView::AltarLightIntensity(float spinDeg, float pulse) {
    const float b = 1.05f + 0.12f * std::sin(3.f * spinDeg * DegToRad);
    return b + std::clamp(pulse, 0.f, 1.f) * (2.15f - b);
}

// ------------------------------------------------------------------------------------------------

engine::Light2D* ChallengeHazardView::HazardLight() const { return _hazardLight.Get(); }

void ChallengeHazardView::SetUpWhenCreated() {
    // Cleared ahead of the base set-up, so the flag is already off when that runs.
    useCombatLitShader = false;
    EntityViewBase::SetUpWhenCreated();
}

void ChallengeHazardView::ConfigureHazard(const SpriteRegistrySO* registry, ChallengeHazardKind kind, float worldX,
                                          float worldY, float widthPx, float heightPx, MagicSchool initialSchool,
                                          int initialSwitchSerial) {
    // Written first because SetStatueAlpha and SetActiveSchool, called below, do little or nothing
    // for a kind that isn't theirs.
    hazardKind = kind;
    _activeSchool = initialSchool;
    _appliedSwitchSerial = initialSwitchSerial;
    _playingSplash = false;
    _switchPulse = _altarSpinDeg = _statueAlpha = 0.f;
    logicalWidth = std::max(widthPx, 1.f);
    logicalHeight = std::max(heightPx, 1.f);

    const bool known = kind == ChallengeHazardKind::LavaBall || kind == ChallengeHazardKind::IceBall ||
                       kind == ChallengeHazardKind::DeathStatue || kind == ChallengeHazardKind::MagicSchoolSwitcher;
    if (known) {
        drawOnTop = true;
        sortingLayerName = std::string(LayerEntities);
        overlayOffsetFraction = {0.f, 0.f};
    }
    switch (kind) {
        case ChallengeHazardKind::LavaBall:
            overlayScaleFraction = {1.4f, 1.4f};
            ConfigureAnimatedMain(registry, "ch_f_lava_ball");
            ConfigureShadow(registry, "mage_shoot_shadow", true);
            // Balls keep the overlay hidden in flight; TriggerImpactSplash shows it on landing.
            SetOverlayVisible(false);
            ConfigureHazardLight({1.f, 0.45f, 0.12f, 1.f}, 95.f, 1.15f, true);
            break;
        case ChallengeHazardKind::IceBall:
            overlayScaleFraction = {1.5f, 1.5f};
            ConfigureAnimatedMain(registry, "ch_i_ice_ball");
            ConfigureShadow(registry, "", false);
            SetOverlayVisible(false);
            ConfigureHazardLight({0.22f, 0.88f, 1.f, 1.f}, 78.f, 0.9f, true);
            break;
        case ChallengeHazardKind::DeathStatue:
            overlayScaleFraction = {1.f, 1.f};
            HideMainRenderer();
            ConfigureShadow(registry, "", false);
            PlayOverlaySheet(registry, "ch_d_necr_scull", SpriteSheetPlayMode::Loop, nullptr);
            ConfigureHazardLight({0.72f, 0.25f, 1.f, 1.f}, 105.f, 0.f, true);
            // Has to follow the two calls above, which switch the overlay and the light on; alpha
            // 0 turns both off until the statue fades in.
            SetStatueAlpha(0.f);
            break;
        case ChallengeHazardKind::MagicSchoolSwitcher:
            overlayScaleFraction = {1.f, 1.f};
            HideMainRenderer();
            ConfigureShadow(registry, "", false);
            // The light must exist before SetActiveSchool, which raises its intensity to 2. That
            // call also sets the pulse to 1, so a newly configured altar starts with a flare.
            ConfigureHazardLight(ResolveSchoolLightColor(initialSchool), 130.f, 1.15f, true);
            SetActiveSchool(initialSchool, registry, initialSwitchSerial);
            break;
        default: break;
    }
    // StepAnimationTick steps the overlay clip by hand, so an animator stepping itself as well
    // would run it too fast.
    DisableAutoStepOnChildAnimators();
    ApplySortingLayerNames();
    SetWorldTransform(worldX, worldY, widthPx, heightPx, 0.f, false, false);
}

void ChallengeHazardView::ConfigureAnimatedMain(const SpriteRegistrySO* registry, std::string_view key) {
    auto* body = mainRenderer.Get();
    // The statue and altar kinds disable the body, so a view reused as a ball has to enable it
    // again.
    if (body) body->SetEnabled(true);
    if (!registry) return;
    auto entry = registry->GetEntry(key);
    auto* animator = sheetAnimator.Get();
    // A clip needs at least two frames; otherwise any running clip is stopped and the key's single
    // sprite is shown.
    if (entry && entry->frames.size() > 1 && animator) {
        animator->Play(SpriteImageCache::ResolveList(entry->frames), SpriteSheetPlayMode::Loop, animFrameTicks, 180,
                       nullptr, false, std::nullopt);
        return;
    }
    if (animator) animator->Stop(false);
    if (auto sprite = SpriteImageCache::GetSprite(registry, key)) SetBaseSprite(sprite);
}

void ChallengeHazardView::HideMainRenderer() {
    if (auto* animator = sheetAnimator.Get()) animator->Stop(false);
    if (auto* body = mainRenderer.Get()) body->SetEnabled(false);
}

void ChallengeHazardView::ConfigureShadow(const SpriteRegistrySO* registry, std::string_view key, bool visible) {
    auto* shadow = shadowRenderer.Get();
    if (!shadow) return;
    if (visible) {
        // The elliptical shadow comes first, and the key's own sprite is used only when none can
        // be had.
        auto sprite = ContactShadowBinder::GetOrCreateEllipticalShadowSprite(registry);
        if (!sprite) sprite = SpriteImageCache::GetSprite(registry, key);
        if (sprite) shadow->sprite = sprite;
        // A starting alpha only: SetParabolicPose replaces it with the value for the current
        // height.
        shadow->color = ContactShadowBinder::ShadowTint.WithAlpha(0.45f);
    }
    shadow->SetEnabled(visible);
}

void ChallengeHazardView::SetOverlayVisible(bool visible) {
    if (auto* overlay = overlayRenderer.Get()) overlay->SetEnabled(visible);
    if (!visible)
        if (auto* animator = overlayAnimator.Get()) animator->Stop(false);
}

void ChallengeHazardView::ConfigureHazardLight(engine::Color color, float radius, float intensity, bool enabled) {
    if (!_hazardLight) {
        // The child is looked up by name before one is created, so an existing light node is taken
        // over rather than doubled.
        engine::GameObject* child = GetGameObject()->FindChild("HazardPointLight2D");
        if (!child) {
            child = engine::GameObject::Create("HazardPointLight2D", GetGameObject());
            child->GetTransform()->SetLocalPosition({0.f, 0.f, 0.f});
        }
        auto* light = child->GetComponent<engine::Light2D>();
        if (!light) light = child->AddComponent<engine::Light2D>();
        light->lightType = engine::Light2D::LightType::Point;
        light->falloffIntensity = 0.65f;
        _hazardLight = light;
    }
    auto* light = _hazardLight.Get();
    light->color = color;
    light->intensity = intensity;
    // The inner radius follows the outer one: a radius of 95 gives 20.9.
    light->pointLightInnerRadius = 0.22f * radius;
    light->pointLightOuterRadius = radius;
    light->SetEnabled(enabled);
}

// Where nothing can be shown, onComplete runs at once, inside this call, so a caller waiting for
// the end isn't left hanging. A single sprite in Loop mode has no end and doesn't call it.
void ChallengeHazardView::PlayOverlaySheet(const SpriteRegistrySO* registry, std::string_view key,
                                           SpriteSheetPlayMode mode, std::function<void()> onComplete) {
    auto* overlay = overlayRenderer.Get();
    if (!overlay) {
        if (onComplete) onComplete();
        return;
    }
    overlay->SetEnabled(true);
    if (!registry) {
        if (onComplete) onComplete();
        return;
    }
    auto entry = registry->GetEntry(key);
    auto* animator = overlayAnimator.Get();
    if (entry && entry->frames.size() > 1 && animator) {
        animator->Play(SpriteImageCache::ResolveList(entry->frames), mode, animFrameTicks, 180, std::move(onComplete),
                       false, std::nullopt);
        return;
    }
    auto sprite = SpriteImageCache::GetSprite(registry, key);
    if (!sprite) {
        if (onComplete) onComplete();
        return;
    }
    if (animator) animator->Stop(false);
    overlay->sprite = sprite;
    if (mode == SpriteSheetPlayMode::OnceWithCallback && onComplete) {
        if (!animator) {
            onComplete();
            return;
        }
        // A lone picture is played as a one-frame clip so that its callback comes after a visible
        // hold: the default of 3 frame ticks gives 9, and the floor is 6.
        const std::shared_ptr<engine::Sprite> single[] = {sprite};
        animator->Play(single, SpriteSheetPlayMode::OnceWithCallback, std::max(3 * animFrameTicks, 6), 180,
                       std::move(onComplete), false, std::nullopt);
    }
}

void ChallengeHazardView::SetParabolicPose(float groundWorldX, float groundWorldY, float heightNorm, float widthPx,
                                           float heightPx, bool verticalOnly) {
    logicalWidth = std::max(widthPx, 1.f);
    logicalHeight = std::max(heightPx, 1.f);
    auto* t = GetTransform();
    // The root stays at the ground point. Height moves just the body and light nodes, which leaves
    // the shadow on the ground.
    t->SetPosition({groundWorldX, groundWorldY, t->Position().z});
    t->SetLocalScale({1.f, 1.f, 1.f});
    const float h = std::max(heightNorm, 0.f);
    const engine::Vec2 lift = ArcLift(h, verticalOnly);
    if (auto* body = mainRenderer.Get()) {
        const float k = ArcSizeFactor(h);
        // A body on the root itself is not lifted, since moving it would carry the shadow and
        // light along.
        if (BodyOnChildNode()) body->GetTransform()->SetLocalPosition({lift.x, lift.y, 0.f});
        FitSpriteRendererToSize(body, k * logicalWidth, k * logicalHeight, true);
    }
    if (auto* light = _hazardLight.Get()) light->GetTransform()->SetLocalPosition({lift.x, lift.y, 0.f});
    if (auto* shadow = shadowRenderer.Get(); shadow && shadow->Enabled()) {
        shadow->GetTransform()->SetLocalPosition({0.f, 0.f, 0.f});
        shadow->color = ContactShadowBinder::ShadowTint.WithAlpha(ArcShadowAlpha(h));
        const float f = ArcShadowScale(h);
        FitSpriteRendererToSize(shadow, f * logicalWidth, f * logicalHeight, true);
    }
    // Sorted by the ground position rather than the lifted one, so depth follows the spot beneath
    // the hazard.
    UpdateSortingOrder(groundWorldY);
}

void ChallengeHazardView::SetParabolicPoseNormalized(float groundNormX, float groundNormY, float heightNorm,
                                                     float widthPx, float heightPx, bool verticalOnly) {
    SetParabolicPose(groundNormX * 480.f, groundNormY * 800.f, heightNorm, widthPx, heightPx, verticalOnly);
}

void ChallengeHazardView::SetStatueAlpha(float alpha01) {
    if (hazardKind != ChallengeHazardKind::DeathStatue) return;
    _statueAlpha = std::clamp(alpha01, 0.f, 1.f);
    if (auto* overlay = overlayRenderer.Get()) {
        // The light goes out at 0.02, sooner than the overlay at 0.001; at alpha 0.5 its intensity
        // is 0.725.
        overlay->SetEnabled(_statueAlpha > 0.001f);
        overlay->color = engine::Color(1.f, 1.f, 1.f, _statueAlpha);
    }
    if (auto* animator = overlayAnimator.Get()) animator->SetAlpha(_statueAlpha);
    if (auto* light = _hazardLight.Get()) {
        light->SetEnabled(_statueAlpha > 0.02f);
        light->intensity = 1.45f * _statueAlpha;
    }
}

void ChallengeHazardView::SetStatueActive(bool active) { SetStatueAlpha(active ? 1.f : 0.f); }

void ChallengeHazardView::SetActiveSchool(MagicSchool school, const SpriteRegistrySO* registry, int switchSerial) {
    // School and serial are recorded for every kind, though only the altar shows the change.
    _activeSchool = school;
    _appliedSwitchSerial = switchSerial;
    if (hazardKind != ChallengeHazardKind::MagicSchoolSwitcher) return;
    // StepAnimationTick takes 0.035 off per tick, so the flare is gone after 29 ticks.
    _switchPulse = 1.f;
    if (auto* light = _hazardLight.Get()) {
        light->color = ResolveSchoolLightColor(school);
        light->intensity = 2.f;
        light->SetEnabled(true);
    }
    const char* key = school == MagicSchool::Ice     ? "ch_u_shift_ice"
                      : school == MagicSchool::Death ? "ch_u_shift_necro"
                                                     : "ch_u_shift_fire";
    PlayOverlaySheet(registry, key, SpriteSheetPlayMode::OnceWithCallback, nullptr);
    LayoutChildVisuals();
}

void ChallengeHazardView::TriggerImpactSplash(const SpriteRegistrySO* registry, std::function<void()> onComplete) {
    // Other kinds have no splash, so the callback runs straight away.
    if (hazardKind != ChallengeHazardKind::LavaBall && hazardKind != ChallengeHazardKind::IceBall) {
        if (onComplete) onComplete();
        return;
    }
    // The flag and the stored callback must be set before PlayOverlaySheet, which may finish
    // within the call; set afterwards, the flag would stay true with nothing left to clear it.
    _playingSplash = true;
    if (auto* body = mainRenderer.Get()) body->SetEnabled(false);
    if (auto* shadow = shadowRenderer.Get()) shadow->SetEnabled(false);
    _splashCallback = std::move(onComplete);
    PlayOverlaySheet(registry, hazardKind == ChallengeHazardKind::LavaBall ? "ch_f_lava_splash" : "ch_i_splash",
                     SpriteSheetPlayMode::OnceWithCallback, [this] {
                         _playingSplash = false;
                         // Moved to a local and cleared before it is called, so the callback can
                         // reset the view or start another splash without having its new callback
                         // wiped.
                         auto callback = std::move(_splashCallback);
                         _splashCallback = nullptr;
                         if (callback) callback();
                     });
    LayoutChildVisuals();
}

void ChallengeHazardView::StepAnimationTick() {
    EntityViewBase::StepAnimationTick();
    if (auto* animator = overlayAnimator.Get(); animator && animator->IsPlaying()) animator->StepTick();
    if (hazardKind != ChallengeHazardKind::MagicSchoolSwitcher) return;
    // At 0.65 degrees per tick a full turn takes about 554 ticks; fmod keeps the angle below 360.
    _altarSpinDeg = std::fmod(_altarSpinDeg + 0.65f, 360.f);
    if (_switchPulse > 0.001f) _switchPulse = std::max(_switchPulse - 0.035f, 0.f);
    if (auto* overlay = overlayRenderer.Get()) {
        overlay->GetTransform()->SetLocalRotation(-_altarSpinDeg);
        const float size = AltarOverlaySize(_altarSpinDeg, _switchPulse);
        FitSpriteRendererToSize(overlay, size, size, true);
    }
    // A light switched off is left alone, and for a lit one this replaces the intensity set by
    // SetActiveSchool.
    if (auto* light = _hazardLight.Get(); light && light->Enabled())
        light->intensity = AltarLightIntensity(_altarSpinDeg, _switchPulse);
}

void ChallengeHazardView::LayoutChildVisuals() {
    EntityViewBase::LayoutChildVisuals();
    auto* overlay = overlayRenderer.Get();
    if (!overlay) return;
    auto* node = overlay->GetTransform();
    switch (hazardKind) {
        case ChallengeHazardKind::DeathStatue:
            node->SetLocalPosition({0.f, 0.f, 0.f});
            node->SetLocalRotation(0.f);
            FitSpriteRendererToSize(overlay, DeathSkullWidthPx, DeathSkullHeightPx, true);
            break;
        case ChallengeHazardKind::MagicSchoolSwitcher: {
            node->SetLocalPosition({0.f, 0.f, 0.f});
            // At full pulse this gives 156.6, and it holds only until the next animation tick sets
            // AltarOverlaySize. Rotation isn't reset here, unlike in the other cases, so the spin
            // carries on.
            const float size = (1.f + 0.16f * _switchPulse) * SchoolSwitcherSizePx;
            FitSpriteRendererToSize(overlay, size, size, true);
            break;
        }
        default:
            // Balls size the splash from their logical size: a lava ball 50 wide gets an overlay
            // 70 wide.
            node->SetLocalPosition(
                {logicalWidth * overlayOffsetFraction.x, logicalHeight * overlayOffsetFraction.y, 0.f});
            node->SetLocalRotation(0.f);
            FitSpriteRendererToSize(overlay, logicalWidth * overlayScaleFraction.x,
                                    logicalHeight * overlayScaleFraction.y, true);
            break;
    }
}

void ChallengeHazardView::UpdateSortingOrder(float worldY) {
    EntityViewBase::UpdateSortingOrder(worldY);
    // Drawn two orders above the base order, and on the effects layer while a splash plays, so the
    // layer depends on _playingSplash at the time of the call.
    VfxMeshUtility::ConfigureSorting(overlayRenderer.Get(), _playingSplash ? LayerEffects : sortingLayerName,
                                     CurrentBaseSortingOrder + 2);
}

void ChallengeHazardView::ResetForPool() {
    EntityViewBase::ResetForPool();
    _playingSplash = false;
    // Dropped without being called: a view recycled in mid-splash never reports the end to its
    // caller.
    _splashCallback = nullptr;
    _appliedSwitchSerial = 0;
    _switchPulse = _altarSpinDeg = _statueAlpha = 0.f;
    // An arc may have left the body lifted, and the next user would otherwise start with that
    // offset.
    if (auto* body = mainRenderer.Get(); body && BodyOnChildNode())
        body->GetTransform()->SetLocalPosition({0.f, 0.f, 0.f});
    if (auto* animator = overlayAnimator.Get()) animator->Stop(false);
    // Only switched off; the node stays in place for the next ConfigureHazardLight.
    if (auto* light = _hazardLight.Get()) light->SetEnabled(false);
    SetOverlayVisible(false);
}

}  // namespace gv
