#pragma once
// The image library, loaded on the first picture decoded or written rather than with the
// program: it brings a dozen format libraries of its own, which would all be mapped and
// linked before main. The first picture is usually the splash logo, rasterised on a worker
// while the window opens, so the library loads there.

#include <SDL2/SDL_image.h>

namespace engine {

struct SdlImageLibrary {
    decltype(&::IMG_Load_RW) Load_RW;
    decltype(&::IMG_LoadSizedSVG_RW) LoadSizedSVG_RW;
    decltype(&::IMG_SavePNG_RW) SavePNG_RW;

    // Loads the library once (any thread; later calls wait for the first); null when it or
    // one of its entry points is missing, in which case no picture loads.
    static const SdlImageLibrary* Load();
};

} // namespace engine
