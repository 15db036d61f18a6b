#pragma once
// An outline around the image on the same object: the image is drawn four more times,
// shifted by +-distance on each axis in the outline colour, and then once more on top,
// so the outline shows only around the image's edge.
#include "engine/core/MathTypes.h"
#include "engine/ui/Graphic.h"

namespace gv {

class UiImageOutline final : public engine::Graphic {
public:
    engine::Color effectColor{0.f, 0.f, 0.f, 0.5f};
    engine::Vec2 effectDistance{1.f, -1.f};

    UiImageOutline() { raycastTarget = false; }

    void Populate(const engine::UiDrawContext& ctx) override;
};

}  // namespace gv
