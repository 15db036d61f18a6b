// Text rules of the SDK layer: the platform's white space, case folding toward the
// ASCII keys it compares against, and UTF-16 lengths.

#include <gtest/gtest.h>

#include <string>

#include "sdk/SdkText.h"
#include "sdk/VelkorSdkTelemetryGuard.h"

namespace gv::test {
namespace {

TEST(SdkTextTest, UnicodeWhiteSpaceIsTrimmedAndBlank) {
    const std::string ideographicSpace = "\xE3\x80\x80";
    const std::string noBreakSpace = "\xC2\xA0";
    EXPECT_EQ(SdkText::Trim(ideographicSpace + " a b\t" + noBreakSpace), "a b");
    EXPECT_TRUE(SdkText::IsBlank(ideographicSpace + "\n\v\f\r" + noBreakSpace));
    EXPECT_TRUE(SdkText::IsBlank(""));
    EXPECT_FALSE(SdkText::IsBlank("\xE2\x80\x8B"));  // a zero-width space is not white space
    EXPECT_EQ(SdkText::Trim("\xE2\x80\x8B" "a"), "\xE2\x80\x8B" "a");
}

TEST(SdkTextTest, CaseFoldingMatchesLettersThatUpperCaseToAscii) {
    EXPECT_EQ(SdkText::ToUpperInvariant("network_error \xC3\xA9"), "NETWORK_ERROR \xC3\xA9");
    // A dotless i upper-cases to I, so it cannot hide a sensitive member name.
    EXPECT_TRUE(VelkorSdkTelemetryGuard::IsSensitiveKey("ema\xC4\xB1l"));
    EXPECT_TRUE(SdkText::ContainsIgnoreCase("Code EXP\xC4\xB1RED", "expired"));
    EXPECT_FALSE(SdkText::EqualsIgnoreCase("orb", "orbs"));
}

TEST(SdkTextTest, Utf16Conversions) {
    EXPECT_EQ(SdkText::ToUtf16("a\xC3\xA9\xF0\x9F\x98\x80").size(), 4u);
    EXPECT_EQ(SdkText::FromUtf16(u"a\xD83D"), "a\xEF\xBF\xBD");
    EXPECT_EQ(SdkText::FromUtf16(u"\xDE00\xD83D\xDE00"), "\xEF\xBF\xBD\xF0\x9F\x98\x80");
    EXPECT_EQ(SdkText::ToValidUtf8("a\xFF\xC3"), "a\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(SdkText::TruncateUtf16("ab\xF0\x9F\x98\x80", 3), "ab\xEF\xBF\xBD");
    EXPECT_EQ(SdkText::TruncateUtf16("ab\xF0\x9F\x98\x80", 4), "ab\xF0\x9F\x98\x80");
    EXPECT_EQ(SdkText::TruncateUtf16("ab", 0), "");
}

}  // namespace
}  // namespace gv::test
