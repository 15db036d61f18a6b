/*
 * Draws three white shapes pixel by pixel, builds sprites from them on first request and shares
 * them through one static cache. Each shape has its own alpha function, which the common sprite
 * maker calls for every pixel. The guards work on an image in place: they reset its scale and, for
 * bordered sprites, derive a slicing multiplier from the image's rectangle. Catalog lookups go
 * through UiSpriteResolver, so an installed loader affects them too.
 */
#include "ui/UiVisualGuard.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/Numeric.h"
#include "data/SpriteRegistrySO.h"
#include "engine/render/Texture.h"
#include "ui/UiSpriteResolver.h"

namespace gv {
namespace {

constexpr int RingSize = 96;
constexpr int PlaqueSize = 64;
constexpr int GlowSize = 96;
// Wider than the plaque's rounded corners, whose curve ends 13 pixels in (31.5 - 18.5), so the
// strips that stretch between the borders are straight.
constexpr float PlaqueBorder = 16.f;

struct SpriteCache {
    std::shared_ptr<engine::Sprite> ring, plaque, glow;
};

SpriteCache& Cache() {
    static SpriteCache cache;
    return cache;
}

float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

float Radius(int i, int j, int n) {
    // Pixel centres sit on whole indices, so the middle of an even-sized sprite falls between two
    // pixels: 47.5 for 96.
    const float c = static_cast<float>(n) / 2.f - 0.5f;
    const float dx = static_cast<float>(i) - c, dy = static_cast<float>(j) - c;
    return std::sqrt(dx * dx + dy * dy);
}

uint8_t AlphaByte(float a) {
    return static_cast<uint8_t>(std::clamp(RoundHalfEven(255.f * Clamp01(a)), 0.f, 255.f));
}

template <class AlphaFn>
std::shared_ptr<engine::Sprite> MakeSprite(int n, const char* textureName, const char* spriteName, AlphaFn alpha,
                                           engine::SpriteBorder border = {}) {
    std::vector<uint8_t> rgba(static_cast<size_t>(n) * static_cast<size_t>(n) * 4u);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            uint8_t* px = &rgba[(static_cast<size_t>(j) * static_cast<size_t>(n) + static_cast<size_t>(i)) * 4u];
            // The colour is plain white and the shape lives in alpha alone, so an image's or
            // renderer's tint decides the visible colour.
            px[0] = px[1] = px[2] = 255;
            px[3] = AlphaByte(alpha(i, j));
        }
    auto texture = engine::Texture::FromPixels(n, n, rgba, textureName);
    texture->filterMode = engine::FilterMode::Bilinear;
    // Clamping keeps bilinear sampling at one edge from blending in pixels of the opposite edge.
    texture->wrapMode = engine::TextureWrapMode::Clamp;
    const float size = static_cast<float>(n);
    auto sprite = engine::Sprite::Create(texture, {0.f, 0.f, size, size}, {0.5f, 0.5f}, 1.f, border);
    sprite->name = spriteName;
    return sprite;
}

}  // namespace

engine::Color UiVisualGuard::GetSchoolAccentColor(MagicSchool school) {
    switch (school) {
        case MagicSchool::Fire: return PalettePyro;
        case MagicSchool::Ice: return PaletteCryo;
        case MagicSchool::Death: return PaletteSpirit;
        case MagicSchool::Passive: return PaletteTalentGold;
        default: return PaletteWarmGold;
    }
}

void UiVisualGuard::EnforceAspectSafe(engine::Image* image, bool allowFlipX, bool allowFlipY) {
    if (image == nullptr) return;
    // Only simple images get the aspect flag; sliced and other types keep their setting, though
    // their scale is still normalised.
    if (image->type == engine::Image::Type::Simple) image->preserveAspect = true;
    EnforceUniformScale(image->GetTransform(), allowFlipX, allowFlipY);
}

void UiVisualGuard::EnforceUniformScale(engine::Transform* target, bool allowFlipX, bool allowFlipY) {
    if (target == nullptr) return;
    const engine::Vec3 s = target->LocalScale();
    // Just the sign survives, and only where flipping is allowed: a scale of (-2, 3) becomes (-1,
    // 1) with allowFlipX and (1, 1) without it.
    target->SetLocalScale({allowFlipX && s.x < 0.f ? -1.f : 1.f, allowFlipY && s.y < 0.f ? -1.f : 1.f, 1.f});
}

void UiVisualGuard::EnforceSlicedPanel(engine::Image* image, std::shared_ptr<engine::Sprite> slicedSprite) {
    if (image == nullptr) return;
    // The sprite has to be in place first, because the border test and the multiplier below both
    // read image->sprite. Passing null keeps the current sprite.
    if (slicedSprite) image->sprite = std::move(slicedSprite);
    if (HasBorder(image->sprite.get())) {
        image->type = engine::Image::Type::Sliced;
        image->fillCenter = true;
        image->pixelsPerUnitMultiplier = ComputeAdaptivePpuMultiplier(image);
    }
    image->GetTransform()->SetLocalScale({1.f, 1.f, 1.f});
}

float UiVisualGuard::ComputeAdaptivePpuMultiplier(const engine::Image* image) {
    if (image == nullptr || !HasBorder(image->sprite.get())) return 1.f;
    const engine::RectTransform* rt = image->rectTransform();
    engine::Vec2 size{};
    if (rt != nullptr) {
        const engine::Vec2 r = rt->Size();
        const engine::Vec2 delta = rt->sizeDelta();
        // An axis whose size is 1 or less counts as not laid out yet and takes the absolute
        // sizeDelta instead; each axis decides for itself.
        size = {r.x > 1.f ? r.x : std::fabs(delta.x), r.y > 1.f ? r.y : std::fabs(delta.y)};
    }
    const engine::Rect& px = image->sprite->rect();
    return ComputeAdaptivePpuMultiplier(size, {px.width, px.height}, image->sprite->border());
}

