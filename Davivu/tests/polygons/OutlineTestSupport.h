#pragma once
// Small outlines and readers shared by the outline-operation tests.
#include "polygons/KelPolygon.h"

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace kel::test {

// x, y pairs (z = 0 unless zs gives them), added with the validating append, closed.
inline std::shared_ptr<KelPolygon> outlineOf(const std::vector<double>& xy,
                                             const std::vector<double>& zs = {},
                                             bool close = true)
{
    auto p = std::make_shared<KelPolygon>();
    for (size_t i = 0; i + 1 < xy.size(); i += 2)
        p->addControlPoint(xy[i], xy[i + 1], i / 2 < zs.size() ? zs[i / 2] : 0.0);
    if (close)
        p->close();
    return p;
}

struct OutlinePoint {
    double x, y, z;
};

inline std::vector<OutlinePoint> pointsOf(const KelPolygon& p)
{
    std::vector<OutlinePoint> out;
    for (int32_t i = 0; i < p.size(); ++i) {
        OutlinePoint q{};
        p.getControlPoint(i, &q.x, &q.y, &q.z);
        out.push_back(q);
    }
    return out;
}

// True when the outline's points, appended with the validating edits, close: no edge
// crosses another.
inline bool ringIsSimple(const KelPolygon& p)
{
    KelPolygon rebuilt;
    for (const OutlinePoint& q : pointsOf(p))
        if (!rebuilt.addControlPoint(q.x, q.y, 0))
            return false;
    return rebuilt.close();
}

inline std::string xyText(const KelPolygon& p)
{
    std::ostringstream s;
    s.precision(17);
    for (const OutlinePoint& q : pointsOf(p))
        s << q.x << ' ' << q.y << ' ';
    return s.str();
}

inline std::string xyText(const std::vector<double>& xy)
{
    std::ostringstream s;
    s.precision(17);
    for (double v : xy)
        s << v << ' ';
    return s.str();
}

// A star-shaped outline of n vertices around (cx, cy), counter-clockwise.
inline std::vector<double> starOutline(int n, double inner, double outer, double cx = 0.0,
                                       double cy = 0.0)
{
    const double pi = 3.141592653589793;
    std::vector<double> xy;
    for (int k = 0; k < n; ++k) {
        const double r = k % 2 == 0 ? outer : inner;
        const double a = pi / 2 + 2 * pi * k / n;
        xy.push_back(cx + r * std::cos(a));
        xy.push_back(cy + r * std::sin(a));
    }
    return xy;
}

} // namespace kel::test
