#include "engine/text/FontconfigLibrary.h"

#include <optional>

#include "engine/platform/SharedLibrary.h"

namespace engine {
namespace {

std::optional<FontconfigLibrary> Open() {
    static SharedLibrary library(GLV_FONTCONFIG_SONAME);
    if (!library.IsOpen()) return std::nullopt;
    FontconfigLibrary fc{};
    const bool complete =
        library.Resolve(fc.Init, "FcInit") && library.Resolve(fc.NameParse, "FcNameParse") &&
        library.Resolve(fc.ConfigSubstitute, "FcConfigSubstitute") &&
        library.Resolve(fc.DefaultSubstitute, "FcDefaultSubstitute") && library.Resolve(fc.FontMatch, "FcFontMatch") &&
        library.Resolve(fc.PatternDestroy, "FcPatternDestroy") &&
        library.Resolve(fc.PatternGetString, "FcPatternGetString") &&
        library.Resolve(fc.PatternGetInteger, "FcPatternGetInteger");
    if (!complete) return std::nullopt;
    return fc;
}

}  // namespace

const FontconfigLibrary* FontconfigLibrary::Load() {
    // A function-local static: a second caller waits for the first one's load.
    static const std::optional<FontconfigLibrary> library = Open();
    return library ? &*library : nullptr;
}

}  // namespace engine
