/*
 * Implements the JSON tree: every node is one StrictJsonValue whose type decides which fields
 * count. Factories create the nodes, Set and Add fill the containers, and the parser uses the same
 * internal helpers for the values it reads. An object keeps its members in a vector for order and
 * a map from key to vector position for lookup, and both must change together. ToJson walks the
 * tree through AppendJson into a single string.
 */
#include "sdk/StrictJsonValue.h"

#include <charconv>
#include <cmath>

#include "core/Errors.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/Utf8.h"
#include "sdk/SdkText.h"
#include "sdk/StrictJsonParser.h"

namespace gv {

// Every null in every tree can point at this one node. Set and Add refuse it by its type, so it
// cannot gain contents through them.
const StrictJsonPtr& StrictJsonValue::Null() {
    static const StrictJsonPtr null = std::make_shared<StrictJsonValue>(Key{}, StrictJsonType::Null);
    return null;
}

StrictJsonPtr StrictJsonValue::FromBool(bool value) {
    auto result = std::make_shared<StrictJsonValue>(Key{}, StrictJsonType::Bool);
    result->_bool = value;
    return result;
}

StrictJsonPtr StrictJsonValue::FromString(std::string_view value) {
    auto result = std::make_shared<StrictJsonValue>(Key{}, StrictJsonType::String);
    result->_text = SdkText::ToValidUtf8(value);
    return result;
}

StrictJsonPtr StrictJsonValue::FromLong(int64_t value) {
    // The integer is kept exactly beside the double, which rounds above 2^53: 9007199254740993 has
    // the double value 9007199254740992, yet TryGetStrictInt64 returns it unrounded.
    return MakeNumber(std::to_string(value), true, value, static_cast<double>(value));
}

StrictJsonPtr StrictJsonValue::FromDouble(double value) {
    if (!std::isfinite(value)) throw ArgumentError("JSON does not allow NaN or Infinity. (Parameter 'value')");
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    // A value made from a double never counts as a strict integer, even a whole one. 5.0 is
    // written as 5 and TryGetStrictInt32 refuses it here, but the same text parsed again is
    // accepted. The 64-byte buffer is ample for the shortest form of a double.
    return MakeNumber(std::string(buffer, written.ptr), false, 0, value);
}

StrictJsonPtr StrictJsonValue::CreateObject() { return std::make_shared<StrictJsonValue>(Key{}, StrictJsonType::Object); }

StrictJsonPtr StrictJsonValue::CreateArray() { return std::make_shared<StrictJsonValue>(Key{}, StrictJsonType::Array); }

StrictJsonPtr StrictJsonValue::MakeNumber(std::string rawText, bool isStrictInteger, int64_t longValue, double doubleValue) {
    auto result = std::make_shared<StrictJsonValue>(Key{}, StrictJsonType::Number);
    result->_text = std::move(rawText);
    result->_isStrictInteger = isStrictInteger;
    // A number that is not a strict integer reports a LongValue of 0, so check IsStrictInteger
    // before using it.
    result->_long = isStrictInteger ? longValue : 0;
    result->_double = doubleValue;
    return result;
}

bool StrictJsonValue::TryGetMember(std::string_view key, StrictJsonPtr& value) const {
    value = nullptr;
    if (_type != StrictJsonType::Object) return false;
    const auto it = _memberIndex.find(std::string(key));
    if (it == _memberIndex.end()) return false;
    // A member holding JSON null is found and yields the null node; an absent key yields a null
    // pointer. Callers can therefore tell the two apart.
    value = _members[it->second].second;
    return true;
}

StrictJsonPtr StrictJsonValue::operator[](std::string_view key) const {
    StrictJsonPtr value;
    TryGetMember(key, value);
    return value;
}

void StrictJsonValue::Set(std::string_view key, StrictJsonPtr value) {
    if (_type != StrictJsonType::Object) throw InvalidOperationError("Not a JSON object.");
    // The key is cleaned first because SetValidKey expects valid UTF-8.
    SetValidKey(SdkText::ToValidUtf8(key), std::move(value));
}

void StrictJsonValue::SetValidKey(std::string key, StrictJsonPtr value) {
    if (!value) value = Null();
    const auto it = _memberIndex.find(key);
    if (it != _memberIndex.end()) {
        // Only the value changes, so the member's position and its index entry stay right.
        _members[it->second].second = std::move(value);
        return;
    }
    // The size before the append is the new member's position, so the index entry must be made
    // first. The key is copied here because the next line moves it away. Members are never
    // removed, so stored positions do not go stale.
    _memberIndex.emplace(key, _members.size());
    _members.emplace_back(std::move(key), std::move(value));
}

void StrictJsonValue::Add(StrictJsonPtr item) {
    if (_type != StrictJsonType::Array) throw InvalidOperationError("Not a JSON array.");
    _items.push_back(item ? std::move(item) : Null());
}

bool StrictJsonValue::TryGetStrictInt32(int32_t& value) const {
    value = 0;
    if (_type != StrictJsonType::Number || !_isStrictInteger) return false;
    // The range test comes before the cast: 2147483648 gives false and leaves 0 in value instead
    // of wrapping to a negative number.
    if (_long < INT32_MIN || _long > INT32_MAX) return false;
    value = static_cast<int32_t>(_long);
    return true;
}

bool StrictJsonValue::TryGetStrictInt64(int64_t& value) const {
    value = 0;
    if (_type != StrictJsonType::Number || !_isStrictInteger) return false;
    value = _long;
    return true;
}

StrictJsonPtr StrictJsonValue::Parse(std::string_view json) { return StrictJsonParser::Parse(json); }

StrictJsonPtr StrictJsonValue::Parse(const char* json) {
    // Checked here because building a string_view from a null pointer is undefined behavior.
    if (json == nullptr) throw StrictJsonFormatError("JSON input is null.");
    return StrictJsonParser::Parse(json);
}

bool StrictJsonValue::TryParse(std::string_view json, StrictJsonPtr& value) {
    try {
        value = StrictJsonParser::Parse(json);
        return true;
    } catch (const StrictJsonFormatError&) {
        // Only format errors become false, with the output cleared; other exceptions, such as a
        // failed allocation, pass through to the caller.
        value = nullptr;
        return false;
    }
}

std::string StrictJsonValue::ToJson() const {
    std::string out;
    out.reserve(128);
    AppendJson(out);
    return out;
}

void StrictJsonValue::AppendJson(std::string& out) const {
    switch (_type) {
        case StrictJsonType::Null: out += "null"; break;
        case StrictJsonType::Bool: out += _bool ? "true" : "false"; break;
        // The stored text is written, not the double, so 1.50 stays 1.50 and a long integer loses
        // no digits.
        case StrictJsonType::Number: out += _text; break;
        case StrictJsonType::String: AppendEscapedString(out, _text); break;
        case StrictJsonType::Object: {
            out.push_back('{');
            bool first = true;
            for (const auto& [key, value] : _members) {
                if (!first) out.push_back(',');
                first = false;
                AppendEscapedString(out, key);
                out.push_back(':');
                if (value) value->AppendJson(out);
                else out += "null";
            }
            out.push_back('}');
            break;
        }
        case StrictJsonType::Array: {
            out.push_back('[');
            bool first = true;
            for (const auto& item : _items) {
                if (!first) out.push_back(',');
                first = false;
                if (item) item->AppendJson(out);
                else out += "null";
            }
            out.push_back(']');
            break;
        }
    }
}

void StrictJsonValue::AppendEscapedString(std::string& builder, std::string_view text) {
    static constexpr char Hex[] = "0123456789abcdef";
    // Invalid text is repaired and passed in once more; the second call gets valid UTF-8 and goes
    // straight on, so the recursion is one level deep.
    if (!engine::Utf8::IsValid(text)) {
        AppendEscapedString(builder, SdkText::ToValidUtf8(text));
        return;
    }
    builder.push_back('"');
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': builder += "\\\""; break;
            case '\\': builder += "\\\\"; break;
            case 0x08: builder += "\\b"; break;
            case 0x09: builder += "\\t"; break;
            case 0x0A: builder += "\\n"; break;
            case 0x0C: builder += "\\f"; break;
            case 0x0D: builder += "\\r"; break;
            default:
                if (c < 0x20) {
                    builder += "\\u00";
                    builder.push_back(Hex[c >> 4]);
                    builder.push_back(Hex[c & 0xF]);
                } else {
                    builder.push_back(ch);
                }
        }
    }
    builder.push_back('"');
}

std::string StrictJsonValue::Sha256HexPrefix8(std::string_view input) {
    if (input.empty()) return "00000000";
    // Eight hex digits are 32 bits, so two texts can share a prefix; it suits a log label, not a
    // unique key.
    return engine::Sha256Hex(SdkText::ToValidUtf8(input)).substr(0, 8);
}

}  // namespace gv
