#pragma once
// A marked point of the battle map (monster enter point, possible portal place).
#include <cstdint>

namespace gv {

struct MapPointMarker {
    int32_t Index = 0;
    float X = 0.f;
    float Y = 0.f;
    bool IsActive = true;
    int32_t OccupiedByEntityId = 0;

    MapPointMarker Clone() const { return *this; }
};

}  // namespace gv
