#pragma once
// One object of a level map: a ground tile, a building, a target house, a
// monster enter point or a possible portal place.
#include <cstdint>
#include <string>

#include "engine/platform/Json.h"

namespace gv {

struct MapObjectEntry {
    float normX = 0.f;
    float normYRaw = 0.f;
    float normY = 0.f;
    int32_t rawWidth = 0;
    int32_t rawHeight = 0;
    float rotation = 0.f;
    std::string textureName;
    bool repeatTexture = false;
    bool flipX = false;
    bool flipY = false;
    int32_t objectType = 0;
    bool animCycle = false;
    uint8_t animIndex = 0;
    bool canWalkThrough = false;

    // Sizes in dp, truncated toward zero (raw sizes are reference pixels).
    int32_t WidthDp() const { return static_cast<int32_t>(rawWidth / 1.5); }
    int32_t HeightDp() const { return static_cast<int32_t>(rawHeight / 1.5); }
    float NormYTopDown() const { return normYRaw; }
};

GLV_JSON_RECORD(MapObjectEntry, normX, normYRaw, normY, rawWidth, rawHeight, rotation, textureName, repeatTexture,
                flipX, flipY, objectType, animCycle, animIndex, canWalkThrough)

}  // namespace gv
