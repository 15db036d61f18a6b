/*
 * Expands numbered placeholders such as {0}, {1,8} or {0,-5:x} in one pass over the format. The
 * small readers advance a shared index through the text, and the first malformed item ends the
 * call with false.
 */
#include "services/CompositeFormat.h"

namespace gv {
namespace {

// Exclusive limit for indexes and widths: 999999 passes, 1000000 fails. Checking after each digit
// also keeps the int from overflowing.
constexpr int MaxNumber = 1000000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void SkipSpaces(std::string_view s, size_t& i) {
    while (i < s.size() && s[i] == ' ') ++i;
}

bool ReadNumber(std::string_view s, size_t& i, int& value) {
    if (i >= s.size() || !IsDigit(s[i])) return false;
    value = 0;
    while (i < s.size() && IsDigit(s[i])) {
        value = value * 10 + (s[i] - '0');
        if (value >= MaxNumber) return false;
        ++i;
    }
    return true;
}

// Width counts code points so padding lines up for any script.
size_t CodePoints(std::string_view s) {
    size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so a two-byte letter
    // counts as one.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

bool CompositeFormat::TryFormat(std::string_view format, const std::vector<FormatArg>& args, std::string& out) {
    std::string result;
    result.reserve(format.size() + 16);
    size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                result += '}';
                i += 2;
                continue;
            }
            return false;
        }
        if (c != '{') {
            result += c;
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            result += '{';
            i += 2;
            continue;
        }
        ++i;
        int index = 0;
        // The index must follow the brace directly: "{ 0}" fails, while "{0 , 5}" is accepted.
        if (!ReadNumber(format, i, index)) return false;
        SkipSpaces(format, i);
        int width = 0;
        bool leftAlign = false;
        if (i < format.size() && format[i] == ',') {
            ++i;
            SkipSpaces(format, i);
            if (i < format.size() && format[i] == '-') {
                leftAlign = true;
                ++i;
            }
            if (!ReadNumber(format, i, width)) return false;
            SkipSpaces(format, i);
        }
        if (i < format.size() && format[i] == ':') {
            // Anything after the colon is skipped without effect, because the arguments already
            // supply finished text.
            ++i;
            while (i < format.size() && format[i] != '}') {
                if (format[i] == '{') return false;
                ++i;
            }
        }
        if (i >= format.size() || format[i] != '}') return false;
        ++i;
        if (index >= static_cast<int>(args.size())) return false;
        const std::string& text = args[static_cast<size_t>(index)].Text();
        size_t length = CodePoints(text);
        // Compared before subtracting, since the unsigned difference would wrap for text longer
        // than the width. "abc" in {0,5} gets two spaces in front, in {0,-5} two behind.
        size_t pad = static_cast<size_t>(width) > length ? static_cast<size_t>(width) - length : 0;
        if (!leftAlign) result.append(pad, ' ');
        result += text;
        if (leftAlign) result.append(pad, ' ');
    }
    // Assigned only on success, so a failed call leaves the caller's string as it was.
    out = std::move(result);
    return true;
}

}  // namespace gv
