#pragma once
// Keeps the rect at an aspect ratio (width / height): from its width, from its
// height, inside the parent (fit) or covering it (envelope).
#include "engine/core/Component.h"

namespace engine {

class AspectRatioFitter : public Component {
public:
    enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

    AspectMode aspectMode = AspectMode::None;
    float aspectRatio = 1.f;

    void SetLayoutNow();
    void OnEnable() override { SetLayoutNow(); }
    void LateUpdate() override { SetLayoutNow(); }
    void OnRectTransformDimensionsChange() override { SetLayoutNow(); }

private:
    bool _busy = false;
};

}  // namespace engine
