/*
 * Computes screen pixels per canvas unit from the mode, screen and reference size, with 1 as the
 * fallback for values that aren't positive.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ScaleFactorFor(int screenWidth, int screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.f ? scaleFactor : 1.f;
    if (screenWidth <= 0 || screenHeight <= 0 || referenceResolution.x <= 0.f || referenceResolution.y <= 0.f)
        return 1.f;
    const float sx = static_cast<float>(screenWidth) / referenceResolution.x;
    const float sy = static_cast<float>(screenHeight) / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand: return std::min(sx, sy);
        case ScreenMatchMode::Shrink: return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight: {
            const float t = std::clamp(matchWidthOrHeight, 0.f, 1.f);
            // Blending logarithms lets opposite factors cancel: sx = 2, sy = 0.5 and t = 0.5 give
            // exp2(0) = 1, where a plain average gives 1.25.
            return std::exp2(std::log2(sx) * (1.f - t) + std::log2(sy) * t);
        }
    }
    return 1.f;
}

}  // namespace engine
