#pragma once
// Size of the drawable area in pixels (the window's, or the reference size headless).
namespace engine {

class Screen {
public:
    static int Width() { return _width; }
    static int Height() { return _height; }
    static void SetSize(int width, int height);  // the application keeps it current
    static void ResetForTests() { _width = kDefaultWidth, _height = kDefaultHeight; }

    static constexpr int kDefaultWidth = 480;
    static constexpr int kDefaultHeight = 800;

private:
    static inline int _width = kDefaultWidth;
    static inline int _height = kDefaultHeight;
};

}  // namespace engine
