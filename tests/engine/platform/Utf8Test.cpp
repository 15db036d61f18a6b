/*
 * Checks UTF-8 text handling: counting, validation, conversion to and from code points, and
 * slicing. Malformed input runs through the cases, because a bad byte must count as one code point
 * and decode to the replacement character instead of ending the call. Substring takes positions
 * and lengths in code points, while ByteOffset and DecodeAt work with byte offsets.
 */
#include "engine/platform/Utf8.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using engine::Utf8;

TEST(Utf8, CountsCodePointsAndUtf16Units) {
    struct Case {
        std::string text;
        size_t codePoints;
        size_t utf16;
    };
    // The two counts differ only for characters above U+FFFF, which need a surrogate pair: two
    // emoji and an x give 2 + 1 + 2 = 5 units.
    const Case cases[] = {
        {"", 0, 0},
        {"Mage", 4, 4},
        {"Ведьма", 6, 6},
        {"魔法师", 3, 3},
        {"🔥x🧙", 3, 5},
        {"×é", 2, 2},
        {"a\xff" "b", 3, 3},          // stray byte counts as one
        {"\xe9\xad", 2, 2},            // truncated sequence: each byte on its own
        {"\xed\xa0\x80", 3, 3},       // encoded surrogate is not valid UTF-8
        {"\xc0\xaf", 2, 2},            // overlong '/'
        {"\xf4\x90\x80\x80", 4, 4},   // past U+10FFFF
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8::CodePointCount(c.text), c.codePoints) << c.text;
        EXPECT_EQ(Utf8::Utf16Length(c.text), c.utf16) << c.text;
    }
}

TEST(Utf8, ValidityCheck) {
    EXPECT_TRUE(Utf8::IsValid("Ведьма 魔法 🔥 ×"));
    EXPECT_TRUE(Utf8::IsValid(""));
    EXPECT_TRUE(Utf8::IsValid("\xf4\x8f\xbf\xbf")); // U+10FFFF
    for (const char* bad : {"\xff", "\xe9\xad", "\xed\xa0\x80", "\xc0\xaf", "\xf4\x90\x80\x80", "\x80", "\xe0\x80\x80"})
        EXPECT_FALSE(Utf8::IsValid(bad)) << bad;
}

TEST(Utf8, DecodeEncodeRoundTrip) {
    // Includes both sides of each change in encoded length: 0x7F and 0x80, 0x7FF and 0x800, 0xFFFF
    // and 0x10000.
    const std::u32string points = {U'A', U'Ж', U'魔', U'🔥', 0x10FFFF, 0x7F, 0x80, 0x7FF, 0x800, 0xFFFF, 0x10000};
    const std::string text = Utf8::Encode(points);
    EXPECT_TRUE(Utf8::IsValid(text));
    EXPECT_EQ(Utf8::Decode(text), points);
    EXPECT_EQ(Utf8::Encode(U'🔥'), "🔥");
    // Values UTF-8 cannot carry become the replacement character.
    EXPECT_EQ(Utf8::Encode(char32_t{0xD800}), "\xEF\xBF\xBD");
    EXPECT_EQ(Utf8::Encode(char32_t{0x110000}), "\xEF\xBF\xBD");
    EXPECT_EQ(Utf8::Decode("a\xff"), (std::u32string{U'a', Utf8::Replacement}));

    // The offset moves by encoded bytes, 2 and then 4. At the end DecodeAt returns 0 and leaves it
    // at 6.
    size_t offset = 0;
    const std::string mixed = "Ж🔥";
    EXPECT_EQ(Utf8::DecodeAt(mixed, offset), U'Ж');
    EXPECT_EQ(offset, 2u);
    EXPECT_EQ(Utf8::DecodeAt(mixed, offset), U'🔥');
    EXPECT_EQ(offset, 6u);
    EXPECT_EQ(Utf8::DecodeAt(mixed, offset), 0u);
    EXPECT_EQ(offset, 6u);
}

TEST(Utf8, SubstringByCodePoints) {
    const std::string text = "Жар🔥魔法";
    EXPECT_EQ(Utf8::Substring(text, 0, 3), "Жар");
    EXPECT_EQ(Utf8::Substring(text, 3, 1), "🔥");
    EXPECT_EQ(Utf8::Substring(text, 4), "魔法");
    EXPECT_EQ(Utf8::Substring(text, 5, 100), "法");
    EXPECT_EQ(Utf8::Substring(text, 6), "");
    EXPECT_EQ(Utf8::Substring(text, 99, 2), "");
    // Three Cyrillic letters of 2 bytes and an emoji of 4 make 10. A position past the end gives
    // the text's size.
    EXPECT_EQ(Utf8::ByteOffset(text, 4), 10u);
    EXPECT_EQ(Utf8::ByteOffset(text, 50), text.size());
}

} // namespace
