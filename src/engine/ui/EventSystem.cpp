/*
 * Runs a small state machine for each finger and for the mouse, with its state kept in _pointers
 * between frames. Update handles the touches, then the mouse, then the selected object. For each
 * pointer RaycastTop finds the hit and HandleEnterExit reports hover changes before a press, move
 * or release is processed. ProcessPress picks the press and drag objects, and the later steps send
 * their events to those, not to whatever is hit by then. Only the instance held in _current does
 * this work.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ExecuteEvents.h"

namespace engine {

namespace {
// False when either side is null, so HandleEnterExit walks all the way to the root when there is
// no old or no new hit.
bool IsAncestorOrSelf(const GameObject* ancestor, const GameObject* go) {
    return ancestor && go && go->IsChildOf(ancestor);
}
}  // namespace

EventSystem::~EventSystem() {
    if (_current == this) _current = nullptr;
}

void EventSystem::OnEnable() {
    // The first enabled system wins; a second one stays idle until _current is free.
    if (_current == nullptr) _current = this;
}

void EventSystem::OnDisable() {
    if (_current == this) _current = nullptr;
}

GameObject* EventSystem::RaycastTop(Vec2 screenPoint) {
    static std::vector<UiRaycastHit> hits;  // kept: a frame's pointer checks allocate nothing
    Canvas::RaycastAll(screenPoint, hits);
    // RaycastAll puts the top-most hit first.
    return hits.empty() ? nullptr : hits.front().gameObject;
}

bool EventSystem::IsPointerOverGameObject(int fingerId) const {
    for (const Touch& t : Input::Touches())
        if (t.fingerId == fingerId) return RaycastTop(t.position) != nullptr;
    return false;
}

bool EventSystem::IsPointerOverGameObject() const { return RaycastTop(Input::MousePosition()) != nullptr; }

void EventSystem::SetSelectedGameObject(GameObject* go) {
    // _selecting makes nested calls do nothing, so an OnSelect or OnDeselect handler can't change
    // the selection while it is being switched.
    if (_selecting || _selected.Get() == go) return;
    _selecting = true;
    if (GameObject* old = _selected.Get()) ExecuteEvents::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    // Set between the two calls: OnDeselect still sees the old selection, OnSelect the new one.
    _selected = go;
    if (go) ExecuteEvents::Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
    _selecting = false;
}

void EventSystem::Update() {
    // Takes over once the former current system has been disabled or destroyed.
    if (_current == nullptr) _current = this;
    if (_current != this) return;
    ProcessTouches();
    ProcessMouse();
    if (GameObject* sel = _selected.Get())
        ExecuteEvents::Execute<IUpdateSelectedHandler>(sel, [](IUpdateSelectedHandler& h) { h.OnUpdateSelected(); });
}

void EventSystem::ProcessTouches() {
    // A copy (handlers run below) in a kept buffer.
    _touches.assign(Input::Touches().begin(), Input::Touches().end());
    const std::vector<Touch>& touches = _touches;
    // Pointers whose finger vanished without an end: release them where they were.
    for (auto it = _pointers.begin(); it != _pointers.end();) {
        const int id = it->first;
        // The mouse entry has no touch to match, so it is exempt from the clean-up.
        const bool alive = id == PointerEventData::MousePointerId ||
                           std::any_of(touches.begin(), touches.end(), [id](const Touch& t) { return t.fingerId == id; });
        if (alive) {
            ++it;
            continue;
        }
        // The null hit rules out a click, yet a held press still gets its up event and a running
        // drag its end.
        ProcessRelease(it->second, nullptr);
        HandleEnterExit(it->second, nullptr);
        it = _pointers.erase(it);
    }
    for (const Touch& t : touches) {
        PointerEventData& p = _pointers[t.fingerId];
        p.pointerId = t.fingerId;
        p.delta = t.position - p.position;
        // A new entry has no earlier position to measure from. Without the reset, a finger landing
        // far from the default position would report that whole distance as movement.
        if (t.phase == TouchPhase::Began) p.delta = {};
        p.position = t.position;
        GameObject* hit = RaycastTop(t.position);
        HandleEnterExit(p, hit);
        if (t.phase == TouchPhase::Began) {
            ProcessPress(p, hit);
        } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            // A cancelled touch releases over nothing, so up and end-drag are sent but no click.
            ProcessRelease(p, t.phase == TouchPhase::Canceled ? nullptr : hit);
            // A lifted finger hovers over nothing, so the exits go out while the entry still
            // exists; p is invalid after the erase.
            HandleEnterExit(p, nullptr);
            _pointers.erase(t.fingerId);
        } else {
            ProcessMove(p, hit);
        }
    }
}

void EventSystem::ProcessMouse() {
    const bool simulated = Input::MouseSimulatesTouch();
    const Vec2 pos = Input::MousePosition();
    const bool touching = Input::TouchCount() > 0;
    PointerEventData& p = _pointers[PointerEventData::MousePointerId];
    p.pointerId = PointerEventData::MousePointerId;
    p.delta = pos - p.position;
    p.position = pos;
    // While the mouse simulates a touch, the finger entry already hovers over the target, so the
    // mouse entry lets go of it.
    GameObject* hit = (simulated && touching) ? nullptr : RaycastTop(pos);
    HandleEnterExit(p, hit);
    // In simulation mode presses come through ProcessTouches; handling the button here too would
    // send them twice.
    if (!simulated) {
        if (Input::GetMouseButtonDown(MouseButton::Left)) ProcessPress(p, hit);
        else if (Input::GetMouseButtonUp(MouseButton::Left)) ProcessRelease(p, hit);
        else if (p.pressed) ProcessMove(p, hit);
    }
    const Vec2 wheel = Input::MouseScrollDelta();
    if (wheel.x != 0.f || wheel.y != 0.f) {
        p.scrollDelta = wheel;
        // Casts again because hit is null during a simulated touch, and the wheel should still
        // scroll then.
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(RaycastTop(pos), [&](IScrollHandler& h) { h.OnScroll(p); });
        p.scrollDelta = {};
    }
}

// Objects above both the old and the new hit get no event. Moving from A/B/C to A/D sends exit to
// C and B, then enter to D, and nothing to A. pointerEnter changes in between, so exit handlers
// see the old hit and enter handlers the new one.
void EventSystem::HandleEnterExit(PointerEventData& p, GameObject* hit) {
    GameObject* old = p.pointerEnter.Get();
    if (old == hit) return;
    // Leave what is no longer under the pointer, up to the shared ancestor.
    for (GameObject* go = old; go && !IsAncestorOrSelf(go, hit); go = go->Parent())
        ExecuteEvents::Execute<IPointerExitHandler>(go, [&](IPointerExitHandler& h) { h.OnPointerExit(p); });
    p.pointerEnter = hit;
    for (GameObject* go = hit; go && !IsAncestorOrSelf(go, old); go = go->Parent())
        ExecuteEvents::Execute<IPointerEnterHandler>(go, [&](IPointerEnterHandler& h) { h.OnPointerEnter(p); });
}

void EventSystem::ProcessPress(PointerEventData& p, GameObject* hit) {
    p.pressed = true;
    p.pressPosition = p.position;
    p.eligibleForClick = true;
    p.dragging = false;
    p.rawPointerPress = hit;
    // Pressing elsewhere than the selection deselects it.
    if (ExecuteEvents::GetEventHandler<ISelectHandler>(hit) != _selected.Get()) SetSelectedGameObject(nullptr);
    GameObject* press = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(p); });
    // An object that handles clicks but not presses still becomes the press object, otherwise its
    // click could not fire on release.
    if (press == nullptr) press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    p.pointerPress = press;
    // Looked up apart from the press, so the two may differ: a button can take the press while an
    // ancestor takes the drag.
    p.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    if (GameObject* drag = p.pointerDrag.Get())
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(p); });
}

void EventSystem::ProcessMove(PointerEventData& p, GameObject* /*hit*/) {
    if (!p.pressed) return;
    GameObject* drag = p.pointerDrag.Get();
    if (drag == nullptr) return;
    // Measures from the press point, not from the last frame, so slow movement adds up. Pressed at
    // (100, 100), a pointer at (106, 108) is 10 pixels away and starts a drag at the default
    // threshold.
    if (!p.dragging && (p.position - p.pressPosition).Length() >= pixelDragThreshold) {
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p); });
        // Set after OnBeginDrag, whose handlers still see dragging as false; the first OnDrag
        // follows in the same call.
        p.dragging = true;
        // The drag takes over: the press no longer ends in a click.
        if (GameObject* press = p.pointerPress.Get(); press && press != drag) {
            ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
            // Cleared so that ProcessRelease doesn't send a second up event. An object that is
            // both press and drag target keeps the press and gets its up on release.
            p.pointerPress = nullptr;
        }
        p.eligibleForClick = false;
    }
    if (p.dragging) ExecuteEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(p); });
}

void EventSystem::ProcessRelease(PointerEventData& p, GameObject* hit) {
    if (!p.pressed) return;
    if (GameObject* press = p.pointerPress.Get()) {
        ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
        // Compares click handlers, not raw hits, so pressing one child of a button and releasing
        // over another still clicks. A null hit has no handler and never matches.
        if (p.eligibleForClick && ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit) == press)
            ExecuteEvents::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(p); });
    }
    if (GameObject* drag = p.pointerDrag.Get(); drag && p.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(p); });
    // Reset only after the up, click and end-drag calls, so their handlers can still read the
    // press and drag state.
    p.pressed = false;
    p.dragging = false;
    p.eligibleForClick = false;
    p.pointerPress = nullptr;
    p.rawPointerPress = nullptr;
    p.pointerDrag = nullptr;
}

}  // namespace engine
