#pragma once
// Procedural sprites the screens share beyond the look guard's three.
#include <memory>

namespace engine {
class Sprite;
}

namespace gv {

class ScreenSprites {
public:
    // 64 x 64 white disc, radius 31 px with a 1 px soft edge; made once per process.
    static std::shared_ptr<engine::Sprite> GetOrCreateSolidDiscSprite();
    // Alpha of pixel (i, j) of the disc.
    static float SolidDiscAlpha(int i, int j);
};

}  // namespace gv
