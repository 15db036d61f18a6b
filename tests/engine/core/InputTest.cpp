/*
 * Feeds touches, mouse, keys and text into Input and checks what a frame gets to see of them.
 * Injected events wait in a queue; BeginFrame takes them in and sets the state that the getters
 * then report until the next call. Suspend is the exception, as it changes the current frame's
 * state right away. The last test enters one step earlier, with raw SDL events that
 * TranslateSdlInputEvent turns into the same queue.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>
#include <string>

#include "EngineFixture.h"
#include "engine/core/Input.h"
#include "engine/core/SdlInput.h"

namespace engine::test {
namespace {

class InputTest : public EngineFixture {
protected:
    // Finger numbering is reset apart from the engine, so that a test which expects a certain id
    // does not depend on the tests run before it.
    void SetUp() override {
        EngineFixture::SetUp();
        ResetSdlFingerIdsForTests();
    }
    // Each call moves on by one frame, so calling it twice checks two frames. ASSERT macros need a
    // function returning void; EXPECT with a fallback keeps GetTouch(0) from being read when there
    // is no touch.
    static TouchPhase PhaseAfterFrame() {
        Input::BeginFrame();
        EXPECT_EQ(Input::TouchCount(), 1);
        return Input::TouchCount() ? Input::GetTouch(0).phase : TouchPhase::Canceled;
    }
};

TEST_F(InputTest, TouchMovesThroughItsPhasesOneFrameEach) {
    Input::InjectTouch(3, TouchPhase::Began, {10.f, 20.f});
    EXPECT_EQ(Input::TouchCount(), 0) << "events wait for the next frame";
    EXPECT_EQ(PhaseAfterFrame(), TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    // No event came in for the finger, but it is still down, so the touch stays listed.
    EXPECT_EQ(PhaseAfterFrame(), TouchPhase::Stationary);
    Input::InjectTouch(3, TouchPhase::Moved, {15.f, 18.f});
    // Two moves in one frame merge. The last position counts, and the delta runs from the previous
    // frame's position: (16, 30) less (10, 20) is (6, 10).
    Input::InjectTouch(3, TouchPhase::Moved, {16.f, 30.f});
    EXPECT_EQ(PhaseAfterFrame(), TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{16.f, 30.f}));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{6.f, 10.f}));
    Input::InjectTouch(3, TouchPhase::Canceled, {16.f, 30.f});
    EXPECT_EQ(PhaseAfterFrame(), TouchPhase::Canceled);
    // An ended or cancelled touch is listed for one frame and then removed.
    Input::BeginFrame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, ATapWithinOneFrameStillShowsBeganThenEnded) {
    // One finger changes phase at most once per frame here, so its three events spread over three
    // frames: began, ended, began again. Without that, code that polls once per frame would miss
    // the first tap.
    Input::InjectTouch(0, TouchPhase::Began, {1.f, 1.f});
    Input::InjectTouch(0, TouchPhase::Ended, {2.f, 2.f});
    Input::InjectTouch(0, TouchPhase::Began, {5.f, 5.f});  // a second tap right after
    Input::InjectTouch(1, TouchPhase::Began, {9.f, 9.f});  // other fingers are not held back
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{2.f, 2.f}));
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 2);
    // Finger 0 left the list after its first tap, so finger 1 moved up to index 0 and the new tap
    // is appended behind it. Look touches up by fingerId, not by index.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).position, (Vec2{5.f, 5.f}));
}

TEST_F(InputTest, LeftMouseButtonStandsInForTouchZero) {
    Input::InjectMouseButton(MouseButton::Left, true, {100.f, 200.f});
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(MouseButton::Left));
    EXPECT_TRUE(Input::GetMouseButton(MouseButton::Left));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

    // The button is still held, so moving the mouse drags the simulated touch along.
    Input::InjectMouseMove({110.f, 190.f});
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(MouseButton::Left));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::MousePosition(), (Vec2{110.f, 190.f}));

    Input::InjectMouseButton(MouseButton::Left, false, {110.f, 190.f});
    // The right press shares a frame with the left release to show that the buttons are tracked
    // apart.
    Input::InjectMouseButton(MouseButton::Right, true, {110.f, 190.f});
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(MouseButton::Left));
    EXPECT_TRUE(Input::GetMouseButtonDown(MouseButton::Right));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Input::BeginFrame();
    EXPECT_EQ(Input::TouchCount(), 0) << "only the left button makes a touch";

    // The setting cuts off just the simulated touch; the button itself still reports its press.
    Input::SetMouseSimulatesTouch(false);
    Input::InjectMouseButton(MouseButton::Left, true, {1.f, 1.f});
    Input::BeginFrame();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButtonDown(MouseButton::Left));
}

TEST_F(InputTest, KeysTextAndWheelLastOneFrame) {
    Input::InjectKey(KeyCode::F1);
    Input::InjectKey(KeyCode::Escape);
    Input::InjectText("h");
    // A multi-byte UTF-8 character must be appended whole, after the text that came earlier in the
    // frame.
    Input::InjectText("\xC3\xA9");
    Input::InjectMouseWheel({0.f, 1.f});
    // Wheel steps within a frame add up, 1 + 2 = 3, and start from zero in the next.
    Input::InjectMouseWheel({0.f, 2.f});
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Menu)) << "F1 stands in for the menu key";
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F1));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_EQ(Input::InputString(), "h\xC3\xA9");
    EXPECT_EQ(Input::MouseScrollDelta(), (Vec2{0.f, 3.f}));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::InputString().empty());
    EXPECT_EQ(Input::MouseScrollDelta(), (Vec2{0.f, 0.f}));
}

// Suspended input reaches nobody: what this frame already holds is taken back, a held
// press is cancelled (no click), and nothing pressed meanwhile, nor while the frame that
// resumes is made, turns up after Resume.
TEST_F(InputTest, SuspendedInputTakesBackThisFrameAndDropsWhatComesMeanwhile) {
    // These go in one frame ahead of the key, so at Suspend the touch and the button are held
    // while the key and the text are new.
    Input::InjectTouch(2, TouchPhase::Began, {40.f, 40.f});
    Input::InjectMouseButton(MouseButton::Right, true, {5.f, 5.f});
    Input::BeginFrame();
    Input::InjectKey(KeyCode::Escape);
    Input::InjectText("x");
    Input::BeginFrame();
    ASSERT_TRUE(Input::GetKeyDown(KeyCode::Escape));

    // No BeginFrame follows before the checks: code that runs later in this same frame must
    // already see the input gone.
    Input::Suspend();
    EXPECT_TRUE(Input::IsSuspended());
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::InputString().empty());
    EXPECT_FALSE(Input::GetMouseButton(MouseButton::Right));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);

    // Presses, releases and keys while suspended, both before a frame and between frames.
    Input::InjectTouch(2, TouchPhase::Ended, {40.f, 40.f});
    Input::InjectKey(KeyCode::Escape);
    Input::BeginFrame();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    Input::InjectMouseButton(MouseButton::Left, true, {60.f, 60.f});
    Input::InjectKey(KeyCode::Return);
    Input::BeginFrame();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButtonDown(MouseButton::Left));
    Input::InjectKey(KeyCode::Space);
    // The flag drops at once, but the queue is still discarded by the next BeginFrame, which
    // covers events from both before and after this call.
    Input::Resume();
    EXPECT_FALSE(Input::IsSuspended());
    // What comes while the frame that resumed is made was done before its picture showed.
    Input::InjectTouch(3, TouchPhase::Began, {20.f, 20.f});
    Input::InjectKey(KeyCode::Menu);
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space)) << "a key pressed while suspended comes too late";
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Menu));
    EXPECT_EQ(Input::TouchCount(), 0);

    // The releases of those presses end nothing; the next press is whole.
    Input::InjectMouseButton(MouseButton::Left, false, {60.f, 60.f});
    Input::InjectTouch(3, TouchPhase::Ended, {20.f, 20.f});
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonUp(MouseButton::Left));
    EXPECT_EQ(Input::TouchCount(), 0);
    Input::InjectMouseButton(MouseButton::Left, true, {70.f, 70.f});
    Input::InjectKey(KeyCode::Escape);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(MouseButton::Left));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
}

TEST_F(InputTest, SdlEventsArriveInPixelsWithYUp) {
    const SdlInputMetrics metrics{480, 800, 960, 1600};  // a 2x high-density window
    // SDL_Event is a union with many fields; zeroing it keeps those not set here, such as the
    // mouse id and the repeat flag, from holding garbage.
    SDL_Event e;
    std::memset(&e, 0, sizeof(e));
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 0;
    EXPECT_TRUE(TranslateSdlInputEvent(e, metrics));

    SDL_Event synthetic = e;  // mouse events that SDL makes from fingers are dropped
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    // If this event got through, the mouse would end up at x 800 instead of 20.
    synthetic.button.x = 400;
    TranslateSdlInputEvent(synthetic, metrics);

    SDL_Event finger;
    std::memset(&finger, 0, sizeof(finger));
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 987654321;
    // SDL gives finger positions as fractions of the window, with y down: 0.25 x 960 = 240 and (1
    // - 0.75) x 1600 = 400. The mouse comes in window units instead: 10 x 2 = 20, and y 0 at the
    // top becomes 1600.
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.75f;
    TranslateSdlInputEvent(finger, metrics);

    SDL_Event key;
    std::memset(&key, 0, sizeof(key));
    key.type = SDL_KEYDOWN;
    // The Android back key is reported as Escape.
    key.key.keysym.sym = SDLK_AC_BACK;
    TranslateSdlInputEvent(key, metrics);
    key.key.keysym.sym = SDLK_SPACE;
    key.key.repeat = 1;  // held keys do not repeat presses
    TranslateSdlInputEvent(key, metrics);

    Input::BeginFrame();
    EXPECT_EQ(Input::MousePosition(), (Vec2{20.f, 1600.f}));
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{20.f, 1600.f}));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1) << "SDL finger ids are renumbered past the mouse's touch";
    EXPECT_EQ(Input::GetTouch(1).position, (Vec2{240.f, 400.f}));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
}

}  // namespace
}  // namespace engine::test
