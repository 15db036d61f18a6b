#pragma once
// A font family as text asks for it: a regular and a bold face, then the
// fallback faces tried for characters the family lacks (the CJK face).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/FontFace.h"

namespace engine {

class Font {
public:
    static constexpr std::string_view DefaultFamily = "DejaVu Sans";
    static constexpr std::string_view DefaultCjkFamily = "WenQuanYi Micro Hei";

    // Starts fontconfig on a worker, so the first Find does not read its configuration;
    // the first Find waits for it. Call from the thread that uses fonts.
    static void BeginWarmUp();
    // The family by fontconfig name; null when no face of it is installed.
    static std::shared_ptr<Font> Find(std::string_view family);
    // Find, or the default family when that one is missing (one warning).
    static std::shared_ptr<Font> FindOrDefault(std::string_view family);
    static std::shared_ptr<Font> Default();
    // A font from explicit files (tests, bundled fonts); bold may be empty.
    static std::shared_ptr<Font> FromFiles(std::string name, const std::string& regularPath,
                                           const std::string& boldPath = {});

    // Makes `alias` a name for an installed family (its bold face as the
    // regular one when `boldFace`), so text can ask for the names its
    // designs use; false, and nothing registered, when the family is missing.
    static bool RegisterAlias(std::string_view alias, std::string_view family, bool boldFace);

    // The CJK fallback: a file path set by the game's settings, else found through fontconfig.
    static void SetCjkFallbackPath(std::string path);
    // Forgets the faces, and the glyphs drawn from them.
    static void ResetForTests();

    const std::string& Name() const { return _name; }
    // The face that draws this character: the family's own, else the first fallback
    // that has it, else the family's (which shows its missing-glyph box).
    FontFace* FaceFor(char32_t codePoint, bool bold);
    FontFace* Primary(bool bold) const { return bold && _bold ? _bold.get() : _regular.get(); }

private:
    std::string _name;
    std::shared_ptr<FontFace> _regular;
    std::shared_ptr<FontFace> _bold;
};

}  // namespace engine
