// Telemetry guard: event names, stripping of personal and secret members, caps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/StrictJsonValue.h"
#include "sdk/VelkorSdkTelemetryGuard.h"

namespace gv::test {
namespace {

using Guard = VelkorSdkTelemetryGuard;

// Names run from 1 to 64 characters: one letter plus 63 more passes, one plus 64 (65 in all) is
// refused. The first character has to be a lower-case letter, so a digit or underscore is good
// from the second place on. The accented letter arrives as two bytes above ASCII and is refused
// like the blank and the hyphen.
TEST(VelkorSdkTelemetryGuardTest, EventNames) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"a", true},
        {"shop_open_2", true},
        {"a" + std::string(63, 'z'), true},
        {"a" + std::string(64, 'z'), false},
        {"", false},
        {"Shop_open", false},
        {"2shop", false},
        {"_shop", false},
        {"shop-open", false},
        {"shop open", false},
        {"shop\xC3\xA9", false},
    };
    for (const auto& [name, valid] : cases) EXPECT_EQ(Guard::IsValidEventName(name), valid) << name;
}

TEST(VelkorSdkTelemetryGuardTest, SensitiveKeysIgnoreCaseAndSurroundingBlanks) {
    for (const char* key : {"email", "Email", " token ", "ID_TOKEN", "purchase_token", "cloud_save", "full_order_id"})
        EXPECT_TRUE(Guard::IsSensitiveKey(key)) << key;
    // A key has to match as a whole once blanks and case are set aside: "tokens" merely contains
    // "token", and "e_mail" is not folded into "email".
    for (const char* key : {"", "user", "tokens", "e_mail", "orbs"}) EXPECT_FALSE(Guard::IsSensitiveKey(key)) << key;
}

TEST(VelkorSdkTelemetryGuardTest, PreparesEventsStrippingAtEveryDepth) {
    std::string out;
    // Starts at -1 so that the 0 expected below proves the guard wrote the count.
    int stripped = -1;
    EXPECT_TRUE(Guard::TryPrepareEvent("shop_open", "  \n", out, stripped));
    EXPECT_EQ(out, "{}");
    EXPECT_EQ(stripped, 0);

    // Five members go: Email, " token ", ID_TOKEN, the one with an empty name, and password. The
    // empty name is dropped and counted although IsSensitiveKey("") is false. An object that loses
    // its last member stays as {}, so list positions hold, and 1.50 keeps its spelling.
    const std::string props =
        R"({"Email":"a@b.c","level":3,"list":[{" token ":"x","ok":true},{"ID_TOKEN":"y"},null],"":1,)"
        R"("nested":{"password":"p","n":1.50}})";
    ASSERT_TRUE(Guard::TryPrepareEvent("battle_end", props, out, stripped));
    EXPECT_EQ(out, R"({"level":3,"list":[{"ok":true},{},null],"nested":{"n":1.50}})");
    EXPECT_EQ(stripped, 5);

    const std::string longText(5000, 'q');
    ASSERT_TRUE(Guard::TryPrepareEvent("e", R"({"t":")" + longText + R"("})", out, stripped));
    EXPECT_EQ(out, R"({"t":")" + std::string(2048, 'q') + R"("})");
}

TEST(VelkorSdkTelemetryGuardTest, RefusesBadNamesPropertiesAndOversizedResults) {
    std::string out = "unchanged";
    int stripped = 9;
    EXPECT_FALSE(Guard::TryPrepareEvent("Bad", "{}", out, stripped));
    EXPECT_FALSE(Guard::TryPrepareEvent("ok", "[1,2]", out, stripped));
    EXPECT_FALSE(Guard::TryPrepareEvent("ok", R"({"a":1,})", out, stripped));
    EXPECT_FALSE(Guard::TryPrepareEvent("ok", R"({"a":NaN})", out, stripped));

    // Numbers are not capped: {"n":[1,1,...,1,<last>]} is 2k+6+len(last) bytes for k items.
    auto numbers = [](const std::string& last) {
        std::string json = "{\"n\":[";
        for (int i = 0; i < 16379; ++i) json += "1,";
        return json + last + "]}";
    };
    // Here k is 16380, so the size is 32760 + 6 + 2 = 32768, the largest accepted. One more digit
    // makes 32769 and is refused.
    ASSERT_TRUE(Guard::TryPrepareEvent("ok", numbers("10"), out, stripped));
    EXPECT_EQ(out.size(), 32768u);
    EXPECT_FALSE(Guard::TryPrepareEvent("ok", numbers("100"), out, stripped));
}

TEST(VelkorSdkTelemetryGuardTest, DiagnosticTextIsOneBoundedLine) {
    EXPECT_EQ(Guard::SanitizeDiagnosticText(""), "");
    EXPECT_EQ(Guard::SanitizeDiagnosticText(" \t \n "), "");
    // Carriage return and line feed each become a blank and are not merged, hence two blanks.
    EXPECT_EQ(Guard::SanitizeDiagnosticText("a\r\nb"), "a  b");
    EXPECT_EQ(Guard::SanitizeDiagnosticText("\n line \r"), "line");
    EXPECT_EQ(Guard::SanitizeDiagnosticText(std::string(3000, 'a')), std::string(2048, 'a'));
    // The cap counts UTF-16 units: 2047 letters then a character of two units keeps only
    // its first half, written as U+FFFD.
    EXPECT_EQ(Guard::SanitizeDiagnosticText(std::string(2047, 'a') + "\xF0\x9F\x98\x80" + "b"),
              std::string(2047, 'a') + "\xEF\xBF\xBD");
    // 2046 letters and a pair make exactly 2048 units, so the character stays whole and "b" is
    // cut.
    EXPECT_EQ(Guard::SanitizeDiagnosticText(std::string(2046, 'a') + "\xF0\x9F\x98\x80" + "b"),
              std::string(2046, 'a') + "\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace gv::test
