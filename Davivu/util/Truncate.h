#pragma once
#include <limits>

namespace kel {

// A double truncated toward zero. NaN and values outside the integer's range give
// its lowest value, as the x86 conversion instructions do.
template <class Int>
Int truncateTowardZero(double x)
{
    constexpr double kLow = static_cast<double>(std::numeric_limits<Int>::min());
    constexpr double kHigh = -kLow;  // 2^31 or 2^63, exactly representable
    if (!(x > kLow - 1.0 && x < kHigh))
        return std::numeric_limits<Int>::min();
    return static_cast<Int>(x);
}

} // namespace kel
