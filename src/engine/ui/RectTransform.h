#pragma once
// A transform laid out inside its parent's rectangle: anchors (normalised points of
// the parent rect), a pivot, the pivot's offset from the anchors and the size beyond
// the anchors' span. Local position follows from these; setting the local position
// directly moves the anchored position instead.
#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    RectTransform() { MarkKind(ComponentKind::RectTransform); }

    // The rect transform of an object (null when it has a plain transform).
    static RectTransform* Of(const GameObject* go) {
        Transform* t = go ? go->GetTransform() : nullptr;
        return t && t->IsKind(ComponentKind::RectTransform) ? static_cast<RectTransform*>(t) : nullptr;
    }

    Vec2 anchorMin() const { return _anchorMin; }
    Vec2 anchorMax() const { return _anchorMax; }
    Vec2 pivot() const { return _pivot; }
    Vec2 anchoredPosition() const { return _anchoredPosition; }
    Vec2 sizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetSizeDelta(Vec2 v);

    // Corners relative to the anchor corners (lower-left and upper-right).
    Vec2 offsetMin() const { return {_anchoredPosition.x - _sizeDelta.x * _pivot.x, _anchoredPosition.y - _sizeDelta.y * _pivot.y}; }
    Vec2 offsetMax() const {
        return {_anchoredPosition.x + _sizeDelta.x * (1.f - _pivot.x), _anchoredPosition.y + _sizeDelta.y * (1.f - _pivot.y)};
    }
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    // Stretch over the whole parent with these insets (0 = fill).
    void Stretch(float left = 0.f, float bottom = 0.f, float right = 0.f, float top = 0.f);

    // The rectangle in local units, relative to the pivot (x, y = lower-left).
    Rect rect() const;
    Vec2 Size() const;
    // Keeps the anchors; changes sizeDelta so the rect gets this size on that axis.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // World (= canvas screen pixels) corners: lower-left, upper-left, upper-right, lower-right.
    std::array<Vec3, 4> GetWorldCorners() const;
    // Axis-aligned bounds of the world corners.
    Rect WorldRect() const;
    bool ContainsWorldPoint(Vec2 world) const;
    Vec2 WorldToLocalPoint(Vec2 world) const { return InverseTransformPoint(Vec3(world)).XY(); }

    // Anchors on the screen's safe area (the parent is taken to cover the screen), offsets 0.
    void FitToSafeArea();

    // Recomputes this subtree now (position from the anchors) and delivers
    // OnRectTransformDimensionsChange where a size changed.
    void ForceUpdateRectTransforms();

    void CopyLocalFrom(const Transform& other) override;

protected:
    void OnLocalChanged() override;

private:
    const RectTransform* ParentRect() const;
    Vec2 AnchorReference(const RectTransform& parent) const;
    void Apply();

    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _anchoredPosition{};
    Vec2 _sizeDelta{100.f, 100.f};
    Vec2 _lastSize{};
    bool _measured = false;
    bool _applying = false;
};

// A new UI object (with a rect transform) as the last child of parent.
RectTransform* CreateUiObject(const std::string& name, GameObject* parent);
RectTransform* CreateUiObject(const std::string& name, RectTransform* parent);

}  // namespace engine
