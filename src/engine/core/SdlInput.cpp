/*
 * Translates SDL mouse, touch, key and text events into calls on Input. Positions are converted to
 * drawable pixels with y pointing up, and each SDL finger is mapped to a small touch id for as
 * long as it is down. That map is the only state kept between events. Mouse events that SDL
 * synthesises from touches are swallowed, so a finger is not reported twice.
 */
#include "engine/core/SdlInput.h"

#include <SDL2/SDL.h>

#include <map>

namespace engine {

namespace {
std::map<SDL_FingerID, int>& FingerIds() {
    static std::map<SDL_FingerID, int> ids;
    return ids;
}

// Returns the finger's existing id or gives it the lowest free one. With ids 0 and 2 in use and no
// mouse simulation, a new finger gets 1.
int AcquireFingerId(SDL_FingerID finger) {
    auto& ids = FingerIds();
    auto it = ids.find(finger);
    if (it != ids.end()) return it->second;
    // Touch 0 belongs to the mouse while it stands in for a finger.
    int next = Input::MouseSimulatesTouch() ? 1 : 0;
    // The map is ordered by SDL finger, not by id, so after each bump the scan restarts from the
    // beginning. It ends when a full pass finds no clash.
    for (bool taken = true; taken; ) {
        taken = false;
        for (const auto& [key, value] : ids) {
            if (value == next) {
                taken = true;
                ++next;
                break;
            }
        }
    }
    ids[finger] = next;
    return next;
}

// Scales window points to pixels, then flips y. With a 480x800 window on 960x1600 pixels, point
// (120, 200) becomes (240, 1200). A window size of zero falls back to a scale of 1, avoiding a
// division by zero.
Vec2 PointToPixels(int x, int y, const SdlInputMetrics& m) {
    const float sx = m.windowWidth > 0 ? static_cast<float>(m.pixelWidth) / static_cast<float>(m.windowWidth) : 1.f;
    const float sy = m.windowHeight > 0 ? static_cast<float>(m.pixelHeight) / static_cast<float>(m.windowHeight) : 1.f;
    return {static_cast<float>(x) * sx, static_cast<float>(m.pixelHeight) - static_cast<float>(y) * sy};
}

// Keys that keep acting while held, as in a text field; their auto-repeat events are let through.
bool IsEditingKey(KeyCode k) {
    return k == KeyCode::Backspace || k == KeyCode::Delete || k == KeyCode::LeftArrow || k == KeyCode::RightArrow ||
           k == KeyCode::UpArrow || k == KeyCode::DownArrow;
}

// Returns false for other buttons and leaves `out` unset, so callers must check the result first.
bool ToButton(Uint8 sdlButton, MouseButton& out) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: out = MouseButton::Left; return true;
        case SDL_BUTTON_RIGHT: out = MouseButton::Right; return true;
        case SDL_BUTTON_MIDDLE: out = MouseButton::Middle; return true;
        default: return false;
    }
}
}  // namespace

KeyCode KeyFromSdl(int key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_MENU:
        case SDLK_APPLICATION: return KeyCode::Menu;
        case SDLK_F1: return KeyCode::F1;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_F11: return KeyCode::F11;
        case SDLK_F12: return KeyCode::F12;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        default: return KeyCode::None;
    }
}

bool TranslateSdlInputEvent(const SDL_Event& e, const SdlInputMetrics& m) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;  // real fingers come as finger events
            MouseButton b;
            // Extra buttons still count as handled input, though nothing is injected.
            if (!ToButton(e.button.button, b)) return true;
            Input::InjectMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN, PointToPixels(e.button.x, e.button.y, m));
            return true;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            Input::InjectMouseMove(PointToPixels(e.motion.x, e.motion.y, m));
            return true;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
            // SDL reports opposite signs when the direction is flipped; negating both axes brings
            // them back to the normal sense.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            Input::InjectMouseWheel({static_cast<float>(e.wheel.x) * flip, static_cast<float>(e.wheel.y) * flip});
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions of the window with y down. A y of 0.25 on
            // 800 pixels becomes 600.
            const Vec2 pos{e.tfinger.x * static_cast<float>(m.pixelWidth), (1.f - e.tfinger.y) * static_cast<float>(m.pixelHeight)};
            const int id = AcquireFingerId(e.tfinger.fingerId);
            const TouchPhase phase = e.type == SDL_FINGERDOWN   ? TouchPhase::Began
                                     : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                              : TouchPhase::Moved;
            Input::InjectTouch(id, phase, pos);
            // Released only after the Ended touch has been injected under this id; the next finger
            // down may then reuse it.
            if (e.type == SDL_FINGERUP) FingerIds().erase(e.tfinger.fingerId);
            return true;
        }
        case SDL_KEYDOWN: {
            const KeyCode key = KeyFromSdl(e.key.keysym.sym);
            // Auto-repeat is dropped for the remaining keys, so holding Escape or Return injects
            // one press.
            if (key != KeyCode::None && (!e.key.repeat || IsEditingKey(key))) Input::InjectKey(key);
            return true;
        }
        case SDL_KEYUP: return true;
        case SDL_TEXTINPUT: Input::InjectText(e.text.text); return true;
        // Tells the caller that the event is not input and is still its to handle.
        default: return false;
    }
}

void ResetSdlFingerIdsForTests() { FingerIds().clear(); }

}  // namespace engine
