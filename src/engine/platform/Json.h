#pragma once

// JSON records by field name.
//
//   struct LevelEntry { std::string levelId; int32_t waves = 10; std::vector<Wave> list; };
//   GLV_JSON_RECORD(LevelEntry, levelId, waves, list)   // same namespace as LevelEntry
//
// Reading rules (at every depth, also inside lists and maps):
//  - a missing key keeps the field's current value (its default for a fresh record);
//  - null reads as an empty string / empty list / empty map; null for a record or a
//    number keeps the current value;
//  - a value of the wrong kind (a string where a number is expected, a number where a
//    record is expected, ...) throws nlohmann's type_error;
//  - a fractional number read into an integer truncates as nlohmann does, but one out of
//    the integer's range (or an integer out of range) throws out_of_range instead of
//    wrapping or invoking undefined behaviour;
//  - enumerations travel as their underlying integer.
// Floats are written with the shortest text that reads back as the same float.

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::ordered_json;

namespace json_detail {

template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T> struct IsStringMap : std::false_type {};
template <class V, class C, class A> struct IsStringMap<std::map<std::string, V, C, A>> : std::true_type {};
template <class V, class H, class E, class A>
struct IsStringMap<std::unordered_map<std::string, V, H, E, A>> : std::true_type {};

[[noreturn]] void ThrowTypeError(const Json& json, const char* expected);
[[noreturn]] void ThrowOutOfRange(const Json& json, const char* target);

// Float written through its shortest decimal form so files read "0.1", not
// "0.10000000149011612", and read back bit-identical.
Json FloatToJson(float value);

template <class T>
void ReadInteger(const Json& json, T& out) {
    using Limits = std::numeric_limits<T>;
    if (json.is_number_unsigned()) {
        const auto value = json.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(Limits::max())) ThrowOutOfRange(json, "integer");
        out = static_cast<T>(value);
    } else if (json.is_number_integer()) {
        const auto value = json.get<std::int64_t>();
        if constexpr (std::is_signed_v<T>) {
            if (value < static_cast<std::int64_t>(Limits::min()) || value > static_cast<std::int64_t>(Limits::max()))
                ThrowOutOfRange(json, "integer");
        } else {
            if (value < 0 || static_cast<std::uint64_t>(value) > static_cast<std::uint64_t>(Limits::max()))
                ThrowOutOfRange(json, "integer");
        }
        out = static_cast<T>(value);
    } else if (json.is_number_float()) {
        const double value = std::trunc(json.get<double>());
        // Both bounds are exact in double: 0 or -2^n below, 2^digits above.
        const double lower = static_cast<double>(Limits::min());
        const double upper = std::ldexp(1.0, Limits::digits);
        if (!std::isfinite(value) || value < lower || value >= upper) ThrowOutOfRange(json, "integer");
        out = static_cast<T>(value);
    } else {
        ThrowTypeError(json, "number");
    }
}

template <class T>
void Read(const Json& json, T& out);

template <class T>
void ReadList(const Json& json, T& out) {
    if (!json.is_array()) ThrowTypeError(json, "array");
    T result;
    result.reserve(json.size());
    for (const auto& item : json) {
        typename T::value_type element{};
        Read(item, element);
        result.push_back(std::move(element));
    }
    out = std::move(result);
}

template <class T>
void ReadMap(const Json& json, T& out) {
    if (!json.is_object()) ThrowTypeError(json, "object");
    T result;
    for (const auto& [key, item] : json.items()) {
        typename T::mapped_type element{};
        Read(item, element);
        result.insert_or_assign(key, std::move(element));
    }
    out = std::move(result);
}

template <class T>
void Read(const Json& json, T& out) {
    if constexpr (std::is_same_v<T, std::string>) {
        if (json.is_null()) out.clear();
        else out = json.get<std::string>();
    } else if constexpr (IsVector<T>::value) {
        if (json.is_null()) out.clear();
        else ReadList(json, out);
    } else if constexpr (IsStringMap<T>::value) {
        if (json.is_null()) out.clear();
        else ReadMap(json, out);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_null()) out = json.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        if (json.is_null()) return;
        std::underlying_type_t<T> raw{};
        ReadInteger(json, raw);
        out = static_cast<T>(raw);
    } else if constexpr (std::is_integral_v<T>) {
        if (!json.is_null()) ReadInteger(json, out);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (json.is_null()) return;
        if (!json.is_number()) ThrowTypeError(json, "number");
        const double value = json.get<double>();
        if constexpr (sizeof(T) < sizeof(double)) {
            // Past max + half an ulp the value would round to infinity.
            const double limit = std::ldexp(2.0 - std::ldexp(1.0, -std::numeric_limits<T>::digits),
                                            std::numeric_limits<T>::max_exponent - 1);
            if (std::fabs(value) >= limit) ThrowOutOfRange(json, "float");
        }
        out = static_cast<T>(value);
    } else {
        // Records (GLV_JSON_RECORD) and anything else nlohmann knows; get_to keeps
        // the current values of a record's missing keys.
        json.get_to(out);
    }
}

