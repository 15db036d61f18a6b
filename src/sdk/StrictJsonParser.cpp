/*
 * Reads one JSON document by recursive descent and builds a StrictJsonValue tree. Parse converts
 * the text to UTF-16 and demands exactly one value with nothing but white space around it.
 * ParseValue picks a reader from the first character, and the object and array readers call back
 * into it for their contents. All of them share one cursor, _pos, which each reader leaves just
 * past what it consumed. Any error throws StrictJsonFormatError through Fail, so a caller gets a
 * whole tree or none.
 */
#include "sdk/StrictJsonParser.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "sdk/SdkText.h"

namespace gv {

namespace {

// Being noreturn lets ParseValue and ParseLiteral end in a Fail call without a return after it.
[[noreturn]] void Fail(const std::string& message) { throw StrictJsonFormatError(message); }

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// from_chars reports both overflow and underflow as out of range; the decimal
// exponent of the first significant digit tells which one it was.
bool UnderflowsToZero(const std::string& number) {
    // A leading minus is skipped so that index counts mantissa digits only; the point is not
    // counted either.
    size_t i = number[0] == '-' ? 1 : 0;
    int64_t digitsBeforePoint = 0;
    int64_t firstSignificant = -1;  // index among all mantissa digits
    int64_t index = 0;
    bool inFraction = false;
    for (; i < number.size(); ++i) {
        const char c = number[i];
        if (c == '.') {
            inFraction = true;
            continue;
        }
        if (c == 'e' || c == 'E') break;
        if (firstSignificant < 0 && c != '0') firstSignificant = index;
        if (!inFraction) ++digitsBeforePoint;
        ++index;
    }
    int64_t exponent = 0;
    if (i < number.size()) {
        ++i;
        bool negative = false;
        if (number[i] == '+' || number[i] == '-') negative = number[i++] == '-';
        for (; i < number.size(); ++i) {
            // Accumulation stops once the exponent reaches 1,000,000,000, so a very long run of
            // exponent digits cannot overflow int64_t, and the sign of the result still comes out
            // right.
            if (exponent < 1'000'000'000) exponent = exponent * 10 + (number[i] - '0');
        }
        if (negative) exponent = -exponent;
    }
    // A mantissa of zeros only is zero whatever its exponent says.
    if (firstSignificant < 0) return true;
    // The bracket is the power of ten of the first non-zero digit. For "0.001e-400" there is one
    // digit before the point and the 1 has index 3, so the sum is -400 + (1 - 3 - 1) = -403, an
    // underflow. For "1e400" it is 400 + (1 - 0 - 1) = 400, an overflow.
    return exponent + (digitsBeforePoint - firstSignificant - 1) < 0;
}

}  // namespace

StrictJsonPtr StrictJsonParser::Parse(std::string_view json) {
    StrictJsonParser parser(SdkText::ToUtf16(json));
    parser.SkipWhiteSpace();
    if (parser.AtEnd()) Fail("JSON input is empty.");
    StrictJsonPtr value = parser.ParseValue(0);
    parser.SkipWhiteSpace();
    // Catches a second value or stray text after the document, as in "1 2", which fails at
    // position 2.
    if (!parser.AtEnd()) Fail("Unexpected trailing character at position " + std::to_string(parser._pos) + ".");
    return value;
}

void StrictJsonParser::SkipWhiteSpace() {
    while (_pos < _text.size()) {
        const char16_t c = _text[_pos];
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') return;
        ++_pos;
    }
}

std::string StrictJsonParser::CharacterAt(size_t pos) const {
    // A high surrogate takes the following unit with it, so a message shows the whole character
    // and not half of one. The bounds test comes first, so a high surrogate at the very end is
    // taken alone.
    const size_t count = pos + 1 < _text.size() && _text[pos] >= 0xD800 && _text[pos] <= 0xDBFF ? 2 : 1;
    return SdkText::FromUtf16(std::u16string_view(_text).substr(pos, count));
}

StrictJsonPtr StrictJsonParser::ParseValue(int depth) {
    // Depth is the number of containers around the value: 0 for the root, 1 for a member of the
    // root, and so on. The limit also bounds the recursion, so deeply nested input ends in an
    // error instead of using up the stack.
    if (depth > MaxDepth) Fail("JSON nesting depth exceeded.");
    SkipWhiteSpace();
    if (AtEnd()) Fail("Unexpected end of JSON input.");
    switch (_text[_pos]) {
        case u'"': return StrictJsonValue::FromString(SdkText::FromUtf16(ParseString()));
        case u'{': return ParseObject(depth + 1);
        case u'[': return ParseArray(depth + 1);
        case u't':
        case u'f':
        case u'n': return ParseLiteral();
        default:
            if (_text[_pos] == u'-' || IsDigit(_text[_pos])) return ParseNumber();
            Fail("Unexpected token '" + CharacterAt(_pos) + "' at " + std::to_string(_pos) + ".");
    }
}

StrictJsonPtr StrictJsonParser::ParseObject(int depth) {
    auto object = StrictJsonValue::CreateObject();
    ++_pos;
    SkipWhiteSpace();
    if (!AtEnd() && _text[_pos] == u'}') {
        ++_pos;
        return object;
    }
    for (;;) {
        SkipWhiteSpace();
        // A comma loops back to here, so a trailing comma as in {"a":1,} fails for want of a key.
        if (AtEnd() || _text[_pos] != u'"') Fail("Expected string key at " + std::to_string(_pos) + ".");
        std::string key = SdkText::FromUtf16(ParseString());
        SkipWhiteSpace();
        if (AtEnd() || _text[_pos] != u':') Fail("Expected ':' at " + std::to_string(_pos) + ".");
        ++_pos;
        // A repeated key is not an error: the later value replaces the earlier one in the earlier
        // one's place. {"a":1,"b":2,"a":3} ends up as a=3, b=2, in that order.
        object->SetValidKey(std::move(key), ParseValue(depth));
        SkipWhiteSpace();
        if (AtEnd()) Fail("Unterminated JSON object.");
        if (_text[_pos] == u',') {
            ++_pos;
            continue;
        }
        if (_text[_pos] == u'}') {
            ++_pos;
            return object;
        }
        Fail("Expected ',' or '}' at " + std::to_string(_pos) + ".");
    }
}

StrictJsonPtr StrictJsonParser::ParseArray(int depth) {
    auto array = StrictJsonValue::CreateArray();
    ++_pos;
    SkipWhiteSpace();
    if (!AtEnd() && _text[_pos] == u']') {
        ++_pos;
        return array;
    }
    for (;;) {
        // After a comma a value is mandatory, so [1,] fails in ParseValue with ']' as the
        // unexpected token.
        array->Add(ParseValue(depth));
        SkipWhiteSpace();
        if (AtEnd()) Fail("Unterminated JSON array.");
        if (_text[_pos] == u',') {
            ++_pos;
            continue;
        }
        if (_text[_pos] == u']') {
            ++_pos;
            return array;
        }
        Fail("Expected ',' or ']' at " + std::to_string(_pos) + ".");
    }
}

StrictJsonPtr StrictJsonParser::ParseLiteral() {
    const std::u16string_view rest = std::u16string_view(_text).substr(_pos);
    // Only the prefix is compared. For "truex" the literal is accepted and the caller then rejects
    // the x, as a trailing character or as a missing comma or bracket.
    if (rest.substr(0, 4) == u"true") {
        _pos += 4;
        return StrictJsonValue::FromBool(true);
    }
    if (rest.substr(0, 5) == u"false") {
        _pos += 5;
        return StrictJsonValue::FromBool(false);
    }
    if (rest.substr(0, 4) == u"null") {
        _pos += 4;
        return StrictJsonValue::Null();
    }
    Fail("Invalid literal at " + std::to_string(_pos) + ".");
}

std::u16string StrictJsonParser::ParseString() {
    std::u16string value;
    ++_pos;
    for (;;) {
        if (AtEnd()) Fail("Unterminated JSON string.");
        const char16_t c = _text[_pos];
        if (c == u'"') {
            ++_pos;
            return value;
        }
        // Raw line breaks and tabs are refused too; inside a string they must be written as
        // escapes.
        if (c < 0x20) Fail("Unescaped control character in string at " + std::to_string(_pos) + ".");
        if (c != u'\\') {
            value.push_back(c);
            ++_pos;
            continue;
        }
        ++_pos;
        if (AtEnd()) Fail("Unterminated escape sequence.");
        const char16_t escape = _text[_pos++];
        switch (escape) {
            case u'"': value.push_back(u'"'); break;
            case u'\\': value.push_back(u'\\'); break;
            case u'/': value.push_back(u'/'); break;
            case u'b': value.push_back(0x08); break;
            case u'f': value.push_back(0x0C); break;
            case u'n': value.push_back(0x0A); break;
            case u'r': value.push_back(0x0D); break;
            case u't': value.push_back(0x09); break;
            case u'u': {
                // _pos is at most the text length here, since the escape letter was just read, so
                // the subtraction cannot wrap around.
                if (_text.size() - _pos < 4) Fail("Truncated \\u escape.");
                char16_t unit = 0;
                for (int k = 0; k < 4; ++k) {
                    const int digit = HexDigit(_text[_pos + static_cast<size_t>(k)]);
                    if (digit < 0) Fail("Invalid \\u escape.");
                    unit = static_cast<char16_t>((unit << 4) | digit);
                }
                _pos += 4;
                value.push_back(unit);
                break;
            }
            // The escape character has already been consumed, hence the step back by one.
            default: Fail("Invalid escape '\\" + CharacterAt(_pos - 1) + "'.");
        }
    }
}

StrictJsonPtr StrictJsonParser::ParseNumber() {
    const size_t start = _pos;
    bool integerText = true;
    if (_text[_pos] == u'-') {
        ++_pos;
        if (AtEnd()) Fail("Invalid number: trailing '-'.");
    }
    if (_text[_pos] == u'0') {
        ++_pos;
        // Zero may only stand alone before a point or exponent, so 0.5 passes and 01 fails.
        if (!AtEnd() && IsDigit(_text[_pos])) Fail("Invalid number: leading zero.");
    } else if (_text[_pos] >= u'1' && _text[_pos] <= u'9') {
        while (!AtEnd() && IsDigit(_text[_pos])) ++_pos;
    } else {
        Fail("Invalid number at " + std::to_string(_pos) + ".");
    }
    if (!AtEnd() && _text[_pos] == u'.') {
        integerText = false;
        ++_pos;
        if (AtEnd() || !IsDigit(_text[_pos])) Fail("Invalid number: missing fractional digits.");
        while (!AtEnd() && IsDigit(_text[_pos])) ++_pos;
    }
    if (!AtEnd() && (_text[_pos] == u'e' || _text[_pos] == u'E')) {
        integerText = false;
        ++_pos;
        if (!AtEnd() && (_text[_pos] == u'+' || _text[_pos] == u'-')) ++_pos;
        if (AtEnd() || !IsDigit(_text[_pos])) Fail("Invalid number: missing exponent digits.");
        while (!AtEnd() && IsDigit(_text[_pos])) ++_pos;
    }
    // Only ASCII digits, signs, points and exponent letters got here.
    std::string raw(_text.begin() + static_cast<std::ptrdiff_t>(start), _text.begin() + static_cast<std::ptrdiff_t>(_pos));
    const char* first = raw.data();
    const char* last = raw.data() + raw.size();

    double number = 0.0;
    const auto converted = std::from_chars(first, last, number);
    if (converted.ec == std::errc::result_out_of_range) {
        // Too small is accepted as zero and too large is an error: 1e-400 reads as 0, 1e400 fails.
        // The sign is kept, so -1e-400 gives -0.0.
        if (!UnderflowsToZero(raw)) Fail("Number out of range: " + raw);
        number = raw[0] == '-' ? -0.0 : 0.0;
    } else if (converted.ec != std::errc() || converted.ptr != last || !std::isfinite(number)) {
        Fail("Number out of range: " + raw);
    }

    int64_t integer = 0;
    bool strictInteger = false;
    // Only text without a point or exponent can be a strict integer, so 1.0 and 1e3 are not.
    // Integer text beyond the int64_t range, such as 9223372036854775808, is still a valid number
    // but has just its double value.
    if (integerText) {
        const auto asInteger = std::from_chars(first, last, integer);
        strictInteger = asInteger.ec == std::errc() && asInteger.ptr == last;
    }
    return StrictJsonValue::MakeNumber(std::move(raw), strictInteger, integer, number);
}

}  // namespace gv
