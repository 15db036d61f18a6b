#pragma once
// Sets a canvas up for the 480 x 800 portrait reference space: scale with the screen,
// expand matching (the whole reference area stays visible and the canvas reaches
// further on the longer side), one reference pixel per unit.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasScaler.h"

namespace gv {

class HybridDualSpaceScaler : public engine::Component {
public:
    static constexpr float ReferenceWidth = 480.f;
    static constexpr float ReferenceHeight = 800.f;
    static constexpr float ReferenceDensity = 1.5f;
    static constexpr float ReferenceAspect = 0.6f;

    engine::Ref<engine::CanvasScaler> canvasScaler;  // the one on this object when unset
    bool enforceOnEnable = true;

    void ApplyScalerSettings();
    static float DpToRefPixels(float dp) { return dp * ReferenceDensity; }

    void OnEnable() override;
};

}  // namespace gv
