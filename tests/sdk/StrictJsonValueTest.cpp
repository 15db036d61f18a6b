// The strict JSON value: what it refuses (with the exact message and UTF-16
// position), what it accepts, how it writes back and how it hashes.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/Errors.h"
#include "engine/platform/Crypto.h"
#include "sdk/StrictJsonValue.h"

namespace gv::test {
namespace {

std::string ParseError(const std::string& text) {
    try {
        StrictJsonValue::Parse(text);
    } catch (const StrictJsonFormatError& e) {
        return e.what();
    }
    return "(parsed)";
}

std::string RoundTrip(const std::string& text) { return StrictJsonValue::Parse(text)->ToJson(); }

std::string Nested(int depth, const std::string& inner) {
    return std::string(static_cast<size_t>(depth), '[') + inner + std::string(static_cast<size_t>(depth), ']');
}

struct ErrorCase {
    std::string text;
    std::string message;
};

TEST(StrictJsonValueTest, RefusesWithPositionedMessages) {
    const std::vector<ErrorCase> cases = {
        {"", "JSON input is empty."},
        {"   ", "JSON input is empty."},
        {"[1,]", "Unexpected token ']' at 3."},
        {"{\"a\":1,}", "Expected string key at 7."},
        {"{", "Expected string key at 1."},
        {"{\"a\" 1}", "Expected ':' at 5."},
        {"{\"a\":1", "Unterminated JSON object."},
        {"{\"a\":1 \"b\":2}", "Expected ',' or '}' at 7."},
        {"[1", "Unterminated JSON array."},
        {"[1 2]", "Expected ',' or ']' at 3."},
        {"[1,", "Unexpected end of JSON input."},
        {"\"abc", "Unterminated JSON string."},
        {"\"a\tb\"", "Unescaped control character in string at 2."},
        {std::string("\"a\0b\"", 5), "Unescaped control character in string at 2."},
        {"\"\\", "Unterminated escape sequence."},
        {"\"\\u12\"", "Truncated \\u escape."},
        {"\"\\u12 4\"", "Invalid \\u escape."},
        {"\"\\x\"", "Invalid escape '\\x'."},
        {"\"\\'\"", "Invalid escape '\\''."},
        {"01", "Invalid number: leading zero."},
        {"-01", "Invalid number: leading zero."},
        {"1.", "Invalid number: missing fractional digits."},
        {"1.e5", "Invalid number: missing fractional digits."},
        {"1e", "Invalid number: missing exponent digits."},
        {"1e+", "Invalid number: missing exponent digits."},
        {"-", "Invalid number: trailing '-'."},
        {"-a", "Invalid number at 1."},
        {"+1", "Unexpected token '+' at 0."},
        {".5", "Unexpected token '.' at 0."},
        {"1e400", "Number out of range: 1e400"},
        {"-1e400", "Number out of range: -1e400"},
        {"1.7976931348623159e308", "Number out of range: 1.7976931348623159e308"},
        {"tru", "Invalid literal at 0."},
        {"nul", "Invalid literal at 0."},
        {"True", "Unexpected token 'T' at 0."},
        {"nullx", "Unexpected trailing character at position 4."},
        {"NaN", "Unexpected token 'N' at 0."},
        {"Infinity", "Unexpected token 'I' at 0."},
        {"[-Infinity]", "Invalid number at 2."},
        {"'a'", "Unexpected token ''' at 0."},
        {"{'a':1}", "Expected string key at 1."},
        {"[1]/*c*/", "Unexpected trailing character at position 3."},
        {"{} {}", "Unexpected trailing character at position 3."},
        {"\xEF\xBB\xBF{}", "Unexpected token '\xEF\xBB\xBF' at 0."},  // a byte-order mark is not white space
        {"\f1", "Unexpected token '\f' at 0."},
        {"[1,,2]", "Unexpected token ',' at 3."},
        {"{,}", "Expected string key at 1."},
        {"[1]]", "Unexpected trailing character at position 3."},
        {"\"line\nbreak\"", "Unescaped control character in string at 5."},
        {"\"\x1F\"", "Unescaped control character in string at 1."},
        {"1e99999999999999999999", "Number out of range: 1e99999999999999999999"},
        {"100000000000000000000000e290", "Number out of range: 100000000000000000000000e290"},
        {"[1e]", "Invalid number: missing exponent digits."},
        {"[-]", "Invalid number at 2."},
        {"{\"a\":tru}", "Invalid literal at 5."},
        {Nested(65, "1"), "JSON nesting depth exceeded."},
        {Nested(100000, ""), "JSON nesting depth exceeded."},  // refused long before the stack runs out
    };
    for (const auto& c : cases) EXPECT_EQ(ParseError(c.text), c.message) << "input: " << c.text.substr(0, 40);
}

TEST(StrictJsonValueTest, PositionsCountUtf16Units) {
    // U+00E9 is one unit (two UTF-8 bytes), U+1F600 two units (four bytes).
    EXPECT_EQ(ParseError("[\"\xC3\xA9\" x]"), "Expected ',' or ']' at 5.");
    EXPECT_EQ(ParseError("[\"\xF0\x9F\x98\x80\" x]"), "Expected ',' or ']' at 6.");
    EXPECT_EQ(ParseError("[\"\xF0\x9F\x98\x80\",\xF0\x9F\x98\x80]"), "Unexpected token '\xF0\x9F\x98\x80' at 6.");
}

TEST(StrictJsonValueTest, AcceptsAndWritesBackCanonically) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"  {}  ", "{}"},
        {" [ 1 , true , false , null ] ", "[1,true,false,null]"},
        {"{\"a\":1,\"a\":2}", "{\"a\":2}"},
        {"{\"b\":1,\"a\":2,\"b\":3}", "{\"b\":3,\"a\":2}"},
        {"-0", "-0"},
        {"12.50", "12.50"},
        {"1E+5", "1E+5"},
        {"1e-400", "1e-400"},
        {"0.0e0", "0.0e0"},
        {"\"\\/\"", "\"/\""},
        {"\"\\u00E9\\u00e9\"", "\"\xC3\xA9\xC3\xA9\""},
        {"\"\\b\\f\\n\\r\\t\\\"\\\\\"", "\"\\b\\f\\n\\r\\t\\\"\\\\\""},
        {"\"\\u0001\\u001F\"", "\"\\u0001\\u001f\""},
        {"\"\x7F\"", "\"\x7F\""},
        {"\"\\u0000\"", "\"\\u0000\""},
        {"\"\\uD834\\uDD1E\"", "\"\xF0\x9D\x84\x9E\""},  // U+1D11E from an upper-case escaped pair
        {"\"\\ud83d\\ude00\"", "\"\xF0\x9F\x98\x80\""},         // an escaped pair is one character
        {"\"\xF0\x9F\x98\x80\"", "\"\xF0\x9F\x98\x80\""},
        {"\"\\ud83d\"", "\"\xEF\xBF\xBD\""},                    // a lone half is written as U+FFFD
        {"\"\\ude00\\ud83d\"", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},  // reversed halves are no pair
        {"\"a\xFF" "b\"", "\"a\xEF\xBF\xBD" "b\""},               // an invalid UTF-8 byte likewise
        {"{\"\":\"\"}", "{\"\":\"\"}"},
        {Nested(64, "1"), Nested(64, "1")},
        {Nested(65, ""), Nested(65, "")},
    };
    for (const auto& [text, written] : cases) {
        EXPECT_EQ(RoundTrip(text), written) << "input: " << text.substr(0, 40);
        EXPECT_EQ(RoundTrip(written), written) << "written form must be a fixed point: " << written.substr(0, 40);
    }
}

