// The hero drawn without art: a hooded, cloaked figure with a dark face opening and gold trim, and
// a pair of soft white eyes that the view tints with the active school. Painted once per process.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "combat_view/HeroDureView.h"
#include "core/Numeric.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace gv {

namespace {

using Rgba = std::array<uint8_t, 4>;
constexpr Rgba Clear{0, 0, 0, 0};
constexpr Rgba Outline{30, 20, 38, 255};
constexpr Rgba FaceOpening{18, 16, 32, 255};
constexpr Rgba GoldTrim{238, 190, 76, 255};
constexpr Rgba CloakLit{43, 62, 128, 255};
constexpr Rgba CloakShaded{28, 38, 82, 255};

// The callback is asked for a colour by column, then row, and its four bytes land at (r * size +
// c) * 4, so row 0 comes first in the buffer.
std::shared_ptr<engine::Sprite> Paint(int size, const char* textureName, const char* spriteName, auto pixel) {
    std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4);
    for (int r = 0; r < size; ++r)
        for (int c = 0; c < size; ++c) {
            const Rgba p = pixel(c, r);
            std::copy(p.begin(), p.end(), pixels.begin() + (static_cast<ptrdiff_t>(r) * size + c) * 4);
        }
    auto texture = engine::Texture::FromPixels(size, size, pixels, textureName);
    texture->wrapMode = engine::TextureWrapMode::Clamp;
    texture->filterMode = engine::FilterMode::Bilinear;
    auto sprite = engine::Sprite::FromTexture(texture, 1.f);
    sprite->name = spriteName;
    return sprite;
}

}  // namespace

// Samples at pixel centres: u runs from -1 to 1 across, v from 0 to 1 as the row grows toward the
// hood's tip. The 128 here must match the size given to Paint. Column 64, row 66 gives u 0.008 and
// v 0.52, the middle of the face opening.
std::array<uint8_t, 4> HeroDureView::HoodPixel(int column, int row) {
    const float u = (static_cast<float>(column) + 0.5f) / 128.f * 2.f - 1.f;
    const float v = (static_cast<float>(row) + 0.5f) / 128.f;
    if (v < 0.1f || v > 0.94f) return Clear;
    if (v < 0.7f) {
        float w = 0.f;
        if (v < 0.44f) {
            // The cloak flares at the shoulders...
            w = 0.46f + 0.06f * std::clamp(std::sin((v - 0.1f) / 0.34f * 0.85f * std::numbers::pi_v<float>), 0.f, 1.f);
        } else {
            // ...and the hood narrows toward its crown.
            const float k = (v - 0.44f) / 0.26f;
            w = 0.46f - 0.18f * std::min(k * k, 1.f);
        }
        const float wi = w - 0.065f;
        const float au = std::abs(u);
        if (au > w) return Clear;
        if (v < 0.145f || au > wi) return Outline;
        // An ellipse around v 0.52. As u spans two units, its half axes come to about 15 pixels
        // across and 17 along v, so the opening looks nearly round.
        const float ey = (v - 0.52f) / 0.13f;
        const float ex = u / 0.24f;
        if (ey * ey + ex * ex < 1.f) return FaceOpening;
        // Tested after the face, whose ellipse reaches down to v 0.39; the upper trim band would
        // otherwise cut across the chin.
        if (v <= 0.2f || (v >= 0.41f && v <= 0.45f && au < 0.3f)) return GoldTrim;
        return u < 0.05f ? CloakLit : CloakShaded;
    }
    // The hood's tip leans to the right as it rises.
    const float f = (v - 0.7f) / 0.24f;
    // Starts at 0.28, the width the hood has reached at v 0.7, so the outline joins there, and
    // shrinks to 0.02 at the tip.
    const float g = 0.28f - 0.26f * std::min(f, 1.f);
    // Reaches zero once g falls below 0.065, near v 0.9; from there the tip is outline colour.
    const float h = std::max(g - 0.065f, 0.f);
    const float q = std::abs(u - 0.1f * f);
    if (q > g) return Clear;
    if (q > h) return Outline;
    return CloakLit;
}

uint8_t HeroDureView::EyesAlpha(int column, int row) {
    const float x = static_cast<float>(column) + 0.5f;
    const float y = static_cast<float>(row) + 0.5f;
    // Distance to the nearer eye; the centres at x 23 and 41 mirror each other about the middle of
    // the 64-pixel canvas.
    const float d = std::min(std::hypot(x - 23.f, y - 32.f), std::hypot(x - 41.f, y - 32.f));
    const float core = d < 3.6f ? 1.f : 0.f;
    // Opaque within 3.6 pixels, then a soft halo: alpha is about 132 just outside the core and 5
    // at a distance of 10.
    const float a = std::min(std::max(core, 0.85f * std::exp(-d * d / 26.f)), 1.f);
    return static_cast<uint8_t>(RoundHalfEven(255.f * a));
}

const std::shared_ptr<engine::Sprite>& HeroDureView::GetOrCreateFallbackHoodSprite() {
    // The local static paints on the first call, and later callers share the same sprite.
    static const std::shared_ptr<engine::Sprite> sprite =
        Paint(128, "FallbackHeroDure_128", "FallbackHeroDureSprite", [](int c, int r) { return HoodPixel(c, r); });
    return sprite;
}

const std::shared_ptr<engine::Sprite>& HeroDureView::GetOrCreateFallbackEyesSprite() {
    static const std::shared_ptr<engine::Sprite> sprite =
        Paint(64, "HeroDureGlowingEyes_64", "HeroDureGlowingEyesSprite", [](int c, int r) {
            return Rgba{255, 255, 255, EyesAlpha(c, r)};
        });
    return sprite;
}

}  // namespace gv
