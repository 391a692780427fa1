#pragma once
#include <cmath>

namespace kel::section {

// Coordinates and angles of a section below 1e-5 in size are stored as exactly 0.
inline double zeroIfSmall(double v) { return std::fabs(v) < 1e-5 ? 0.0 : v; }

} // namespace kel::section
