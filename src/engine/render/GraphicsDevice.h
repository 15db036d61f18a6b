#pragma once
// The one OpenGL 3.3 core context of the process. The window belongs to the
// engine core; the context, and all GL state, belong to the renderer.
#include <cstdint>
#include <memory>

struct SDL_Window;

namespace engine {

class GraphicsDevice {
public:
    // Creates a context on an existing SDL window (made with SDL_WINDOW_OPENGL).
    // Returns null and logs when GL 3.3 core is not available.
    static std::unique_ptr<GraphicsDevice> CreateForWindow(SDL_Window* window);
    // A hidden window of the given size with its own context: tests and the
    // offscreen screenshot mode draw through it (SDL's offscreen driver works).
    static std::unique_ptr<GraphicsDevice> CreateHidden(int width, int height);
    // Context attributes; call before the window is made (the pixel format is chosen then).
    static void PrepareWindowAttributes();

    ~GraphicsDevice();
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;

    // The live device, or null when nothing can draw (headless without GL).
    static GraphicsDevice* Current();
    // Bumped whenever a context is created; GL names from an older
    // generation are stale and must be recreated, never deleted.
    static uint64_t Generation();

    SDL_Window* Window() const { return _window; }
    // Size of the default framebuffer in pixels.
    void DrawableSize(int& width, int& height) const;
    // Shows the frame. At most one frame stays queued behind it: a driver that draws on the
    // CPU would otherwise fall ever further behind a window that never waits for the
    // display, and finishing that backlog would hold up the exit.
    void Present();
    void MakeCurrent();

private:
    GraphicsDevice() = default;
    static std::unique_ptr<GraphicsDevice> Init(SDL_Window* window, bool ownsWindow);
    // Waits until the frame presented before this one has been drawn.
    void LimitFramesInFlight();

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _ownsWindow = false;
    void* _previousFrame = nullptr;  // fence after the last presented frame (GLsync)
};

}  // namespace engine
