/*
 * Lays out the background's rectangle according to fitMode. Enabling, Configure and dimension
 * changes all lead to Apply, while LateUpdate watches the parent's size for PreserveMinAspect
 * alone. Apply changes the very rectangle whose changes can call back into it, so _applying blocks
 * re-entry and must be cleared on every path that set it.
 */
#include "ui/BgFullBleedFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/RectTransform.h"

namespace gv {
namespace {

engine::RectTransform* ParentRectOf(const engine::RectTransform* rt) {
    engine::GameObject* parent = rt->GetGameObject()->Parent();
    return parent ? engine::RectTransform::Of(parent) : nullptr;
}

}  // namespace

float BgFullBleedFitter::PreservedWidth(engine::Vec2 parentSize, float minAspectValue) {
    // Written as negated comparisons so that NaN is refused too, and a zero height never reaches
    // the division.
    if (!(parentSize.x > 0.f) || !(parentSize.y > 0.f)) return 0.f;
    const float m = minAspectValue <= 0.01f ? 0.5f : minAspectValue;
    // With a minimum of 0.5, a 400 by 1000 parent has aspect 0.4 and gets width 500, cropping 50
    // at each side; a 600 by 1000 parent gives 0 and is stretched.
    return m > parentSize.x / parentSize.y ? m * parentSize.y : 0.f;
}

void BgFullBleedFitter::Apply() {
    if (_applying) return;
    engine::RectTransform* rt = engine::RectTransform::Of(GetGameObject());
    if (rt == nullptr) return;
    _applying = true;
    if (fitMode == FitMode::EnvelopeAspect) {
        auto* fitter = GetComponent<engine::AspectRatioFitter>();
        if (fitter == nullptr) fitter = GetGameObject()->AddComponent<engine::AspectRatioFitter>();
        fitter->aspectMode = engine::AspectRatioFitter::AspectMode::EnvelopeParent;
        fitter->aspectRatio = authoredAspect <= 0.01f ? 0.6f : authoredAspect;
        fitter->SetEnabled(true);
        fitter->SetLayoutNow();
        _applying = false;
        return;
    }
    // A fitter left enabled from EnvelopeAspect would compete with the anchors set below. It is
    // kept, disabled, for reuse.
    if (auto* fitter = GetComponent<engine::AspectRatioFitter>(); fitter != nullptr && fitter->Enabled()) fitter->SetEnabled(false);
    float width = 0.f;
    engine::RectTransform* parent = ParentRectOf(rt);
    if (fitMode == FitMode::PreserveMinAspect && parent != nullptr) {
        const engine::Vec2 size = parent->Size();
        // After a reset, a parent without a size leaves the record at zero, so LateUpdate applies
        // again once the parent has one.
        if (size.x > 0.f && size.y > 0.f) _lastParentSize = size;
        width = PreservedWidth(size, minAspect);
    }
    rt->SetPivot({0.5f, 0.5f});
    if (width > 0.f) {
        // The anchors meet horizontally, so the size delta's x is the width itself, while its zero
        // y means the parent's full height.
        rt->SetAnchors({0.5f, 0.f}, {0.5f, 1.f});
        rt->SetAnchoredPosition({0.f, 0.f});
        rt->SetSizeDelta({width, 0.f});
    } else {
        rt->SetAnchors({0.f, 0.f}, {1.f, 1.f});
        rt->SetOffsetMin({0.f, 0.f});
        rt->SetOffsetMax({0.f, 0.f});
    }
    _applying = false;
}

void BgFullBleedFitter::Configure(FitMode mode, float targetAspect) {
    fitMode = mode;
    // A target of 0.01 or less keeps the stored aspect.
    if (targetAspect > 0.01f) {
        if (mode == FitMode::PreserveMinAspect) {
            minAspect = targetAspect;
        } else {
            authoredAspect = targetAspect;
        }
    }
    _lastParentSize = {};
    Apply();
}

void BgFullBleedFitter::OnEnable() {
    _lastParentSize = {};
    Apply();
}

void BgFullBleedFitter::OnRectTransformDimensionsChange() {
    if (!_applying) Apply();
}

void BgFullBleedFitter::LateUpdate() {
    if (fitMode != FitMode::PreserveMinAspect) return;
    engine::RectTransform* rt = engine::RectTransform::Of(GetGameObject());
    engine::RectTransform* parent = rt ? ParentRectOf(rt) : nullptr;
    if (parent == nullptr) return;
    const engine::Vec2 d = parent->Size() - _lastParentSize;
    // The length is squared, so the threshold is a change of 0.00001 units.
    if (d.SqrLength() >= 1e-10f) Apply();
}

}  // namespace gv
