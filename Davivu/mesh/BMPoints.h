#pragma once
#include "mesh/BMIndexed.h"

#include <cstdint>
#include <vector>

// A set of 3D points that merges a point with a stored one when every coordinate is
// within the match tolerance; candidates come from boxes of the search half-width.
class BMPoints : public BMIndexed {
public:
    BMPoints(double tolerance, double halfWidth);
    // Takes the tolerances and starts empty.
    BMPoints(const BMPoints& other);
    // Takes tolerances and points and indexes the points in a tree of its own.
    BMPoints& operator=(const BMPoints& other);
    ~BMPoints() override;

    void clear();
    int32_t size() const { return static_cast<int32_t>(xs.size()); }
    int32_t getIndex(const double p[3]) const;
    int32_t getIndex(double x, double y, double z) const;
    int32_t addPoint(const double p[3]);
    int32_t addPoint(double x, double y, double z);
    void getPoint(int32_t index, double* x, double* y, double* z) const;
    void getPoint(int32_t index, double p[3]) const;

private:
    static void makeBox(const double p[3], double low[3], double high[3], double halfWidth);

    double tolerance;
    double halfWidth;
    std::vector<double> xs;
    std::vector<double> ys;
    std::vector<double> zs;
};
