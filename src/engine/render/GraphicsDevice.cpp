#include "engine/render/GraphicsDevice.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <string>

#include "engine/platform/EngineLog.h"

namespace engine {

namespace {
GraphicsDevice* g_current = nullptr;
uint64_t g_generation = 0;

void RequestCoreProfile() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
}
}  // namespace

std::unique_ptr<GraphicsDevice> GraphicsDevice::Init(SDL_Window* window, bool ownsWindow) {
    RequestCoreProfile();
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        EngineLog::Error("Render", std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
        if (ownsWindow) SDL_DestroyWindow(window);
        return nullptr;
    }
    if (epoxy_gl_version() < 33) {
        EngineLog::Error("Render", "OpenGL 3.3 or later is required");
        SDL_GL_DeleteContext(context);
        if (ownsWindow) SDL_DestroyWindow(window);
        return nullptr;
    }
    std::unique_ptr<GraphicsDevice> device(new GraphicsDevice());
    device->_window = window;
    device->_context = context;
    device->_ownsWindow = ownsWindow;
    SDL_GL_SetSwapInterval(1);
    ++g_generation;
    g_current = device.get();
    return device;
}

void GraphicsDevice::PrepareWindowAttributes() { RequestCoreProfile(); }

std::unique_ptr<GraphicsDevice> GraphicsDevice::CreateForWindow(SDL_Window* window) {
    if (window == nullptr) return nullptr;
    return Init(window, false);
}

std::unique_ptr<GraphicsDevice> GraphicsDevice::CreateHidden(int width, int height) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        EngineLog::Error("Render", std::string("video init failed: ") + SDL_GetError());
        return nullptr;
    }
    RequestCoreProfile();
    SDL_Window* window = SDL_CreateWindow("glintvane-offscreen", SDL_WINDOWPOS_UNDEFINED,
                                          SDL_WINDOWPOS_UNDEFINED, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        EngineLog::Error("Render", std::string("offscreen window failed: ") + SDL_GetError());
        return nullptr;
    }
    return Init(window, true);
}

GraphicsDevice::~GraphicsDevice() {
    if (g_current == this) g_current = nullptr;
    // Names made in this context die with it; bumping the generation tells
    // surviving textures and shaders to recreate rather than delete them.
    ++g_generation;
    // After the application shut video down, the context went with it.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (_previousFrame != nullptr && _context != nullptr) {
        SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context));
        glDeleteSync(static_cast<GLsync>(_previousFrame));
    }
    if (_context != nullptr) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_ownsWindow && _window != nullptr) SDL_DestroyWindow(_window);
}

// Once the application shut video down the context is gone with it, though the device object may
// outlive it: GL names must then be left alone.
GraphicsDevice* GraphicsDevice::Current() { return SDL_WasInit(SDL_INIT_VIDEO) != 0 ? g_current : nullptr; }
uint64_t GraphicsDevice::Generation() { return g_generation; }

void GraphicsDevice::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(_window, &width, &height);
}

void GraphicsDevice::LimitFramesInFlight() {
    if (_previousFrame == nullptr) return;
    auto sync = static_cast<GLsync>(_previousFrame);
    _previousFrame = nullptr;
    // A second at most: a lost or stuck driver must not hang the game.
    glClientWaitSync(sync, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000ull);
    glDeleteSync(sync);
}

void GraphicsDevice::Present() {
    LimitFramesInFlight();
    SDL_GL_SwapWindow(_window);
    _previousFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void GraphicsDevice::MakeCurrent() {
    SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context));
    g_current = this;
}

}  // namespace engine
