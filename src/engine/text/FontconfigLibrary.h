#pragma once
// fontconfig, loaded while the program runs rather than linked with it: the game asks it for
// a few faces by family name, and loading it with the program would add its libraries to
// what is mapped and linked before main. The font warm-up opens it on a worker.

#include <fontconfig/fontconfig.h>

namespace engine {

struct FontconfigLibrary {
    decltype(&::FcInit) Init;
    decltype(&::FcNameParse) NameParse;
    decltype(&::FcConfigSubstitute) ConfigSubstitute;
    decltype(&::FcDefaultSubstitute) DefaultSubstitute;
    decltype(&::FcFontMatch) FontMatch;
    decltype(&::FcPatternDestroy) PatternDestroy;
    decltype(&::FcPatternGetString) PatternGetString;
    decltype(&::FcPatternGetInteger) PatternGetInteger;

    // The loaded library; null (logged once) when it or one of its entry points is missing.
    static const FontconfigLibrary* Load();
};

} // namespace engine
