/*
 * Builds the object text in one pass over the pairs, in the order given, and picks the written
 * form from the type each value holds. Repeated keys are written again, not merged.
 */
#include "sdk/bridge/Json.h"

#include <cmath>
#include <cstdio>

namespace gv {

std::string Json::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '"': out += "\\\""; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c; break;
        }
    }
    return out;
}

std::string Json::Object(std::initializer_list<Pair> keyValuePairs) {
    std::string out = "{";
    bool first = true;
    for (const Pair& pair : keyValuePairs) {
        if (!first) out += ',';
        first = false;
        out += '"';
        // Only text values go through Escape, so a key must not contain quotes or backslashes.
        out += pair.key;
        out += "\":";
        if (std::holds_alternative<std::nullptr_t>(pair.value)) {
            out += "null";
        } else if (const auto* text = std::get_if<std::string>(&pair.value)) {
            out += '"';
            out += Escape(*text);
            out += '"';
        } else if (const auto* flag = std::get_if<bool>(&pair.value)) {
            out += *flag ? "true" : "false";
        } else if (const auto* whole = std::get_if<int64_t>(&pair.value)) {
            out += std::to_string(*whole);
        } else {
            char buffer[32];
            // Seventeen significant digits let a finite double read back exactly, so 0.1 is
            // written as 0.10000000000000001. The longest such text has 24 characters and fits the
            // buffer.
            std::snprintf(buffer, sizeof buffer, "%.17g", std::get<double>(pair.value));
            out += buffer;
        }
    }
    out += '}';
    return out;
}

}  // namespace gv