TEST(StrictJsonValueTest, NumbersKeepTextAndReadStrictIntegers) {
    struct NumberCase {
        std::string text;
        bool strict;
        int64_t longValue;
        double doubleValue;
    };
    const std::vector<NumberCase> cases = {
        {"-0", true, 0, -0.0},
        {"12.50", false, 0, 12.5},
        {"1e-400", false, 0, 0.0},
        {"-1e-400", false, 0, -0.0},
        {"1e-99999999999999999999", false, 0, 0.0},
        {"0.0000000001e-320", false, 0, 0.0},
        {"-0.0", false, 0, -0.0},
        {"0e0", false, 0, 0.0},
        {"1E5", false, 0, 1e5},
        {"-1.25e-2", false, 0, -0.0125},
        {"2.0", false, 0, 2.0},
        {"1e2", false, 0, 100.0},
        {"9223372036854775807", true, INT64_MAX, 9223372036854775807.0},
        {"-9223372036854775808", true, INT64_MIN, -9223372036854775808.0},
        {"9223372036854775808", false, 0, 9223372036854775808.0},
        {"4.9e-324", false, 0, 4.9e-324},
    };
    for (const auto& c : cases) {
        const StrictJsonPtr value = StrictJsonValue::Parse(c.text);
        ASSERT_TRUE(value->IsNumber()) << c.text;
        EXPECT_EQ(value->RawNumberText(), c.text);
        EXPECT_EQ(value->IsStrictInteger(), c.strict) << c.text;
        EXPECT_EQ(value->LongValue(), c.longValue) << c.text;
        EXPECT_EQ(value->DoubleValue(), c.doubleValue) << c.text;
        EXPECT_EQ(std::signbit(value->DoubleValue()), std::signbit(c.doubleValue)) << c.text;
    }
    int32_t i32 = 7;
    int64_t i64 = 7;
    const StrictJsonPtr big = StrictJsonValue::Parse("2147483648");
    EXPECT_TRUE(big->TryGetStrictInt64(i64));
    EXPECT_EQ(i64, 2147483648);
    EXPECT_FALSE(big->TryGetStrictInt32(i32));
    EXPECT_EQ(i32, 0);
    EXPECT_TRUE(StrictJsonValue::Parse("-2147483648")->TryGetStrictInt32(i32));
    EXPECT_EQ(i32, INT32_MIN);
    EXPECT_FALSE(StrictJsonValue::Parse("5.0")->TryGetStrictInt64(i64));
    EXPECT_FALSE(StrictJsonValue::Parse("\"5\"")->TryGetStrictInt32(i32));
}

