/*
 * Keeps a value and a size in 0..1 and shows both through the handle's anchors within its parent,
 * the track. Dragging converts the pointer's place in the track to a value, which goes through Set
 * to redraw and notify. The grab offset taken in OnBeginDrag is what OnDrag subtracts.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
int AxisOf(SliderDirection d) { return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft ? 0 : 1; }
bool Reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }
}  // namespace

void Scrollbar::SetSize(float s) {
    _size = std::isnan(s) ? _size : std::clamp(s, 0.f, 1.f);
    UpdateVisuals();
}

void Scrollbar::Set(float v, bool notify) {
    if (std::isnan(v)) return;
    v = std::clamp(v, 0.f, 1.f);
    const bool changed = v != _value;
    _value = v;
    UpdateVisuals();
    // Raised last, so listeners see the new value and handle; setting an equal value raises
    // nothing.
    if (changed && notify) onValueChanged.Raise(_value);
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect.Get();
    if (handle == nullptr) return;
    const int axis = AxisOf(direction);
    const float v = Reversed(direction) ? 1.f - _value : _value;
    // The value spreads over the space the handle leaves free, so the handle stays inside the
    // track. Value 0.5 with size 0.2 gives anchors 0.4 to 0.6.
    const float lo = v * (1.f - _size), hi = lo + _size;
    Vec2 min{0.f, 0.f}, max{1.f, 1.f};
    (axis == 0 ? min.x : min.y) = lo;
    (axis == 0 ? max.x : max.y) = hi;
    handle->SetAnchors(min, max);
}

void Scrollbar::OnBeginDrag(PointerEventData& e) {
    // A press outside the handle keeps 0, so the handle centres on the pointer once dragged.
    _grabOffset = 0.f;
    RectTransform* handle = handleRect.Get();
    if (handle == nullptr || !IsInteractable()) return;
    // Grabbing the handle off-centre keeps that spot under the finger.
    if (handle->ContainsWorldPoint(e.pressPosition)) {
        const Vec2 local = handle->WorldToLocalPoint(e.pressPosition);
        const Rect hr = handle->rect();
        _grabOffset = AxisOf(direction) == 0 ? local.x - hr.Center().x : local.y - hr.Center().y;
    }
}

void Scrollbar::OnDrag(PointerEventData& e) {
    RectTransform* handle = handleRect.Get();
    if (handle == nullptr || !IsInteractable()) return;
    RectTransform* track = RectTransform::Of(handle->GetGameObject()->Parent());
    if (track == nullptr) return;
    const int axis = AxisOf(direction);
    const Rect r = track->rect();
    const Vec2 local = track->WorldToLocalPoint(e.position);
    const float len = axis == 0 ? r.width : r.height;
    const float free = len * (1.f - _size);
    // A handle as long as the track has nowhere to go, and dividing by free would fail.
    if (free <= 0.f) return;
    const float handleLen = len * _size;
    // On a track 200 long with size 0.2, the handle is 40 and free is 160. A pointer at 120 with
    // grab offset 10 gives 120 - 10 - 20 = 90, so the value is 0.5625.
    const float pos = (axis == 0 ? local.x - r.x : local.y - r.y) - _grabOffset - handleLen * 0.5f;
    const float v = std::clamp(pos / free, 0.f, 1.f);
    SetValue(Reversed(direction) ? 1.f - v : v);
}

}  // namespace engine
