/*
 * Builds each text from integer digits after rounding, with FormatStatFloat handing over to
 * FormatOneDecimal when the value is not close to a whole number.
 */
#include "core/NumberText.h"

#include <cmath>
#include <cstdlib>

#include "core/Numeric.h"

namespace gv {

std::string FormatOneDecimal(double value) {
    if (!std::isfinite(value)) return "0";
    // Tenths as a whole number, so the decimal digit comes from one half-to-even rounding.
    const double tenths = RoundHalfEven(value * 10.0);
    if (std::fabs(tenths) >= 9.0e17) return std::to_string(static_cast<long long>(RoundHalfEven(value)));
    const long long t = static_cast<long long>(tenths);
    const long long whole = std::llabs(t) / 10;
    const long long digit = std::llabs(t) % 10;
    // The sign comes from t because whole loses it below one: -0.3 gives t = -3, whole 0, digit 3
    // and "-0.3", while -0.04 rounds to t = 0 and prints "0".
    std::string text = (t < 0 ? "-" : "") + std::to_string(whole);
    if (digit != 0) text += "." + std::to_string(digit);
    return text;
}

std::string FormatStatFloat(double value) {
    if (!std::isfinite(value)) return "0";
    const double rounded = RoundHalfEven(value);
    if (std::fabs(value - rounded) < 0.001) {
        const long long whole = static_cast<long long>(rounded);
        return std::to_string(whole == 0 ? 0LL : whole);
    }
    return FormatOneDecimal(value);
}

std::string FormatTwoDigits(int value) {
    // Widened first, since the absolute value of the smallest int does not fit in an int.
    const long long v = value;
    std::string digits = std::to_string(std::llabs(v));
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return (v < 0 ? "-" : "") + digits;
}

std::string FormatLevelTag(int level) { return "Lv." + std::to_string(level); }

std::string FormatSigned(int value) { return (value >= 0 ? "+" : "") + std::to_string(value); }

}  // namespace gv
