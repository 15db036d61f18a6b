/*
 * Derives the bounding rectangle of a territory from its outline and fills in a missing centre.
 * The bounds follow the points on each call, but with points present a centre that is not about
 * zero is kept.
 */
#include "data/MapPolygonEntry.h"

#include <algorithm>

#include "core/MathUtils.h"

namespace gv {

void MapPolygonEntry::ComputeDerivedMetrics() {
    if (points.empty()) {
        centerX = 0.f;
        centerY = 0.f;
        bounds = engine::Rect{};
        return;
    }
    const std::size_t n = points.size();
    std::size_t counted = n;
    // The distance is squared, so 1e-10 means closer than 0.00001. A square stored as five points,
    // the last repeating the first, is averaged over four.
    if (n >= 2 && (points.back() - points.front()).SqrLength() < 1e-10f) counted = n - 1;

    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (const auto& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    bounds = engine::Rect(minX, minY, maxX - minX, maxY - minY);

    if (counted > 0 && MathUtils::IsAboutZero(centerX) && MathUtils::IsAboutZero(centerY)) {
        float sumX = 0.f, sumY = 0.f;
        for (std::size_t i = 0; i < counted; ++i) {
            sumX += points[i].x;
            sumY += points[i].y;
        }
        centerX = sumX / static_cast<float>(counted);
        centerY = sumY / static_cast<float>(counted);
    }
}

}  // namespace gv
