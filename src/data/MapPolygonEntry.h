#pragma once
// The territory of one level on the world map, in map pixels (y up).
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"

namespace gv {

struct MapPolygonEntry {
    std::string levelId;
    float centerX = 0.f;
    float centerY = 0.f;
    std::vector<engine::Vec2> points;
    engine::Rect bounds;

    engine::Vec2 Centroid() const { return {centerX, centerY}; }
    // Bounds from the outline and, when the data gives no centre, the mean of
    // the vertices (a closing point that repeats the first counts once).
    void ComputeDerivedMetrics();
};

}  // namespace gv
