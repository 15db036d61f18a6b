/*
 * Turns injected events into input state that is rebuilt once per frame. The Inject methods only
 * append to a queue; BeginFrame clears last frame's edges and then replays deferred events
 * followed by queued ones. A touch event that cannot be shown yet is held for the next frame,
 * along with later events of the same finger. Suspend cancels touches and drops what is pending,
 * and the first BeginFrame after Resume still discards its queue.
 */
#include "engine/core/Input.h"

#include <algorithm>

namespace engine {

namespace {
constexpr int kMouseTouchId = 0;
}

Touch* Input::FindTouch(int fingerId) {
    for (Touch& t : _touches) {
        if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
}

void Input::InjectTouch(int fingerId, TouchPhase phase, Vec2 position) {
    if (phase == TouchPhase::Stationary) return;  // a state, not an event
    Event e{EventType::Touch};
    e.id = fingerId;
    e.phase = phase;
    e.value = position;
    _queue.push_back(std::move(e));
}

void Input::InjectMouseButton(MouseButton button, bool down, Vec2 position) {
    // The button event carries no position, so the move goes ahead of it. With simulation on, a
    // left release after a press queues a mouse move, a touch Moved, the button event and a touch
    // Ended.
    InjectMouseMove(position);
    Event e{EventType::MouseButton};
    e.id = static_cast<int>(button);
    e.down = down;
    _queue.push_back(std::move(e));
    // _queuedLeftHeld follows what has been queued, not what BeginFrame has applied, so a repeated
    // press before the next frame starts no second touch.
    if (button == MouseButton::Left && _mouseSimulatesTouch && down != _queuedLeftHeld) {
        _queuedLeftHeld = down;
        InjectTouch(kMouseTouchId, down ? TouchPhase::Began : TouchPhase::Ended, position);
    }
}

void Input::InjectMouseMove(Vec2 position) {
    Event e{EventType::MouseMove};
    e.value = position;
    _queue.push_back(std::move(e));
    if (_queuedLeftHeld && _mouseSimulatesTouch) InjectTouch(kMouseTouchId, TouchPhase::Moved, position);
}

void Input::InjectMouseWheel(Vec2 delta) {
    Event e{EventType::Wheel};
    e.value = delta;
    _queue.push_back(std::move(e));
}

void Input::InjectKey(KeyCode key) {
    // The id later indexes _keysDown, so the two values that name no key are turned away here.
    if (key == KeyCode::None || key == KeyCode::Count) return;
    Event e{EventType::Key};
    e.id = static_cast<int>(key);
    _queue.push_back(std::move(e));
}

void Input::InjectText(std::string_view utf8) {
    if (utf8.empty()) return;
    Event e{EventType::Text};
    e.text = std::string(utf8);
    _queue.push_back(std::move(e));
}

// Returns false when the event cannot be shown this frame and must be kept for the next. True
// means it is dealt with, which includes events for a finger that is not down.
bool Input::ApplyTouch(const Event& e) {
    Touch* t = FindTouch(e.id);
    switch (e.phase) {
        case TouchPhase::Began:
            if (t) {
                // A new press of a finger that lifted this frame shows next frame.
                if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return false;
                return true;  // already down: nothing to begin
            }
            _touches.push_back({e.id, TouchPhase::Began, e.value, {}});
            return true;
        case TouchPhase::Moved:
            if (!t) return true;
            if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return false;
            // Several moves in one frame add up: from x 0 to 3 and then to 5 gives 3 + 2, a delta
            // of 5.
            t->deltaPosition += e.value - t->position;
            t->position = e.value;
            // A touch that began this frame keeps Began while it moves; otherwise readers would
            // miss the press.
            if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            return true;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (!t) return true;
            // A tap inside one frame still shows Began for a frame before it ends.
            if (t->phase == TouchPhase::Began || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) {
                // If both events of a tap arrive in frame 1, the touch shows Began in frame 1 and
                // Ended in frame 2, and is removed at the start of frame 3.
                return false;
            }
            t->deltaPosition += e.value - t->position;
            t->position = e.value;
            t->phase = e.phase;
            return true;
        case TouchPhase::Stationary:
            return true;
    }
    return true;
}

void Input::Suspend() {
    if (_suspended) return;
    _suspended = true;
    _mouseDown.fill(false);
    _mouseUp.fill(false);
    // An up edge needs a held button, so a release that arrives after resuming, with no new press,
    // raises none.
    _mouseHeld.fill(false);
    _keysDown.fill(false);
    _scroll = {};
    _text.clear();
    // Cancelled, not ended: a cancelled press never ends in a click.
    for (Touch& t : _touches) {
        t.phase = TouchPhase::Canceled;
        t.deltaPosition = {};
    }
    _queue.clear();
    _deferred.clear();
    _deferredFingers.clear();
}

void Input::Resume() {
    if (!_suspended) return;
    _suspended = false;
    // Events injected before the next BeginFrame are stale by then and get thrown away there.
    _dropAtNextFrame = true;
}

void Input::BeginFrame() {
    // Finished touches must go before the loop below, which overwrites the phase that identifies
    // them.
    _touches.erase(std::remove_if(_touches.begin(), _touches.end(),
                                  [](const Touch& t) {
                                      return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                  }),
                   _touches.end());
    for (Touch& t : _touches) {
        // A touch that gets no event this frame therefore reads as Stationary with no movement.
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    _mouseDown.fill(false);
    _mouseUp.fill(false);
    _keysDown.fill(false);
    _scroll = {};
    _text.clear();
    if (_suspended || _dropAtNextFrame) {
        _dropAtNextFrame = false;
        _queue.clear();
        _deferred.clear();
        _deferredFingers.clear();
        return;
    }

    // Events held back last frame go first, then the new ones, in order.
    std::vector<Event> events;
    // Swapping leaves _deferred empty, so the loop below can fill it again for the next frame.
    events.swap(_deferred);
    events.insert(events.end(), std::make_move_iterator(_queue.begin()), std::make_move_iterator(_queue.end()));
    _queue.clear();
    _deferredFingers.clear();

    for (Event& e : events) {
        switch (e.type) {
            case EventType::Touch: {
                // Once one event of a finger waits, its later ones wait too, or they would
                // overtake it. For Began, Ended, Began in one frame, the second Began must not be
                // applied ahead of the held Ended.
                const bool held = std::find(_deferredFingers.begin(), _deferredFingers.end(), e.id) != _deferredFingers.end();
                if (held || !ApplyTouch(e)) {
                    if (!held) _deferredFingers.push_back(e.id);
                    _deferred.push_back(std::move(e));
                }
                break;
            }
            case EventType::MouseButton: {
                const size_t i = static_cast<size_t>(e.id);
                if (i >= _mouseHeld.size()) break;
                // Edges come from changes only. A press and release within one frame set both the
                // down and the up edge and leave the button not held.
                if (e.down && !_mouseHeld[i]) _mouseDown[i] = true;
                if (!e.down && _mouseHeld[i]) _mouseUp[i] = true;
                _mouseHeld[i] = e.down;
                break;
            }
            case EventType::MouseMove: _mousePosition = e.value; break;
            case EventType::Wheel: _scroll += e.value; break;
            case EventType::Key:
                _keysDown[static_cast<size_t>(e.id)] = true;
                if (e.id == static_cast<int>(KeyCode::F1)) _keysDown[static_cast<size_t>(KeyCode::Menu)] = true;
                break;
            case EventType::Text: _text += e.text; break;
        }
    }
}

void Input::ResetForTests() {
    _touches.clear();
    _queue.clear();
    _deferred.clear();
    _deferredFingers.clear();
    _mousePosition = {};
    _mouseHeld.fill(false);
    _mouseDown.fill(false);
    _mouseUp.fill(false);
    _queuedLeftHeld = false;
    _scroll = {};
    _keysDown.fill(false);
    _text.clear();
    // Simulation is on again after a reset, whatever a test had chosen.
    _mouseSimulatesTouch = true;
    _suspended = false;
    _dropAtNextFrame = false;
}

}  // namespace engine
