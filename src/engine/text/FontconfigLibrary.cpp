/*
 * Fills a table of fontconfig function pointers from the library opened at run time.
 */
#include "engine/text/FontconfigLibrary.h"

#include "engine/platform/SharedLibrary.h"

namespace engine {

const FontconfigLibrary* FontconfigLibrary::Load() {
    return SharedLibrary::LoadTable<FontconfigLibrary>(GLV_FONTCONFIG_SONAME, [](SharedLibrary& library,
                                                                                 FontconfigLibrary& fc) {
        // The chain stops at the first name that does not resolve and returns false, so a partly
        // filled table is reported as a failure. A pointer added to the struct needs its own
        // Resolve here.
        return library.Resolve(fc.Init, "FcInit") && library.Resolve(fc.NameParse, "FcNameParse") &&
               library.Resolve(fc.ConfigSubstitute, "FcConfigSubstitute") &&
               library.Resolve(fc.DefaultSubstitute, "FcDefaultSubstitute") &&
               library.Resolve(fc.FontMatch, "FcFontMatch") && library.Resolve(fc.PatternDestroy, "FcPatternDestroy") &&
               library.Resolve(fc.PatternGetString, "FcPatternGetString") &&
               library.Resolve(fc.PatternGetInteger, "FcPatternGetInteger");
    });
}

}  // namespace engine
