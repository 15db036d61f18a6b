#pragma once
// Size of the drawable area in pixels (the window's, or the reference size headless).
#include "engine/core/MathTypes.h"

namespace engine {

class Screen {
public:
    static int Width() { return _width; }
    static int Height() { return _height; }
    static void SetSize(int width, int height);  // the application keeps it current
    static void ResetForTests() { _width = kDefaultWidth, _height = kDefaultHeight, _hasSafeArea = false; }

    // The part of the screen clear of notches and system bars, in pixels (origin
    // bottom-left); the whole screen unless the platform (or a test) set one.
    static Rect SafeArea() {
        return _hasSafeArea ? _safeArea : Rect(0.f, 0.f, static_cast<float>(_width), static_cast<float>(_height));
    }
    static void SetSafeArea(Rect area) { _safeArea = area, _hasSafeArea = true; }
    static void ClearSafeArea() { _hasSafeArea = false; }

    static constexpr int kDefaultWidth = 480;
    static constexpr int kDefaultHeight = 800;

private:
    static inline int _width = kDefaultWidth;
    static inline int _height = kDefaultHeight;
    static inline Rect _safeArea{};
    static inline bool _hasSafeArea = false;
};

}  // namespace engine
