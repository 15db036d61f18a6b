#pragma once
// The game window (SDL, made for OpenGL; the renderer creates the GL context on it).
#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

class Window {
public:
    // nullptr (logged) when SDL cannot make the window. SDL video must be initialised.
    static std::unique_ptr<Window> Create(const std::string& title, int width, int height);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* Handle() const { return _window; }
    void SizeInPoints(int& width, int& height) const;
    void SizeInPixels(int& width, int& height) const;
    uint32_t Id() const;

private:
    explicit Window(SDL_Window* window) : _window(window) {}
    SDL_Window* _window;
};

}  // namespace engine
