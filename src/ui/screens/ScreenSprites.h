#pragma once
// Procedural sprites the screens share beyond the look guard's three.
#include <memory>

namespace engine {
class Sprite;
}

namespace gv {

class ScreenSprites {
public:
    // The cooldown display's process-wide 64 x 64 white disc.
    static std::shared_ptr<engine::Sprite> GetOrCreateSolidDiscSprite();
};

}  // namespace gv
