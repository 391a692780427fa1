#pragma once
#include <utility>
#include <vector>

// Normal scores of a sample: each value is replaced by the standard normal quantile
// of its rank's midpoint probability, tied values sharing the mean of their scores.
// The quantile is the rational approximation of Odeh and Evans (1974).
class KelDataNormalization {
public:
    explicit KelDataNormalization(const std::vector<double>& values);

    // Runs the transform (once per object) and returns one score per datum, in the
    // order of the data. A sample of one distinct value scores 0 everywhere.
    std::vector<double> toNormalScore();

private:
    void ComputeCtrlPtsGaussianWeights();
    // The standard normal quantile of p; false in the flag beyond the usable range.
    static double gauinv(double p, bool* ok);
    // Bisection over the control points by value or by score: the index j with
    // key[j] < x <= key[j+1]; the point count at or above the last key; the largest
    // unsigned number below the first key or without points.
    unsigned locate(double x, bool byValue) const;
    static double PowerInt(double xlow, double xhigh, double ylow, double yhigh, double x, double power);

    std::vector<std::pair<double, double>> controlPoints;  // value, then weight or score
    std::vector<double> data;
    std::vector<double> scores;
};
