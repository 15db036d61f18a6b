/*
 * Supplies the compiled half of the JSON layer: the throwers and float writer that the header's
 * templates call, plus parsing and printing. JsonTryParse runs the bracket scan before handing
 * text to the library parser, and turns parse exceptions into false plus a message. No state is
 * kept between calls.
 */
#include "engine/platform/Json.h"
#include "engine/platform/JsonLimits.h"

#include <charconv>
#include <cstdlib>

namespace engine {

namespace json_detail {

void ThrowTypeError(const Json& json, const char* expected) {
    throw Json::type_error::create(302, std::string("type must be ") + expected + ", but is " + json.type_name(), &json);
}

void ThrowOutOfRange(const Json& json, const char* target) {
    throw Json::out_of_range::create(406, std::string("number ") + json.dump() + " does not fit in " + target, &json);
}

// Non-finite values become null because JSON has no form for them. For 0.1f the text is "0.1",
// which reads as the double 0.1 and narrows to 0.1f again, so that double is stored.
Json FloatToJson(float value) {
    if (!std::isfinite(value)) return Json(nullptr);
    char buffer[64];
    // One byte is held back for the terminator that strtod needs and to_chars does not write.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer) - 1, value);
    if (ec == std::errc()) {
        *end = '\0';
        const double shortest = std::strtod(buffer, nullptr);
        // Reading goes text -> double -> float; keep the shortest form only when that
        // path lands on the same float.
        if (static_cast<float>(shortest) == value) return Json(shortest);
    }
    return Json(static_cast<double>(value));
}

} // namespace json_detail

bool JsonNestsTooDeeply(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so an escaped quote does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The 64th open level passes; the 65th returns true.
            if (++depth > JsonMaxNesting) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

bool JsonTryParse(std::string_view text, Json& out, std::string* error) {
    if (JsonNestsTooDeeply(text)) {
        if (error) *error = "JSON nested deeper than " + std::to_string(JsonMaxNesting) + " levels";
        return false;
    }
    try {
        Json parsed = Json::parse(text.begin(), text.end());
        out = std::move(parsed);
        return true;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
}

std::string JsonDump(const Json& json, bool pretty) {
    // An indent of -1 prints on one line; without the replace handler dump would throw on invalid
    // UTF-8.
    return json.dump(pretty ? 4 : -1, ' ', false, Json::error_handler_t::replace);
}

} // namespace engine
