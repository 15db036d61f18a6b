#pragma once
// Makes a background fill the screen without gaps: stretched over its parent, kept at
// its authored aspect while covering the parent (cropping what overflows), or
// stretched unless the parent is narrower than a minimum aspect, where it keeps that
// aspect at full height and is cropped at both sides.
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace gv {

class BgFullBleedFitter : public engine::Component {
public:
    enum class FitMode { StretchFullScreen = 0, EnvelopeAspect = 1, PreserveMinAspect = 2 };

    FitMode fitMode = FitMode::StretchFullScreen;
    float authoredAspect = 0.6f;  // width / height
    float minAspect = 0.5f;

    FitMode Mode() const { return fitMode; }
    float AuthoredAspect() const { return authoredAspect; }
    float MinAspect() const { return minAspect; }

    // The width a PreserveMinAspect background takes in that parent; 0 means stretch.
    static float PreservedWidth(engine::Vec2 parentSize, float minAspect);

    void Apply();
    void Configure(FitMode mode, float targetAspect);

    void OnEnable() override;
    void OnRectTransformDimensionsChange() override;
    void LateUpdate() override;

private:
    engine::Vec2 _lastParentSize{};
    bool _applying = false;
};

}  // namespace gv
