/*
 * Keeps the picture of one combat body in step with its game state: placement, fitted size, draw
 * order, health and shield bars, status overlays, tint and shader effects. SetWorldTransform
 * stores the logical size first, and fitting, child layout, bars and the sort reference are all
 * computed from it. Setters for flash, dissolve, crack and rim record their values, raise
 * _shaderBlockDirty and let ApplyCombatShaderState push them in one property block, since the
 * material itself is shared between bodies. StepAnimationTick moves the animators and counts the
 * effect timers down. SetUpWhenCreated resolves the renderers before the rest relies on them, and
 * ResetForPool clears the state for the next use.
 */
#include "combat_view/EntityViewBase.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <map>

#include "combat_view/ContactShadowBinder.h"
#include "combat_view/SpriteImageCache.h"
#include "core/GameConstants.h"
#include "core/Numeric.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "vfx/GlintvaneShaderIds.h"
#include "vfx/SpriteSheetAnimator.h"
#include "vfx/VfxMeshUtility.h"

namespace gv {

namespace {

// Height of the aura ring's centre above the body's foot line (256 / 3.3).
constexpr float AuraLift = 77.57576f;
// The alpha of the four tint targets has no effect, because MoveToward keeps the alpha of the
// colour it starts from.
constexpr engine::Color FrostTintTarget{0.55f, 0.9f, 1.f, 1.f};
constexpr engine::Color BurnTintTarget{1.f, 0.55f, 0.35f, 1.f};
constexpr engine::Color DeadLandTintTarget{0.75f, 0.55f, 1.f, 1.f};
constexpr engine::Color FlashTintTarget{1.f, 0.94f, 0.82f, 1.f};
constexpr engine::Color BurnHitRimColor{1.f, 0.46f, 0.12f, 1.f};
constexpr engine::Color ShieldHitFlashColor{0.55f, 0.92f, 1.f, 1.f};

// Here t is a share of the remaining distance, not a step size: red 1 moved toward 0.55 with t
// 0.55 gives 0.7525. It is not clamped, so callers keep it within 0..1.
engine::Color MoveToward(engine::Color c, engine::Color target, float t) {
    return {c.r + (target.r - c.r) * t, c.g + (target.g - c.g) * t, c.b + (target.b - c.b) * t, c.a};
}

// Looked up by the caller's key without building a string, so a repeated lookup allocates nothing.
using MaterialCache = std::map<std::string, std::shared_ptr<engine::Material>, std::less<>>;

// One cache serves all views, built on first use. A material found for one body is handed to the
// next one asking with the same key.
MaterialCache& SharedShaderMaterialCache() {
    static MaterialCache cache;
    return cache;
}

const std::shared_ptr<engine::Sprite>& FallbackWhiteSprite() {
    static const std::shared_ptr<engine::Sprite> sprite = engine::Sprite::FromTexture(engine::Texture::White(), 1.f);
    return sprite;
}

bool HasFrames(const SpriteImageCache::SpriteList* clip) { return clip && !clip->empty(); }

// Finished or stopped animators are left alone, so ticking a view with no running overlay costs
// only these checks.
void StepIfPlaying(SpriteSheetAnimator* animator) {
    if (animator && animator->IsPlaying()) animator->StepTick();
}

}  // namespace

// ------------------------------------------------------------------------------------------------
// Pure rules

int EntityViewBase::ComputeBaseSortingOrder(float worldY, bool onTop) {
    // A smaller worldY gives a higher order, so bodies further down the field draw over those
    // behind: y 300 gives depth 500 and order 5000, y 299 gives 5010.
    const float depth = 800.f - worldY;
    // Positions above y 1000 or below y -400 share the end values, which keeps far-off bodies from
    // running out of the order range.
    const int d = std::clamp(SafeRoundToInt(depth), -200, 1200);
    // The factor ten leaves free slots between neighbouring depths for the parts of one body,
    // which UpdateSortingOrder spreads from base - 2 to base + 5.
    return d * 10 + (onTop ? OnTopBand : 0);
}

// The fill is centred on its own position, so it must shift left as it shrinks to keep its left
// edge on the background's. Logical width 60 at ratio 0.25 gives a bar 30 by 4, a fill 7.5 wide
// and a shift of -11.25; both left edges lie at -15. Bodies narrower than 45 keep a bar height of
// 3.
EntityViewBase::BarLayout EntityViewBase::ComputeBarLayout(float logicalWidthPx, float ratio) {
    const float w = 0.5f * logicalWidthPx;
    const float h = std::max(logicalWidthPx / 15.f, 3.f);
    const float r = std::clamp(ratio, 0.f, 1.f);
    return {w, h, r * w, -(1.f - r) * w / 2.f};
}

// Fades linearly with the ticks left: 3 of 4 gives 0.75. The floor of 1 on the duration rules out
// a division by zero.
float EntityViewBase::ComputeFlashAmount(int ticks, int durationTicks) {
    if (ticks <= 0) return 0.f;
    return std::clamp(static_cast<float>(ticks) / static_cast<float>(std::max(durationTicks, 1)), 0.f, 1.f);
}

// The pulse wins only while it is brighter than the steady rim. With base 0.2 and pulse 0.45 over
// 4 ticks, 3 ticks left give 0.3375, while 1 left would give 0.1125 and so yields 0.2.
float EntityViewBase::ComputeRimStrength(float baseStrength, float pulseStrength, int pulseTicks, int pulseTotalTicks) {
    const float pulse = pulseTicks > 0 ? pulseStrength * std::clamp(static_cast<float>(pulseTicks) /
                                                                        static_cast<float>(std::max(pulseTotalTicks, 1)),
                                                                    0.f, 1.f)
                                       : 0.f;
    return std::clamp(std::max(baseStrength, pulse), 0.f, 1.f);
}

engine::Color EntityViewBase::ComputeCompositeTint(engine::Color baseTint, bool slowed, bool burning, bool deadLand,
                                                   bool combatLit, int hitFlashTicks, int hitFlashDurationTicks) {
    // A combat-lit material already shows frost, burn and flash through its own properties, so the
    // tint is cut to about a third: the frost share drops from 0.55 to 0.1925.
    const float k = combatLit ? 0.35f : 1.f;
    engine::Color c = baseTint;
    // The blends run in sequence on the running colour, so a later status weighs more than an
    // earlier one and swapping the lines changes the result.
    if (slowed) c = MoveToward(c, FrostTintTarget, std::min(0.55f * k, 1.f));
    if (burning) c = MoveToward(c, BurnTintTarget, std::min(0.4f * k, 1.f));
    if (deadLand) c = MoveToward(c, DeadLandTintTarget, std::min(0.35f * k, 1.f));
    // The tint flash is only for bodies without the lit properties; lit ones get theirs from
    // HitFlashAmount, and doing both would flash twice.
    if (!combatLit && hitFlashTicks > 0)
        c = MoveToward(c, FlashTintTarget, 0.85f * ComputeFlashAmount(hitFlashTicks, hitFlashDurationTicks));
    c.a = baseTint.a;
    return c;
}

// ------------------------------------------------------------------------------------------------
// Accessors and set-up

engine::SpriteRenderer* EntityViewBase::MainRenderer() const { return mainRenderer.Get(); }
SpriteSheetAnimator* EntityViewBase::SheetAnimator() const { return sheetAnimator.Get(); }
engine::SpriteRenderer* EntityViewBase::ShadowRenderer() const { return shadowRenderer.Get(); }
ContactShadowBinder* EntityViewBase::ContactShadow() const { return contactShadow.Get(); }

void EntityViewBase::Awake() { SetUpWhenCreated(); }

// References that are already assigned are kept, and the component lookup fills only the empty
// ones. It has to come first, as the material and layer steps below work on the renderers found
// here.
void EntityViewBase::SetUpWhenCreated() {
    if (!mainRenderer) mainRenderer = GetComponent<engine::SpriteRenderer>();
    if (!sheetAnimator) sheetAnimator = GetComponent<SpriteSheetAnimator>();
    if (!contactShadow) contactShadow = GetComponent<ContactShadowBinder>();
    CombatPropBlock.Clear();
    ForgetWrittenSorting();
    ApplyCombatLitMaterialIfAvailable();
    DisableAutoStepOnChildAnimators();
    ApplySortingLayerNames();
    HideAllBarsAndOverlays();
}

// Decides where rotation goes: a body on its own node can turn while the root, and with it the
// bars and overlays, stays upright.
bool EntityViewBase::BodyOnChildNode() const {
    auto* body = mainRenderer.Get();
    return body && body->GetGameObject() != GetGameObject();
}

// ------------------------------------------------------------------------------------------------
// Transform and sorting

float EntityViewBase::GetSortReferenceWorldY(float centerWorldY) {
    // Bodies drawn on top or outside the entity layer sort by their centre; the rest sort by a
    // point near their feet, so tall and short bodies standing on the same line overlap correctly.
    if (drawOnTop || sortingLayerName != LayerEntities) return centerWorldY;
    float w = 0.f;
    float h = 0.f;
    GetRenderedMainSpriteSize(w, h);
    // Uses the rendered height rather than the logical box, since a sprite fitted by width may be
    // shorter than the box. With centre 300 and rendered height 100 the reference is 252.
    return centerWorldY - 0.48f * h;
}

// Added to the aura height both in LayoutChildVisuals and in SetEliteAura, so the two agree. For
// logical height 120 the ring sits at -60 + 77.58 + 20, about 37.58 above centre.
float EntityViewBase::GetAuraArchetypeOffsetY() { return logicalHeight / 6.f; }

void EntityViewBase::SetWorldTransform(float worldX, float worldY, float widthPx, float heightPx, float rotationDeg,
                                       bool flipX, bool flipY) {
    auto* t = GetTransform();
    // Depth is carried over, because callers supply only x and y.
    const float z = t->Position().z;
    t->SetPosition({worldX, worldY, z});
    t->SetLocalScale({1.f, 1.f, 1.f});
    // The logical size must be stored before the fit, the layout and the sort reference below,
    // which read it. The floor of 1 keeps zero or negative sizes from collapsing or mirroring the
    // sprite.
    logicalWidth = std::max(widthPx, 1.f);
    logicalHeight = std::max(heightPx, 1.f);
    if (auto* body = mainRenderer.Get()) {
        if (BodyOnChildNode()) body->GetTransform()->SetLocalRotation(rotationDeg);
        else t->SetLocalRotation(rotationDeg);
        body->flipX = flipX;
        body->flipY = flipY;
        FitSpriteRendererToSize(body, logicalWidth, logicalHeight, true);
    }
    if (auto* animator = sheetAnimator.Get()) animator->SetFlipX(flipX);
    // Layout may hand the shadow binder the previous sorting base; the UpdateSortingOrder call
    // that follows passes on the new one if it changed.
    LayoutChildVisuals();
    UpdateSortingOrder(GetSortReferenceWorldY(worldY));
}

void EntityViewBase::SetNormalizedTransform(float normX, float normY, float widthPx, float heightPx,
                                            float rotationDeg, bool flipX, bool flipY) {
    // Position is a share of a 480 by 800 field, while width, height and rotation pass through
    // unscaled: (0.5, 0.25) becomes (240, 200). The 800 matches the depth origin in
    // ComputeBaseSortingOrder, so normY 1 has depth 0.
    SetWorldTransform(normX * 480.f, normY * 800.f, widthPx, heightPx, rotationDeg, flipX, flipY);
}

void EntityViewBase::UpdateSortingOrder(float worldY) {
    const int base = ComputeBaseSortingOrder(worldY, drawOnTop);
    CurrentBaseSortingOrder = base;
    // Saves rewriting ten renderers when a move does not change the rounded depth. Code that swaps
    // a renderer or layer has to call ForgetWrittenSorting first, or an unchanged base would stop
    // here.
    if (base == _writtenSortingBase) return;
    _writtenSortingBase = base;
    auto* binder = contactShadow.Get();
    // A shadow with an active profile is sorted by its binder; otherwise the plain shadow renderer
    // gets its order directly, two below the body.
    if (binder && binder->Profile() != ContactShadowProfile::None) {
        binder->UpdateSortingOrder(base);
    } else {
        VfxMeshUtility::ConfigureSorting(shadowRenderer.Get(), LayerGroundEffects, base - 2);
    }
    // Aura, frost and burn lie under the body, the shield bubble and bars over it. The topmost
    // part is at base + 5 and the next depth step's aura at base + 9, so parts of two bodies at
    // different depths do not interleave.
    VfxMeshUtility::ConfigureSorting(auraRingRenderer.Get(), sortingLayerName, base - 1);
    VfxMeshUtility::ConfigureSorting(slowOverlayRenderer.Get(), LayerGroundEffects, base - 1);
    VfxMeshUtility::ConfigureSorting(mainRenderer.Get(), sortingLayerName, base);
    VfxMeshUtility::ConfigureSorting(burnOverlayRenderer.Get(), sortingLayerName, base - 1);
    VfxMeshUtility::ConfigureSorting(shieldOverlayRenderer.Get(), sortingLayerName, base + 2);
    VfxMeshUtility::ConfigureSorting(hpBgRenderer.Get(), sortingLayerName, base + 3);
    VfxMeshUtility::ConfigureSorting(hpFillRenderer.Get(), sortingLayerName, base + 4);
    // Shares base + 4 with the health fill, which is workable because SetShieldRatio hides the
    // health bar whenever it shows this one.
    VfxMeshUtility::ConfigureSorting(shieldBgRenderer.Get(), sortingLayerName, base + 4);
    VfxMeshUtility::ConfigureSorting(shieldFillRenderer.Get(), sortingLayerName, base + 5);
}

void EntityViewBase::SetSortingLayer(std::string_view layerName, bool onTop) {
    sortingLayerName = layerName.empty() ? std::string(LayerEntities) : std::string(layerName);
    drawOnTop = onTop;
    // A new layer can come with an unchanged base, and the early return in UpdateSortingOrder must
    // not skip the write then.
    ForgetWrittenSorting();
    ApplySortingLayerNames();
    UpdateSortingOrder(GetTransform()->Position().y);
}

// Names the layers of the body and its overlays only. The bar renderers receive theirs through
// UpdateSortingOrder, which is why the written base is forgotten here.
void EntityViewBase::ApplySortingLayerNames() {
    ForgetWrittenSorting();
    for (auto* r : {mainRenderer.Get(), auraRingRenderer.Get(), burnOverlayRenderer.Get(), shieldOverlayRenderer.Get()})
        if (r) r->SetSortingLayerName(sortingLayerName);
    for (auto* r : {shadowRenderer.Get(), slowOverlayRenderer.Get()})
        if (r) r->SetSortingLayerName(LayerGroundEffects);
}

// ------------------------------------------------------------------------------------------------
// Body and fitting

void EntityViewBase::SetBaseSprite(const std::shared_ptr<engine::Sprite>& sprite) {
    auto* body = mainRenderer.Get();
    if (!body) return;
    body->sprite = sprite;
    // The scale depends on the sprite's native size, so a new sprite of another size would show
    // too large or too small without a refit.
    FitSpriteRendererToSize(body, logicalWidth, logicalHeight, true);
}

// Gives the size the body really covers after an aspect-preserving fit. A 100 by 100 sprite in a
// 60 by 90 box has k = min(0.6, 0.9) and covers 60 by 60. Without a sprite, or with one of no
// size, the box itself is returned.
void EntityViewBase::GetRenderedMainSpriteSize(float& renderedW, float& renderedH) const {
    const float boxW = std::max(logicalWidth, 1.f);
    const float boxH = std::max(logicalHeight, 1.f);
    renderedW = boxW;
    renderedH = boxH;
    auto* body = mainRenderer.Get();
    if (!body || !body->sprite) return;
    const engine::Vec2 size = body->sprite->Size();
    if (size.x <= 0.0001f || size.y <= 0.0001f) return;
    const float k = std::min(boxW / size.x, boxH / size.y);
    renderedW = size.x * k;
    renderedH = size.y * k;
}

void EntityViewBase::FitSpriteRendererToSize(engine::SpriteRenderer* renderer, float targetW, float targetH,
                                             bool preserveAspect) {
    if (!renderer) return;
    // With no usable sprite size the target serves as the scale directly, as if the sprite
    // measured one unit; this also avoids dividing by zero.
    float sx = targetW;
    float sy = targetH;
    if (renderer->sprite) {
        const engine::Vec2 size = renderer->sprite->Size();
        if (size.x > 0.001f && size.y > 0.001f) {
            sx = targetW / size.x;
            sy = targetH / size.y;
        }
    }
    // Taking the smaller scale keeps the whole sprite inside the target, leaving space on one axis
    // rather than cropping or stretching.
    if (preserveAspect) sx = sy = std::min(sx, sy);
    renderer->GetTransform()->SetLocalScale({sx, sy, 1.f});
}

void EntityViewBase::FitBarRenderer(engine::SpriteRenderer* renderer, float targetW, float targetH,
                                    engine::Color color, float localX) {
    if (!renderer) return;
    // A bar without its own art still shows, as a plain white sprite coloured by the line below.
    if (!renderer->sprite) renderer->sprite = FallbackWhiteSprite();
    renderer->color = color;
    renderer->GetTransform()->SetLocalPosition({localX, 0.f, 0.f});
    // Aspect is not preserved, because the fill has to shrink along x alone. The minimum sizes
    // keep the scale above zero at an empty ratio.
    FitSpriteRendererToSize(renderer, std::max(targetW, 0.01f), std::max(targetH, 0.5f), false);
}

void EntityViewBase::PlaceAndFit(engine::SpriteRenderer* renderer, float x, float y, float w, float h) {
    if (!renderer) return;
    renderer->GetTransform()->SetLocalPosition({x, y, 0.f});
    FitSpriteRendererToSize(renderer, w, h, true);
}

// ------------------------------------------------------------------------------------------------
// Children

void EntityViewBase::LayoutChildVisuals() {
    auto* binder = contactShadow.Get();
    if (binder && binder->Profile() != ContactShadowProfile::None) {
        float w = 0.f;
        float h = 0.f;
        GetRenderedMainSpriteSize(w, h);
        // Reconfigures the shadow only when the rendered size moved by more than half a unit or
        // the profile changed, so small size wobbles between calls cost nothing.
        if (std::abs(w - _lastShadowConfiguredW) > 0.5f || std::abs(h - _lastShadowConfiguredH) > 0.5f ||
            binder->Profile() != _lastShadowProfile) {
            binder->Configure(binder->Profile(), w, h, CurrentBaseSortingOrder, nullptr);
            _lastShadowConfiguredW = w;
            _lastShadowConfiguredH = h;
            _lastShadowProfile = binder->Profile();
        }
    } else if (auto* shadow = shadowRenderer.Get(); shadow && shadow->Enabled()) {
        PlaceAndFit(shadow, 0.f, -0.35f * logicalHeight, 0.7f * logicalWidth, 0.7f * logicalHeight);
    }
    // Overlays that are switched off are skipped here; SetEliteAura and SetStatusEffects place
    // them when they switch them on.
    if (auto* aura = auraRingRenderer.Get(); aura && aura->Enabled())
        PlaceAndFit(aura, 0.f, -0.5f * logicalHeight + AuraLift + GetAuraArchetypeOffsetY(), AuraWorldWidth,
                    AuraWorldHeight);
    if (auto* frost = slowOverlayRenderer.Get(); frost && frost->Enabled())
        PlaceAndFit(frost, 0.f, -logicalHeight / 3.f, SlowWorldWidth, SlowWorldHeight);
    if (auto* burn = burnOverlayRenderer.Get(); burn && burn->Enabled())
        PlaceAndFit(burn, 0.f, -0.04f * logicalHeight, 0.92f * logicalWidth, 0.92f * logicalHeight);
}

// Switches the shadow to a profile, attaching a binder on first need. The last configured size and
// profile are recorded so that LayoutChildVisuals does not repeat the same work right after.
void EntityViewBase::EnsureContactShadow(ContactShadowProfile profile, const SpriteRegistrySO* registry) {
    ForgetWrittenSorting();
    _lastShadowProfile = profile;
    if (profile == ContactShadowProfile::None) {
        // No rendered size comes near -1, so the first layout with a real profile is certain to
        // configure the shadow again.
        _lastShadowConfiguredW = -1.f;
        _lastShadowConfiguredH = -1.f;
        // The binder forgets its profile too, so the next layout does not bring the shadow back.
        if (auto* binder = contactShadow.Get()) binder->Configure(ContactShadowProfile::None, 0.f, 0.f, 0, registry);
        return;
    }
    if (!contactShadow) {
        contactShadow = ContactShadowBinder::EnsureAttached(GetGameObject(), shadowRenderer.Get(), registry);
    } else {
        // The existing binder is handed the current shadow renderer again, in case it was assigned
        // or replaced since the binder was attached.
        contactShadow->BindRenderer(shadowRenderer.Get(), registry);
    }
    auto* binder = contactShadow.Get();
    if (!binder) return;
    // Adopts the renderer the binder ended up with, so the layer and sorting code here can reach
    // it too.
    if (!shadowRenderer) shadowRenderer = binder->Renderer();
    float w = 0.f;
    float h = 0.f;
    GetRenderedMainSpriteSize(w, h);
    binder->Configure(profile, w, h, CurrentBaseSortingOrder, registry);
    _lastShadowConfiguredW = w;
    _lastShadowConfiguredH = h;
}

// Frames advance through StepAnimationTick; an animator that also stepped itself would run ahead
// of the game ticks.
void EntityViewBase::DisableAutoStepOnChildAnimators() {
    if (auto* go = GetGameObject())
        for (auto* animator : go->GetComponentsInChildren<SpriteSheetAnimator>(true)) animator->SetAutoStep(false);
}

// Bars go off through their root objects, which hides background and fill together, while overlays
// are switched off renderer by renderer.
void EntityViewBase::HideAllBarsAndOverlays() {
    if (auto* root = hpBarRoot.Get()) root->SetActive(false);
    if (auto* root = shieldBarRoot.Get()) root->SetActive(false);
    for (auto* r : {auraRingRenderer.Get(), burnOverlayRenderer.Get(), slowOverlayRenderer.Get(),
                    shieldOverlayRenderer.Get()})
        if (r) r->SetEnabled(false);
}

// ------------------------------------------------------------------------------------------------
// Bars and looks

void EntityViewBase::SetHealthRatio(float hp) {
    // The first value after set-up or pooling only initialises, so a body that appears already
    // hurt does not flash. The 0.0005 margin ignores rounding noise.
    if (HasInitializedHealth && hp < LastHpNormalized - 0.0005f) {
        // Small losses while burning are taken as burn damage and pulse the rim instead of
        // flashing: 0.80 to 0.78 pulses, 0.80 to 0.70 flashes white. Without this a burning body
        // would flicker constantly.
        if (LastHpNormalized - hp < 0.04f && IsBurning) PulseRimLight(BurnHitRimColor, 0.45f, 4);
        else TriggerHitFlash(engine::Color::White(), 4);
    }
    HasInitializedHealth = true;
    // Stored before the missing-root return, because SetShieldRatio reads it even for bodies
    // without a health bar.
    LastHpNormalized = hp;
    auto* root = hpBarRoot.Get();
    if (!root) return;
    // The bar shows only for a living, hurt body without a shield; full health and death both hide
    // it.
    const bool show = !IsShielded && hp > 0.f && hp < 0.999f;
    if (!show) {
        root->SetActive(false);
        return;
    }
    root->SetActive(true);
    root->GetTransform()->SetLocalPosition({0.f, logicalHeight * hpBarOffsetYFraction + 4.f, 0.f});
    const BarLayout bar = ComputeBarLayout(logicalWidth, hp);
    FitBarRenderer(hpBgRenderer.Get(), bar.width, bar.height, GameConstants::ColorHpBg, 0.f);
    FitBarRenderer(hpFillRenderer.Get(), bar.fillWidth, bar.height, GameConstants::ColorHpFill, bar.fillLocalX);
}

void EntityViewBase::SetShieldRatio(float shieldNormalized, bool hasShield) {
    const float s = hasShield && shieldNormalized > 0.f ? std::min(shieldNormalized, 1.f) : 0.f;
    // Must run before IsShielded is overwritten: it asks whether a shield was up before this call,
    // so the blow that breaks the shield, where s drops to 0, still flashes.
    if (HasInitializedShield && IsShielded && s < LastShieldNormalized - 0.0005f)
        TriggerHitFlash(ShieldHitFlashColor, 4);
    IsShielded = hasShield && shieldNormalized > 0.f;
    HasInitializedShield = true;
    LastShieldNormalized = s;
    if (auto* bubble = shieldOverlayRenderer.Get()) {
        bubble->SetEnabled(IsShielded);
        if (IsShielded) FitSpriteRendererToSize(bubble, 1.1f * logicalWidth, 1.1f * logicalHeight, true);
    }
    // A shielded body shows the shield bar once either value is below full, so an undamaged one
    // stays free of bars.
    const bool showBar = IsShielded && (LastHpNormalized < 0.999f || LastShieldNormalized < 0.999f);
    // Both bars use the same spot above the body. Nothing here turns the health bar back on; after
    // the shield is gone it returns with the next SetHealthRatio call.
    if (showBar)
        if (auto* hpRoot = hpBarRoot.Get()) hpRoot->SetActive(false);
    auto* root = shieldBarRoot.Get();
    if (!root) return;
    root->SetActive(showBar);
    if (!showBar) return;
    root->GetTransform()->SetLocalPosition({0.f, logicalHeight * hpBarOffsetYFraction + 4.f, 0.f});
    const BarLayout bar = ComputeBarLayout(logicalWidth, LastShieldNormalized);
    FitBarRenderer(shieldBgRenderer.Get(), bar.width, bar.height, GameConstants::ColorShieldBg, 0.f);
    FitBarRenderer(shieldFillRenderer.Get(), bar.fillWidth, bar.height, GameConstants::ColorShieldFill,
                   bar.fillLocalX);
}

void EntityViewBase::SetEliteAura(BossAuraTier tier, const SpriteRegistrySO* registry) {
    auto* ring = auraRingRenderer.Get();
    // Repeating the current tier leaves a running aura loop undisturbed. If the ring was switched
    // off in the meantime, the call goes on and shows it again.
    if (tier == ActiveAuraTier && (tier == BossAuraTier::None || (ring && ring->Enabled()))) return;
    ActiveAuraTier = tier;
    if (!ring) return;
    if (tier == BossAuraTier::None) {
        ring->SetEnabled(false);
        if (auto* animator = auraAnimator.Get()) animator->Stop(false);
        return;
    }
    ring->SetEnabled(true);
    const float y = -0.5f * logicalHeight + AuraLift + GetAuraArchetypeOffsetY();
    PlaceAndFit(ring, 0.f, y, AuraWorldWidth, AuraWorldHeight);
    auto* animator = auraAnimator.Get();
    if (!registry || !animator) return;
    // Tiers other than Aura2 use the "aura_1" clip, so a newly added tier would get that one
    // unless it is handled here.
    const auto* clip = SpriteImageCache::GetFrames(registry, tier == BossAuraTier::Aura2 ? "aura_2" : "aura_1");
    if (!HasFrames(clip)) return;
    animator->Play(*clip, SpriteSheetPlayMode::Loop, 3, 180, nullptr, false, std::nullopt);
    // Fitted again after Play, since the scale depends on the sprite the ring holds and clip
    // frames may differ in size from the earlier one.
    FitSpriteRendererToSize(ring, AuraWorldWidth, AuraWorldHeight, true);
}

void EntityViewBase::PlayFrostLoop() {
    auto* animator = slowAnimator.Get();
    auto* overlay = slowOverlayRenderer.Get();
    // Runs as the callback at the end of the frost intro, by which time the slow may be over or
    // the view pooled; the IsSlowed check then keeps the overlay hidden.
    if (!IsSlowed || !animator || !overlay || !HasFrames(_frostLoopClip)) return;
    overlay->SetEnabled(true);
    animator->Play(*_frostLoopClip, SpriteSheetPlayMode::Loop, 3, 180, nullptr, false, std::nullopt);
    FitSpriteRendererToSize(overlay, SlowWorldWidth, SlowWorldHeight, true);
}

void EntityViewBase::SetStatusEffects(bool burning, bool slowed, bool deadLandBuffed, bool shielded,
                                      const SpriteRegistrySO* registry) {
    // The old flags are kept so that clips start only on the change from off to on. The method can
    // be called repeatedly with the same flags without restarting the loops.
    const bool wasBurning = IsBurning;
    const bool wasSlowed = IsSlowed;
    IsBurning = burning;
    IsSlowed = slowed;
    IsDeadLandBuffed = deadLandBuffed;
    IsShielded = shielded;
    // Burn and slow are the only flags here that feed the property block; dead-land shows through
    // the tint and the shield through its bubble.
    if (burning != wasBurning || slowed != wasSlowed) _shaderBlockDirty = true;

    if (auto* burn = burnOverlayRenderer.Get()) {
        burn->SetEnabled(burning);
        auto* animator = burnAnimator.Get();
        if (burning && !wasBurning && registry && animator) {
            const auto* clip = SpriteImageCache::GetFrames(registry, "burn");
            if (HasFrames(clip)) animator->Play(*clip, SpriteSheetPlayMode::Loop, 3, 180, nullptr, false, std::nullopt);
        }
        if (burning) PlaceAndFit(burn, 0.f, BurnWorldHeight / 6.f, BurnWorldWidth, BurnWorldHeight);
        else if (animator) animator->Stop(false);
    }

    if (auto* frost = slowOverlayRenderer.Get()) {
        frost->SetEnabled(slowed);
        auto* animator = slowAnimator.Get();
        if (slowed && !wasSlowed && registry && animator) {
            const auto* intro = SpriteImageCache::GetFrames(registry, "ice_frost");
            // Held in a member because PlayFrostLoop needs it later, when the intro has ended and
            // this call is long over.
            _frostLoopClip = SpriteImageCache::GetFrames(registry, "ice_frost_pulsation");
            if (HasFrames(intro)) {
                // The callback captures this view, so the animator must not run it after the view
                // is destroyed.
                animator->Play(*intro, SpriteSheetPlayMode::OnceWithCallback, 3, 180, [this] { PlayFrostLoop(); },
                               false, std::nullopt);
            } else if (HasFrames(_frostLoopClip)) {
                // Without an intro the pulsing loop starts at once; with neither clip the overlay
                // is still enabled and placed with the sprite it has.
                animator->Play(*_frostLoopClip, SpriteSheetPlayMode::Loop, 3, 180, nullptr, false, std::nullopt);
            }
        }
        if (slowed) PlaceAndFit(frost, 0.f, -logicalHeight / 3.f, SlowWorldWidth, SlowWorldHeight);
        else if (animator) animator->Stop(false);
    }

    if (auto* bubble = shieldOverlayRenderer.Get()) {
        bubble->SetEnabled(shielded);
        if (shielded) FitSpriteRendererToSize(bubble, 1.1f * logicalWidth, 1.1f * logicalHeight, true);
    }
    // Tint and shader state are both refreshed after all flags are set, so that neither mixes old
    // and new statuses.
    ApplyCompositeTint();
    ApplyCombatShaderState();
}

// ------------------------------------------------------------------------------------------------
// Ticks and pool

void EntityViewBase::StepAnimationTick() {
    // When the main frames are driven from elsewhere, stepping them here as well would advance
    // them twice; overlays and timers still tick.
    if (!ManualMainFrameDriven) StepIfPlaying(sheetAnimator.Get());
    StepIfPlaying(auraAnimator.Get());
    StepIfPlaying(burnAnimator.Get());
    StepIfPlaying(slowAnimator.Get());
    StepCombatShaderTimers();
}

// Clears state first and pushes it out afterwards: the dirty flag raised here makes
// ApplyCombatShaderState overwrite the flash, dissolve, crack and rim values of the previous use.
void EntityViewBase::ResetForPool() {
    ForgetWrittenSorting();
    ActiveAuraTier = BossAuraTier::None;
    IsBurning = IsSlowed = IsDeadLandBuffed = IsShielded = false;
    _hitFlashTicks = 0;
    BaseTint = engine::Color::White();
    LastHpNormalized = 1.f;
    LastShieldNormalized = 0.f;
    // Clearing these lets the first health and shield values of the next use pass without a hit
    // flash.
    HasInitializedHealth = HasInitializedShield = ManualMainFrameDriven = false;
    _dissolveAmount = 0.f;
    _dissolveTicksRemaining = 0;
    _damageCrackAmount = 0.f;
    _rimPulseStrength = 0.f;
    _rimPulseTicks = 0;
    _rimBaseStrength = 0.f;
    _shaderBlockDirty = true;

    auto* t = GetTransform();
    t->SetLocalRotation(0.f);
    t->SetLocalScale({1.f, 1.f, 1.f});
    if (auto* animator = sheetAnimator.Get()) animator->Stop(false);
    if (auto* body = mainRenderer.Get()) {
        // Only a body on its own node has its position reset; on the root that would move the
        // whole view to the origin.
        if (BodyOnChildNode()) {
            body->GetTransform()->SetLocalPosition({0.f, 0.f, 0.f});
            body->GetTransform()->SetLocalRotation(0.f);
        }
        body->flipX = false;
        body->flipY = false;
        body->color = engine::Color::White();
        body->SetEnabled(true);
    }
    if (auto* binder = contactShadow.Get()) binder->ResetForPool();
    // None and -1 match no configured shadow, so the next layout or EnsureContactShadow starts
    // afresh.
    _lastShadowProfile = ContactShadowProfile::None;
    _lastShadowConfiguredW = -1.f;
    _lastShadowConfiguredH = -1.f;
    ApplyCombatShaderState();
    HideAllBarsAndOverlays();
}

// ------------------------------------------------------------------------------------------------
// Combat shader state

std::shared_ptr<engine::Material> EntityViewBase::ResolveSharedShaderMaterial(
    std::string_view cacheKey, std::initializer_list<std::string_view> shaderNameCandidates,
    std::initializer_list<std::string_view> resourceMaterialPaths) {
    // An empty key would make unrelated requests share one cache entry, so it is refused.
    if (cacheKey.empty()) return nullptr;
    auto& cache = SharedShaderMaterialCache();
    if (auto it = cache.find(cacheKey); it != cache.end()) {
        if (it->second) return it->second;
        cache.erase(it);
    }
    const std::string key(cacheKey);
    // Authored materials take precedence over ones built from a shader, and within both lists the
    // earlier candidate wins.
    for (std::string_view path : resourceMaterialPaths) {
        if (auto material = engine::MaterialLibrary::Load(path)) {
            cache.emplace(key, material);
            return material;
        }
    }
    for (std::string_view name : shaderNameCandidates) {
        auto shader = engine::Shader::Find(name);
        // A shader that exists but cannot run on this device is passed over in favour of the next
        // name.
        if (!shader || !shader->IsSupported()) continue;
        auto material = std::make_shared<engine::Material>(std::move(shader), "Runtime_" + key);
        cache.emplace(key, material);
        return material;
    }
    // A failure is not cached, so a later call searches again and can succeed once the resource is
    // available.
    return nullptr;
}

// The default shader closes the list as a last resort. Callers must therefore test for the combat
// properties rather than take a non-null result as proof of them.
std::shared_ptr<engine::Material> EntityViewBase::ResolveSharedCombatLitMaterial() {
    return ResolveSharedShaderMaterial(
        "Mat_Sprite2D_CombatLit",
        {"Glintvane/2D/Sprite2D_CombatLit", "Glintvane/Sprite2D_CombatLit", "Thornmere/Sprite2D_CombatLit",
         engine::Shader::DefaultName},
        {"Materials/Mat_Sprite2D_CombatLit", "Mat_Sprite2D_CombatLit"});
}

void EntityViewBase::ClearSharedMaterialCacheForTests() { SharedShaderMaterialCache().clear(); }

void EntityViewBase::ApplyCombatLitMaterialIfAvailable() {
    auto* body = mainRenderer.Get();
    if (!useCombatLitShader || !body) {
        _hasCombatLitProperties = false;
        return;
    }
    std::shared_ptr<engine::Material> lit = combatLitMaterial ? combatLitMaterial : ResolveSharedCombatLitMaterial();
    const auto& current = body->sharedMaterial();
    // A material that already has the flash property is left in place, which preserves a special
    // one assigned to this body.
    if (lit && (!current || !current->HasProperty(GlintvaneShaderIds::HitFlashAmount))) body->SetSharedMaterial(lit);
    const auto& now = body->sharedMaterial();
    // Checks the material the body ended up with. This flag decides whether a hit flash shows
    // through the shader or through the tint.
    _hasCombatLitProperties = now && now->HasProperty(GlintvaneShaderIds::HitFlashAmount);
    _shaderBlockDirty = true;
}

void EntityViewBase::SetBaseTint(engine::Color color) {
    // The base colour is stored apart from the statuses, so the composite is recomputed from it
    // and the body returns to it exactly when they end.
    BaseTint = color;
    ApplyCompositeTint();
}

void EntityViewBase::ApplyCompositeTint() {
    const engine::Color c = ComputeCompositeTint(BaseTint, IsSlowed, IsBurning, IsDeadLandBuffed,
                                                 _hasCombatLitProperties, _hitFlashTicks, _hitFlashDurationTicks);
    auto* animator = sheetAnimator.Get();
    // While the main animator is playing, the tint goes through it; a stopped or externally driven
    // one leaves the renderer to be coloured directly.
    if (animator && animator->IsPlaying() && !ManualMainFrameDriven) {
        animator->SetColor(c);
    } else if (auto* body = mainRenderer.Get()) {
        body->color = c;
    }
}

void EntityViewBase::ApplyCombatShaderState() {
    auto* body = mainRenderer.Get();
    // The flag is cleared only once there is a body to write to, so changes made without one stay
    // pending.
    if (!body || !_shaderBlockDirty) return;
    _shaderBlockDirty = false;
    // Starts from the block the renderer holds and then overwrites the combat entries, instead of
    // replacing the block with these values alone.
    body->GetPropertyBlock(CombatPropBlock);
    CombatPropBlock.SetFloat(GlintvaneShaderIds::HitFlashAmount, ComputeFlashAmount(_hitFlashTicks, _hitFlashDurationTicks));
    CombatPropBlock.SetColor(GlintvaneShaderIds::HitFlashColor, _hitFlashColor);
    CombatPropBlock.SetFloat(GlintvaneShaderIds::FrostTint, IsSlowed ? 0.82f : 0.f);
    CombatPropBlock.SetFloat(GlintvaneShaderIds::BurnEmissive, IsBurning ? 0.9f : 0.f);
    CombatPropBlock.SetFloat(GlintvaneShaderIds::DissolveAmount, _dissolveAmount);
    CombatPropBlock.SetColor(GlintvaneShaderIds::DissolveEdgeColor, _dissolveEdgeColor);
    CombatPropBlock.SetFloat(GlintvaneShaderIds::DamageCrack, _damageCrackAmount);
    CombatPropBlock.SetColor(GlintvaneShaderIds::RimColor, _rimColor);
    CombatPropBlock.SetFloat(GlintvaneShaderIds::RimStrength,
                             ComputeRimStrength(_rimBaseStrength, _rimPulseStrength, _rimPulseTicks, _rimPulseTotalTicks));
    body->SetPropertyBlock(CombatPropBlock);
}

// Counts flash, dissolve and rim pulse down by one tick and writes the block at most once, however
// many of them are running. The step that reaches zero still writes, so no effect is left at its
// last nonzero value.
void EntityViewBase::StepCombatShaderTimers() {
    bool flashChanged = false;
    if (_hitFlashTicks > 0) {
        --_hitFlashTicks;
        // Unlit bodies carry the flash in their colour, which has to be recomputed as it fades.
        if (!_hasCombatLitProperties) ApplyCompositeTint();
        flashChanged = true;
    }
    if (_dissolveTicksRemaining > 0) {
        --_dissolveTicksRemaining;
        // Falls linearly from 1 to 0: with 10 total ticks the first step gives 0.9 and the tenth
        // gives 0.
        _dissolveAmount = _dissolveTotalTicks > 0
                              ? std::clamp(static_cast<float>(_dissolveTicksRemaining) /
                                               static_cast<float>(_dissolveTotalTicks),
                                           0.f, 1.f)
                              : 0.f;
        // The rim pulse is counted here too, because the branch below is skipped while a dissolve
        // runs and the pulse would otherwise stand still.
        if (_rimPulseTicks > 0) --_rimPulseTicks;
        _shaderBlockDirty = true;
        ApplyCombatShaderState();
    } else if (_rimPulseTicks > 0) {
        --_rimPulseTicks;
        _shaderBlockDirty = true;
        ApplyCombatShaderState();
    } else if (flashChanged || _shaderBlockDirty) {
        _shaderBlockDirty = true;
        ApplyCombatShaderState();
    }
}

// A new hit restarts the flash at full strength with its own duration and colour; flashes do not
// add up.
void EntityViewBase::TriggerHitFlash(std::optional<engine::Color> flashColor, int durationTicks) {
    const int duration = std::max(durationTicks, 1);
    _hitFlashDurationTicks = duration;
    _hitFlashTicks = duration;
    _hitFlashColor = flashColor.value_or(engine::Color::White());
    _shaderBlockDirty = true;
    ApplyCombatShaderState();
    if (!_hasCombatLitProperties) ApplyCompositeTint();
}

void EntityViewBase::SetDamageCrack(float crackNormalized01) {
    const float c = std::clamp(crackNormalized01, 0.f, 1.f);
    // Compares with the last applied value, so many tiny increases are not lost: they add up until
    // the difference reaches 0.002 and is written.
    if (std::abs(c - _damageCrackAmount) < 0.002f) return;
    _damageCrackAmount = c;
    _shaderBlockDirty = true;
    ApplyCombatShaderState();
}

void EntityViewBase::SetDissolve(float amount01, std::optional<engine::Color> edgeColor) {
    _dissolveAmount = std::clamp(amount01, 0.f, 1.f);
    // Cancels a running spawn dissolve, whose next tick would otherwise overwrite the amount set
    // here.
    _dissolveTicksRemaining = 0;
    if (edgeColor) _dissolveEdgeColor = *edgeColor;
    _shaderBlockDirty = true;
    ApplyCombatShaderState();
}

// Begins fully dissolved and lets StepCombatShaderTimers bring the body in. The total is kept next
// to the countdown as the divisor for the fade.
void EntityViewBase::StartSpawnDissolve(engine::Color edgeColor, int durationTicks) {
    _dissolveAmount = 1.f;
    _dissolveTotalTicks = _dissolveTicksRemaining = std::max(durationTicks, 1);
    _dissolveEdgeColor = edgeColor;
    _shaderBlockDirty = true;
    ApplyCombatShaderState();
}

void EntityViewBase::SetPersistentRimLight(engine::Color rimColor, float strength) {
    // One rim colour serves both the steady light and the pulse, so the most recent call of either
    // kind sets it.
    _rimColor = rimColor;
    _rimBaseStrength = std::clamp(strength, 0.f, 1.f);
    _shaderBlockDirty = true;
    ApplyCombatShaderState();
}

// Leaves the steady strength alone, so the rim settles back to it. A pulse of 0.45 over 4 ticks
// runs 0.45, 0.3375, 0.225, 0.1125, 0 when no steady light is set.
void EntityViewBase::PulseRimLight(engine::Color rimColor, float strength, int durationTicks) {
    _rimColor = rimColor;
    _rimPulseTotalTicks = _rimPulseTicks = std::max(durationTicks, 1);
    _rimPulseStrength = std::clamp(strength, 0.f, 1.f);
    _shaderBlockDirty = true;
    ApplyCombatShaderState();
}

}  // namespace gv
