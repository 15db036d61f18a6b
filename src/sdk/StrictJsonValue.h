#pragma once
// The JSON document model of the SDK layer. Everything the layer stores, checks or
// hashes is read with its strict parser (plain RFC 8259 JSON, nesting at most 64
// deep, errors with UTF-16 positions) and written with its compact canonical
// writer. Numbers keep the text they were read from, so a parsed document writes
// back character for character and its hash stays stable.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace gv {

enum class StrictJsonType { Null = 0, Bool = 1, Number = 2, String = 3, Object = 4, Array = 5 };

// The text is not strict JSON; the message says where and why.
class StrictJsonFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class StrictJsonValue;
using StrictJsonPtr = std::shared_ptr<StrictJsonValue>;

class StrictJsonValue {
    struct Key {};  // keeps construction to the factories

public:
    using Member = std::pair<std::string, StrictJsonPtr>;

    StrictJsonValue(Key, StrictJsonType type) : _type(type) {}

    // The one shared JSON null; never mutated.
    static const StrictJsonPtr& Null();

    static StrictJsonPtr FromBool(bool value);
    // Invalid UTF-8 in the text is stored as U+FFFD.
    static StrictJsonPtr FromString(std::string_view value);
    static StrictJsonPtr FromInt(int32_t value) { return FromLong(value); }
    static StrictJsonPtr FromLong(int64_t value);
    // Shortest text that reads back as the same double; NaN and infinities throw.
    static StrictJsonPtr FromDouble(double value);
    static StrictJsonPtr CreateObject();
    static StrictJsonPtr CreateArray();

    StrictJsonType Type() const { return _type; }
    bool IsNull() const { return _type == StrictJsonType::Null; }
    bool IsBool() const { return _type == StrictJsonType::Bool; }
    bool IsNumber() const { return _type == StrictJsonType::Number; }
    bool IsString() const { return _type == StrictJsonType::String; }
    bool IsObject() const { return _type == StrictJsonType::Object; }
    bool IsArray() const { return _type == StrictJsonType::Array; }

    bool BoolValue() const { return _bool; }
    const std::string& StringValue() const { return _text; }
    const std::string& RawNumberText() const { return _text; }
    bool IsStrictInteger() const { return _isStrictInteger; }
    int64_t LongValue() const { return _long; }
    double DoubleValue() const { return _double; }
    // Members in the order their keys were first inserted.
    const std::vector<Member>& ObjectMembers() const { return _members; }
    const std::vector<StrictJsonPtr>& ArrayItems() const { return _items; }

    // False (and null) unless this is an object holding the key.
    bool TryGetMember(std::string_view key, StrictJsonPtr& value) const;
    // The member or a null pointer (not the JSON null).
    StrictJsonPtr operator[](std::string_view key) const;
    // Inserts or replaces (a replaced member keeps its place); null stores the JSON
    // null. InvalidOperationError unless this is an object.
    void Set(std::string_view key, StrictJsonPtr value);
    // Appends (null appends the JSON null). InvalidOperationError unless an array.
    void Add(StrictJsonPtr item);

    bool TryGetStrictInt32(int32_t& value) const;
    bool TryGetStrictInt64(int64_t& value) const;

    // One complete document; StrictJsonFormatError otherwise.
    static StrictJsonPtr Parse(std::string_view json);
    // A null pointer fails as "no input".
    static StrictJsonPtr Parse(const char* json);
    static bool TryParse(std::string_view json, StrictJsonPtr& value);

    // Compact canonical text, no white space.
    std::string ToJson() const;
    static void AppendEscapedString(std::string& builder, std::string_view text);
    // First 8 lowercase hex digits of SHA-256 over the UTF-8 text; "00000000" for
    // an empty text. Keys and user ids reach the logs only in this form.
    static std::string Sha256HexPrefix8(std::string_view input);

private:
    friend class StrictJsonParser;

    static StrictJsonPtr MakeNumber(std::string rawText, bool isStrictInteger, int64_t longValue, double doubleValue);
    // Keys arrive already valid UTF-8 from the parser.
    void SetValidKey(std::string key, StrictJsonPtr value);
    void AppendJson(std::string& out) const;

    StrictJsonType _type;
    bool _bool = false;
    bool _isStrictInteger = false;
    int64_t _long = 0;
    double _double = 0.0;
    std::string _text;  // string value or raw number text
    std::vector<Member> _members;
    std::unordered_map<std::string, size_t> _memberIndex;
    std::vector<StrictJsonPtr> _items;
};

}  // namespace gv
