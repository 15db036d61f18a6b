/*
 * Fills a UI element with decorative glows, twinkling stars, rising sparks and orbiting motes, and
 * moves them over time. Building happens once: old children are cleared, then one image per effect
 * is created and its settings are stored in a record. From then on Update passes the current time
 * to Animate, which turns each record into a pose and writes it to the image. The pose functions
 * depend on nothing but the record and the time, so no motion state builds up between frames, and
 * a skipped frame causes no drift.
 */
#include "vfx/HomeCampAtmosphereVFX.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/UiVisualGuard.h"
#include "vfx/VfxMeshUtility.h"

namespace gv {
namespace {

using engine::Color;
using engine::Vec2;
constexpr float kPi = std::numbers::pi_v<float>;
const Color kWhite{1.f, 1.f, 1.f, 1.f};

float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// The pixels are white throughout and the shape lives in alpha alone, so the Image colour can tint
// one sprite in many ways. The callback takes column first, then row.
std::shared_ptr<engine::Sprite> MakeProceduralSprite(int size, const char* textureName, const char* spriteName,
                                                     float (*value)(int, int)) {
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
    for (int row = 0; row < size; ++row)
        for (int column = 0; column < size; ++column) {
            const size_t i = (static_cast<size_t>(row) * size + column) * 4;
            rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
            rgba[i + 3] = VfxMeshUtility::ToByte(value(column, row));
        }
    auto texture = engine::Texture::FromPixels(size, size, rgba, textureName);
    texture->filterMode = engine::FilterMode::Bilinear;
    // Clamping keeps bilinear filtering from blending one edge of the texture with the opposite
    // edge.
    texture->wrapMode = engine::TextureWrapMode::Clamp;
    auto sprite = engine::Sprite::FromTexture(texture, 1.f);
    sprite->name = spriteName;
    return sprite;
}

// Both anchors get the same point, so with a zero anchored position moving them moves the image's
// pivot. Pass false for moveAnchor when the pose carries no real anchor: StarPose returns an empty
// one, which would pull the stars away from their places.
void ApplyPose(engine::RectTransform* rt, engine::Image* img, const CampPose& pose, bool moveAnchor) {
    img->color = pose.Color;
    rt->SetLocalScale({pose.Scale, pose.Scale, 1.f});
    if (moveAnchor) rt->SetAnchors(pose.Anchor, pose.Anchor);
}

}  // namespace

float HomeCampAtmosphereVFX::StarSparkValue(int column, int row) {
    const float ax = std::fabs(static_cast<float>(column) - 23.5f) / 24.f;
    const float ay = std::fabs(static_cast<float>(row) - 23.5f) / 24.f;
    // Clamp01 has to come before pow, since a negative base with a fractional exponent yields NaN.
    // The core reaches zero at a radius of about 0.69, or 16.6 px.
    const float core = std::pow(Clamp01(1.f - 1.45f * std::sqrt(ax * ax + ay * ay)), 2.2f);
    // The factor 7.5 ends the arm about 3.2 px to either side of its axis, while the other factor
    // fades it along its length.
    const float horizontal = Clamp01(1.f - 7.5f * ay) * std::pow(Clamp01(1.f - ax), 1.8f);
    const float vertical = std::pow(Clamp01(1.f - ay), 1.8f) * Clamp01(1.f - 7.5f * ax);
    return std::max(core, 0.92f * std::max(horizontal, vertical));
}

// Layers two rings, spokes and dots with max, so overlaps never add up beyond 1. The constants
// assume a 256 px sprite with its centre at 127.5. On a spoke at r = 0.85 both rings give 0, the
// spoke 0.85 and the dot 0.9, so the result is 0.9.
float HomeCampAtmosphereVFX::OctagramRingValue(int column, int row) {
    const float x = (static_cast<float>(column) - 127.5f) / 128.f;
    const float y = (static_cast<float>(row) - 127.5f) / 128.f;
    const float r = std::sqrt(x * x + y * y);
    // Cuts off the corners of the square, which lie outside the circle.
    if (r > 0.99f) return 0.f;
    // Distance from the nearest of eight spokes at multiples of 45 degrees.
    const float s = r * std::fabs(std::sin(4.f * std::atan2(y, x)));
    float v = Clamp01(1.f - std::fabs(r - 0.92f) / 0.022f);
    v = std::max(v, 0.78f * Clamp01(1.f - std::fabs(r - 0.78f) / 0.018f));
    // Spokes are drawn only across the band between the two rings. Close to a spoke sin(4a) is
    // about 4a, so s grows about four times as fast as the true sideways distance, and a spoke
    // fades out roughly 0.8 px from its axis.
    if (r >= 0.76f && r <= 0.94f) v = std::max(v, 0.85f * Clamp01(1.f - s / 0.024f));
    const float dr = r - 0.85f;
    // For the same reason these dots are about four times longer along the spoke than across it.
    v = std::max(v, 0.9f * Clamp01(1.f - std::sqrt(dr * dr + s * s) / 0.036f));
    return v;
}

// The function-local static is built on the first call and then shared by all callers until the
// program ends, so changing the returned sprite changes it for each of them.
std::shared_ptr<engine::Sprite> HomeCampAtmosphereVFX::GetOrCreateStarSparkSprite() {
    static std::shared_ptr<engine::Sprite> sprite =
        MakeProceduralSprite(48, "HomeVfx_StarSpark", "HomeVfx_StarSparkSprite", &StarSparkValue);
    return sprite;
}

std::shared_ptr<engine::Sprite> HomeCampAtmosphereVFX::GetOrCreateOctagramRingSprite() {
    static std::shared_ptr<engine::Sprite> sprite =
        MakeProceduralSprite(256, "HomeVfx_OctagramRuneRing", "HomeVfx_OctagramRuneRingSprite", &OctagramRingValue);
    return sprite;
}

engine::Image* HomeCampAtmosphereVFX::CreateAnchoredSprite(const std::string& name, engine::RectTransform* parent,
                                                           Vec2 anchorUv, Vec2 size,
                                                           std::shared_ptr<engine::Sprite> sprite, Color color) {
    engine::RectTransform* rt = engine::CreateUiObject(name, parent);
    // Equal anchors make the size delta the actual size and let a later anchor change move the
    // image as a whole.
    rt->SetAnchors(anchorUv, anchorUv);
    rt->SetPivot({0.5f, 0.5f});
    rt->SetAnchoredPosition({0.f, 0.f});
    rt->SetSizeDelta(size);
    rt->SetLocalScale({1.f, 1.f, 1.f});
    auto* img = rt->GetGameObject()->AddComponent<engine::Image>();
    img->sprite = std::move(sprite);
    img->color = color;
    img->preserveAspect = true;
    // Decoration must not catch pointer input meant for the controls around it.
    img->raycastTarget = false;
    return img;
}

// Speed2 and SwayUvX are switches as well as values: at zero the second wave or the sideways sway
// is left out. With BaseAlpha 0.34 and AlphaAmp 0.09 the alpha swings between 0.25 and 0.43.
CampPose HomeCampAtmosphereVFX::GlowPose(const PulseGlow& g, float t) {
    float w = std::sin(t * g.Speed + g.Phase);
    // The weights sum to 1, so w stays within -1 to 1 and the amplitudes mean the same with one
    // wave or two.
    if (g.Speed2 > 0.f) w = 0.65f * w + 0.35f * std::sin(1.7f * g.Phase + t * g.Speed2);
    Vec2 anchor = g.BaseUv;
    if (g.SwayUvX > 0.f) anchor.x = g.BaseUv.x + g.SwayUvX * std::sin(t * g.SwaySpeed + g.Phase);
    return {anchor, WithAlpha(g.BaseColor, Clamp01(g.BaseAlpha + w * g.AlphaAmp)), 1.f + w * g.ScaleAmp};
}

// One particle repeats the same flight for ever. Alpha is zero at both ends of the cycle, which
// hides the jump from the end of the path back to the origin. CycleDuration must not be zero.
CampPose HomeCampAtmosphereVFX::RisingPose(const RisingParticle& p, float t) {
    const float cycle = (t + p.Phase) / p.CycleDuration;
    // Keeps the fractional part as progress through the current cycle. With Phase 0.63 and
    // CycleDuration 2.55, t = 2.175 gives a cycle of 1.1 and so v = 0.1.
    const float v = Clamp01(cycle - std::floor(cycle));
    const Vec2 anchor{p.OriginUv.x + v * p.DriftUv.x +
                          (0.35f + 0.65f * v) * p.WobbleAmpX * std::sin(3.1f * p.Phase + v * p.WobbleFreq),
                      p.OriginUv.y + v * p.DriftUv.y};
    // Fade in over the first 18 % of the cycle, fade out from 52 %.
    const float alpha = p.PeakAlpha * Clamp01(v / 0.18f) * (1.f - Clamp01((v - 0.52f) / 0.48f));
    // Only the red, green and blue parts of the two colours are blended; their own alpha is
    // ignored in favour of the fade. With a PeakAlpha of 0.92, v = 0.1 gives about 0.51.
    const Color& a = p.StartColor;
    const Color& b = p.EndColor;
    return {anchor, {a.r + v * (b.r - a.r), a.g + v * (b.g - a.g), a.b + v * (b.b - a.b), alpha},
            p.BaseScale + v * (p.EndScale - p.BaseScale)};
}

// Squaring the wave keeps a star dim for longer and makes its bright moments short: halfway up, h
// = 0.5 gives u = 0.25. With alpha limits 0.14 and 0.86 that is 0.32, at a scale of 0.885.
CampPose HomeCampAtmosphereVFX::StarPose(const TwinkleStar& s, float t) {
    const float h = 0.5f + 0.5f * std::sin(t * s.Speed + s.Phase);
    const float u = h * h;
    return {{}, WithAlpha(s.BaseColor, s.MinAlpha + std::min(u, 1.f) * (s.MaxAlpha - s.MinAlpha)),
            (0.78f + 0.42f * u) * s.BaseScale};
}

// The axes use separate speeds and phases, so the path is generally a wandering loop inside a box
// of RadiusX by RadiusY rather than a circle.
CampPose HomeCampAtmosphereVFX::OrbitPose(const OrbitMote& m, float t) {
    const Vec2 anchor{m.CenterUv.x + m.RadiusX * std::sin(m.Phase + t * m.SpeedX),
                      m.CenterUv.y + m.RadiusY * std::sin(1.37f * m.Phase + t * m.SpeedY)};
    return {anchor, WithAlpha(m.BaseColor, Clamp01(m.BaseAlpha + m.AlphaAmp * std::sin(2.1f * m.SpeedX * t + 2.f * m.Phase))),
            1.f};
}

float HomeCampAtmosphereVFX::RuneRingAlpha(float t) { return 0.14f + 0.08f * (0.5f + 0.5f * std::sin(1.15f * t)); }

// Uses the same rate as RuneRingAlpha but runs 0.8 radians ahead, so glow and ring do not peak
// together. OuterGlowScale shares this phase, so the glow is largest when it is brightest.
float HomeCampAtmosphereVFX::OuterGlowAlpha(float t) {
    return 0.1f + 0.1f * (0.5f + 0.5f * std::sin(1.15f * t + 0.8f));
}

float HomeCampAtmosphereVFX::OuterGlowScale(float t) {
    return 0.97f + 0.05f * (0.5f + 0.5f * std::sin(1.15f * t + 0.8f));
}

engine::RectTransform* HomeCampAtmosphereVFX::Root() const { return engine::RectTransform::Of(GetGameObject()); }

void HomeCampAtmosphereVFX::Awake() { BuildAtmosphereIfNeeded(); }

// Repeats the call from Awake so that a build skipped for want of a root gets another chance; once
// built, it does nothing.
void HomeCampAtmosphereVFX::OnEnable() { BuildAtmosphereIfNeeded(); }

void HomeCampAtmosphereVFX::Update() {
    // The unscaled clock keeps the scene moving independently of the game's time scale.
    if (_built) Animate(engine::Time::UnscaledTime());
}

void HomeCampAtmosphereVFX::BuildAtmosphereIfNeeded() {
    // _built stays false when there is no root, which leaves a later attempt possible.
    if (_built || Root() == nullptr) return;
    _built = true;
    const std::shared_ptr<engine::Sprite> softGlow = UiVisualGuard::GetOrCreateSoftGlowSprite();
    const std::shared_ptr<engine::Sprite> starSpark = GetOrCreateStarSparkSprite();
    const std::shared_ptr<engine::Sprite> runeRing = GetOrCreateOctagramRingSprite();
    // A stale set left on the element (saved with the scene, say) goes before the new one is made.
    engine::GameObject* go = GetGameObject();
    // Counts down so that a child leaving the list cannot shift the ones still to be visited. This
    // must run before the Build calls, because the new objects carry the same prefix. A new effect
    // placed directly under the root needs a name starting with Vfx_ to be cleared here.
    for (int i = go->ChildCount() - 1; i >= 0; --i) {
        engine::GameObject* child = go->GetChild(i);
        if (child != nullptr && child->Name().rfind("Vfx_", 0) == 0) {
            // Hidden at once, so the old set does not depend on when Destroy takes effect to
            // disappear.
            child->SetActive(false);
            engine::Destroy(child);
        }
    }
    BuildAuroraAndStars(starSpark);
    BuildStarMosaicVfx(softGlow, runeRing);
    BuildPointLightsAndEmbers(softGlow, starSpark);
    BuildOrbitingMotes(softGlow);
}

void HomeCampAtmosphereVFX::BuildAuroraAndStars(const std::shared_ptr<engine::Sprite>& starSpark) {
    struct StarDef { Vec2 uv; Color color; };
    // One row per star. A StarCount above the number of rows would leave zeroed entries at the
    // end, and one below it would not compile.
    const StarDef defs[StarCount] = {
        {{0.14f, 0.94f}, AuroraGold},    {{0.295f, 0.935f}, kWhite},    {{0.39f, 0.965f}, AuroraCyan},
        {{0.57f, 0.945f}, AuroraViolet}, {{0.69f, 0.922f}, AuroraCyan}, {{0.768f, 0.95f}, kWhite},
        {{0.89f, 0.91f}, AuroraGold},    {{0.625f, 0.878f}, AuroraViolet}, {{0.326f, 0.785f}, kWhite},
        {{0.18f, 0.825f}, AuroraCyan},   {{0.49f, 0.84f}, AuroraGold},  {{0.84f, 0.815f}, AuroraViolet}};
    const float sides[3] = {18.f, 13.f, 10.f};
    // The remainders vary size, brightness and speed without a table. Star 7 gets side 13,
    // MaxAlpha 0.68, speed 1.25 + 0.68 = 1.93 and phase 8.19.
    for (int k = 0; k < StarCount; ++k) {
        const float side = sides[k % 3];
        engine::Image* img = CreateAnchoredSprite("Vfx_Star_" + std::to_string(k), Root(), defs[k].uv, {side, side},
                                                  starSpark, defs[k].color);
        TwinkleStar& s = _stars[static_cast<size_t>(k)];
        s.Rt = engine::RectTransform::Of(img->GetGameObject());
        s.Img = img;
        s.BaseColor = defs[k].color;
        s.MinAlpha = 0.14f;
        s.MaxAlpha = k % 2 == 0 ? 0.86f : 0.68f;
        s.Speed = 1.25f + 0.34f * static_cast<float>(k % 5);
        s.Phase = 1.17f * static_cast<float>(k);
        s.BaseScale = 1.f;
    }
}

// Makes the two parts that have no record of their own; they are kept in members, and Animate
// handles them separately.
void HomeCampAtmosphereVFX::BuildStarMosaicVfx(const std::shared_ptr<engine::Sprite>& softGlow,
                                               const std::shared_ptr<engine::Sprite>& runeRing) {
    const Vec2 c = StarMosaicCenterUv;
    engine::RectTransform* glowRt = engine::CreateUiObject("Vfx_StarMosaicGlow", Root());
    // Separate anchors with zero offsets stretch the glow to 42 % of the root's width and 13.6 %
    // of its height, so it follows the size of the root.
    glowRt->SetAnchors({c.x - 0.21f, c.y - 0.068f}, {c.x + 0.21f, c.y + 0.068f});
    glowRt->SetOffsetMin({0.f, 0.f});
    glowRt->SetOffsetMax({0.f, 0.f});
    auto* glow = glowRt->GetGameObject()->AddComponent<engine::Image>();
    glow->sprite = softGlow;
    // The colour lies 35 % of the way from MosaicCyan to AuroraGold. Its alpha holds only until
    // Animate first writes OuterGlowAlpha.
    glow->color = {MosaicCyan.r + 0.35f * (AuroraGold.r - MosaicCyan.r), MosaicCyan.g + 0.35f * (AuroraGold.g - MosaicCyan.g),
                   MosaicCyan.b + 0.35f * (AuroraGold.b - MosaicCyan.b), 0.15f};
    glow->raycastTarget = false;
    _mosaicOuterGlowRt = glowRt;
    _mosaicOuterGlowImg = glow;

    // The ring is seen flattened on the ground.
    engine::RectTransform* persp = engine::CreateUiObject("Vfx_StarMosaicPersp", Root());
    persp->SetAnchors(c, c);
    persp->SetPivot({0.5f, 0.5f});
    persp->SetAnchoredPosition({0.f, 0.f});
    persp->SetSizeDelta({186.f, 186.f});
    // The squash sits on this parent and the spin on the child below it. The ring therefore turns
    // as a circle and is flattened afterwards, from 186 to about 104 high; with both on one object
    // the flattened shape itself would rotate.
    persp->SetLocalScale({1.f, 0.56f, 1.f});
    engine::RectTransform* ringRt = engine::CreateUiObject("Vfx_StarMosaicRuneRing", persp);
    ringRt->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    ringRt->SetOffsetMin({0.f, 0.f});
    ringRt->SetOffsetMax({0.f, 0.f});
    auto* ring = ringRt->GetGameObject()->AddComponent<engine::Image>();
    ring->sprite = runeRing;
    ring->preserveAspect = true;
    ring->color = WithAlpha(AuroraGold, 0.18f);
    ring->raycastTarget = false;
    _mosaicRingSpinRt = ringRt;
    _mosaicRingImg = ring;
}

// Creates the image and returns the record that drives it. The image gets the base alpha, while
// BaseColor keeps the untouched colour because GlowPose sets alpha anew each time.
PulseGlow HomeCampAtmosphereVFX::MakeGlow(const std::string& name, Vec2 uv, Vec2 size,
                                          const std::shared_ptr<engine::Sprite>& sprite, Color color, float baseAlpha,
                                          float alphaAmp, float speed, float speed2, float phase, float scaleAmp,
                                          float swayUvX, float swaySpeed) {
    engine::Image* img = CreateAnchoredSprite(name, Root(), uv, size, sprite, WithAlpha(color, baseAlpha));
    PulseGlow g;
    g.Rt = engine::RectTransform::Of(img->GetGameObject());
    g.Img = img;
    g.BaseColor = color;
    g.BaseUv = uv;
    g.BaseAlpha = baseAlpha;
    g.AlphaAmp = alphaAmp;
    g.Speed = speed;
    g.Speed2 = speed2;
    g.Phase = phase;
    g.ScaleAmp = scaleAmp;
    g.SwayUvX = swayUvX;
    g.SwaySpeed = swaySpeed;
    return g;
}

void HomeCampAtmosphereVFX::BuildPointLightsAndEmbers(const std::shared_ptr<engine::Sprite>& softGlow,
                                                      const std::shared_ptr<engine::Sprite>& starSpark) {
    const Vec2 up{0.f, 0.004f};
    // Numbers the slots in call order. There are 13 calls below, so _glows needs at least that
    // much room, and a further call needs another slot.
    size_t g = 0;
    auto glow = [&](const char* name, Vec2 uv, Vec2 size, Color color, float baseAlpha, float alphaAmp, float speed,
                    float speed2, float phase, float scaleAmp, float swayUvX, float swaySpeed) {
        _glows[g++] = MakeGlow(name, uv, size, softGlow, color, baseAlpha, alphaAmp, speed, speed2, phase, scaleAmp,
                               swayUvX, swaySpeed);
    };
    glow("Vfx_AuroraVeil_L", {0.24f, 0.85f}, {210, 92}, AuroraCyan, 0.085f, 0.035f, 0.55f, 0, 0.4f, 0.06f, 0.015f, 0.35f);
    glow("Vfx_AuroraVeil_C", {0.56f, 0.77f}, {220, 96}, AuroraViolet, 0.08f, 0.035f, 0.48f, 0, 2.1f, 0.07f, 0.014f, 0.31f);
    glow("Vfx_AuroraVeil_R", {0.8f, 0.84f}, {190, 88}, AuroraCyan, 0.085f, 0.035f, 0.62f, 0, 4.f, 0.06f, 0.012f, 0.38f);
    glow("Vfx_BrazierL_Outer", BrazierLeftUv, {88, 88}, EmberOrange, 0.34f, 0.09f, 5.1f, 8.7f, 0.3f, 0.09f, 0, 0);
    // The core sits slightly above the outer glow and pulses at other speeds, which makes the fire
    // flicker irregularly.
    glow("Vfx_BrazierL_Core", BrazierLeftUv + up, {36, 42}, EmberHot, 0.42f, 0.14f, 7.3f, 11.4f, 1.1f, 0.11f, 0, 0);
    glow("Vfx_BrazierR_Outer", BrazierRightUv, {92, 92}, EmberOrange, 0.36f, 0.09f, 4.7f, 9.2f, 2.4f, 0.09f, 0, 0);
    glow("Vfx_BrazierR_Core", BrazierRightUv + up, {38, 44}, EmberHot, 0.44f, 0.14f, 6.9f, 12.1f, 3.2f, 0.11f, 0, 0);
    glow("Vfx_Lantern_LMid", LanternLeftMidUv, {68, 68}, LanternAmber, 0.28f, 0.07f, 2.3f, 4.1f, 0.5f, 0.05f, 0, 0);
    glow("Vfx_Lantern_LBot", LanternLeftBotUv, {78, 78}, LanternAmber, 0.3f, 0.08f, 2.1f, 3.8f, 1.9f, 0.06f, 0.0028f,
         1.35f);
    glow("Vfx_Lantern_R", LanternRightUv, {86, 86}, LanternAmber, 0.32f, 0.08f, 2.4f, 4.5f, 3.4f, 0.06f, 0.0032f, 1.25f);
    glow("Vfx_DeskCrystal_Violet", DeskCrystalUv, {54, 54}, AuroraViolet, 0.26f, 0.1f, 1.85f, 0, 0.7f, 0.08f, 0, 0);
    glow("Vfx_DeskCrystal_Cyan", DeskCrystalUv + Vec2{0.01f, -0.003f}, {34, 34}, MosaicCyan, 0.24f, 0.1f, 2.35f, 0,
         2.6f, 0.09f, 0, 0);
    glow("Vfx_CastleBeacon", CastleBeaconUv, {40, 40}, EmberOrange, 0.38f, 0.12f, 6.2f, 10.5f, 4.1f, 0.12f, 0, 0);

    // Counts on across all the loops below: 14 dust, 12 ember, 8 mosaic, 3 castle and 2 crystal
    // particles take 39 slots of _rising in total.
    size_t r = 0;
    auto rise = [&](const std::string& name, Vec2 origin, float size, const std::shared_ptr<engine::Sprite>& sprite,
                    Color start, Color end, Vec2 drift, float cycle, float phase, float peak, float wobbleAmp,
                    float wobbleFreq, float baseScale, float endScale) {
        engine::Image* img = CreateAnchoredSprite(name, Root(), origin, {size, size}, sprite, start);
        RisingParticle& p = _rising[r++];
        p.Rt = engine::RectTransform::Of(img->GetGameObject());
        p.Img = img;
        p.OriginUv = origin;
        p.DriftUv = drift;
        p.StartColor = start;
        p.EndColor = end;
        p.CycleDuration = cycle;
        p.Phase = phase;
        p.PeakAlpha = peak;
        p.WobbleAmpX = wobbleAmp;
        p.WobbleFreq = wobbleFreq;
        p.BaseScale = baseScale;
        p.EndScale = endScale;
    };
    const Color auroraByK[3] = {AuroraCyan, AuroraViolet, AuroraGold};
    // fmod scatters the dust evenly without random numbers, within x 0.06 to 0.94 and y 0.67 to
    // 0.89. For k = 13, x is 0.953 wrapped to 0.073, plus 0.06, giving 0.133.
    for (int k = 0; k < 14; ++k) {
        const float fk = static_cast<float>(k);
        const bool even = k % 2 == 0;
        rise("Vfx_AuroraDust_" + std::to_string(k),
             {std::fmod(0.071f * fk + 0.03f, 0.88f) + 0.06f, std::fmod(0.047f * fk, 0.22f) + 0.67f}, k % 3 == 0 ? 10.f : 7.f,
             even ? starSpark : softGlow, auroraByK[k % 3], kWhite,
             {even ? 0.018f : -0.0126f, 0.055f + 0.012f * static_cast<float>(k % 4)}, 7.f + 1.4f * static_cast<float>(k % 5),
             1.37f * fk, 0.56f, 0.012f, 4.2f, 0.75f, 1.15f);
    }
    for (int side = 0; side < 2; ++side) {
        const Vec2 brazier = side == 0 ? BrazierLeftUv : BrazierRightUv;
        for (int k = 0; k < 6; ++k) {
            const float fk = static_cast<float>(k);
            const bool even = k % 2 == 0;
            // The sideways drift is mirrored between the two braziers. Together with slightly
            // different cycles and phases this keeps the two fires from looking like copies.
            const float dx = side == 0 ? (even ? 0.008f : -0.008f) : (even ? -0.008f : 0.008f);
            rise((side == 0 ? "Vfx_EmberL_" : "Vfx_EmberR_") + std::to_string(k),
                 {brazier.x + 0.012f * static_cast<float>(k % 3 - 1), brazier.y + 0.008f}, even ? 6.5f : 5.f, softGlow,
                 EmberHot, EmberOrange, {dx, (side == 0 ? 0.065f : 0.068f) + 0.016f * static_cast<float>(k % 3)},
                 side == 0 ? 2.1f + 0.45f * static_cast<float>(k % 4) : 2.f + 0.48f * static_cast<float>(k % 4),
                 side == 0 ? 0.63f * fk : 0.4f + 0.59f * fk, 0.92f, 0.011f, side == 0 ? 8.5f : 8.8f, 1.05f, 0.35f);
        }
    }
    // Places eight motes 45 degrees apart on a flat ellipse, with reach cycling through 0.45, 0.67
    // and 0.89 so that they do not form a neat ring. For k = 2 the offset from the centre is about
    // -0.049 in x and 0.040 in y.
    for (int k = 0; k < 8; ++k) {
        const float a = static_cast<float>(k) * kPi / 4.f + 0.35f;
        const float reach = 0.45f + 0.22f * static_cast<float>(k % 3);
        const bool even = k % 2 == 0;
        rise("Vfx_MosaicMote_" + std::to_string(k),
             {StarMosaicCenterUv.x + 0.16f * std::cos(a) * reach, StarMosaicCenterUv.y + 0.048f * std::sin(a) * reach},
             even ? 7.5f : 6.f, starSpark, even ? AuroraCyan : AuroraGold, kWhite,
             {0.01f * std::cos(a), 0.052f + 0.014f * static_cast<float>(k % 3)}, 4.4f + 0.8f * static_cast<float>(k % 4),
             0.85f * static_cast<float>(k), 0.44f, 0.008f, 5.f, 0.7f, 1.05f);
    }
    // Each further spark drifts farther to the right and upwards and takes longer, so the three
    // spread into a trail.
    for (int k = 0; k < 3; ++k) {
        const float fk = static_cast<float>(k);
        rise("Vfx_CastleSpark_" + std::to_string(k), {CastleBeaconUv.x + 0.003f * fk, CastleBeaconUv.y + 0.004f}, 4.5f,
             softGlow, EmberHot, AuroraGold, {0.028f + 0.008f * fk, 0.036f + 0.006f * fk}, 2.8f + 0.7f * fk, 1.1f * fk,
             0.78f, 0.005f, 6.5f, 0.95f, 0.35f);
    }
    // The violet spark starts left of the crystal and drifts left; the cyan one does the opposite.
    for (int k = 0; k < 2; ++k) {
        const float fk = static_cast<float>(k);
        rise("Vfx_CrystalSpark_" + std::to_string(k),
             {DeskCrystalUv.x + (k == 0 ? -0.01f : 0.012f), DeskCrystalUv.y + 0.008f}, 7.f, starSpark,
             k == 0 ? AuroraViolet : AuroraCyan, kWhite, {k == 0 ? -0.006f : 0.008f, 0.036f}, 3.6f + 0.9f * fk,
             1.8f * fk, 0.62f, 0.006f, 5.5f, 0.8f, 0.4f);
    }
}

void HomeCampAtmosphereVFX::BuildOrbitingMotes(const std::shared_ptr<engine::Sprite>& softGlow) {
    // Six lantern motes and seven fireflies fill 13 slots of _orbitMotes, in call order.
    size_t m = 0;
    auto mote = [&](const std::string& name, Vec2 center, float size, Color color, float rx, float ry, float sx,
                    float sy, float phase, float baseAlpha, float alphaAmp) {
        engine::Image* img = CreateAnchoredSprite(name, Root(), center, {size, size}, softGlow, WithAlpha(color, baseAlpha));
        OrbitMote& o = _orbitMotes[m++];
        o.Rt = engine::RectTransform::Of(img->GetGameObject());
        o.Img = img;
        o.CenterUv = center;
        o.BaseColor = color;
        o.RadiusX = rx;
        o.RadiusY = ry;
        o.SpeedX = sx;
        o.SpeedY = sy;
        o.Phase = phase;
        o.BaseAlpha = baseAlpha;
        o.AlphaAmp = alphaAmp;
    };
    const Vec2 lanterns[3] = {LanternLeftMidUv, LanternLeftBotUv, LanternRightUv};
    // Two motes circle each lantern. The second has wider radii, higher speeds and a phase 3.2
    // radians on, nearly half a turn, so the pair stays apart at first.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) {
            const float fi = static_cast<float>(i), fj = static_cast<float>(j);
            mote("Vfx_LanternDust_" + std::to_string(i) + "_" + std::to_string(j), lanterns[i], 5.5f, EmberHot,
                 0.022f + 0.01f * fj, 0.014f + 0.008f * fj, 0.85f + 0.21f * fi + 0.35f * fj, 1.15f + 0.28f * fj,
                 2.1f * fi + 3.2f * fj, 0.44f, 0.26f);
        }
    const Vec2 fireflies[7] = {{0.52f, 0.5f}, {0.61f, 0.47f}, {0.7f, 0.52f}, {0.78f, 0.48f},
                               {0.65f, 0.56f}, {0.47f, 0.46f}, {0.75f, 0.56f}};
    // Fireflies move more slowly than most lantern dust and fade more deeply, with alpha between
    // 0.06 and 0.62.
    for (int k = 0; k < 7; ++k)
        mote("Vfx_ValleyFirefly_" + std::to_string(k), fireflies[k], k % 3 == 0 ? 7.5f : 6.f,
             k % 2 == 0 ? FireflyMint : AuroraGold, 0.024f + 0.008f * static_cast<float>(k % 3),
             0.012f + 0.007f * static_cast<float>(k % 2), 0.52f + 0.14f * static_cast<float>(k % 4),
             0.74f + 0.16f * static_cast<float>(k % 3), 1.43f * static_cast<float>(k), 0.34f, 0.28f);
}

