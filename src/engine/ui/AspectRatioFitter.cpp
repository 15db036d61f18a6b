/*
 * Resizes the object's rect to the wanted aspect ratio, from its own width or height or from its
 * parent's size, each time it is enabled, updated or told of a size change.
 */
#include "engine/ui/AspectRatioFitter.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void AspectRatioFitter::SetLayoutNow() {
    RectTransform* rt = RectTransform::Of(GetGameObject());
    if (rt == nullptr || _busy || aspectMode == AspectMode::None) return;
    // Written as a negated comparison so that NaN is refused along with zero and negative ratios.
    if (!(aspectRatio > 0.f) || std::isinf(aspectRatio)) return;
    // Resizing can lead back here through OnRectTransformDimensionsChange; the flag makes that
    // inner call return at once. Every path below must reach the reset at the end.
    _busy = true;
    const RectTransform* parent = RectTransform::Of(GetGameObject()->Parent());
    const Vec2 size = rt->Size();
    switch (aspectMode) {
        case AspectMode::WidthControlsHeight:
            rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.x / aspectRatio);
            break;
        case AspectMode::HeightControlsWidth:
            rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.y * aspectRatio);
            break;
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            if (parent == nullptr) break;
            const Vec2 ps = parent->Size();
            const bool widthLimited = ps.y * aspectRatio > ps.x;  // at full height it would be too wide
            // For a parent of 200 by 100 and ratio 1, full height gives width 100, which is not
            // too wide. Fit therefore uses the height, 100 by 100, and envelope the width, 200 by
            // 200.
            const bool useWidth = aspectMode == AspectMode::FitInParent ? widthLimited : !widthLimited;
            const Vec2 wanted = useWidth ? Vec2{ps.x, ps.x / aspectRatio} : Vec2{ps.y * aspectRatio, ps.y};
            rt->SetAnchors({0.f, 0.f}, {1.f, 1.f});
            rt->SetAnchoredPosition({0.f, 0.f});
            // With the anchors stretched to the parent's corners, the size delta is the difference
            // from the parent's size: (-100, 0) for that fit.
            rt->SetSizeDelta(wanted - ps);
            break;
        }
        case AspectMode::None: break;
    }
    _busy = false;
}

}  // namespace engine
