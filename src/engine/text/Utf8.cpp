/*
 * Converts between UTF-8 bytes and code points, putting U+FFFD in place of whatever is invalid in
 * either direction.
 */
#include "engine/text/Utf8.h"

namespace engine::Utf8 {

std::vector<char32_t> Decode(std::string_view text) {
    std::vector<char32_t> out;
    // Each code point takes at least one byte, so the byte count is enough room.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t cp = 0;
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        }
        if ((b0 & 0xE0) == 0xC0) length = 2, cp = b0 & 0x1F;
        else if ((b0 & 0xF0) == 0xE0) length = 3, cp = b0 & 0x0F;
        else if ((b0 & 0xF8) == 0xF0) length = 4, cp = b0 & 0x07;
        // A continuation or invalid lead byte leaves length at 0. Checking the remaining size here
        // keeps the loop below from reading past the end of a cut-off sequence.
        bool ok = length > 0 && i + static_cast<size_t>(length) <= text.size();
        for (int k = 1; ok && k < length; ++k) {
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            const auto b = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((b & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (b & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed.
        static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        // kMin is indexed by length: C0 80 decodes to 0, below the 0x80 that two bytes must reach,
        // so it is rejected.
        if (ok && (cp < kMin[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back(0xFFFD);
            // Only one byte is skipped, so decoding picks up again at the next valid character: E2
            // 82 41 gives U+FFFD twice, then A.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(length);
    }
    return out;
}

std::string Encode(char32_t cp) {
    std::string s;
    // Surrogates and values out of range are replaced first, so the output is always well-formed
    // UTF-8.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        s.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        s.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        s.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        s.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        s.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        s.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    return s;
}

std::string Encode(const std::vector<char32_t>& codePoints) {
    std::string s;
    for (char32_t cp : codePoints) s += Encode(cp);
    return s;
}

// Malformed bytes count as one each, as Decode returns them.
size_t CodePointCount(std::string_view text) { return Decode(text).size(); }

}  // namespace engine::Utf8
