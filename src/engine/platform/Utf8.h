#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// UTF-8 helpers. Lengths and indexes the game states in characters count code
// points. Malformed input never fails: each byte that does not start a valid
// sequence (overlong forms, surrogates and values past U+10FFFF included) reads as
// one U+FFFD.
class Utf8 {
public:
    static constexpr char32_t Replacement = 0xFFFD;
    static constexpr size_t npos = std::string_view::npos;

    static bool IsValid(std::string_view text);
    static size_t CodePointCount(std::string_view text);
    // Length in UTF-16 code units (characters past U+FFFF take two).
    static size_t Utf16Length(std::string_view text);

    // Decodes the code point starting at byteOffset and moves byteOffset past it.
    // At or past the end it returns 0 and leaves byteOffset alone.
    static char32_t DecodeAt(std::string_view text, size_t& byteOffset);
    static std::u32string Decode(std::string_view text);

    // Code points that UTF-8 cannot carry (surrogates, past U+10FFFF) encode as U+FFFD.
    static void Append(std::string& out, char32_t codePoint);
    static std::string Encode(char32_t codePoint);
    static std::string Encode(std::u32string_view codePoints);

    // Byte offset of the code point with that index; text.size() when past the end.
    static size_t ByteOffset(std::string_view text, size_t codePointIndex);
    // Up to `count` code points from code point `start` (clamped to the text).
    static std::string Substring(std::string_view text, size_t start, size_t count = npos);
};

} // namespace engine
