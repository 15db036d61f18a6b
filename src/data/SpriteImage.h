#pragma once
// An image of the sprite catalog: a picture file under resources/ and the part
// of it to draw. The views turn it into something drawable when they need it;
// a file that turns out to be missing then leaves the image hidden.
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
};

using SpriteImageRef = std::shared_ptr<const SpriteImage>;

}  // namespace gv
