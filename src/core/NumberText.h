#pragma once
// The game's number texts, identical in every language: decimal points are always '.',
// and every rounding is half to even. Shared by all widgets and dialogs so a number reads
// the same wherever it is shown.
#include <string>

namespace gv {

// The value with at most one decimal, trailing zero dropped ("12", "12.5", "-0.3").
std::string FormatOneDecimal(double value);
// A whole number when within 0.001 of one, else FormatOneDecimal (12.0004 -> "12").
std::string FormatStatFloat(double value);
// At least two digits ("07", "12", "123"; negatives keep their sign: "-05").
std::string FormatTwoDigits(int value);
// "Lv.7".
std::string FormatLevelTag(int level);
// "+25" (a negative value keeps its own sign: "-3").
std::string FormatSigned(int value);

}  // namespace gv
