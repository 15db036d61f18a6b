#pragma once
// Touches, mouse, keys and text for the current frame. Events (from SDL or injected
// by tests) queue up and are applied at the start of the next frame. Positions are
// screen pixels, origin bottom-left, y up. With the mouse standing in for a touch,
// the left button also drives touch 0.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MathTypes.h"

namespace engine {

enum class TouchPhase : int { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{};
    Vec2 deltaPosition{};
};

enum class KeyCode : int {
    None = 0,
    Escape,  // back
    Menu,    // F1 raises Menu too
    F1,
    Space,
    Return,
    F11,
    F12,
    Backspace,
    Delete,
    Tab,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    Home,
    End,
    Count
};

enum class MouseButton : int { Left = 0, Right = 1, Middle = 2 };

class Input {
public:
    static int TouchCount() { return static_cast<int>(_touches.size()); }
    static const Touch& GetTouch(int index) { return _touches.at(static_cast<size_t>(index)); }
    static const std::vector<Touch>& Touches() { return _touches; }

    static Vec2 MousePosition() { return _mousePosition; }
    static bool GetMouseButton(MouseButton b) { return _mouseHeld[Index(b)]; }
    static bool GetMouseButtonDown(MouseButton b) { return _mouseDown[Index(b)]; }
    static bool GetMouseButtonUp(MouseButton b) { return _mouseUp[Index(b)]; }
    static Vec2 MouseScrollDelta() { return _scroll; }

    static bool GetKeyDown(KeyCode key) { return _keysDown[static_cast<size_t>(key)]; }
    // Text typed this frame (UTF-8).
    static const std::string& InputString() { return _text; }

    static bool MouseSimulatesTouch() { return _mouseSimulatesTouch; }
    static void SetMouseSimulatesTouch(bool on) { _mouseSimulatesTouch = on; }

    // Queue events for the next frame (tests and the SDL translation use the same path).
    static void InjectTouch(int fingerId, TouchPhase phase, Vec2 position);
    static void InjectMouseButton(MouseButton button, bool down, Vec2 position);
    static void InjectMouseMove(Vec2 position);
    static void InjectMouseWheel(Vec2 delta);
    static void InjectKey(KeyCode key);
    static void InjectText(std::string_view utf8);

    // While suspended (a screen change) input reaches nobody: this frame's presses and keys
    // are taken back, held touches are cancelled and held buttons let go, and events are
    // dropped as they come due. Resume, called while the frame that first shows the new
    // screen is being made, lets through only what comes after that frame: whatever is
    // queued until the next frame begins was done while the player still saw the frame
    // before, and is dropped too. A press lost so has no release either.
    static void Suspend();
    static void Resume();
    static bool IsSuspended() { return _suspended; }

    // Frame loop: ages last frame's state and applies the queued events.
    static void BeginFrame();
    static void ResetForTests();

private:
    enum class EventType { Touch, MouseButton, MouseMove, Wheel, Key, Text };
    struct Event {
        EventType type;
        int id = 0;  // finger, button or key
        TouchPhase phase = TouchPhase::Began;
        bool down = false;
        Vec2 value{};
        std::string text;
    };

    static size_t Index(MouseButton b) { return static_cast<size_t>(b); }
    static bool ApplyTouch(const Event& e);  // false: must wait for the next frame
    static Touch* FindTouch(int fingerId);

    static inline std::vector<Touch> _touches;
    static inline std::vector<Event> _queue;
    static inline std::vector<Event> _deferred;
    static inline std::vector<int> _deferredFingers;
    static inline Vec2 _mousePosition{};
    static inline std::array<bool, 3> _mouseHeld{};
    static inline std::array<bool, 3> _mouseDown{};
    static inline std::array<bool, 3> _mouseUp{};
    static inline bool _queuedLeftHeld = false;  // left button state as queued, for touch 0
    static inline Vec2 _scroll{};
    static inline std::array<bool, static_cast<size_t>(KeyCode::Count)> _keysDown{};
    static inline std::string _text;
    static inline bool _mouseSimulatesTouch = true;
    static inline bool _suspended = false;
    static inline bool _dropAtNextFrame = false;  // resumed: the next frame still drops what is queued
};

}  // namespace engine
