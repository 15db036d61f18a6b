#pragma once
// Scrolls a content rect inside a viewport by dragging and by the wheel, kept inside
// the viewport (clamped), with inertia that decelerates after a release, and linked
// scrollbars. Normalised position: (0, 0) bottom-left of the content, (1, 1) top-right.
#include "engine/core/Multicast.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

namespace engine {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Clamped };
    ~ScrollRect() override { Unlink(); }

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // null: this object's rect
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed left after one second
    float scrollSensitivity = 1.f;    // canvas units per wheel step
    Multicast<Vec2> onValueChanged;

    void SetHorizontalScrollbar(Scrollbar* bar);
    void SetVerticalScrollbar(Scrollbar* bar);

    Vec2 velocity() const { return _velocity; }
    void SetVelocity(Vec2 v) { _velocity = v; }
    void StopMovement() { _velocity = {}; }
    bool IsDragging() const { return _dragging; }

    Vec2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vec2 n);
    float horizontalNormalizedPosition() const { return NormalizedOn(0); }
    float verticalNormalizedPosition() const { return NormalizedOn(1); }
    void SetHorizontalNormalizedPosition(float n) { SetNormalizedOn(0, n); }
    void SetVerticalNormalizedPosition(float n) { SetNormalizedOn(1, n); }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    RectTransform* View() const;
    Rect ViewBounds() const;
    Rect ContentBounds() const;  // in the view's local space, grown to the view where smaller
    Vec2 CalculateOffset(Vec2 delta) const;
    Vec2 ViewToContentParent(Vec2 viewDelta) const;
    void MoveContentBy(Vec2 viewDelta);
    float NormalizedOn(int axis) const;
    void SetNormalizedOn(int axis, float n);
    void UpdateScrollbars();
    void Unlink();

    Ref<Scrollbar> _hBar, _vBar;
    SubscriptionToken _hToken = 0, _vToken = 0;
    Vec2 _velocity{};
    Vec2 _pointerStart{};
    Vec2 _contentStart{};  // content position in view space at drag start
    Vec2 _prevContent{};
    Vec2 _lastNormalized{-1.f, -1.f};
    bool _dragging = false;
};

}  // namespace engine
