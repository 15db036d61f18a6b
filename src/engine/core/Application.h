#pragma once
// Runs the engine: with a window (SDL events, a renderer if one is set) or headless
// (no window, no GL). Tests drive it frame by frame with StepFrames.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/core/Window.h"

union SDL_Event;

namespace engine {

struct ApplicationOptions {
    bool headless = false;
    bool offscreen = false;  // window on SDL's offscreen video driver
    // Run advances every frame by Application::NominalFrameSeconds, whatever the wall clock
    // says, so a run of N frames shows the same stretch of game time on a busy machine as on
    // an idle one.
    bool nominalFrameTime = false;
    int windowWidth = 480;
    int windowHeight = 800;
    std::string title = "Glintvane";
    // Runs after SDL video starts and before the window exists (GL attributes).
    std::function<void()> beforeWindowCreate;
    // Runs once, when Run has drawn its first frame: for what the first picture need not wait on.
    std::function<void()> afterFirstFrame;
    // For a program that ends right after Run: Shutdown still tells everything the
    // application quits and unloads the scenes (which is where saves are written), but
    // leaves the window, its GL context and SDL video for the process exit. Closing
    // them only frees memory and joins the GL driver's threads.
    bool leaveWindowForProcessExit = false;
};

class Application {
public:
    // One frame at 60 frames per second: the step of a nominal-time run and of the first frame.
    static constexpr double NominalFrameSeconds = 1.0 / 60.0;

    explicit Application(ApplicationOptions options = {});
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Starts SDL and the window unless headless. False (logged) when that fails.
    bool Init();
    bool IsHeadless() const { return _options.headless; }
    Window* GetWindow() const { return _window.get(); }
    void SetFrameRenderer(IFrameRenderer* renderer);

    // n frames with a fixed real delta each (SDL events are pumped when windowed).
    void StepFrames(int frames, double unscaledDelta);
    // Real-time loop until quit, or until maxFrames frames ran (0: no limit). Shuts down after.
    int Run(int64_t maxFrames = 0);
    // OnApplicationQuit to everything, then the scenes unload and the window closes.
    void Shutdown();

    // Application state; a change is sent to components (OnApplicationPause/Focus).
    void SetPaused(bool paused);
    void SetFocused(bool focused);
    bool IsPaused() const { return _paused; }
    bool IsFocused() const { return _focused; }

    static Application* Current() { return _current; }

private:
    void PumpEvents();
    void HandleWindowEvent(const SDL_Event& e);
    void RefreshScreenSize();
    void Frame(double unscaledDelta);

    ApplicationOptions _options;
    FrameLoop _loop;
    std::unique_ptr<Window> _window;
    bool _sdlStarted = false;
    bool _shutDown = false;
    bool _paused = false;
    bool _focused = true;
    static inline Application* _current = nullptr;
};

}  // namespace engine
