/*
 * Trims, cuts, converts and compares UTF-8 text without regard to locale. The methods walk the
 * text one code point at a time through Utf8::DecodeAt, which moves the offset on, and rebuild
 * output with Utf8::Append. Case-blind comparison rests on one folding step, so equality and
 * search agree on which letters match.
 */
#include "sdk/SdkText.h"

#include "engine/platform/Utf8.h"

namespace gv {

namespace {

using engine::Utf8;

// Folds ASCII letters and the two special cases below; other letters stay as they are, so é and É
// remain different.
char32_t FoldUpper(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 32;
    if (c == 0x0131) return U'I';  // dotless i
    if (c == 0x017F) return U'S';  // long s
    return c;
}

bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

bool SdkText::IsWhiteSpace(char32_t c) {
    if ((c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680) return true;
    if (c >= 0x2000 && c <= 0x200A) return true;
    return c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Empty text counts as blank.
bool SdkText::IsBlank(std::string_view text) {
    size_t offset = 0;
    while (offset < text.size()) {
        if (!IsWhiteSpace(Utf8::DecodeAt(text, offset))) return false;
    }
    return true;
}

std::string SdkText::Trim(std::string_view text) {
    // These start values mean nothing found yet; all-blank text leaves them so and gives an empty
    // result. For two spaces, "ab" and a space, begin becomes 2 and end 4.
    size_t begin = text.size();
    size_t end = 0;
    size_t offset = 0;
    while (offset < text.size()) {
        const size_t start = offset;
        if (!IsWhiteSpace(Utf8::DecodeAt(text, offset))) {
            if (begin == text.size()) begin = start;
            end = offset;
        }
    }
    if (begin >= end) return {};
    return std::string(text.substr(begin, end - begin));
}

std::string SdkText::ToValidUtf8(std::string_view text) {
    if (Utf8::IsValid(text)) return std::string(text);
    std::string out;
    out.reserve(text.size() + 8);
    size_t offset = 0;
    while (offset < text.size()) Utf8::Append(out, Utf8::DecodeAt(text, offset));
    return out;
}

std::u16string SdkText::ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    size_t offset = 0;
    while (offset < utf8.size()) {
        const char32_t c = Utf8::DecodeAt(utf8, offset);
        if (c >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600: its top bits give 0xD83D and its low ten bits
            // 0xDE00.
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

std::string SdkText::FromUtf16(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        const char16_t u = utf16[i];
        if (IsHighSurrogate(u) && i + 1 < utf16.size() && IsLowSurrogate(utf16[i + 1])) {
            const char32_t c = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            Utf8::Append(out, c);
            // The low half was used with the high one, so step over it.
            ++i;
        } else {
            Utf8::Append(out, u);  // a lone surrogate encodes as U+FFFD
        }
    }
    return out;
}

// Counts UTF-16 units but cuts at the start of a character, so no UTF-8 sequence is split.
std::string SdkText::TruncateUtf16(std::string_view text, size_t maxUnits) {
    size_t units = 0;
    size_t offset = 0;
    while (offset < text.size()) {
        const size_t start = offset;
        const char32_t c = Utf8::DecodeAt(text, offset);
        const size_t width = c >= 0x10000 ? 2 : 1;
        if (units + width > maxUnits) {
            std::string out = ToValidUtf8(text.substr(0, start));
            // One unit is left when a surrogate pair straddles the limit, and the replacement
            // character fills it. With a limit of 2, "a" and an emoji become "a" and U+FFFD; with
            // a limit of 1, just "a".
            if (units < maxUnits) Utf8::Append(out, Utf8::Replacement);
            return out;
        }
        units += width;
    }
    return ToValidUtf8(text);
}

std::string SdkText::ToUpperInvariant(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t offset = 0;
    while (offset < text.size()) Utf8::Append(out, FoldUpper(Utf8::DecodeAt(text, offset)));
    return out;
}

bool SdkText::EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return ToUpperInvariant(a) == ToUpperInvariant(b);
}

bool SdkText::ContainsIgnoreCase(std::string_view haystack, std::string_view needle) {
    // An empty needle is never found, unlike in std::string::find, which would match it at the
    // start.
    if (haystack.empty() || needle.empty()) return false;
    return ToUpperInvariant(haystack).find(ToUpperInvariant(needle)) != std::string::npos;
}

}  // namespace gv
