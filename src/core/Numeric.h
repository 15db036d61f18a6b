#pragma once
// Rounding and guarded float-to-int conversions shared by every rule of the game.
#include <cmath>
#include <cstdint>
#include <limits>

namespace gv {

// "Rounded" in the game's rules always means half to even (the default FP rounding mode).
inline float RoundHalfEven(float v) { return std::nearbyint(v); }
inline double RoundHalfEven(double v) { return std::nearbyint(v); }

namespace detail {
template <class Int>
Int ClampToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
    if (v <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    return static_cast<Int>(v);
}
}  // namespace detail

// NaN gives 0; infinities and out-of-range values saturate.
inline int SafeTruncToInt(double v) { return detail::ClampToInt<int>(std::trunc(v)); }
inline int SafeFloorToInt(double v) { return detail::ClampToInt<int>(std::floor(v)); }
inline int SafeCeilToInt(double v) { return detail::ClampToInt<int>(std::ceil(v)); }
inline int SafeRoundToInt(double v) { return detail::ClampToInt<int>(std::nearbyint(v)); }
inline int64_t SafeTruncToInt64(double v) { return detail::ClampToInt<int64_t>(std::trunc(v)); }

}  // namespace gv
