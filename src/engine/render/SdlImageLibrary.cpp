#include "engine/render/SdlImageLibrary.h"

#include "engine/platform/SharedLibrary.h"

namespace engine {

const SdlImageLibrary* SdlImageLibrary::Load() {
    return SharedLibrary::LoadTable<SdlImageLibrary>(GLV_SDL2_IMAGE_SONAME, [](SharedLibrary& library,
                                                                               SdlImageLibrary& image) {
        return library.Resolve(image.Load_RW, "IMG_Load_RW") &&
               library.Resolve(image.LoadSizedSVG_RW, "IMG_LoadSizedSVG_RW") &&
               library.Resolve(image.SavePNG_RW, "IMG_SavePNG_RW");
    });
}

} // namespace engine
