#pragma once
// How a canvas maps its reference layout onto the real screen.
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace engine {

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{480.f, 800.f};
    // Expand: min(W / refW, H / refH), so the whole reference area stays visible.
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    float matchWidthOrHeight = 0.f;  // MatchWidthOrHeight only: 0 width .. 1 height
    float referencePixelsPerUnit = 1.f;
    float scaleFactor = 1.f;  // ConstantPixelSize only

    float ScaleFactorFor(int screenWidth, int screenHeight) const;
};

}  // namespace engine
