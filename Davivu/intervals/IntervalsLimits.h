#pragma once

// A distance or coordinate bound larger than any in a drill-hole model: "none yet".
inline constexpr double kNoDistance = 1e60;
