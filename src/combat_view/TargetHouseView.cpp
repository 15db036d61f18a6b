/*
 * Draws a defended tower and drives its crystal glow, health bar and ice-shield dome.
 * ConfigureHouse picks the art, crystal offset and healthy colour and puts the view in a calm,
 * unshielded state. From then on SetHealthRatio and SetIceShieldActive record what is going on,
 * and StepAnimationTick turns that state into the pulse of halo, light and rim. The low-health
 * warning owns the rim light while it lasts, so the health and shield setters leave the rim alone
 * during it. ResetForPool clears the flags and counters and switches the extra renderers off.
 */
#include "combat_view/TargetHouseView.h"

#include <algorithm>
#include <cmath>

#include "combat_view/SpriteImageCache.h"
#include "core/GameConstants.h"
#include "data/SpriteRegistrySO.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light2D.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "input/MuzzleCalibration.h"
#include "vfx/GlintvaneShaderIds.h"
#include "vfx/SpriteSheetAnimator.h"
#include "vfx/VfxMeshUtility.h"

namespace gv {

namespace {

constexpr engine::Color ShieldRim{0.17f, 0.9f, 1.f, 1.f};
constexpr engine::Color WarningRed{1.f, 0.23f, 0.19f, 1.f};
constexpr engine::Color BarBackground{0.08f, 0.06f, 0.14f, 0.94f};

// One white sprite, made on first use and shared by all towers; it gives the hex shield material a
// quad to draw on.
const std::shared_ptr<engine::Sprite>& HexShieldQuad() {
    static const std::shared_ptr<engine::Sprite> sprite = [] {
        auto s = engine::Sprite::FromTexture(engine::Texture::White(), 1.f);
        s->name = "TowerHexShieldQuad";
        return s;
    }();
    return sprite;
}

// The static is set once, so if the soft circle texture is missing at the first call this stays
// null for the whole process. Callers have to test the result.
const std::shared_ptr<engine::Sprite>& SoftGlowSprite() {
    static const std::shared_ptr<engine::Sprite> sprite = [] {
        const auto& texture = VfxMeshUtility::GetFallbackSoftCircleTexture();
        std::shared_ptr<engine::Sprite> s;
        if (texture) {
            s = engine::Sprite::FromTexture(texture, 1.f);
            s->name = "TowerCrystalSoftGlowSprite";
        }
        return s;
    }();
    return sprite;
}

// All halos share this material. A tower's tint therefore goes through its renderer's colour; a
// colour set on the material would reach every tower.
const std::shared_ptr<engine::Material>& HaloMaterial() {
    static const std::shared_ptr<engine::Material> material = [] {
        auto m = VfxMeshUtility::CreateAdditiveMaterial(VfxMeshUtility::GetFallbackSoftCircleTexture());
        if (m) m->name = "TowerCrystalApexHaloAdditiveMat";
        return m;
    }();
    return material;
}

}  // namespace

// ------------------------------------------------------------------------------------------------
// Pure rules

float TargetHouseView::ResolveNormalizedSpireVisualHeight(std::string_view key, float fallbackHeightPx) {
    if (key == "v_tower" || key == "a_tower_big") return 204.f;
    // The passed height counts only for an empty key: 240 would come back as 206, while an
    // unlisted key gives 186 whatever the caller passes.
    if (!key.empty()) return 186.f;
    return std::clamp(fallbackHeightPx, 176.f, 206.f);
}

// The fill is centred on its own position, so it moves left by half of the missing width to keep
// its left end still. For an 80 by 200 sprite at half health, b is 68.8, the root sits at 112, the
// background is 72.8 wide, and the fill is 34.4 wide at x -17.2, which puts its left end at -34.4,
// exactly -b/2.
TargetHouseView::HouseBarLayout TargetHouseView::ComputeHouseBar(float renderedW, float renderedH, float hp) {
    const float r = std::clamp(hp, 0.f, 1.f);
    const float b = std::clamp(0.86f * renderedW, 52.f, 84.f);
    return {renderedH / 2.f + 12.f, b + 4.f, 11.5f, r * b, 7.5f, -(1.f - r) * b / 2.f};
}

// Depends on its arguments alone, so a tick count always gives the same look. In both branches p
// swings between 0 and 1 and stands at 0.5 for tick 0; the warning takes about 26 ticks for a full
// swing, the calm pulse about 90.
TargetHouseView::CrystalPulse TargetHouseView::ComputeCrystalPulse(int tick, bool warning, bool shieldUp,
                                                                   engine::Color healthy) {
    CrystalPulse out{};
    const float t = static_cast<float>(tick);
    if (warning) {
        const float p = 0.5f * std::sin(0.24f * t) + 0.5f;
        const float e = 0.45f * p;
        // Green climbs from 0.23 to about 0.45 as p rises, so the halo swings from red toward
        // orange while it also grows more opaque.
        out.haloColor = {1.f, 0.23f + 0.49f * e, 0.19f + 0.06f * e, 0.55f + 0.33f * p};
        out.haloSize = (1.35f + 0.4f * p) * RoofLightSizePx;
        out.lightColor = WarningRed;
        out.lightIntensity = 0.85f + 0.9f * p;
        out.setsRim = true;
        out.rimColor = WarningRed;
        out.rimStrength = 0.25f + 0.5f * p;
        return out;
    }
    const float p = 0.5f * std::sin(0.07f * t) + 0.5f;
    engine::Color k = healthy;
    if (shieldUp) {
        // Each channel goes 0.55 of the way to the shield colour: a healthy red of 0.28 becomes
        // 0.28 - 0.11 * 0.55, about 0.22.
        k = {healthy.r + (ShieldRim.r - healthy.r) * 0.55f, healthy.g + (ShieldRim.g - healthy.g) * 0.55f,
             healthy.b + (ShieldRim.b - healthy.b) * 0.55f, healthy.a + (ShieldRim.a - healthy.a) * 0.55f};
    }
    out.haloColor = k.WithAlpha(0.36f + 0.18f * p);
    out.haloSize = (1.35f + 0.23f * p) * RoofLightSizePx;
    out.lightColor = k;
    out.lightIntensity = 0.52f + 0.16f * p;
    // The calm pulse leaves the rim as the health and shield setters last put it, so callers must
    // not use the rim fields here.
    out.setsRim = false;
    return out;
}

// ------------------------------------------------------------------------------------------------

engine::Light2D* TargetHouseView::CrystalPointLight() const { return _crystalPointLight.Get(); }

void TargetHouseView::SetUpWhenCreated() {
    EntityViewBase::SetUpWhenCreated();
    _hexShieldPropBlock.Clear();
    if (auto* dome = iceShieldDomeRenderer.Get()) dome->SetEnabled(false);
}

void TargetHouseView::ConfigureHouse(const SpriteRegistrySO* registry, std::string_view textureName, float worldX,
                                     float worldY, float widthPx, float heightPx, bool flipX, bool showRoofLight) {
    _towerTextureKey = textureName.empty() ? std::string("h_tower") : std::string(textureName);
    roofLightOffsetFraction = MuzzleCalibration::GetTowerCrystalApexOffsetFraction(_towerTextureKey);
    _healthyCrystalColor = MuzzleCalibration::GetTowerCrystalGlowColor(_towerTextureKey);
    // These are cleared before the SetIceShieldActive(false) at the end, which removes the rim
    // light only when no warning is on. A leftover warning flag would let a red rim pass to the
    // newly configured tower.
    _isLowHpWarning = false;
    _warningPulseTick = 0;
    _shieldImpactPulse = 0.f;
    ApplyCombatLitMaterialIfAvailable();
    if (registry) {
        if (auto sprite = SpriteImageCache::GetSprite(registry, _towerTextureKey)) SetBaseSprite(sprite);
        _iceShieldFrames.clear();
        if (auto entry = registry->GetEntry("tower_ice_shiled")) {
            // A clip is preferred to a still sprite. When the record has neither, or is missing,
            // the list stays empty and the fallback dome has nothing to play.
            if (!entry->frames.empty()) {
                const auto& frames = SpriteImageCache::ResolveList(entry->frames);
                _iceShieldFrames.assign(frames.begin(), frames.end());
            } else if (auto single = SpriteImageCache::Resolve(entry->sprite)) {
                _iceShieldFrames.push_back(single);
            }
        }
        if (auto* animator = iceShieldAnimator.Get()) animator->Stop(false);
    }
    PrepareApexHalo();
    EnsureContactShadow(ContactShadowProfile::TargetTower, registry);
    // The light has to exist before SetRoofLightActive below, which skips a missing one.
    EnsureApexLight();
    DisableAutoStepOnChildAnimators();
    // The override takes the drawn height from _towerTextureKey, so the key must already be set.
    SetWorldTransform(worldX, worldY, widthPx, heightPx, 0.f, flipX, false);
    SetRoofLightActive(showRoofLight);
    SetIceShieldActive(false);
}

// A missing glow sprite or material leaves the halo with the one it had.
void TargetHouseView::PrepareApexHalo() {
    if (auto* animator = roofLightAnimator.Get()) animator->Stop(false);
    auto* halo = roofLightRenderer.Get();
    if (!halo) return;
    if (const auto& glow = SoftGlowSprite()) halo->sprite = glow;
    if (const auto& material = HaloMaterial()) halo->SetSharedMaterial(material);
}

// Does its work once per view. Later calls return at the first line, so the colour of a newly
// configured tower reaches the light through SetRoofLightActive and the pulse, not from here. A
// child that already has this name is reused rather than doubled.
void TargetHouseView::EnsureApexLight() {
    if (_crystalPointLight) return;
    engine::GameObject* child = GetGameObject()->FindChild("CrystalApexPointLight2D");
    if (!child) {
        child = engine::GameObject::Create("CrystalApexPointLight2D", GetGameObject());
        child->GetTransform()->SetLocalPosition({0.f, 0.f, 0.f});
    }
    auto* light = child->GetComponent<engine::Light2D>();
    if (!light) light = child->AddComponent<engine::Light2D>();
    light->lightType = engine::Light2D::LightType::Point;
    light->pointLightInnerRadius = 14.f;
    light->pointLightOuterRadius = 76.f;
    light->falloffIntensity = 0.75f;
    light->intensity = 0.6f;
    light->color = _healthyCrystalColor;
    _crystalPointLight = light;
}

// The colour and intensity set here are only a starting look; the next animation tick replaces
// them on whatever is enabled.
void TargetHouseView::SetRoofLightActive(bool active) {
    if (auto* halo = roofLightRenderer.Get()) {
        halo->SetEnabled(active);
        if (active) {
            PrepareApexHalo();
            halo->color = _healthyCrystalColor.WithAlpha(0.44f);
        }
    }
    if (auto* light = _crystalPointLight.Get()) {
        light->SetEnabled(active);
        if (active) {
            light->color = _healthyCrystalColor;
            light->intensity = 1.05f;
        }
    }
}

void TargetHouseView::SetWorldTransform(float worldX, float worldY, float widthPx, float heightPx, float rotationDeg,
                                        bool flipX, bool flipY) {
    const float h = ResolveNormalizedSpireVisualHeight(_towerTextureKey, heightPx);
    // Swapping the given height for the art's height must not lift the tower off the ground, so
    // the centre moves to keep the point 0.48 of the height below it in place. With a given height
    // of 100 and a drawn height of 186, the centre rises by 0.48 * 86, about 41.3, and the width
    // is at least 133.92.
    EntityViewBase::SetWorldTransform(worldX, worldY - 0.48f * heightPx + 0.48f * h, std::max(widthPx, 0.72f * h), h,
                                      rotationDeg, flipX, flipY);
}

void TargetHouseView::SetHealthRatio(float hpIn) {
    // The comparison needs the previous ratio, so it comes ahead of the base call. Drops of 0.0005
    // or less do not count as a hit, nor does the first ratio a view receives.
    const bool hit = HasInitializedHealth && hpIn < LastHpNormalized - 0.0005f;
    EntityViewBase::SetHealthRatio(hpIn);
    const float hp = std::clamp(hpIn, 0.f, 1.f);
    if (auto* root = hpBarRoot.Get(); root && root->ActiveSelf()) {
        float w = 0.f;
        float h = 0.f;
        // The bar follows the sprite as rendered, so its size and height are worked out again on
        // each health change.
        GetRenderedMainSpriteSize(w, h);
        const HouseBarLayout bar = ComputeHouseBar(w, h, hp);
        root->GetTransform()->SetLocalPosition({0.f, bar.rootY, 0.f});
        FitBarRenderer(hpBgRenderer.Get(), bar.backgroundWidth, bar.backgroundHeight, BarBackground, 0.f);
        FitBarRenderer(hpFillRenderer.Get(), bar.fillWidth, bar.fillHeight, GameConstants::ColorHpFill,
                       bar.fillLocalX);
    }
    SetDamageCrack(1.f - hp);
    if (hit && _iceShieldActive) {
        _shieldImpactPulse = 1.f;
        ApplyDomeShaderValues();
    }
    _isLowHpWarning = IsLowHpWarningRatio(hp);
    // During the warning the tick's pulse colours halo, light and rim, and healthy colours written
    // here would show until the next tick. A ratio of exactly 0 is not a warning, so a destroyed
    // tower goes on to the lines below and loses its red rim.
    if (_isLowHpWarning) return;
    if (auto* halo = roofLightRenderer.Get(); halo && halo->Enabled())
        halo->color = _healthyCrystalColor.WithAlpha(_iceShieldActive ? 0.5f : 0.38f);
    if (auto* light = _crystalPointLight.Get(); light && light->Enabled()) {
        light->color = _healthyCrystalColor;
        light->intensity = _iceShieldActive ? 0.78f : 0.6f;
    }
    if (_iceShieldActive) SetPersistentRimLight(ShieldRim, 0.45f);
    else SetPersistentRimLight(engine::Color(0.f, 0.f, 0.f, 0.f), 0.f);
}

// May be called again with the same value. The opening flash and the fallback clip start only on
// the change from down to up, so repeated calls do not restart them.
void TargetHouseView::SetIceShieldActive(bool active) {
    const bool wasUp = _iceShieldActive;
    _iceShieldActive = active;
    auto* dome = iceShieldDomeRenderer.Get();
    if (dome) dome->SetEnabled(active);
    auto* animator = iceShieldAnimator.Get();
    if (!active) {
        _usingHexShieldShader = false;
        if (animator) animator->Stop(false);
        if (!_isLowHpWarning) SetPersistentRimLight(engine::Color(0.f, 0.f, 0.f, 0.f), 0.f);
        return;
    }
    auto material = ResolveSharedShaderMaterial(
        "Mat_HexIceShield", {"Glintvane/2D/HexIceShield", "Glintvane/HexIceShield", "Thornmere/HexIceShield"},
        {"Materials/Mat_HexIceShield", "Mat_HexIceShield"});
    // The shader path needs both the material and a dome renderer; otherwise the frame clip is
    // used.
    if (material && dome) {
        _usingHexShieldShader = true;
        if (animator) animator->Stop(false);
        dome->SetSharedMaterial(material);
        dome->sprite = HexShieldQuad();
        if (!wasUp) _shieldImpactPulse = 0.85f;
        ApplyDomeShaderValues();
        // Layout comes after the flag and the sprite are set, because it picks the dome's size and
        // place by the flag and fits the sprite that is there.
        LayoutChildVisuals();
    } else {
        _usingHexShieldShader = false;
        if (!wasUp && animator && !_iceShieldFrames.empty()) {
            animator->Play(_iceShieldFrames, SpriteSheetPlayMode::OnceWithCallback, 4, 180, nullptr, false,
                           std::nullopt);
            LayoutChildVisuals();
        }
    }
    if (!_isLowHpWarning) SetPersistentRimLight(ShieldRim, 0.45f);
}

// Does nothing in clip mode, so callers can set the pulse without checking the mode. It starts
// from the renderer's current block, so properties other than these four are kept.
void TargetHouseView::ApplyDomeShaderValues() {
    auto* dome = iceShieldDomeRenderer.Get();
    if (!_usingHexShieldShader || !dome) return;
    dome->GetPropertyBlock(_hexShieldPropBlock);
    _hexShieldPropBlock.SetColor(GlintvaneShaderIds::ShieldColor, {0.173f, 0.88f, 1.f, 0.78f});
    _hexShieldPropBlock.SetFloat(GlintvaneShaderIds::HexScale, 6.5f);
    _hexShieldPropBlock.SetFloat(GlintvaneShaderIds::ImpactPulse, _shieldImpactPulse);
    _hexShieldPropBlock.SetFloat(GlintvaneShaderIds::Alpha, 0.72f);
    dome->SetPropertyBlock(_hexShieldPropBlock);
}

// The apex offset is given for unflipped art, so it is mirrored along with the body; without a
// body renderer it counts as unflipped.
float TargetHouseView::ApexSign() const {
    auto* body = mainRenderer.Get();
    return body && body->flipX ? -1.f : 1.f;
}

void TargetHouseView::LayoutChildVisuals() {
    EntityViewBase::LayoutChildVisuals();
    float w = 0.f;
    float h = 0.f;
    GetRenderedMainSpriteSize(w, h);
    // The offsets are fractions of the rendered size measured from the centre: 0.37 on a sprite
    // 200 high puts the crystal 74 above it.
    const engine::Vec3 apex{ApexSign() * w * roofLightOffsetFraction.x, h * roofLightOffsetFraction.y, 0.f};
    if (auto* halo = roofLightRenderer.Get()) {
        halo->GetTransform()->SetLocalPosition(apex);
        FitSpriteRendererToSize(halo, 1.45f * RoofLightSizePx, 1.45f * RoofLightSizePx, true);
    }
    if (auto* light = _crystalPointLight.Get()) light->GetTransform()->SetLocalPosition(apex);
    auto* dome = iceShieldDomeRenderer.Get();
    if (!dome) return;
    if (_usingHexShieldShader) {
        // Covers the wider need of width and height within fixed limits: a body of 100 by 186
        // gives max(148, 174.84), so a square dome of 174.84.
        const float size = std::clamp(std::max(1.48f * w, 0.94f * h), 118.f, 198.f);
        dome->GetTransform()->SetLocalPosition({0.f, 0.04f * h, 0.f});
        FitSpriteRendererToSize(dome, size, size, true);
    } else if (!_iceShieldFrames.empty()) {
        dome->GetTransform()->SetLocalPosition({w / 18.f, IceShieldOffsetYPx, 0.f});
        FitSpriteRendererToSize(dome, IceShieldWidthPx, IceShieldHeightPx, true);
    }
}

// Works from the logical size, where the layout of halo and light uses the rendered sprite size.
engine::Vec2 TargetHouseView::GetCrystalApexWorldPos() const {
    const engine::Vec3 p = GetTransform()->Position();
    return {p.x + ApexSign() * logicalWidth * roofLightOffsetFraction.x,
            p.y + logicalHeight * roofLightOffsetFraction.y};
}

// The halo is placed one step above the body and moves with it in depth. The dome has a fixed
// order on the effects layer, so worldY does not affect it.
void TargetHouseView::UpdateSortingOrder(float worldY) {
    EntityViewBase::UpdateSortingOrder(worldY);
    VfxMeshUtility::ConfigureSorting(roofLightRenderer.Get(), sortingLayerName, CurrentBaseSortingOrder + 1);
    VfxMeshUtility::ConfigureSorting(iceShieldDomeRenderer.Get(), LayerEffects, 4);
}

void TargetHouseView::StepAnimationTick() {
    EntityViewBase::StepAnimationTick();
    // ConfigureHouse turns off self-stepping on the child animators, so the fallback clip needs
    // this call to advance.
    if (_iceShieldActive && !_usingHexShieldShader)
        if (auto* animator = iceShieldAnimator.Get(); animator && animator->IsPlaying()) animator->StepTick();
    if (_shieldImpactPulse > 0.001f) {
        // A hit starts at 1 and fades out in 17 ticks, a raised shield at 0.85 in 15. The tick
        // that reaches 0 still writes its value, so the shader does not stay at the last small
        // remainder.
        _shieldImpactPulse = std::max(_shieldImpactPulse - 0.06f, 0.f);
        ApplyDomeShaderValues();
    }
    // One counter serves both pulses and is not restarted when the warning begins, so the warning
    // joins its swing at an arbitrary point.
    ++_warningPulseTick;
    const CrystalPulse pulse =
        ComputeCrystalPulse(_warningPulseTick, _isLowHpWarning, _iceShieldActive, _healthyCrystalColor);
    if (auto* halo = roofLightRenderer.Get(); halo && halo->Enabled()) {
        halo->color = pulse.haloColor;
        FitSpriteRendererToSize(halo, pulse.haloSize, pulse.haloSize, true);
    }
    if (auto* light = _crystalPointLight.Get(); light && light->Enabled()) {
        light->color = pulse.lightColor;
        light->intensity = pulse.lightIntensity;
    }
    if (pulse.setsRim) SetPersistentRimLight(pulse.rimColor, pulse.rimStrength);
}

// The texture key, healthy colour and shield frames are kept here; ConfigureHouse sets the key and
// colour anew before the view is shown as another tower.
void TargetHouseView::ResetForPool() {
    EntityViewBase::ResetForPool();
    _iceShieldActive = false;
    _usingHexShieldShader = false;
    _isLowHpWarning = false;
    _shieldImpactPulse = 0.f;
    _warningPulseTick = 0;
    if (auto* dome = iceShieldDomeRenderer.Get()) dome->SetEnabled(false);
    if (auto* animator = iceShieldAnimator.Get()) animator->Stop(false);
    if (auto* halo = roofLightRenderer.Get()) halo->SetEnabled(false);
    if (auto* animator = roofLightAnimator.Get()) animator->Stop(false);
    if (auto* light = _crystalPointLight.Get()) light->SetEnabled(false);
}

}  // namespace gv
