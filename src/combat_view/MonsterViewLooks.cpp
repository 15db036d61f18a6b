// The creep's juice, body placement, elite rune ring and crown, and the hex shield bubble.
#include <algorithm>
#include <cmath>
#include <vector>

#include "combat_view/ContactShadowBinder.h"
#include "combat_view/MonsterView.h"
#include "data/MonsterAnimCalibrationSO.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "vfx/GlintvaneShaderIds.h"
#include "vfx/SpriteSheetAnimator.h"

namespace gv {

namespace {

// Gold for Aura1, violet for Aura2; SetEliteAura hands them to the rim light at strengths 0.42 and
// 0.55.
constexpr engine::Color Aura1Rim{1.f, 0.83f, 0.28f, 1.f};
constexpr engine::Color Aura2Rim{0.8f, 0.5f, 1.f, 1.f};
constexpr engine::Color ShieldColor{0.54f, 0.38f, 0.96f, 0.82f};

std::shared_ptr<engine::Material> RuneCircleMaterial() {
    return EntityViewBase::ResolveSharedShaderMaterial(
        "Mat_ArcaneRuneCircle",
        {"Glintvane/2D/ArcaneRuneCircle", "Glintvane/ArcaneRuneCircle", "Thornmere/ArcaneRuneCircle"},
        {"Materials/Mat_ArcaneRuneCircle", "Mat_ArcaneRuneCircle"});
}

std::shared_ptr<engine::Material> HexShieldMaterial() {
    return EntityViewBase::ResolveSharedShaderMaterial(
        "Mat_HexIceShield", {"Glintvane/2D/HexIceShield", "Glintvane/HexIceShield", "Thornmere/HexIceShield"},
        {"Materials/Mat_HexIceShield", "Mat_HexIceShield"});
}

}  // namespace

// Both property blocks start empty here, after the base setup, so no value from earlier use is
// carried into the ring or the shield.
void MonsterView::SetUpWhenCreated() {
    EntityViewBase::SetUpWhenCreated();
    _auraPropBlock.Clear();
    _shieldPropBlock.Clear();
}

// ------------------------------------------------------------------------------------------------
// Juice

void MonsterView::StepAnimationTick() {
    // The order matters: the phase moves first, ComputeProceduralJuice turns it into the _current
    // values, and the body and crown then read those. Laying out the crown earlier would leave it
    // one tick behind the body.
    EntityViewBase::StepAnimationTick();
    // The phase is accumulated rather than derived from a clock, so a slow that starts or ends
    // changes the pace of the motion without making the pose jump.
    _juicePhase += MonsterViewRules::JuicePhaseSpeed(archetype, IsSlowed);
    // A flash fades by 0.08 a tick, so a pulse of 1 reaches 0 on the 13th tick. That last step
    // still writes the 0 to the shader; after it the block is left alone until the next hit.
    if (_shieldImpactPulse > 0.001f) {
        _shieldImpactPulse = std::max(_shieldImpactPulse - 0.08f, 0.f);
        UpdateEnemyShieldShaderProperties();
    }
    ComputeProceduralJuice();
    ApplyProceduralJuiceToMainRenderer();
    LayoutEliteCrown();
}

// Gathers the view's state for ComputeJuice and stores the answer in the _current fields, which
// the body and the crown both read, so the two move from the same numbers.
void MonsterView::ComputeProceduralJuice() {
    MonsterJuiceInput in;
    in.archetype = archetype;
    in.whisp = _isWhispMode;
    in.large = _useHdMultiFrame;
    in.attacking = _isAttacking;
    in.simIndex = _lastSimAnimIndex;
    in.facing = _currentDir;
    in.phase = _juicePhase;
    // Without a calibration, -1 makes ComputeJuice use its own default for large clips. Zero would
    // mean something else: no attack motion at all for them.
    in.attackJuiceScale = _animCalibration ? _animCalibration->attackJuiceScale : -1.f;
    const MonsterJuice j = MonsterViewRules::ComputeJuice(in);
    _currentVisualOffsetX = j.offsetX;
    _currentVisualOffsetY = j.offsetY;
    _currentVisualTiltDeg = j.tiltDeg;
    _currentUniformScalePulse = j.scale;
    _currentShadowHeight = j.shadowHeight;
    // The shadow follows only 65% of the sideways offset: a shift of 4 moves it by 2.6.
    if (auto* shadow = ContactShadow()) shadow->SetHeightBob(j.shadowHeight, j.offsetX * 0.65f);
}

// Placement and juice are summed here and written as absolute local values, so repeated calls
// don't drift. A body that isn't on a child node is left untouched.
void MonsterView::ApplyProceduralJuiceToMainRenderer() {
    auto* body = MainRenderer();
    if (!body || !BodyOnChildNode()) return;
    MonsterBodyPlacementInput in;
    in.archetype = archetype;
    in.large = _useHdMultiFrame;
    in.attacking = _isAttacking;
    in.facing = _currentDir;
    // Taken from the renderer's current flip, so the horizontal anchor correction turns over
    // together with the picture.
    in.mirrored = body->flipX;
    in.boosts = {_hdMultiWalkCanvasBoost, _hdMultiHitCanvasBoost};
    in.calibration = _animCalibration.get();
    in.logicalWidth = logicalWidth;
    in.logicalHeight = logicalHeight;
    const MonsterBodyPlacement place = MonsterViewRules::ComputeBodyPlacement(in);
    auto* t = body->GetTransform();
    t->SetLocalPosition({place.localX + _currentVisualOffsetX, place.localY + _currentVisualOffsetY, 0.f});
    t->SetLocalRotation(_currentVisualTiltDeg);
    // The canvas boost and the juice pulse multiply: a boost of 1.42 with a pulse of 1.025 gives
    // about 1.456, which draws a 64-wide creep about 93 wide.
    const float k = place.boost * _currentUniformScalePulse;
    FitSpriteRendererToSize(body, k * logicalWidth, k * logicalHeight, true);
}

// A fraction of the logical height by archetype: at a height of 84 it is 14 for Simple, 10.5 for
// Heavy, 12 for Fly and 0 for the rest.
float MonsterView::GetAuraArchetypeOffsetY() {
    switch (archetype) {
        case MonsterArchetype::Simple: return logicalHeight / 6.f;
        case MonsterArchetype::Heavy: return logicalHeight * 0.125f;
        case MonsterArchetype::Fly: return logicalHeight / 7.f;
        default: return 0.f;
    }
}

// ------------------------------------------------------------------------------------------------
// Elite looks

void MonsterView::SetEliteAura(BossAuraTier tier, const SpriteRegistrySO* registry) {
    // Kept before the field is overwritten, because the end of this method must know whether an
    // elite tier was in force. Going from None to None therefore doesn't touch the rim light.
    const BossAuraTier before = _eliteTierInForce;
    _eliteTierInForce = tier;
    EntityViewBase::SetEliteAura(tier, registry);
    if (tier == BossAuraTier::Aura1 || tier == BossAuraTier::Aura2) {
        ConfigureEliteRuneRingShader(tier);
        EnsureEliteCrownRenderer(tier, registry);
        if (tier == BossAuraTier::Aura2) SetPersistentRimLight(Aura2Rim, 0.55f);
        else SetPersistentRimLight(Aura1Rim, 0.42f);
        // Places the crown at once, so that it doesn't show at an old position or size until the
        // next tick.
        LayoutEliteCrown();
        return;
    }
    // The crown is only hidden, not destroyed; EnsureEliteCrownRenderer switches the same renderer
    // on again for a later elite tier.
    if (auto* crown = _eliteCrownRenderer.Get()) crown->SetEnabled(false);
    if (before != BossAuraTier::None) SetPersistentRimLight({0.f, 0.f, 0.f, 0.f}, 0.f);
}

// Replaces the look of the ring that the base class holds with a shader-drawn quad. It needs
// auraRingRenderer to be set, which is why SetEliteAura calls the base first, and it does nothing
// without a ring.
void MonsterView::ConfigureEliteRuneRingShader(BossAuraTier tier) {
    auto* ring = auraRingRenderer.Get();
    if (!ring) return;
    ForgetWrittenSorting();  // the ring's layer follows the choice made here
    // The flag records that the lookup was made, not that it succeeded, so a missing material
    // isn't searched for again by this view.
    if (!_runeRingMaterialResolved) {
        _runeRingMaterial = RuneCircleMaterial();
        _runeRingMaterialResolved = true;
    }
    const auto& material = _runeRingMaterial;
    // With the flag off, UpdateSortingOrder and LayoutChildVisuals leave the ring as the base
    // class set it.
    if (!material) {
        _usingShaderAuraRing = false;
        return;
    }
    _usingShaderAuraRing = true;
    // Stopped before the quad goes in, since from here on the ring shows one fixed sprite and its
    // motion comes from the shader.
    if (auto* animator = auraAnimator.Get()) animator->Stop(false);
    ring->SetSharedMaterial(material);
    ring->sprite = GetOrCreateUnitQuadSprite();
    ring->SetEnabled(true);
    const bool a2 = tier == BossAuraTier::Aura2;
    // Read, changed and written back, so properties of the ring that aren't named here keep their
    // values.
    ring->GetPropertyBlock(_auraPropBlock);
    _auraPropBlock.SetColor(GlintvaneShaderIds::InnerColor, a2 ? engine::Color(0.85f, 0.45f, 1.f, 1.f)
                                                               : engine::Color(1.f, 0.85f, 0.25f, 1.f));
    _auraPropBlock.SetColor(GlintvaneShaderIds::OuterColor, a2 ? engine::Color(1.f, 0.75f, 0.25f, 1.f)
                                                               : engine::Color(1.f, 0.55f, 0.1f, 1.f));
    _auraPropBlock.SetFloat(GlintvaneShaderIds::SpinSpeed, a2 ? 1.8f : 1.2f);
    _auraPropBlock.SetFloat(GlintvaneShaderIds::ExpandProgress, 1.f);
    _auraPropBlock.SetFloat(GlintvaneShaderIds::Alpha, 0.85f);
    ring->SetPropertyBlock(_auraPropBlock);
    // Both sides come from the width, which keeps the ring square: a width of 64 gives 83.2 for
    // Aura2 and about 75.5 for Aura1. LayoutChildVisuals repeats these factors and the -0.34
    // offset, so a change has to be made in both places.
    const float side = logicalWidth * (a2 ? 1.3f : 1.18f);
    PlaceAndFit(ring, 0.f, -0.34f * logicalHeight, side, side);
}

// Finds or builds the crown's renderer once, then refreshes its sprite, material and sorting on
// each call. An existing child named EliteCrown is reused, so a lost reference doesn't lead to a
// second crown.
void MonsterView::EnsureEliteCrownRenderer(BossAuraTier tier, const SpriteRegistrySO* registry) {
    if (!_eliteCrownRenderer) {
        auto* go = GetGameObject();
        if (!go) return;
        engine::GameObject* child = go->FindChild("EliteCrown");
        if (!child) child = engine::GameObject::Create("EliteCrown", go);
        auto* renderer = child->GetComponent<engine::SpriteRenderer>();
        if (!renderer) renderer = child->AddComponent<engine::SpriteRenderer>();
        _eliteCrownRenderer = renderer;
    }
    auto* crown = _eliteCrownRenderer.Get();
    if (!crown) return;
    const bool a2 = tier == BossAuraTier::Aura2;
    // The sprite is chosen again only when there is none or the tier or registry has changed. The
    // registry is asked for the elite_ name first, then the short one; if both fail, or there is
    // no registry, the drawn crown stands in.
    if (!crown->sprite || tier != _crownSpriteTier || registry != _crownSpriteRegistry) {
        std::shared_ptr<engine::Sprite> sprite;
        if (registry) {
            sprite = SpriteImageCache::GetSprite(registry, a2 ? "elite_crown_a2" : "elite_crown_a1");
            if (!sprite) sprite = SpriteImageCache::GetSprite(registry, a2 ? "crown_a2" : "crown_a1");
        }
        crown->sprite = sprite ? sprite : GetOrCreateProceduralCrownSprite(a2);
        _crownSpriteTier = tier;
        _crownSpriteRegistry = registry;
    }
    // Shares the body's material when it has one; otherwise the crown keeps the material it
    // already had.
    if (auto* body = MainRenderer(); body && body->sharedMaterial()) crown->SetSharedMaterial(body->sharedMaterial());
    crown->color = engine::Color::White();
    crown->flipX = false;
    crown->SetEnabled(true);
    VfxMeshUtility::ConfigureSorting(crown, sortingLayerName, CurrentBaseSortingOrder + 2);
}

// The crown takes the body's full vertical offset but only 0.6 of the sideways one and 0.4 of the
// tilt, so it sways less than the body, and it adds a bob of its own of up to 2.2. At a height of
// 64 it rests 28.16 above the origin.
void MonsterView::LayoutEliteCrown() {
    auto* crown = _eliteCrownRenderer.Get();
    if (!crown || !crown->Enabled()) return;
    const float side = MonsterViewRules::CrownSide(logicalWidth, _eliteTierInForce);
    auto* t = crown->GetTransform();
    t->SetLocalPosition({0.6f * _currentVisualOffsetX,
                         0.44f * logicalHeight + _currentVisualOffsetY + 2.2f * std::sin(0.9f * _juicePhase), 0.f});
    t->SetLocalRotation(0.4f * _currentVisualTiltDeg);
    FitSpriteRendererToSize(crown, side, side, true);
}

void MonsterView::UpdateSortingOrder(float worldY) {
    // The base runs first because the orders below are relative to CurrentBaseSortingOrder. At a
    // base of 100 the shader ring gets 99 on the ground effects layer and the crown 102 on the
    // view's own layer.
    EntityViewBase::UpdateSortingOrder(worldY);
    if (_usingShaderAuraRing)
        VfxMeshUtility::ConfigureSorting(auraRingRenderer.Get(), LayerGroundEffects, CurrentBaseSortingOrder - 1);
    if (auto* crown = _eliteCrownRenderer.Get())
        VfxMeshUtility::ConfigureSorting(crown, sortingLayerName, CurrentBaseSortingOrder + 2);
}

void MonsterView::LayoutChildVisuals() {
    // The shader ring is fitted after the base layout, so the size set here is the one that stays.
    EntityViewBase::LayoutChildVisuals();
    if (auto* ring = auraRingRenderer.Get(); _usingShaderAuraRing && ring && ring->Enabled()) {
        const float side = logicalWidth * (_eliteTierInForce == BossAuraTier::Aura2 ? 1.3f : 1.18f);
        PlaceAndFit(ring, 0.f, -0.34f * logicalHeight, side, side);
    }
    LayoutEliteCrown();
}

// ------------------------------------------------------------------------------------------------
// Hex shield

void MonsterView::FitShieldBubble() {
    if (auto* bubble = shieldOverlayRenderer.Get(); bubble && IsShielded)
        FitSpriteRendererToSize(bubble, 1.15f * logicalWidth, 1.15f * logicalHeight, true);
}

void MonsterView::SetStatusEffects(bool burning, bool slowed, bool deadLandBuffed, bool shielded,
                                   const SpriteRegistrySO* registry) {
    EntityViewBase::SetStatusEffects(burning, slowed, deadLandBuffed, shielded, registry);
    // Reads IsShielded after the base call instead of the argument, so the bubble follows the
    // state the base class settled on.
    ConfigureEnemyShieldShader(IsShielded);
    FitShieldBubble();
}

void MonsterView::SetShieldRatio(float shieldNormalized, bool hasShield) {
    // These three are captured before the base call, which takes in the new ratio; afterwards the
    // old value could no longer be relied on for the comparison. The margin of 0.0005 ignores
    // rounding noise: 0.8 to 0.79 flashes, 0.8 to 0.7997 doesn't.
    auto* bubble = shieldOverlayRenderer.Get();
    const bool tracking = HasInitializedShield && bubble && bubble->Enabled() && hasShield;
    const float before = LastShieldNormalized;
    EntityViewBase::SetShieldRatio(shieldNormalized, hasShield);
    // Only a drop flashes the bubble: the first ratio after a reset merely shows it.
    if (tracking && shieldNormalized < before - 0.0005f) _shieldImpactPulse = 1.f;
    // Also sends a freshly set pulse to the shader right away, without waiting for the next
    // animation tick.
    ConfigureEnemyShieldShader(IsShielded);
    FitShieldBubble();
}

// Puts the hex material on the bubble while the shield is active. As with the ring, the lookup is
// made once per view and a failure is remembered; the bubble then keeps its current sprite and
// material, and the property update below does nothing.
void MonsterView::ConfigureEnemyShieldShader(bool active) {
    auto* bubble = shieldOverlayRenderer.Get();
    if (!active || !bubble) return;
    if (!_hexShieldMaterialResolved) {
        _hexShieldMaterial = HexShieldMaterial();
        _hexShieldMaterialResolved = true;
    }
    const auto& material = _hexShieldMaterial;
    if (!material) {
        _usingShaderEnemyShield = false;
        return;
    }
    _usingShaderEnemyShield = true;
    bubble->SetSharedMaterial(material);
    bubble->sprite = GetOrCreateUnitQuadSprite();
    UpdateEnemyShieldShaderProperties();
}

// Called on setup and on each tick of a fading flash. Only ImpactPulse differs between calls; the
// other values are fixed.
void MonsterView::UpdateEnemyShieldShaderProperties() {
    auto* bubble = shieldOverlayRenderer.Get();
    if (!_usingShaderEnemyShield || !bubble) return;
    bubble->GetPropertyBlock(_shieldPropBlock);
    _shieldPropBlock.SetColor(GlintvaneShaderIds::ShieldColor, ShieldColor);
    _shieldPropBlock.SetFloat(GlintvaneShaderIds::HexScale, 5.5f);
    _shieldPropBlock.SetFloat(GlintvaneShaderIds::ImpactPulse, _shieldImpactPulse);
    _shieldPropBlock.SetFloat(GlintvaneShaderIds::Alpha, 0.78f);
    bubble->SetPropertyBlock(_shieldPropBlock);
}

// ------------------------------------------------------------------------------------------------
// Procedural art

const std::shared_ptr<engine::Sprite>& MonsterView::GetOrCreateUnitQuadSprite() {
    // Built on the first call and then shared by the rings and bubbles of all views, so a change
    // to this sprite would show on all of them.
    static const std::shared_ptr<engine::Sprite> quad = [] {
        auto sprite = engine::Sprite::FromTexture(engine::Texture::White(), 1.f);
        sprite->name = "MonsterShaderQuadSprite";
        return sprite;
    }();
    return quad;
}

// Colours one pixel of a 64 by 64 crown by testing shapes from the outside in; the first match
// wins. Column 32, row 24 gives d of about 0.016 and v of about 0.383, inside the outline and
// within the gem, so it is violet or orange by tier.
Color32 MonsterView::ProceduralCrownPixel(int column, int row, bool isAura2) {
    constexpr Color32 Clear{0, 0, 0, 0};
    constexpr Color32 Outline{30, 20, 38, 255};
    // Half a pixel is added to sample at the pixel's centre, which makes the left and right halves
    // exact mirrors in d: 0 at the middle, near 1 at the edges.
    const float u = (static_cast<float>(column) + 0.5f) / 64.f;
    const float v = (static_cast<float>(row) + 0.5f) / 64.f;
    const float d = std::abs(2.f * u - 1.f);
    // Half-width of the crown, growing from 0.6 at v 0.2 to 0.72 at v 0.75, so the sides flare.
    const float w = 0.6f + 0.12f * std::clamp((v - 0.2f) / 0.55f, 0.f, 1.f);
    float h = 0.42f;
    // The middle spike: 0.84 high at the centre line, falling to 0.46 at d 0.25.
    if (d < 0.25f) h = 0.84f - 0.38f * std::min(4.f * d, 1.f);
    else if (d < 0.72f) h = 0.46f + 0.3f * std::min(std::abs(d - 0.48f) / 0.24f, 1.f);
    if (d > w || v < 0.2f || v > h) return Clear;
    // The outline is cut from the inside of the shape, so it doesn't enlarge the crown. It must
    // come after the Clear test and before the fills.
    if (d > w - 0.07f || v < 0.26f || v > h - 0.06f) return Outline;
    if (d < 0.14f && v >= 0.3f && v <= 0.44f) return isAura2 ? Color32{192, 132, 252, 255} : Color32{255, 110, 48, 255};
    return v < 0.34f ? Color32{214, 148, 32, 255} : Color32{255, 212, 71, 255};
}

const std::shared_ptr<engine::Sprite>& MonsterView::GetOrCreateProceduralCrownSprite(bool isAura2) {
    auto make = [](bool a2) {
        // Must stay equal to the 64 that ProceduralCrownPixel divides by, or the crown would be
        // cropped or shrunk within its texture.
        constexpr int Size = 64;
        std::vector<uint8_t> pixels(static_cast<size_t>(Size) * Size * 4);
        for (int r = 0; r < Size; ++r)
            for (int c = 0; c < Size; ++c) {
                const Color32 p = ProceduralCrownPixel(c, r, a2);
                // Four bytes a pixel, row after row: row 1, column 2 starts at byte 264.
                uint8_t* px = &pixels[(static_cast<size_t>(r) * Size + c) * 4];
                px[0] = p.r;
                px[1] = p.g;
                px[2] = p.b;
                px[3] = p.a;
            }
        auto texture = engine::Texture::FromPixels(Size, Size, pixels,
                                                   a2 ? "ProceduralEliteCrownA2_64" : "ProceduralEliteCrownA1_64");
        // Clamping keeps the bilinear filter from blending in pixels of the opposite edge.
        texture->wrapMode = engine::TextureWrapMode::Clamp;
        texture->filterMode = engine::FilterMode::Bilinear;
        return engine::Sprite::FromTexture(texture, 1.f);
    };
    // Both variants are built on the first call, whichever is asked for, and are then shared by
    // all views.
    static const std::shared_ptr<engine::Sprite> a1 = make(false);
    static const std::shared_ptr<engine::Sprite> a2 = make(true);
    return isAura2 ? a2 : a1;
}

}  // namespace gv
