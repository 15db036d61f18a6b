#include "engine/core/Application.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <thread>

#include "engine/core/DestroyQueue.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/SdlInput.h"
#include "engine/core/Time.h"
#include "engine/platform/EngineLog.h"
#include "engine/platform/Platform.h"

namespace engine {

namespace {
// Without a renderer nothing waits for the display, so real-time runs pace themselves.
constexpr double kUnpacedFrameSeconds = Application::NominalFrameSeconds;
}

Application::Application(ApplicationOptions options) : _options(std::move(options)) { _current = this; }

Application::~Application() {
    Shutdown();
    if (_current == this) _current = nullptr;
}

bool Application::Init() {
    if (_options.headless) {
        Screen::SetSize(_options.windowWidth, _options.windowHeight);
        return true;
    }
    if (_options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        EngineLog::Error("Application", std::string("SDL video init failed: ") + SDL_GetError());
        return false;
    }
    _sdlStarted = true;
    // Window ids start again at 1 each time video starts, while the event queue lives on as
    // long as anything (the audio) holds events up: a closed window's last events must not
    // reach the new one that took its id.
    SDL_FlushEvent(SDL_WINDOWEVENT);
    if (_options.beforeWindowCreate) _options.beforeWindowCreate();
    _window = Window::Create(_options.title, _options.windowWidth, _options.windowHeight);
    if (!_window) return false;
    RefreshScreenSize();
    return true;
}

void Application::SetFrameRenderer(IFrameRenderer* renderer) {
    _loop.SetRenderer(renderer);
    if (renderer) renderer->OnScreenResized(Screen::Width(), Screen::Height());
}

void Application::RefreshScreenSize() {
    if (!_window) return;
    int w = 0, h = 0;
    _window->SizeInPixels(w, h);
    Screen::SetSize(w, h);
    if (IFrameRenderer* r = _loop.Renderer()) r->OnScreenResized(Screen::Width(), Screen::Height());
}

void Application::Frame(double unscaledDelta) {
    PumpEvents();
    Platform::PumpMainThread();
    _loop.RunFrame(unscaledDelta);
}

void Application::StepFrames(int frames, double unscaledDelta) {
    for (int i = 0; i < frames; ++i) Frame(unscaledDelta);
}

int Application::Run(int64_t maxFrames) {
    const ITimeSource& clock = Time::Source();
    double previous = clock.NowSeconds();
    double delta = NominalFrameSeconds;  // first frame: a nominal step
    for (int64_t frame = 0; !Platform::QuitRequested() && (maxFrames <= 0 || frame < maxFrames); ++frame) {
        PumpEvents();
        // A quit among this frame's events ends the run now: drawing the frame would only delay the exit.
        if (Platform::QuitRequested()) break;
        Platform::PumpMainThread();
        _loop.RunFrame(delta);
        if (frame == 0 && _options.afterFirstFrame) _options.afterFirstFrame();
        if (!_loop.Renderer()) {
            const double spent = clock.NowSeconds() - previous;
            if (spent < kUnpacedFrameSeconds) {
                std::this_thread::sleep_for(std::chrono::duration<double>(kUnpacedFrameSeconds - spent));
            }
        }
        const double now = clock.NowSeconds();
        delta = _options.nominalFrameTime ? NominalFrameSeconds : now - previous;
        previous = now;
    }
    Shutdown();
    return 0;
}

void Application::Shutdown() {
    if (_shutDown) return;
    _shutDown = true;
    Lifecycle::BroadcastApplicationQuit();
    _loop.SetRenderer(nullptr);
    SceneManager::UnloadAll();
    DestroyQueue::Flush();
    if (_options.leaveWindowForProcessExit) {
        static_cast<void>(_window.release());  // deliberately never closed
    } else {
        _window.reset();
        if (_sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    _sdlStarted = false;
}

void Application::SetPaused(bool paused) {
    if (_paused == paused) return;
    _paused = paused;
    Lifecycle::BroadcastApplicationPause(paused);
}

void Application::SetFocused(bool focused) {
    if (_focused == focused) return;
    _focused = focused;
    Lifecycle::BroadcastApplicationFocus(focused);
}

void Application::PumpEvents() {
    if (!_sdlStarted) return;
    SdlInputMetrics metrics;
    if (_window) {
        _window->SizeInPoints(metrics.windowWidth, metrics.windowHeight);
        _window->SizeInPixels(metrics.pixelWidth, metrics.pixelHeight);
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (TranslateSdlInputEvent(e, metrics)) continue;
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING: Platform::Quit(); break;
            case SDL_APP_WILLENTERBACKGROUND: SetPaused(true); break;
            case SDL_APP_DIDENTERFOREGROUND: SetPaused(false); break;
            case SDL_WINDOWEVENT: HandleWindowEvent(e); break;
            default: break;
        }
    }
}

void Application::HandleWindowEvent(const SDL_Event& e) {
    if (!_window || e.window.windowID != _window->Id()) return;  // e.g. a renderer's hidden window
    switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: RefreshScreenSize(); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: SetFocused(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: SetFocused(false); break;
        // A window nobody can see is a paused application, as a phone's app in the background.
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: SetPaused(true); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: SetPaused(false); break;
        case SDL_WINDOWEVENT_CLOSE: Platform::Quit(); break;
        default: break;
    }
}

}  // namespace engine
