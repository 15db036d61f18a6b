/*
 * Computes a white disc pixel by pixel and keeps it as one shared sprite. Alpha gives the coverage
 * of a pixel, and GetOrCreate writes it to the alpha channel on the first call.
 */
#include "ui/SolidDiscSprite.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/Numeric.h"
#include "engine/render/Texture.h"

namespace gv {

float SolidDiscSprite::Alpha(int r, int c) {
    // The centre of a 64-pixel grid lies between pixels 31 and 32, hence 31.5. A distance of 30.5
    // gives alpha 0.5.
    const float dr = static_cast<float>(r) - 31.5f, dc = static_cast<float>(c) - 31.5f;
    return std::clamp(31.f - std::sqrt(dr * dr + dc * dc), 0.f, 1.f);
}

std::shared_ptr<engine::Sprite> SolidDiscSprite::GetOrCreate() {
    static std::shared_ptr<engine::Sprite> sprite;
    // All callers share this object, so changing its texture or settings changes every disc.
    if (sprite) return sprite;
    // Colour stays 255 even where alpha is 0, so bilinear filtering doesn't darken the rim.
    std::vector<uint8_t> rgba(static_cast<size_t>(Size) * Size * 4u, 255);
    for (int r = 0; r < Size; ++r)
        for (int c = 0; c < Size; ++c)
            rgba[(static_cast<size_t>(r) * Size + static_cast<size_t>(c)) * 4u + 3u] =
                static_cast<uint8_t>(std::clamp(RoundHalfEven(255.f * Alpha(r, c)), 0.f, 255.f));
    auto texture = engine::Texture::FromPixels(Size, Size, rgba, "CooldownSolidWhiteDisc");
    texture->filterMode = engine::FilterMode::Bilinear;
    texture->wrapMode = engine::TextureWrapMode::Clamp;
    sprite = engine::Sprite::Create(texture, {0.f, 0.f, static_cast<float>(Size), static_cast<float>(Size)}, {0.5f, 0.5f},
                                    1.f);
    sprite->name = "CooldownSolidWhiteDiscSprite";
    return sprite;
}

}  // namespace gv
