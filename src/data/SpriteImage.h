#pragma once
// An image of the sprite catalog: a picture file under resources/ and the part
// of it to draw. The views turn it into something drawable when they need it
// (SpriteImageResolver); a file that turns out to be missing then leaves the
// image hidden.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/MathTypes.h"

namespace gv {

struct SpriteImage {
    std::string assetPath;
    // The drawn part in texture coordinates 0..1, origin lower-left.
    engine::Rect uvRect{0.f, 0.f, 1.f, 1.f};
    float pixelsPerUnit = 1.f;
    bool repeat = false;
    // Pixel size the whole file is drawn at (an SVG is rasterised at it; 0 =
    // the file's own size). Every frame of a sheet names the same size, so
    // the sheet is rasterised once.
    int32_t textureWidth = 0;
    int32_t textureHeight = 0;
    // Nine-slice border of the drawn part in pixels: left, bottom, right, top.
    std::array<float, 4> border{0.f, 0.f, 0.f, 0.f};
};

using SpriteImageRef = std::shared_ptr<const SpriteImage>;

}  // namespace gv