TEST(StrictJsonValueTest, LiteralsAreSharedNullAndFreshValues) {
    const StrictJsonPtr array = StrictJsonValue::Parse("[null,null,true]");
    EXPECT_EQ(array->ArrayItems()[0], StrictJsonValue::Null());
    EXPECT_EQ(array->ArrayItems()[1], StrictJsonValue::Null());
    EXPECT_TRUE(array->ArrayItems()[2]->BoolValue());
    EXPECT_NE(StrictJsonValue::FromBool(true), StrictJsonValue::FromBool(true));
    EXPECT_EQ(ParseError("truex"), "Unexpected trailing character at position 4.");
}

TEST(StrictJsonValueTest, FactoriesAndMutation) {
    EXPECT_EQ(StrictJsonValue::FromString("")->ToJson(), "\"\"");
    EXPECT_EQ(StrictJsonValue::FromLong(-5)->ToJson(), "-5");
    EXPECT_EQ(StrictJsonValue::FromInt(INT32_MIN)->ToJson(), "-2147483648");
    EXPECT_EQ(StrictJsonValue::FromLong(INT64_MIN)->ToJson(), "-9223372036854775808");
    EXPECT_EQ(StrictJsonValue::FromString("a/\t\x01\x1F\"\\\xC3\xA9")->ToJson(), "\"a/\\t\\u0001\\u001f\\\"\\\\\xC3\xA9\"");

    for (const double d : {0.1, 1e21, 1e-7, -2.5, 5e-324, 1.7976931348623157e308}) {
        const StrictJsonPtr value = StrictJsonValue::FromDouble(d);
        EXPECT_FALSE(value->IsStrictInteger());
        EXPECT_EQ(StrictJsonValue::Parse(value->ToJson())->DoubleValue(), d) << value->ToJson();
    }
    EXPECT_EQ(StrictJsonValue::FromDouble(0.1)->ToJson(), "0.1");
    for (const double bad : {NAN, INFINITY, -INFINITY}) {
        try {
            StrictJsonValue::FromDouble(bad);
            ADD_FAILURE() << "accepted " << bad;
        } catch (const ArgumentError& e) {
            EXPECT_EQ(std::string(e.what()), "JSON does not allow NaN or Infinity. (Parameter 'value')");
        }
    }

    const StrictJsonPtr object = StrictJsonValue::CreateObject();
    object->Set("b", StrictJsonValue::FromInt(1));
    object->Set("a", nullptr);
    object->Set("b", StrictJsonValue::FromString("x"));
    EXPECT_EQ(object->ToJson(), "{\"b\":\"x\",\"a\":null}");
    EXPECT_EQ((*object)["a"], StrictJsonValue::Null());
    EXPECT_EQ((*object)["missing"], nullptr);
    EXPECT_EQ((*object)["B"], nullptr);  // keys are case-sensitive
    StrictJsonPtr found;
    EXPECT_FALSE(StrictJsonValue::FromInt(1)->TryGetMember("a", found));
    EXPECT_EQ(found, nullptr);

    const StrictJsonPtr array = StrictJsonValue::CreateArray();
    array->Add(nullptr);
    array->Add(object);
    array->Add(object);  // a child may be shared
    EXPECT_EQ(array->ToJson(), "[null,{\"b\":\"x\",\"a\":null},{\"b\":\"x\",\"a\":null}]");

    EXPECT_THROW(array->Set("a", nullptr), InvalidOperationError);
    EXPECT_THROW(object->Add(nullptr), InvalidOperationError);
    EXPECT_THROW(StrictJsonValue::Null()->Add(nullptr), InvalidOperationError);
    try {
        array->Set("a", nullptr);
    } catch (const InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "Not a JSON object.");
    }
    try {
        object->Add(nullptr);
    } catch (const InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "Not a JSON array.");
    }
}

TEST(StrictJsonValueTest, TryParseAndNullInput) {
    StrictJsonPtr value = StrictJsonValue::FromInt(1);
    EXPECT_FALSE(StrictJsonValue::TryParse("[1,]", value));
    EXPECT_EQ(value, nullptr);
    EXPECT_TRUE(StrictJsonValue::TryParse("{\"k\":[1,2]}", value));
    EXPECT_EQ(value->ToJson(), "{\"k\":[1,2]}");
    try {
        StrictJsonValue::Parse(static_cast<const char*>(nullptr));
        ADD_FAILURE();
    } catch (const StrictJsonFormatError& e) {
        EXPECT_STREQ(e.what(), "JSON input is null.");
    }
}

TEST(StrictJsonValueTest, Sha256HexPrefix8) {
    EXPECT_EQ(StrictJsonValue::Sha256HexPrefix8(""), "00000000");
    // SHA-256("abc") = ba7816bf...
    EXPECT_EQ(StrictJsonValue::Sha256HexPrefix8("abc"), "ba7816bf");
    const std::string key = "tx-\xC3\xA9-42";
    EXPECT_EQ(StrictJsonValue::Sha256HexPrefix8(key), engine::Sha256Hex(key).substr(0, 8));
}

}  // namespace
}  // namespace gv::test
