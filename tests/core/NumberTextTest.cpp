// The game's invariant number texts.
#include <gtest/gtest.h>

#include "core/NumberText.h"

namespace gv {
namespace {

// Ties go to the even digit: 12.25 lies between 12.2 and 12.3 and gives "12.2", while 12.35 gives
// "12.4" and 0.05 gives "0". A whole result drops its decimal, and -0.04 loses its sign along with
// its digits.
TEST(NumberTextTest, OneDecimalAndStatFloatRoundHalfToEvenWithAPoint) {
    struct Case { double v; const char* oneDecimal; const char* stat; };
    for (Case c : {Case{12.0, "12", "12"}, Case{12.5, "12.5", "12.5"}, Case{12.0004, "12", "12"},
                   Case{12.25, "12.2", "12.2"}, Case{12.35, "12.4", "12.4"}, Case{0.05, "0", "0"},
                   Case{-0.3, "-0.3", "-0.3"}, Case{-0.04, "0", "0"}, Case{2.5, "2.5", "2.5"},
                   Case{1.96, "2", "2"}, Case{1234.56, "1234.6", "1234.6"}, Case{0.9995, "1", "1"}}) {
        EXPECT_EQ(FormatOneDecimal(c.v), c.oneDecimal) << c.v;
        EXPECT_EQ(FormatStatFloat(c.v), c.stat) << c.v;
    }
    // Positive infinity has no digits to print, so the text falls back to "0".
    EXPECT_EQ(FormatStatFloat(1.0 / 0.0), "0");
}

TEST(NumberTextTest, PaddedLevelAndSignedTexts) {
    EXPECT_EQ(FormatTwoDigits(7), "07");
    EXPECT_EQ(FormatTwoDigits(0), "00");
    EXPECT_EQ(FormatTwoDigits(123), "123");
    // The padding counts digits and not the sign, so -5 still gets its zero.
    EXPECT_EQ(FormatTwoDigits(-5), "-05");
    EXPECT_EQ(FormatLevelTag(7), "Lv.7");
    EXPECT_EQ(FormatSigned(25), "+25");
    EXPECT_EQ(FormatSigned(0), "+0");
    EXPECT_EQ(FormatSigned(-3), "-3");
}

}  // namespace
}  // namespace gv
