#pragma once
// The process-wide 64 x 64 white disc with a one-pixel soft edge: round backdrops,
// pips, badges and seals of the dialogs and the HUD are drawn with it, tinted.
#include <memory>

#include "engine/render/Sprite.h"

namespace gv {

class SolidDiscSprite {
public:
    static constexpr int Size = 64;

    // Made on first use, then the same sprite every time.
    static std::shared_ptr<engine::Sprite> GetOrCreate();
    // Alpha of the pixel in row r, column c: opaque within 30 px of the centre, clear from 31.
    static float Alpha(int r, int c);
};

}  // namespace gv
