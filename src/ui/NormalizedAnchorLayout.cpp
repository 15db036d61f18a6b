/*
 * Pins the rectangle's centre to one point of its parent by making both anchors equal, then sets
 * its size. Configure stores its values and runs Apply, which asks ComputeSize for the size under
 * the current parent. A change of dimensions runs Apply again only when a side is a share of the
 * parent, since an authored size doesn't depend on it.
 */
#include "ui/NormalizedAnchorLayout.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace gv {

void NormalizedAnchorLayout::Configure(float nx, float ny, engine::Vec2 size, engine::Vec2 offset) {
    normalizedX = nx;
    normalizedY = ny;
    authoredSize = size;
    pixelOffset = offset;
    controlSize = true;
    Apply();
}

engine::Vec2 NormalizedAnchorLayout::ComputeSize(engine::Vec2 parentSize) const {
    engine::Vec2 size = authoredSize;
    if (useViewportWidthFraction && parentSize.x > 0.f) {
        size.x = parentSize.x * widthFraction;
        // A cap of 0 means no cap. With a parent 1000 wide, a fraction of 0.9 and a cap of 800,
        // 900 is cut to 800.
        if (maxWidthRefPx > 0.f) size.x = std::min(size.x, maxWidthRefPx);
    }
    if (useViewportHeightFraction && parentSize.y > 0.f) {
        size.y = parentSize.y * heightFraction;
        if (maxHeightRefPx > 0.f) size.y = std::min(size.y, maxHeightRefPx);
    }
    return size;
}

void NormalizedAnchorLayout::Apply() {
    // Setting anchors or size here can raise OnRectTransformDimensionsChange, which calls Apply
    // again; the flag stops that recursion.
    if (_applying) return;
    engine::RectTransform* rt = engine::RectTransform::Of(GetGameObject());
    if (rt == nullptr) return;
    _applying = true;
    rt->SetAnchors({normalizedX, normalizedY}, {normalizedX, normalizedY});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetAnchoredPosition({pixelOffset.x, pixelOffset.y - topBannerInset});
    if (controlSize) {
        engine::GameObject* parentObject = GetGameObject()->Parent();
        const engine::RectTransform* parent = parentObject ? engine::RectTransform::Of(parentObject) : nullptr;
        rt->SetSizeDelta(parent ? ComputeSize(parent->Size()) : authoredSize);
    }
    _applying = false;
}

void NormalizedAnchorLayout::OnRectTransformDimensionsChange() {
    if (useViewportWidthFraction || useViewportHeightFraction) Apply();
}

}  // namespace gv
