#include "engine/render/SdlImageLibrary.h"

#include <optional>

#include "engine/platform/SharedLibrary.h"

namespace engine {
namespace {

std::optional<SdlImageLibrary> Open() {
    static SharedLibrary library(GLV_SDL2_IMAGE_SONAME);
    if (!library.IsOpen()) return std::nullopt;
    SdlImageLibrary image{};
    if (!library.Resolve(image.Load_RW, "IMG_Load_RW") || !library.Resolve(image.LoadSizedSVG_RW, "IMG_LoadSizedSVG_RW") ||
        !library.Resolve(image.SavePNG, "IMG_SavePNG"))
        return std::nullopt;
    return image;
}

} // namespace

const SdlImageLibrary* SdlImageLibrary::Load() {
    static const std::optional<SdlImageLibrary> library = Open();
    return library ? &*library : nullptr;
}

} // namespace engine
