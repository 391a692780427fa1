#include "objects/KelDataNormalization.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kTiny = 1e-20;
constexpr double kFailedScore = -999999.0;

} // namespace

KelDataNormalization::KelDataNormalization(const std::vector<double>& values)
    : data(values), scores(values)
{
    controlPoints.reserve(values.size());
    for (double v : values)
        controlPoints.emplace_back(v, 1.0);
}

double KelDataNormalization::gauinv(double p, bool* ok)
{
    *ok = true;
    if (p < kTiny) {
        *ok = false;
        return -1e20;
    }
    if (p > 1.0) {
        *ok = false;
        return 1e20;
    }
    if (p == 0.5)
        return 0.0;
    constexpr double p0 = -0.322232431088, p1 = -1.0, p2 = -0.342242088547, p3 = -0.0204231210245,
                     p4 = -0.453642210148e-4;
    constexpr double q0 = 0.099348462606, q1 = 0.588581570495, q2 = 0.531103462366, q3 = 0.10353775285,
                     q4 = 0.0038560700634;
    const double pp = p > 0.5 ? 1.0 - p : p;
    const double y = std::sqrt(std::log(1.0 / (pp * pp)));
    const double x = y + ((((y * p4 + p3) * y + p2) * y + p1) * y + p0)
                             / ((((y * q4 + q3) * y + q2) * y + q1) * y + q0);
    return p < 0.5 ? -x : x;
}

void KelDataNormalization::ComputeCtrlPtsGaussianWeights()
{
    if (controlPoints.empty())
        return;
    double total = 0.0;
    for (const auto& point : controlPoints)
        total += point.second;
    const double d = std::max(total, kTiny);
    double c = 0.0;
    for (auto& point : controlPoints) {
        const double next = c + point.second / d;
        bool ok = false;
        const double score = gauinv((c + next) / 2.0, &ok);
        point.second = ok ? score : kFailedScore;
        c = next;
    }
}

unsigned KelDataNormalization::locate(double x, bool byValue) const
{
    constexpr unsigned kNone = std::numeric_limits<unsigned>::max();
    const size_t n = controlPoints.size();
    if (n < 1)
        return kNone;
    auto key = [&](size_t i) { return byValue ? controlPoints[i].first : controlPoints[i].second; };
    if (x >= key(n - 1))
        return static_cast<unsigned>(n);
    if (x < key(0))
        return kNone;
    size_t low = 0, high = n - 1;  // key(low) <= x < key(high)
    while (high - low > 1) {
        const size_t mid = (low + high) / 2;
        if (key(mid) < x)
            low = mid;
        else
            high = mid;
    }
    return static_cast<unsigned>(low);
}

double KelDataNormalization::PowerInt(double xlow, double xhigh, double ylow, double yhigh, double x,
                                      double power)
{
    if (xhigh - xlow < kTiny)
        return yhigh;
    return ylow + (yhigh - ylow) * std::pow((x - xlow) / (xhigh - xlow), power);
}

std::vector<double> KelDataNormalization::toNormalScore()
{
    // By value, then by weight; a value that is not a number sorts last, so that the
    // order stays strict.
    std::sort(controlPoints.begin(), controlPoints.end(), [](const auto& a, const auto& b) {
        const bool nanA = std::isnan(a.first), nanB = std::isnan(b.first);
        if (nanA || nanB)
            return !nanA && nanB;
        return a < b;
    });
    ComputeCtrlPtsGaussianWeights();

    // Merge runs of equal values into their first point, scored with the run's mean.
    std::vector<std::pair<double, double>> merged;
    for (size_t i = 0; i < controlPoints.size();) {
        size_t end = i + 1;
        double sum = controlPoints[i].second;
        while (end < controlPoints.size() && controlPoints[end].first == controlPoints[i].first)
            sum += controlPoints[end++].second;
        merged.emplace_back(controlPoints[i].first, sum / static_cast<double>(end - i));
        i = end;
    }
    controlPoints = std::move(merged);

    const size_t m = controlPoints.size();
    for (size_t k = 0; k < data.size(); ++k) {
        const double x = data[k];
        if (m == 1) {
            // One distinct value: no interval to interpolate in.
            scores[k] = controlPoints[0].second;
            continue;
        }
        unsigned located = locate(x, true);
        size_t j = located >= m ? m - 2 : located;
        if (x == controlPoints[0].first || located == std::numeric_limits<unsigned>::max())
            j = 0;
        j = std::min(j, m - 2);
        scores[k] = PowerInt(controlPoints[j].first, controlPoints[j + 1].first, controlPoints[j].second,
                             controlPoints[j + 1].second, x, 1.0);
    }
    return scores;
}
