#pragma once
// A static ground tile of the battle map; not an entity.
#include <string>

#include "core/RealSize.h"

namespace gv {

struct BackgroundTileModel {
    float X = 0.f;
    float Y = 0.f;
    float WidthDp = 0.f;
    float HeightDp = 0.f;
    float RotationDeg = 0.f;
    std::string ResourceKey;
    bool RepeatTexture = false;
    bool FlipX = false;
    bool FlipY = false;
    bool CanWalkThrough = true;
    RealSizeEntry RealSize = RealSizeEntry::Default();

    BackgroundTileModel Clone() const { return *this; }
};

}  // namespace gv
