#include "engine/core/Screen.h"

namespace engine {

void Screen::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) return;  // minimised windows report 0
    _width = width;
    _height = height;
}

}  // namespace engine
