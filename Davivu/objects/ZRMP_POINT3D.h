#pragma once

#include <cstdint>
#include <tuple>
#include <vector>

// A plain point record for containers and searches. Ordered by x, then y, then z,
// each descending; equal when the three coordinates are exactly equal. The tag is
// carried along and not read by the point operations.
struct ZRMP_POINT3D {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    int32_t tag = 0;

    void toTab(double p[3]) const;
    void fromTab(const double p[3]);
    void pushTo(std::vector<double>& list) const;
    double distance(const ZRMP_POINT3D& other) const;
    double distance(double px, double py, double pz) const;
    double distance(const double p[3]) const;
    double distance(const std::tuple<double, double, double>& p) const;
    bool operator<(const ZRMP_POINT3D& other) const;
    bool operator==(const ZRMP_POINT3D& other) const;
};