float UiVisualGuard::ComputeAdaptivePpuMultiplier(engine::Vec2 rectSize, engine::Vec2 spritePixels,
                                                  const engine::SpriteBorder& border) {
    // The result is the number the borders are divided by to fit the rectangle, kept between 1 and
    // 16. For a 512x512 sprite with 64-pixel borders on a 256x128 rectangle, the size ratios are 2
    // and 4, so m starts at 2; the height rule then needs 128 / (0.46 * 128), about 2.17, which
    // wins.
    if (border.IsZero()) return 1.f;
    const float w = rectSize.x, h = rectSize.y;
    const float sw = std::max(spritePixels.x, 1.f), sh = std::max(spritePixels.y, 1.f);
    if (w <= 1.f && h <= 1.f) return sw >= 200.f ? 2.2f : 1.f;
    const float rx = w > 1.f ? sw / w : 1.f;
    const float ry = h > 1.f ? sh / h : 1.f;
    const float aspect = sw / sh;
    // Sprites that are not clearly wide use the smaller of the two ratios; from an aspect of 1.35
    // up the height ratio decides alone, so a long bar's width does not affect the start value.
    float m = (rx < ry && aspect < 1.35f) ? rx : ry;
    if (sw >= 400.f && aspect < 1.35f) {
        const float b = std::max({border.left, border.bottom, border.right, border.top});
        // On large, nearly square sprites this brings the thickest border down to 64 at most: a
        // border of 160 asks for at least 2.5.
        if (b > 64.f) m = std::max(m, b / 64.f);
    }
    // Opposite borders together may take up to 44% of the width and 46% of the height, unless the
    // cap of 16 stops the multiplier first.
    if (w > 1.f && border.left + border.right > 0.f) m = std::max(m, (border.left + border.right) / (0.44f * w));
    if (h > 1.f && border.bottom + border.top > 0.f) m = std::max(m, (border.bottom + border.top) / (0.46f * h));
    // The negated test also turns a NaN into 1, which a plain m < 1 would let through.
    if (!(m >= 1.f)) return 1.f;
    return std::min(m, 16.f);
}

std::shared_ptr<engine::Sprite> UiVisualGuard::TryResolveSprite(const SpriteRegistrySO* sprites,
                                                                const std::vector<std::string>& candidateKeys) {
    if (sprites == nullptr) return nullptr;
    for (const std::string& key : candidateKeys) {
        if (key.empty()) continue;
        // A key whose image fails to load does not end the search; the next candidate is tried.
        if (auto sprite = UiSpriteResolver::Resolve(sprites->GetSprite(key))) return sprite;
    }
    return nullptr;
}

float UiVisualGuard::RingAlpha(int i, int j) {
    const float r = Radius(i, j, RingSize);
    // The two ramps multiply into a band that is opaque from radius 40.75 to 45.75 and fades over
    // one pixel on either side; at 46.5 the alpha is 0.25.
    return Clamp01(46.75f - r) * Clamp01(r - 39.75f);
}

float UiVisualGuard::RoundedPlaqueAlpha(int i, int j) {
    const float c = static_cast<float>(PlaqueSize) / 2.f - 0.5f;
    const float qx = std::fabs(static_cast<float>(i) - c) - 18.5f;
    const float qy = std::fabs(static_cast<float>(j) - c) - 18.5f;
    const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    // Signed distance to a rounded square with half-width 30.5 and corner radius 12, negative
    // inside. In a middle row, pixel 1 gives qx = 12 and d = 0, hence alpha 0.5; pixel 0 gives d =
    // 1 and is clear, pixel 2 is opaque.
    const float d = std::min(std::max(qx, qy), 0.f) + std::sqrt(ox * ox + oy * oy) - 12.f;
    return Clamp01(0.5f - d);
}

float UiVisualGuard::SoftGlowAlpha(int i, int j) {
    // Squaring makes the falloff steep near the middle and gentle at the rim: halfway out, at 24,
    // alpha is 0.25, and from 48 on it is 0.
    const float k = 1.f - std::min(Radius(i, j, GlowSize) / 48.f, 1.f);
    return k * k;
}

std::shared_ptr<engine::Sprite> UiVisualGuard::GetOrCreateRingSprite() {
    auto& slot = Cache().ring;
    if (!slot) slot = MakeSprite(RingSize, "UiGuard_CrispRing", "UiGuard_CrispRingSprite", RingAlpha);
    return slot;
}

std::shared_ptr<engine::Sprite> UiVisualGuard::GetOrCreateRoundedPlaqueSprite() {
    auto& slot = Cache().plaque;
    if (!slot)
        slot = MakeSprite(PlaqueSize, "UiGuard_RoundedPlaque", "UiGuard_RoundedPlaqueSprite", RoundedPlaqueAlpha,
                          {PlaqueBorder, PlaqueBorder, PlaqueBorder, PlaqueBorder});
    return slot;
}

std::shared_ptr<engine::Sprite> UiVisualGuard::GetOrCreateSoftGlowSprite() {
    auto& slot = Cache().glow;
    if (!slot) slot = MakeSprite(GlowSize, "UiGuard_SoftGlow", "UiGuard_SoftGlowSprite", SoftGlowAlpha);
    return slot;
}

// Drops only the cache's references; images that still hold a sprite keep it, while the next
// request builds a new one.
void UiVisualGuard::ResetStaticState() { Cache() = SpriteCache{}; }

}  // namespace gv
