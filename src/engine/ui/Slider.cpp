/*
 * Holds a value between two limits and mirrors it into the anchors of the fill and the handle.
 * Presses and drags become a 0..1 place along the parent area, then a value through Set, which
 * clamps, rounds, redraws and notifies in that order.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
int AxisOf(SliderDirection d) { return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft ? 0 : 1; }
bool Reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }
float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.f;
    // Also works with the limits swapped: minValue 10, maxValue 0 and value 4 give -6 / -10 = 0.6.
    return std::clamp((_value - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * std::clamp(n, 0.f, 1.f)); }

void Slider::Set(float v, bool notify) {
    // Ordered first because std::clamp needs its low bound not to exceed the high one.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (std::isnan(v)) return;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::nearbyint(v);
    const bool changed = v != _value;
    _value = v;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Raise(_value);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Applies limits and rounding that may have been changed directly in the fields, without
    // raising an event.
    Set(_value, false);
}

void Slider::UpdateVisuals() {
    const int axis = AxisOf(direction);
    const float n = Reversed(direction) ? 1.f - normalizedValue() : normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        Vec2 min{0.f, 0.f}, max{1.f, 1.f};
        // A reversed fill grows from the far end: a normalised value of 0.25 gives n = 0.75 and a
        // fill from 0.75 to 1.
        if (Reversed(direction)) At(min, axis) = n;
        else At(max, axis) = n;
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vec2 min{0.f, 0.f}, max{1.f, 1.f};
        // Both anchors sit on the same point along the axis, so they place the handle without
        // stretching it that way.
        At(min, axis) = n;
        At(max, axis) = n;
        handle->SetAnchors(min, max);
    }
}

void Slider::UpdateDrag(const PointerEventData& e) {
    RectTransform* handle = handleRect.Get();
    RectTransform* fill = fillRect.Get();
    // The handle's parent is preferred to the fill's, as its rect is the range the handle's
    // anchors refer to.
    const GameObject* areaGo = handle ? handle->GetGameObject()->Parent() : fill ? fill->GetGameObject()->Parent() : nullptr;
    RectTransform* area = RectTransform::Of(areaGo);
    if (area == nullptr) return;
    const int axis = AxisOf(direction);
    const Rect r = area->rect();
    const Vec2 local = area->WorldToLocalPoint(e.position);
    const float len = axis == 0 ? r.width : r.height;
    if (len <= 0.f) return;
    // In an area 200 wide starting at -100, a pointer at -50 gives 50 / 200 = 0.25, or 0.75 when
    // reversed.
    float n = axis == 0 ? (local.x - r.x) / len : (local.y - r.y) / len;
    n = std::clamp(n, 0.f, 1.f);
    SetNormalizedValue(Reversed(direction) ? 1.f - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (!IsInteractable()) return;
    // The base handles the pressed state and selection first; then the value jumps to the pointer
    // without waiting for a drag.
    Selectable::OnPointerDown(e);
    UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) UpdateDrag(e);
}

}  // namespace engine
