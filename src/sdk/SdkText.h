#pragma once
// Text rules of the SDK layer. Outside texts are measured the way the platform
// SDK counts them: in UTF-16 code units. "White space" and "blank" follow the
// platform's Unicode white-space set; case-insensitive comparison folds to upper
// case per character, so only letters that upper-case to ASCII can match the
// ASCII needles and keys the layer compares against.

#include <cstddef>
#include <string>
#include <string_view>

namespace gv {

class SdkText {
public:
    static bool IsWhiteSpace(char32_t codePoint);
    static bool IsBlank(std::string_view text);
    static std::string Trim(std::string_view text);

    // Invalid UTF-8 bytes become U+FFFD; valid text comes back unchanged.
    static std::string ToValidUtf8(std::string_view text);
    static std::u16string ToUtf16(std::string_view utf8);
    // Unpaired surrogates are written as U+FFFD.
    static std::string FromUtf16(std::u16string_view utf16);

    // At most `maxUnits` UTF-16 code units of the text; a character whose second
    // half would fall past the cut leaves a lone half, written as U+FFFD.
    static std::string TruncateUtf16(std::string_view text, size_t maxUnits);

    static std::string ToUpperInvariant(std::string_view text);
    static bool EqualsIgnoreCase(std::string_view a, std::string_view b);
    // False when either text is empty.
    static bool ContainsIgnoreCase(std::string_view haystack, std::string_view needle);
};

}  // namespace gv
