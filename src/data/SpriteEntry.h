#pragma once
// One key of the sprite catalog: a single image, an animation or damage states.
#include <cstdint>
#include <string>
#include <vector>

#include "data/SpriteImage.h"

namespace gv {

struct SpriteEntry {
    std::string name;
    std::string assetPath;
    int32_t width = 0;
    int32_t height = 0;
    int32_t cols = 1;
    int32_t rows = 1;
    bool isRepeatingTile = false;
    std::vector<std::string> groups;
    SpriteImageRef sprite;
    std::vector<SpriteImageRef> frames;
    std::vector<SpriteImageRef> damageSprites;

    bool IsAnimated() const { return frames.size() > 1; }
    int32_t FrameCount() const;
    int32_t DamageStateCount() const;
    // Index clamped into the frames; the single sprite when there are none.
    SpriteImageRef GetFrame(int32_t index) const;
    SpriteImageRef GetDamageSprite(int32_t damageIndex) const;
};

}  // namespace gv
