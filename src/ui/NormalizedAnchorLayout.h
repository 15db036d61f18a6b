#pragma once
// Places a rectangle at a normalised point of its parent, with a fixed size in
// reference pixels or a share of the parent's width or height (with caps), optionally
// moved down below a top banner.
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace gv {

class NormalizedAnchorLayout : public engine::Component {
public:
    float normalizedX = 0.5f;
    float normalizedY = 0.5f;
    bool controlSize = true;
    engine::Vec2 authoredSize{128.f, 128.f};
    engine::Vec2 pixelOffset{};
    bool useViewportWidthFraction = false;
    float widthFraction = 0.9f;
    float maxWidthRefPx = 0.f;
    bool useViewportHeightFraction = false;
    float heightFraction = 0.75f;
    float maxHeightRefPx = 0.f;
    float topBannerInset = 0.f;

    float NormalizedX() const { return normalizedX; }
    void SetNormalizedX(float v) { normalizedX = v, Apply(); }
    float NormalizedY() const { return normalizedY; }
    void SetNormalizedY(float v) { normalizedY = v, Apply(); }
    engine::Vec2 AuthoredSize() const { return authoredSize; }
    void SetAuthoredSize(engine::Vec2 v) { authoredSize = v, Apply(); }
    engine::Vec2 PixelOffset() const { return pixelOffset; }
    void SetPixelOffset(engine::Vec2 v) { pixelOffset = v, Apply(); }
    float TopBannerInset() const { return topBannerInset; }
    void SetTopBannerInset(float v) { topBannerInset = v, Apply(); }

    void Configure(float nx, float ny, engine::Vec2 size, engine::Vec2 offset);
    // The size the rule gives in a parent of that size (a parent size of 0 leaves the authored side).
    engine::Vec2 ComputeSize(engine::Vec2 parentSize) const;
    void Apply();

    void OnEnable() override { Apply(); }
    void OnRectTransformDimensionsChange() override;

private:
    bool _applying = false;
};

}  // namespace gv
