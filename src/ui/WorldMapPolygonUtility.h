#pragma once
// Polygon routines of the world map in map pixels (2048 x 2048, origin bottom-left):
// the vertex mean the fog fans from, even-odd containment, bounds, hit testing and
// the camera's minimum scale and clamp.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/MathTypes.h"

namespace gv {

class WorldMapPolygonUtility {
public:
    static constexpr float MapWidth = 2048.f;
    static constexpr float MapHeight = 2048.f;
    static constexpr float MaxScale = 3.f;
    static constexpr float DefaultInitialScale = 0.75f;

    using Polygon = std::vector<engine::Vec2>;

    static engine::Vec2 ComputeCentroid(const Polygon& points);
    static bool ContainsPoint(const Polygon& points, engine::Vec2 p);
    static engine::Rect ComputeBounds(const Polygon& points);
    // The id of the first entry whose polygon holds p.
    static std::optional<std::string> HitTest(const std::vector<std::pair<std::string, Polygon>>& entries, engine::Vec2 p);
    static float ComputeMinScale(float viewportWidth, float viewportHeight, float mapWidth, float mapHeight);
    static engine::Vec2 ClampCameraCenter(engine::Vec2 centre, float halfWidth, float halfHeight, float mapWidth,
                                          float mapHeight);
};

}  // namespace gv