template <class T>
Json Write(const T& value) {
    if constexpr (std::is_same_v<T, float>) {
        return FloatToJson(value);
    } else if constexpr (std::is_enum_v<T>) {
        return Json(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (IsVector<T>::value) {
        Json array = Json::array();
        for (const auto& item : value) array.push_back(Write(static_cast<typename T::value_type>(item)));
        return array;
    } else if constexpr (IsStringMap<T>::value) {
        Json object = Json::object();
        for (const auto& [key, item] : value) object[key] = Write(item);
        return object;
    } else {
        return Json(value);
    }
}

template <class T>
void ReadField(const Json& json, const char* key, T& field) {
    const auto it = json.find(key);
    if (it != json.end()) Read(*it, field);
}

// A record reads from an object; null keeps every field as it is.
inline bool BeginRecord(const Json& json) {
    if (json.is_null()) return false;
    if (!json.is_object()) ThrowTypeError(json, "object");
    return true;
}

} // namespace json_detail

// Parses text into a document; false (with a message in *error) on malformed text
// or nesting deeper than JsonMaxNesting levels (engine/platform/JsonLimits.h).
bool JsonTryParse(std::string_view text, Json& out, std::string* error = nullptr);

// Pretty: 4-space indent. UTF-8 out; invalid UTF-8 in strings becomes U+FFFD.
std::string JsonDump(const Json& json, bool pretty = true);

// Parses and maps text onto `out`, starting from the values `out` already has.
// Never throws: false (and `out` untouched) on malformed text, a top-level null, or
// any type or range error.
template <class T>
bool JsonFromText(std::string_view text, T& out, std::string* error = nullptr) {
    Json document;
    if (!JsonTryParse(text, document, error)) return false;
    if (document.is_null()) {
        if (error) *error = "document is null";
        return false;
    }
    try {
        T result = out;
        json_detail::Read(document, result);
        out = std::move(result);
        return true;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
}

template <class T>
std::string JsonToText(const T& value, bool pretty = true) {
    return JsonDump(json_detail::Write(value), pretty);
}

} // namespace engine

// FOR_EACH over up to a few hundred arguments (rescanned through GLV_JSON_EXPAND).
#define GLV_JSON_PARENS ()
#define GLV_JSON_EXPAND(...) GLV_JSON_EXPAND4(GLV_JSON_EXPAND4(GLV_JSON_EXPAND4(GLV_JSON_EXPAND4(__VA_ARGS__))))
#define GLV_JSON_EXPAND4(...) GLV_JSON_EXPAND3(GLV_JSON_EXPAND3(GLV_JSON_EXPAND3(GLV_JSON_EXPAND3(__VA_ARGS__))))
#define GLV_JSON_EXPAND3(...) GLV_JSON_EXPAND2(GLV_JSON_EXPAND2(GLV_JSON_EXPAND2(GLV_JSON_EXPAND2(__VA_ARGS__))))
#define GLV_JSON_EXPAND2(...) GLV_JSON_EXPAND1(GLV_JSON_EXPAND1(GLV_JSON_EXPAND1(GLV_JSON_EXPAND1(__VA_ARGS__))))
#define GLV_JSON_EXPAND1(...) __VA_ARGS__
#define GLV_JSON_FOR_EACH(macro, ...) __VA_OPT__(GLV_JSON_EXPAND(GLV_JSON_FOR_EACH_HELPER(macro, __VA_ARGS__)))
#define GLV_JSON_FOR_EACH_HELPER(macro, first, ...) \
    macro(first) __VA_OPT__(GLV_JSON_FOR_EACH_AGAIN GLV_JSON_PARENS(macro, __VA_ARGS__))
#define GLV_JSON_FOR_EACH_AGAIN() GLV_JSON_FOR_EACH_HELPER

#define GLV_JSON_WRITE_FIELD(field) glvJson[#field] = ::engine::json_detail::Write(glvRecord.field);
#define GLV_JSON_READ_FIELD(field) ::engine::json_detail::ReadField(glvJson, #field, glvRecord.field);

// Place after the record, in the record's namespace. A record in an unnamed namespace may be only
// read or only written, so neither half warns when unused.
#define GLV_JSON_RECORD(Type, ...)                                                   \
    [[maybe_unused]] inline void to_json(::engine::Json& glvJson, const Type& glvRecord) {           \
        glvJson = ::engine::Json::object();                                         \
        GLV_JSON_FOR_EACH(GLV_JSON_WRITE_FIELD, __VA_ARGS__)                        \
    }                                                                               \
    [[maybe_unused]] inline void from_json(const ::engine::Json& glvJson, Type& glvRecord) { \
        if (!::engine::json_detail::BeginRecord(glvJson)) return;                   \
        GLV_JSON_FOR_EACH(GLV_JSON_READ_FIELD, __VA_ARGS__)                         \
    }
