/*
 * Plain geometry for the world map: shape tests on vertex lists, and the limits that keep the
 * camera over the map. Hit testing builds on the containment test.
 */
#include "ui/WorldMapPolygonUtility.h"

#include <algorithm>

namespace gv {

engine::Vec2 WorldMapPolygonUtility::ComputeCentroid(const Polygon& points) {
    if (points.empty()) return {};
    engine::Vec2 sum{};
    for (const engine::Vec2& p : points) sum += p;
    return sum / static_cast<float>(points.size());
}

bool WorldMapPolygonUtility::ContainsPoint(const Polygon& v, engine::Vec2 p) {
    if (v.size() < 3) return false;
    bool inside = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        // An edge counts when its ends lie on different sides of p.y, so horizontal edges are
        // skipped and the division never meets zero. Each crossing to the right of p flips the
        // result.
        if ((p.y < v[i].y) != (p.y < v[j].y) &&
            p.x < v[i].x + (p.y - v[i].y) * (v[j].x - v[i].x) / (v[j].y - v[i].y))
            inside = !inside;
    }
    return inside;
}

engine::Rect WorldMapPolygonUtility::ComputeBounds(const Polygon& points) {
    if (points.empty()) return {};
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (const engine::Vec2& p : points) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

std::optional<std::string> WorldMapPolygonUtility::HitTest(const std::vector<std::pair<std::string, Polygon>>& entries,
                                                           engine::Vec2 p) {
    // Order decides where polygons overlap: the earlier entry wins.
    for (const auto& [id, polygon] : entries)
        if (ContainsPoint(polygon, p)) return id;
    return std::nullopt;
}

float WorldMapPolygonUtility::ComputeMinScale(float w, float h, float mapW, float mapH) {
    if (mapW <= 0.f || mapH <= 0.f) return DefaultInitialScale;
    // The larger ratio makes the map cover the viewport on both axes: 1024 x 1536 over 2048 x 2048
    // gives max(0.5, 0.75) = 0.75.
    return std::max(w / mapW, h / mapH);
}

engine::Vec2 WorldMapPolygonUtility::ClampCameraCenter(engine::Vec2 c, float halfW, float halfH, float mapW, float mapH) {
    auto axis = [](float v, float half, float size) {
        // A map no wider than the view is centred, which also keeps the clamp's bounds in order.
        return size <= 2.f * half ? size / 2.f : std::clamp(v, half, size - half);
    };
    return {axis(c.x, halfW, mapW), axis(c.y, halfH, mapH)};
}

}  // namespace gv
