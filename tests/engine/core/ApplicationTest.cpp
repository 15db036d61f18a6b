/*
 * Drives the application object through its life: start, stepped frames, a full run, pause and
 * focus changes, and shutdown. Probe components placed in the scene count their updates or write
 * callbacks into a shared list, and the tests compare that list with the expected order. Headless
 * runs cover the frame loop, while offscreen ones use a real SDL window and its event queue.
 * Platform, time and SDL state is global, so tests that start several applications in a row reset
 * or balance it in between.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"

namespace engine::test {
namespace {

// Kept outside the listener because the last notes are written while the listener itself is being
// destroyed.
std::vector<std::string> g_notes;

// Records the application callbacks in the order they arrive and can ask the program to quit from
// inside a frame. With quitAfter at 0 it never asks.
class AppListener : public Component {
public:
    void Update() override {
        ++updates;
        if (Input::GetKeyDown(KeyCode::Escape)) sawBack = true;
        if (quitAfter > 0 && updates == quitAfter) Platform::Quit();
    }
    void OnApplicationPause(bool paused) override { g_notes.push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { g_notes.push_back(focused ? "focus" : "blur"); }
    void OnApplicationQuit() override { g_notes.push_back("quit"); }
    void OnDestroy() override { g_notes.push_back("destroy"); }
    int updates = 0;
    int quitAfter = 0;
    bool sawBack = false;
};

class ApplicationTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Platform::ResetForTests();
        // The list outlives a test, so notes from an earlier one are dropped here, after the
        // engine reset that may itself destroy objects.
        g_notes.clear();
    }
    void TearDown() override {
        Platform::ResetForTests();
        EngineFixture::TearDown();
    }
};

TEST_F(ApplicationTest, HeadlessStepsFramesAndDeliversInjectedInput) {
    Application app(ApplicationOptions{.headless = true});
    ASSERT_TRUE(app.Init());
    EXPECT_EQ(app.GetWindow(), nullptr);
    AppListener* l = GameObject::Create("L")->AddComponent<AppListener>();
    // Stepped frames take their length from the caller: 3 of 0.05 s make 0.15 s of game time,
    // however fast the test runs.
    app.StepFrames(3, 0.05);
    EXPECT_EQ(l->updates, 3);
    EXPECT_EQ(Time::FrameCount(), 3);
    EXPECT_NEAR(Time::GameTime(), 0.15f, 1e-5f);
    // The key is injected between frames and must be seen as pressed in the next one.
    Input::InjectKey(KeyCode::Escape);
    app.StepFrames(1, 0.05);
    EXPECT_TRUE(l->sawBack);
}

TEST_F(ApplicationTest, StateChangesReachComponentsOnceAndShutdownEndsWithQuit) {
    {
        Application app(ApplicationOptions{.headless = true});
        ASSERT_TRUE(app.Init());
        GameObject::Create("L")->AddComponent<AppListener>();
        app.SetPaused(true);
        // A repeated state is no change, so the second call adds no note.
        app.SetPaused(true);
        app.SetPaused(false);
        app.SetFocused(false);
        app.SetFocused(true);
    }
    // The application was destroyed at the end of the block. Components hear the quit while they
    // still exist, and are destroyed after it.
    EXPECT_EQ(g_notes, (std::vector<std::string>{"pause", "resume", "blur", "focus", "quit", "destroy"}));
}

TEST_F(ApplicationTest, RunStopsOnQuitRequestOrFrameLimit) {
    {
        Application app(ApplicationOptions{.headless = true});
        ASSERT_TRUE(app.Init());
        AppListener* l = GameObject::Create("L")->AddComponent<AppListener>();
        // No frame limit is passed to Run, so the request from the second update is what ends it.
        l->quitAfter = 2;
        EXPECT_EQ(app.Run(), 0);
        EXPECT_TRUE(g_notes.size() >= 1 && g_notes.front() == "quit");
    }
    // Clears the quit request and the frame count of the first run; the second run must end by its
    // limit of 4 and is counted from zero.
    Platform::ResetForTests();
    Time::ResetForTests();
    Application app(ApplicationOptions{.headless = true});
    ASSERT_TRUE(app.Init());
    EXPECT_EQ(app.Run(4), 0);
    EXPECT_EQ(Time::FrameCount(), 4);
}

TEST_F(ApplicationTest, TheFirstFrameHookRunsOnceWhenRunHasDoneItsFirstFrame) {
    AppListener* l = nullptr;
    std::vector<int> updatesAtHook;
    ApplicationOptions options{.headless = true};
    // Holds l by reference, because the listener is created after Init and the pointer is still
    // null here.
    options.afterFirstFrame = [&] { updatesAtHook.push_back(l->updates); };
    Application app(options);
    ASSERT_TRUE(app.Init());
    l = GameObject::Create("L")->AddComponent<AppListener>();
    app.StepFrames(2, 0.05);
    EXPECT_TRUE(updatesAtHook.empty()) << "stepped frames are not the program's run";
    EXPECT_EQ(app.Run(3), 0);
    // Two stepped frames plus the first frame of Run make 3. The single entry shows that the hook
    // did not fire again in the two frames after it.
    EXPECT_EQ(updatesAtHook, std::vector<int>{3});
}

// A slow frame (a busy machine) must not move a nominal-time run further into the game.
class SlowFrame : public Component {
public:
    // Sleeps in the second update, so that the delay falls within the run and later frames can
    // measure it.
    void Update() override {
        if (++updates == 2) std::this_thread::sleep_for(std::chrono::milliseconds(120));
    }
    int updates = 0;
};

TEST_F(ApplicationTest, ANominalTimeRunAdvancesOneSixtiethOfASecondPerFrameHoweverLongTheFramesTake) {
    for (const bool nominal : {true, false}) {
        SCOPED_TRACE(nominal);
        Platform::ResetForTests();
        Time::ResetForTests();
        Application app(ApplicationOptions{.headless = true, .nominalFrameTime = nominal});
        ASSERT_TRUE(app.Init());
        GameObject::Create("Slow")->AddComponent<SlowFrame>();
        EXPECT_EQ(app.Run(6), 0);
        // This is 0.1 s. With nominal time the sleep of 120 ms leaves no trace in the total; with
        // real time it does, and the total must pass 0.15 s.
        const float nominalSpan = 6.f / 60.f;  // six frames at 60 per second
        if (nominal)
            EXPECT_NEAR(Time::UnscaledTime(), nominalSpan, 1e-4f);
        else
            EXPECT_GT(Time::UnscaledTime(), nominalSpan + 0.05f);
    }
}

TEST_F(ApplicationTest, OffscreenWindowSetsTheScreenSizeAndPumpsEvents) {
    bool hookRan = false;
    // Offscreen still creates a window, unlike headless, so there is a handle, a screen size and a
    // call of the hook that precedes creation.
    Application app(ApplicationOptions{.offscreen = true, .beforeWindowCreate = [&] { hookRan = true; }});
    ASSERT_TRUE(app.Init());
    ASSERT_NE(app.GetWindow(), nullptr);
    EXPECT_NE(app.GetWindow()->Handle(), nullptr);
    EXPECT_TRUE(hookRan);
    EXPECT_EQ(Screen::Width(), 480);
    EXPECT_EQ(Screen::Height(), 800);
    AppListener* l = GameObject::Create("L")->AddComponent<AppListener>();
    app.StepFrames(2, 0.016);
    EXPECT_EQ(l->updates, 2);
}

// A quit event (the window closed, an interrupt) ends the run before the frame it arrived in
// is updated and drawn: that frame would only delay the exit.
int g_frameUpdates = 0;
class FrameCounter : public Component {
public:
    void Update() override { ++g_frameUpdates; }
};

TEST_F(ApplicationTest, AQuitEventEndsTheRunBeforeItsFrame) {
    g_frameUpdates = 0;
    Application app(ApplicationOptions{.offscreen = true});
    ASSERT_TRUE(app.Init());
    GameObject::Create("Counter")->AddComponent<FrameCounter>();
    // One ordinary frame first, to prove that the counter works before its standing still is taken
    // as a result.
    app.StepFrames(1, 0.016);
    ASSERT_EQ(g_frameUpdates, 1);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    // The limit of 5 leaves room for more frames: had the event been ignored, the count would have
    // risen above 1.
    EXPECT_EQ(app.Run(5), 0);  // shuts down: the counter is gone after this
    EXPECT_TRUE(Platform::QuitRequested());
    EXPECT_EQ(g_frameUpdates, 1);
}

// Run ends with the quit and the scenes unloaded either way (saves are written there); a
// program that exits right after keeps the window and SDL video up for the exit to end.
TEST_F(ApplicationTest, RunQuitsAndUnloadsAndClosesTheWindowUnlessTheProcessExitWill) {
    for (const bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "left for the process exit" : "closed");
        g_notes.clear();
        Application app(ApplicationOptions{.offscreen = true, .leaveWindowForProcessExit = leave});
        ASSERT_TRUE(app.Init());
        // Read before the run, since the window may no longer exist afterwards.
        const uint32_t windowId = app.GetWindow()->Id();
        GameObject::Create("L")->AddComponent<AppListener>();
        EXPECT_EQ(app.Run(1), 0);
        EXPECT_EQ(g_notes, (std::vector<std::string>{"quit", "destroy"}));
        // SDL returns null for an id without a window, which tells the closed case from the one
        // left open.
        SDL_Window* window = SDL_GetWindowFromID(windowId);
        EXPECT_EQ(window != nullptr, leave);
        if (window != nullptr) {  // what the process exit would end
            SDL_DestroyWindow(window);
            // Ends the video and event subsystems the application left running, so the following
            // tests start without them.
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        }
    }
}

// Something else (the audio) keeps SDL's events up while a window closes and video stops;
// the next window may get the closed one's id, and the closed one's last events must not
// pause it.
TEST_F(ApplicationTest, ANewWindowIsNotPausedByTheEventsOfAClosedOneWithItsId) {
    // SDL counts the users of a subsystem. This extra hold keeps the event queue alive after the
    // first application closes; without it the pushed event would not survive to the second.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    uint32_t closedId = 0;
    {
        Application closed(ApplicationOptions{.offscreen = true});
        ASSERT_TRUE(closed.Init());
        closedId = closed.GetWindow()->Id();
    }
    SDL_Event hidden{};
    hidden.type = SDL_WINDOWEVENT;
    // The event carries the id of the window just closed and is queued before the new window
    // exists.
    hidden.window.windowID = closedId;
    hidden.window.event = SDL_WINDOWEVENT_HIDDEN;
    ASSERT_EQ(SDL_PushEvent(&hidden), 1);
    {
        Application app(ApplicationOptions{.offscreen = true});
        ASSERT_TRUE(app.Init());
        // The test depends on SDL handing out the same id again; with another id the stale event
        // could not be mistaken for the new window's.
        ASSERT_EQ(app.GetWindow()->Id(), closedId) << "the id was not reused, so nothing is shown";
        GameObject::Create("L")->AddComponent<AppListener>();
        EXPECT_EQ(app.Run(1), 0);
        // A stale event taken for the new window's would put a "pause" ahead of these two notes.
        EXPECT_EQ(g_notes, (std::vector<std::string>{"quit", "destroy"}));
    }
    // Gives back the hold taken at the start of the test.
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
}  // namespace engine::test
