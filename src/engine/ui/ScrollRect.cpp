/*
 * Movement is worked out in the view's local space: ContentBounds maps the content there,
 * CalculateOffset trims a proposed move, and MoveContentBy applies it as a change of anchored
 * position. Dragging, the wheel and inertia take that path, while setting a normalised position
 * computes its own target and skips the trim. LateUpdate turns drag motion into velocity, coasts
 * after the release, then refreshes the scrollbars and reports a changed position.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace engine {

namespace {
float& Axis(Vec2& v, int a) { return a == 0 ? v.x : v.y; }
float AxisOf(Vec2 v, int a) { return a == 0 ? v.x : v.y; }
}  // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return RectTransform::Of(GetGameObject());
}

Rect ScrollRect::ViewBounds() const {
    RectTransform* v = View();
    return v ? v->rect() : Rect{};
}

Rect ScrollRect::ContentBounds() const {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (c == nullptr || v == nullptr) return {};
    const Affine2D toView = v->WorldToLocal() * c->LocalToWorld();
    const Rect cr = c->rect();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    // All four corners are mapped because under rotation or a negative scale any of them can
    // become the minimum or maximum.
    for (Vec2 p : {Vec2{cr.x, cr.y}, Vec2{cr.XMax(), cr.y}, Vec2{cr.x, cr.YMax()}, Vec2{cr.XMax(), cr.YMax()}}) {
        const Vec3 q = toView.Apply(Vec3(p));
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
    Rect b{x0, y0, x1 - x0, y1 - y0};
    // Content smaller than the view sits where its pivot puts it.
    const Rect view = ViewBounds();
    const Vec2 pivot = c->pivot();
    // Growing to the view's size leaves no room to scroll, so CalculateOffset then holds the
    // content at its pivot. With a view 100 wide, content 60 wide and pivot 0.5, x moves back by
    // 20 and the width becomes 100.
    if (b.width < view.width) {
        const float extra = view.width - b.width;
        b.x -= extra * pivot.x;
        b.width = view.width;
    }
    if (b.height < view.height) {
        const float extra = view.height - b.height;
        b.y -= extra * pivot.y;
        b.height = view.height;
    }
    return b;
}

// Returns the correction to add to delta so that no gap opens inside the view. With a view from 0
// to 100 and content from 0 to 300, a delta of 20 would put the left edge at 20, so the offset is
// -20. A disabled axis gets 0.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset{};
    if (movementType == MovementType::Unrestricted) return offset;
    const Rect view = ViewBounds();
    const Rect b = ContentBounds();
    const Vec2 min{b.x + delta.x, b.y + delta.y}, max{b.XMax() + delta.x, b.YMax() + delta.y};
    if (horizontal) {
        if (min.x > view.x) offset.x = view.x - min.x;
        else if (max.x < view.XMax()) offset.x = view.XMax() - max.x;
    }
    if (vertical) {
        if (max.y < view.YMax()) offset.y = view.YMax() - max.y;
        else if (min.y > view.y) offset.y = view.y - min.y;
    }
    return offset;
}

Vec2 ScrollRect::ViewToContentParent(Vec2 viewDelta) const {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    const Transform* parent = c ? c->Parent() : nullptr;
    if (parent == nullptr || v == nullptr) return viewDelta;
    // Converted as a vector, not a point, so the positions of the two transforms don't leak into
    // the distance.
    return parent->WorldToLocal().ApplyVector(v->TransformVector(viewDelta));
}

void ScrollRect::MoveContentBy(Vec2 viewDelta) {
    RectTransform* c = content.Get();
    if (c == nullptr) return;
    // Movement on a disabled axis is dropped here, whatever the caller computed.
    if (!horizontal) viewDelta.x = 0.f;
    if (!vertical) viewDelta.y = 0.f;
    if (viewDelta.x == 0.f && viewDelta.y == 0.f) return;
    c->SetAnchoredPosition(c->anchoredPosition() + ViewToContentParent(viewDelta));
}

// Share of the hidden length that lies before the view's minimum edge. A view from 0 to 100 over
// content from -50 to 250 has room 200 and gives 50 / 200 = 0.25. The result isn't clamped, so
// unrestricted content can go outside 0..1.
float ScrollRect::NormalizedOn(int axis) const {
    const Rect view = ViewBounds();
    const Rect b = ContentBounds();
    const float viewMin = axis == 0 ? view.x : view.y, boundsMin = axis == 0 ? b.x : b.y;
    const float room = (axis == 0 ? b.width - view.width : b.height - view.height);
    if (room <= 0.f) return viewMin > boundsMin ? 1.f : 0.f;
    return (viewMin - boundsMin) / room;
}

void ScrollRect::SetNormalizedOn(int axis, float n) {
    // std::clamp would let NaN through and it would end up in the content's position.
    if (std::isnan(n)) return;
    n = std::clamp(n, 0.f, 1.f);
    const Rect view = ViewBounds();
    const Rect b = ContentBounds();
    const float room = (axis == 0 ? b.width - view.width : b.height - view.height);
    if (room <= 0.f) return;
    const float viewMin = axis == 0 ? view.x : view.y, boundsMin = axis == 0 ? b.x : b.y;
    // Inverse of NormalizedOn: with the view at 0, room 200 and n = 0.25, the content's minimum
    // edge belongs at -50.
    const float wantedMin = viewMin - n * room;
    Vec2 d{};
    Axis(d, axis) = wantedMin - boundsMin;
    const bool h = horizontal, v = vertical;
    // MoveContentBy reads these flags, so they are forced on for the one call and restored right
    // after.
    horizontal = vertical = true;  // setting from code works on either axis
    MoveContentBy(d);
    horizontal = h, vertical = v;
    UpdateScrollbars();
}

void ScrollRect::SetNormalizedPosition(Vec2 n) {
    SetNormalizedOn(0, n.x);
    SetNormalizedOn(1, n.y);
}

// Stops coasting left from an earlier movement before a new drag can start.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { _velocity = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* v = View();
    if (v == nullptr || content.Get() == nullptr) return;
    _dragging = true;
    // From the press, so the content stays under the finger (the drag threshold included).
    _pointerStart = v->WorldToLocalPoint(e.pressPosition);
    // Uses the same grown bounds as OnDrag, so the two positions can be subtracted.
    const Rect b = ContentBounds();
    _contentStart = {b.x, b.y};
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* v = View();
    if (!_dragging || v == nullptr) return;
    const Vec2 pointer = v->WorldToLocalPoint(e.position);
    const Rect b = ContentBounds();
    // The target is rebuilt from the drag's start each time, so trimmed moves don't add up to
    // drift. Start -50, pointer moved 30 and content now at -40 give a delta of 20, ending at -20.
    Vec2 delta = _contentStart + (pointer - _pointerStart) - Vec2{b.x, b.y};
    if (!horizontal) delta.x = 0.f;
    if (!vertical) delta.y = 0.f;
    delta += CalculateOffset(delta);
    MoveContentBy(delta);
}

void ScrollRect::OnEndDrag(PointerEventData&) { _dragging = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
    Vec2 wheel = e.scrollDelta;
    Vec2 delta{-wheel.x, -wheel.y};
    // A single-axis view takes whichever wheel axis moved most.
    if (vertical && !horizontal) {
        if (std::abs(wheel.x) > std::abs(wheel.y)) delta.y = -wheel.x;
        delta.x = 0.f;
    } else if (horizontal && !vertical) {
        // The sign differs from the vertical case: a positive vertical wheel moves tall content
        // down, showing its top, and wide content right, showing its left end.
        if (std::abs(wheel.y) > std::abs(wheel.x)) delta.x = wheel.y;
        delta.y = 0.f;
    }
    delta = delta * scrollSensitivity;
    delta += CalculateOffset(delta);
    MoveContentBy(delta);
    UpdateScrollbars();
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (c == nullptr) return;
    const float dt = Time::UnscaledDeltaTime();
    // A zero time step would divide by zero in the drag velocity below.
    if (dt > 0.f) {
        if (!_dragging && (_velocity.x != 0.f || _velocity.y != 0.f)) {
            Vec2 step{};
            for (int a = 0; a < 2; ++a) {
                float& v = Axis(_velocity, a);
                if (!inertia) {
                    v = 0.f;
                    continue;
                }
                // Raising the rate to dt makes the decay independent of frame rate: at 0.135, half
                // a second leaves about 37% of the speed. Below 1 unit per second it snaps to 0,
                // since the decay alone would approach zero without a clear stop.
                v *= std::pow(decelerationRate, dt);
                if (std::abs(v) < 1.f) v = 0.f;
                Axis(step, a) = v * dt;
            }
            // The offset is taken for the whole step, so the content lands on the edge instead of
            // passing it for a frame.
            const Vec2 offset = CalculateOffset(step);
            for (int a = 0; a < 2; ++a)
                if (AxisOf(offset, a) != 0.f) Axis(_velocity, a) = 0.f;  // hit the edge
            MoveContentBy(step + offset);
        }
        if (_dragging && inertia) {
            const Vec2 now = {ContentBounds().x, ContentBounds().y};
            const Vec2 fresh = (now - _prevContent) / dt;
            // Blends towards the newest speed to even out jittery pointer motion: a dt of 0.02
            // takes 20% of it, and from 0.1 up it replaces the old value.
            const float k = std::min(1.f, dt * 10.f);
            _velocity = _velocity + (fresh - _velocity) * k;
        }
    }
    const Rect b = ContentBounds();
    // Stored on frames without a drag too, so the first drag frame measures recent motion and not
    // the distance since the last drag.
    _prevContent = {b.x, b.y};
    UpdateScrollbars();
    const Vec2 n = normalizedPosition();
    // The first pass only records the position, as _lastNormalized starts at -1. Later, several
    // moves within one frame lead to a single event.
    if (n != _lastNormalized) {
        const bool first = _lastNormalized.x < 0.f;
        _lastNormalized = n;
        if (!first) onValueChanged.Raise(n);
    }
}

void ScrollRect::UpdateScrollbars() {
    const Rect view = ViewBounds();
    const Rect b = ContentBounds();
    if (Scrollbar* h = _hBar.Get()) {
        // A view 100 wide over content 300 wide gives a handle of one third; content that fits
        // gives 1.
        h->SetSize(b.width > 0.f ? std::clamp(view.width / b.width, 0.f, 1.f) : 1.f);
        // Without notify, because the bar's event is subscribed to SetNormalizedOn and would move
        // the content again.
        h->SetValueWithoutNotify(horizontalNormalizedPosition());
    }
    if (Scrollbar* v = _vBar.Get()) {
        v->SetSize(b.height > 0.f ? std::clamp(view.height / b.height, 0.f, 1.f) : 1.f);
        v->SetValueWithoutNotify(verticalNormalizedPosition());
    }
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* bar) {
    // The old bar must be released before _hBar and _hToken are overwritten. This also keeps
    // setting the same bar twice from subscribing twice; null just detaches.
    if (Scrollbar* old = _hBar.Get()) old->onValueChanged.Unsubscribe(_hToken);
    _hBar = bar;
    _hToken = bar ? bar->onValueChanged.Subscribe([this](float v) { SetHorizontalNormalizedPosition(v); }) : 0;
    UpdateScrollbars();
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* bar) {
    if (Scrollbar* old = _vBar.Get()) old->onValueChanged.Unsubscribe(_vToken);
    _vBar = bar;
    _vToken = bar ? bar->onValueChanged.Subscribe([this](float v) { SetVerticalNormalizedPosition(v); }) : 0;
    UpdateScrollbars();
}

// The subscribed lambdas capture this, so the destructor calls this to keep a surviving bar from
// calling into a destroyed object.
void ScrollRect::Unlink() {
    if (Scrollbar* h = _hBar.Get()) h->onValueChanged.Unsubscribe(_hToken);
    if (Scrollbar* v = _vBar.Get()) v->onValueChanged.Unsubscribe(_vToken);
}

void ScrollRect::OnDisable() {
    // A drag cut off here stays ended: OnDrag does nothing until another OnBeginDrag.
    _dragging = false;
    _velocity = {};
}

}  // namespace engine
