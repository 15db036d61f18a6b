#include "engine/platform/Utf8.h"

namespace engine {

namespace {

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Length of the valid sequence at offset (with its code point), or 0 when the byte
// there does not start one.
size_t ValidSequence(std::string_view text, size_t offset, char32_t& codePoint) {
    const auto at = [&](size_t i) { return static_cast<unsigned char>(text[offset + i]); };
    const size_t left = text.size() - offset;
    const unsigned char lead = at(0);
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;  // overlong
        if (lead == 0xED) high = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        if (lead == 0xF0) low = 0x90;  // overlong
        if (lead == 0xF4) high = 0x8F; // past U+10FFFF
    } else {
        return 0;
    }
    if (left < length) return 0;
    const unsigned char second = at(1);
    if (second < low || second > high) return 0;
    codePoint = (codePoint << 6) | (second & 0x3F);
    for (size_t i = 2; i < length; ++i) {
        if (!IsContinuation(at(i))) return 0;
        codePoint = (codePoint << 6) | (at(i) & 0x3F);
    }
    return length;
}

} // namespace

bool Utf8::IsValid(std::string_view text) {
    char32_t codePoint = 0;
    for (size_t offset = 0; offset < text.size();) {
        const size_t length = ValidSequence(text, offset, codePoint);
        if (length == 0) return false;
        offset += length;
    }
    return true;
}

char32_t Utf8::DecodeAt(std::string_view text, size_t& byteOffset) {
    if (byteOffset >= text.size()) return 0;
    char32_t codePoint = 0;
    const size_t length = ValidSequence(text, byteOffset, codePoint);
    if (length == 0) {
        ++byteOffset;
        return Replacement;
    }
    byteOffset += length;
    return codePoint;
}

size_t Utf8::CodePointCount(std::string_view text) {
    size_t count = 0;
    for (size_t offset = 0; offset < text.size(); ++count) DecodeAt(text, offset);
    return count;
}

size_t Utf8::Utf16Length(std::string_view text) {
    size_t units = 0;
    for (size_t offset = 0; offset < text.size();) units += DecodeAt(text, offset) > 0xFFFF ? 2 : 1;
    return units;
}

std::u32string Utf8::Decode(std::string_view text) {
    std::u32string result;
    result.reserve(text.size());
    for (size_t offset = 0; offset < text.size();) result.push_back(DecodeAt(text, offset));
    return result;
}

void Utf8::Append(std::string& out, char32_t codePoint) {
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) codePoint = Replacement;
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

std::string Utf8::Encode(char32_t codePoint) {
    std::string out;
    Append(out, codePoint);
    return out;
}

std::string Utf8::Encode(std::u32string_view codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (const char32_t codePoint : codePoints) Append(out, codePoint);
    return out;
}

size_t Utf8::ByteOffset(std::string_view text, size_t codePointIndex) {
    size_t offset = 0;
    for (size_t index = 0; index < codePointIndex && offset < text.size(); ++index) DecodeAt(text, offset);
    return offset;
}

std::string Utf8::Substring(std::string_view text, size_t start, size_t count) {
    const size_t begin = ByteOffset(text, start);
    const std::string_view rest = text.substr(begin);
    const size_t end = count == npos ? rest.size() : ByteOffset(rest, count);
    return std::string(rest.substr(0, end));
}

} // namespace engine
