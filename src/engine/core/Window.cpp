/*
 * Owns one SDL window from Create to the destructor and reports its size in points and in pixels.
 */
#include "engine/core/Window.h"

#include <SDL2/SDL.h>

#include "engine/platform/EngineLog.h"

namespace engine {

std::unique_ptr<Window> Window::Create(const std::string& title, int width, int height) {
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Window* w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!w) {
        EngineLog::Error("Window", std::string("cannot create the window: ") + SDL_GetError());
        return nullptr;
    }
    // The constructor is private, out of reach of std::make_unique.
    return std::unique_ptr<Window>(new Window(w));
}

Window::~Window() {
    if (_window) SDL_DestroyWindow(_window);
}

void Window::SizeInPoints(int& width, int& height) const { SDL_GetWindowSize(_window, &width, &height); }

// On a 2x display an 800 by 600 window can report 1600 by 1200 here. If either side is not
// positive, both are replaced by the size in points.
void Window::SizeInPixels(int& width, int& height) const {
    SDL_GL_GetDrawableSize(_window, &width, &height);
    if (width <= 0 || height <= 0) SizeInPoints(width, height);
}

uint32_t Window::Id() const { return SDL_GetWindowID(_window); }

}  // namespace engine
