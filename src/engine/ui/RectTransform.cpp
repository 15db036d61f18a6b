/*
 * Derives local positions and sizes from anchors, pivot, anchored position and size delta. Setters
 * store their values and call Apply, which moves this object, reports a changed size to its
 * sibling components and then descends into child rect transforms. Sizes are not cached: Size
 * walks up the parents on each call. In the other direction, OnLocalChanged turns a directly set
 * local position back into an anchored one, and _applying keeps the two directions from feeding
 * each other.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Lifecycle.h"
#include "engine/core/Screen.h"

namespace engine {

void RectTransform::SetAnchorMin(Vec2 v) { _anchorMin = v; Apply(); }
void RectTransform::SetAnchorMax(Vec2 v) { _anchorMax = v; Apply(); }
void RectTransform::SetAnchors(Vec2 min, Vec2 max) { _anchorMin = min, _anchorMax = max; Apply(); }
void RectTransform::SetPivot(Vec2 v) { _pivot = v; Apply(); }
void RectTransform::SetAnchoredPosition(Vec2 v) { _anchoredPosition = v; Apply(); }
void RectTransform::SetSizeDelta(Vec2 v) { _sizeDelta = v; Apply(); }

void RectTransform::SetOffsetMin(Vec2 v) {
    const Vec2 d = v - offsetMin();
    _sizeDelta -= d;
    // Keeps the opposite corner still. With pivot 0.5 and d = 10 the size drops by 10 and the
    // position moves by 5, so offsetMax is unchanged.
    _anchoredPosition += Vec2{d.x * (1.f - _pivot.x), d.y * (1.f - _pivot.y)};
    Apply();
}

void RectTransform::SetOffsetMax(Vec2 v) {
    const Vec2 d = v - offsetMax();
    _sizeDelta += d;
    _anchoredPosition += Vec2{d.x * _pivot.x, d.y * _pivot.y};
    Apply();
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    _anchorMin = {0.f, 0.f};
    _anchorMax = {1.f, 1.f};
    // Insets of 10 left and 30 right give a size delta of -40 and, with pivot 0.5, an anchored x
    // of 10 - 20 = -10.
    _sizeDelta = {-(left + right), -(bottom + top)};
    // offsetMin = (left, bottom) = anchoredPosition - sizeDelta * pivot
    _anchoredPosition = Vec2{left, bottom} + Vec2{_sizeDelta.x * _pivot.x, _sizeDelta.y * _pivot.y};
    Apply();
}

const RectTransform* RectTransform::ParentRect() const {
    GameObject* go = GetGameObject();
    return go && go->Parent() ? Of(go->Parent()) : nullptr;
}

// Anchor span times parent size, plus the delta: a parent of 400 with anchors 0.25 and 0.75 and a
// delta of 20 gives 220. Without a parent rect the delta is the size.
Vec2 RectTransform::Size() const {
    const RectTransform* parent = ParentRect();
    if (parent == nullptr) return _sizeDelta;
    const Vec2 ps = parent->Size();
    return {ps.x * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x, ps.y * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y};
}

Rect RectTransform::rect() const {
    const Vec2 s = Size();
    return {-s.x * _pivot.x, -s.y * _pivot.y, s.x, s.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const RectTransform* parent = ParentRect();
    const Vec2 ps = parent ? parent->Size() : Vec2{};
    // Solves Size for the delta, so the anchors stay and the requested size comes out.
    if (axis == Axis::Horizontal) _sizeDelta.x = size - ps.x * (_anchorMax.x - _anchorMin.x);
    else _sizeDelta.y = size - ps.y * (_anchorMax.y - _anchorMin.y);
    Apply();
}

// The point of the anchor span that the pivot is measured from, in the parent's local units. For a
// parent rect from -200 to 200, anchors 0 and 1 and pivot 0.25 it is -100.
Vec2 RectTransform::AnchorReference(const RectTransform& parent) const {
    const Rect pr = parent.rect();
    const float ax = _anchorMin.x + (_anchorMax.x - _anchorMin.x) * _pivot.x;
    const float ay = _anchorMin.y + (_anchorMax.y - _anchorMin.y) * _pivot.y;
    return {pr.x + pr.width * ax, pr.y + pr.height * ay};
}

void RectTransform::Apply() {
    if (_applying) return;
    // While this is set, OnLocalChanged ignores the move made below and leaves the anchored
    // position alone.
    _applying = true;
    if (const RectTransform* parent = ParentRect()) {
        const Vec2 p = AnchorReference(*parent) + _anchoredPosition;
        const Vec3 cur = LocalPosition();
        if (cur.x != p.x || cur.y != p.y) SetLocalPosition({p.x, p.y, cur.z});
    } else {
        const Vec3 cur = LocalPosition();
        if (cur.x != _anchoredPosition.x || cur.y != _anchoredPosition.y)
            SetLocalPosition({_anchoredPosition.x, _anchoredPosition.y, cur.z});
    }
    _applying = false;

    const Vec2 size = Size();
    GameObject* go = GetGameObject();
    if (go == nullptr) return;
    if (size.x != _lastSize.x || size.y != _lastSize.y) {
        // The first measurement is only recorded; components hear of later changes.
        const bool first = !_measured;
        _measured = true;
        // Stored before the callbacks, so one that calls a setter here does not report the same
        // size again.
        _lastSize = size;
        if (!first) {
            for (int i = 0; i < go->ComponentCount(); ++i) {
                Component* c = go->GetComponentAt(i);
                if (c != this && c->IsActiveAndEnabled())
                    Lifecycle::Invoke(c, "OnRectTransformDimensionsChange", [c] { c->OnRectTransformDimensionsChange(); });
            }
        }
    }
    // Children are visited even when the size is unchanged, because a new pivot shifts the rect
    // their anchors refer to.
    for (int i = 0; i < go->ChildCount(); ++i)
        if (RectTransform* child = Of(go->GetChild(i))) child->Apply();
}

void RectTransform::ForceUpdateRectTransforms() { Apply(); }

void RectTransform::FitToSafeArea() {
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    const Rect safe = Screen::SafeArea();
    // On a screen 2000 high with a safe area from 100 to 1900, the vertical anchors become 0.05
    // and 0.95.
    _anchorMin = {std::clamp(safe.x / w, 0.f, 1.f), std::clamp(safe.y / h, 0.f, 1.f)};
    _anchorMax = {std::clamp(safe.XMax() / w, 0.f, 1.f), std::clamp(safe.YMax() / h, 0.f, 1.f)};
    _sizeDelta = {0.f, 0.f};
    _anchoredPosition = {0.f, 0.f};
    Apply();
}

void RectTransform::OnLocalChanged() {
    if (_applying) return;
    // Someone moved the object directly: keep that place by moving the anchored position.
    const Vec2 local = LocalPosition().XY();
    const RectTransform* parent = ParentRect();
    // The inverse of the position step in Apply, so the next Apply lands on the same place.
    _anchoredPosition = parent ? local - AnchorReference(*parent) : local;
}

void RectTransform::CopyLocalFrom(const Transform& other) {
    Transform::CopyLocalFrom(other);
    _anchoredPosition = LocalPosition().XY();
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = rect();
    const Affine2D m = LocalToWorld();
    return {m.Apply({r.x, r.y, 0.f}), m.Apply({r.x, r.YMax(), 0.f}), m.Apply({r.XMax(), r.YMax(), 0.f}),
            m.Apply({r.XMax(), r.y, 0.f})};
}

// Takes the extremes of all four corners, since rotation or a negative scale can make any of them
// the lowest.
Rect RectTransform::WorldRect() const {
    const auto c = GetWorldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec3& p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ContainsWorldPoint(Vec2 world) const {
    const Rect r = rect();
    if (r.width <= 0.f || r.height <= 0.f) return false;
    // Testing in local space keeps the hit exact for a rotated rect; points on the edge count as
    // inside.
    const Vec2 p = WorldToLocalPoint(world);
    return p.x >= r.x && p.x <= r.XMax() && p.y >= r.y && p.y <= r.YMax();
}

RectTransform* CreateUiObject(const std::string& name, GameObject* parent) {
    GameObject* go = GameObject::Create(name, parent);
    RectTransform* rt = go->AddComponent<RectTransform>();
    // Setting the position runs Apply, which places the object on its anchor point and records its
    // first size.
    rt->SetAnchoredPosition({0.f, 0.f});
    return rt;
}

RectTransform* CreateUiObject(const std::string& name, RectTransform* parent) {
    return CreateUiObject(name, parent ? parent->GetGameObject() : nullptr);
}

}  // namespace engine
