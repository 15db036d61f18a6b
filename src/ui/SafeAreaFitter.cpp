/*
 * Turns the safe area into anchors and stretches the rectangle exactly between them. Refresh reads
 * the screen, skips the work when nothing changed, and passes the values to ComputeAnchors, which
 * has no state of its own.
 */
#include "ui/SafeAreaFitter.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"

namespace gv {

SafeAreaFitter::Anchors SafeAreaFitter::ComputeAnchors(engine::Rect safe, int screenWidth, int screenHeight, bool left,
                                                       bool bottom, bool right, bool top) {
    // Both sizes must be above 0, as they are divisors; Refresh checks this first. On a 2000 px
    // wide screen, a safe area from 100 to 1900 gives 0.05 and 0.95.
    const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    auto frac = [](float v) { return std::clamp(v, 0.f, 1.f); };
    Anchors out;
    out.min = {left ? frac(safe.XMin() / w) : 0.f, bottom ? frac(safe.YMin() / h) : 0.f};
    out.max = {right ? frac(safe.XMax() / w) : 1.f, top ? frac(safe.YMax() / h) : 1.f};
    return out;
}

void SafeAreaFitter::Refresh(bool force) {
    engine::RectTransform* rt = engine::RectTransform::Of(GetGameObject());
    const int w = engine::Screen::Width(), h = engine::Screen::Height();
    if (rt == nullptr || w <= 0 || h <= 0) return;
    const engine::Rect safe = engine::Screen::SafeArea();
    // The apply flags aren't compared, so a flag changed at run time needs Refresh(true) to show
    // at once.
    if (!force && safe == _lastSafeArea && w == _lastWidth && h == _lastHeight) return;
    _lastSafeArea = safe;
    _lastWidth = w;
    _lastHeight = h;
    const Anchors a = ComputeAnchors(safe, w, h, applyLeft, applyBottom, applyRight, applyTop);
    rt->SetAnchors(a.min, a.max);
    // Zero offsets leave no margin, so the edges lie on the anchors.
    rt->SetOffsetMin({0.f, 0.f});
    rt->SetOffsetMax({0.f, 0.f});
}

}  // namespace gv
