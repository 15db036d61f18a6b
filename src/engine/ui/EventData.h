#pragma once
// Pointer and selection events and the handler interfaces UI components implement.
// A handler is found on the hit object or the nearest ancestor that has one.
#include "engine/core/GameObject.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"

namespace engine {

class EventSystem;

struct PointerEventData {
    int pointerId = 0;             // finger id; MousePointerId for the mouse
    Vec2 position{};               // screen pixels
    Vec2 delta{};
    Vec2 pressPosition{};
    Vec2 scrollDelta{};
    Ref<GameObject> pointerEnter;  // what the pointer is over (the raycast hit)
    Ref<GameObject> pointerPress;  // the handler that took the press
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;   // the drag handler found on press
    bool eligibleForClick = false;
    bool dragging = false;
    bool pressed = false;
    static constexpr int MousePointerId = -1;
};

struct IPointerEnterHandler { virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData& e) = 0; };
struct IPointerExitHandler { virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData& e) = 0; };
struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData& e) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData& e) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData& e) = 0; };
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData& e) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData& e) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData& e) = 0; };
struct IScrollHandler { virtual ~IScrollHandler() = default; virtual void OnScroll(PointerEventData& e) = 0; };
struct ISelectHandler { virtual ~ISelectHandler() = default; virtual void OnSelect() = 0; };
struct IDeselectHandler { virtual ~IDeselectHandler() = default; virtual void OnDeselect() = 0; };
// Every frame to the selected object (keyboard and text input).
struct IUpdateSelectedHandler { virtual ~IUpdateSelectedHandler() = default; virtual void OnUpdateSelected() = 0; };

}  // namespace engine