// Takes an absolute time, not a step: the same t gives the same picture, and calls need not come
// in order. A piece whose references are empty is skipped while the others go on.
void HomeCampAtmosphereVFX::Animate(float t) {
    if (!_built) return;
    for (const PulseGlow& g : _glows)
        if (g.Rt && g.Img) ApplyPose(g.Rt.Get(), g.Img.Get(), GlowPose(g, t), g.SwayUvX > 0.f);
    if (_mosaicRingSpinRt && _mosaicRingImg) {
        _mosaicRingSpinRt->SetLocalRotation(RuneRingRotationDegrees(t));
        // Only alpha is written, so the tint chosen while building is kept.
        _mosaicRingImg->color.a = RuneRingAlpha(t);
    }
    if (_mosaicOuterGlowRt && _mosaicOuterGlowImg) {
        _mosaicOuterGlowImg->color.a = OuterGlowAlpha(t);
        const float s = OuterGlowScale(t);
        _mosaicOuterGlowRt->SetLocalScale({s, s, 1.f});
    }
    for (const TwinkleStar& s : _stars)
        if (s.Rt && s.Img) ApplyPose(s.Rt.Get(), s.Img.Get(), StarPose(s, t), false);
    for (const RisingParticle& p : _rising)
        if (p.Rt && p.Img) ApplyPose(p.Rt.Get(), p.Img.Get(), RisingPose(p, t), true);
    for (const OrbitMote& m : _orbitMotes)
        if (m.Rt && m.Img) ApplyPose(m.Rt.Get(), m.Img.Get(), OrbitPose(m, t), true);
}

}  // namespace gv
