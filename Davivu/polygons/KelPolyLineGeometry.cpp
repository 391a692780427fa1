#include "polygons/KelPolyLine.h"

#include "geometry/GeometryBasic.h"
#include "geometry/GeometryShapes.h"
#include "objects/KelDeque.h"
#include "objects/KelPoint3D.h"
#include "polygons/KelPolygon.h"

#include <array>
#include <cmath>

namespace {

constexpr double kAlongTolerance = 1e-5;

double dist3(const double a[3], const double b[3])
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

// The point at distance s from a along the segment a-b.
void along(const double a[3], const double b[3], double s, double out[3])
{
    const double len = dist3(a, b);
    for (int k = 0; k < 3; ++k)
        out[k] = len > 0.0 ? a[k] + (b[k] - a[k]) * s / len : a[k];
}

} // namespace

std::vector<double> KelPolyLine::segmentEnds() const
{
    std::vector<double> ends;
    double total = 0.0;
    for (int32_t i = 0; i + 1 < getCount(); ++i) {
        double a[3];
        double b[3];
        pointAt(i, a);
        pointAt(i + 1, b);
        total += dist3(a, b);
        ends.push_back(total);
    }
    return ends;
}

double KelPolyLine::length(bool closed) const
{
    const int32_t n = getCount();
    if (n < 2)
        return 0.0;
    double total = length(0, n - 1);
    if (closed) {
        double a[3];
        double b[3];
        pointAt(n - 1, a);
        pointAt(0, b);
        total += dist3(a, b);
    }
    return total;
}

double KelPolyLine::length(int32_t i, int32_t j) const
{
    double total = 0.0;
    for (int32_t k = std::min(i, j); k < std::max(i, j); ++k) {
        double a[3];
        double b[3];
        pointAt(k, a);
        pointAt(k + 1, b);
        total += dist3(a, b);
    }
    return total;
}

void KelPolyLine::getPoint(double s, double* x, double* y, double* z) const
{
    if (getCount() < 2)
        return;
    const std::vector<double> ends = segmentEnds();
    size_t k = 0;
    while (k + 1 < ends.size() && ends[k] < s)
        ++k;
    if (s > ends[k] + kAlongTolerance)
        return;
    const double before = k == 0 ? 0.0 : ends[k - 1];
    double a[3];
    double b[3];
    double p[3];
    pointAt(static_cast<int32_t>(k), a);
    pointAt(static_cast<int32_t>(k) + 1, b);
    along(a, b, s - before, p);
    if (x)
        *x = p[0];
    if (y)
        *y = p[1];
    if (z)
        *z = p[2];
}

void KelPolyLine::centroid(double* x, double* y, double* z) const
{
    const int32_t n = getCount();
    std::vector<double> xyz(3 * static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        pointAt(i, &xyz[3 * i]);
    double c[3] = {0.0, 0.0, 0.0};
    GeometryShapes::polygon_centroid_3d(n, xyz.data(), c);
    *x = c[0];
    *y = c[1];
    *z = c[2];
}

void KelPolyLine::getBox(double* min, double* max) const
{
    if (empty()) {
        for (int k = 0; k < 3; ++k)
            min[k] = max[k] = 0.0;
        return;
    }
    for (int k = 0; k < 3; ++k) {
        min[k] = 1e60;
        max[k] = -1e60;
    }
    for (int32_t i = 0; i < getCount(); ++i) {
        double p[3];
        pointAt(i, p);
        for (int k = 0; k < 3; ++k) {
            min[k] = std::min(min[k], p[k]);
            max[k] = std::max(max[k], p[k]);
        }
    }
}

void KelPolyLine::densify(double step, bool closed)
{
    const int32_t n = getCount();
    if (n == 0)
        return;
    KelPolyLine temporary(*this);
    double p0[3];
    pointAt(0, p0);
    temporary.addPoint(p0, getTag(0), getInfo(0));
    for (int32_t i = 1; i <= n; ++i) {
        if (i == n && !closed)
            break;
        double previous[3];
        double current[3];
        pointAt(i - 1, previous);
        pointAt(i % n, current);
        const double d = dist3(previous, current);
        const int32_t count = step > 0.0 ? static_cast<int32_t>(std::floor(d / step)) : 0;
        // A remainder under a quarter step joins the piece before it.
        const int32_t inserted = (d - count * step) / step < 0.25 ? count - 1 : count;
        for (int32_t j = 1; j <= inserted; ++j) {
            double p[3];
            for (int k = 0; k < 3; ++k)
                p[k] = previous[k] + (j * step / d) * (current[k] - previous[k]);
            temporary.addPoint(p, -1, nullptr);
        }
        if (i < n)
            temporary.addPoint(current, getTag(i), getInfo(i));
    }
    writeBack(temporary);
}

void KelPolyLine::undensify()
{
    KelPolyLine temporary(*this);
    for (int32_t i = 0; i < getCount(); ++i) {
        if (getTag(i) < 0)
            continue;
        double p[3];
        pointAt(i, p);
        temporary.addPoint(p, getTag(i), getInfo(i));
    }
    writeBack(temporary);
}

void KelPolyLine::cleanPolyLine(double minStep, double maxSkipped)
{
    const int32_t n = getCount();
    if (n == 0)
        return;
    KelPolyLine temporary(*this);
    double first[3];
    pointAt(0, first);
    temporary.addPoint(first, getTag(0), getInfo(0));
    double skipped = 0.0;
    for (int32_t i = 1; i < n; ++i) {
        double previous[3];
        double current[3];
        pointAt(i - 1, previous);
        pointAt(i, current);
        const double u = dist3(previous, current);
        bool keep = false;
        if (u > minStep || getTag(i) > 0) {
            // A last untagged point back at the start is a closing repeat.
            keep = !(i == n - 1 && getTag(i) < 1 && dist3(current, first) <= minStep);
            skipped = 0.0;
        } else {
            skipped += u;
            if (skipped >= maxSkipped) {
                keep = true;
                skipped = 0.0;
            }
        }
        if (keep)
            temporary.addPoint(current, getTag(i), getInfo(i));
    }
    writeBack(temporary);
}

void KelPolyLine::spline(int32_t count, KelPolyLine* out) const
{
    const int32_t n = getCount();
    if (n < 2)
        return;
    std::vector<std::array<double, 3>> c(static_cast<size_t>(n) + 2);
    for (int32_t i = 0; i < n; ++i)
        pointAt(i, c[i + 1].data());
    for (int k = 0; k < 3; ++k) {
        c[0][k] = 2.0 * c[1][k] - c[2][k];
        c[n + 1][k] = 2.0 * c[n][k] - c[n - 1][k];
    }
    for (int32_t i = 0; i + 1 < n; ++i) {
        const auto& pm = c[i];
        const auto& p0 = c[i + 1];
        const auto& p1 = c[i + 2];
        const auto& p2 = c[i + 3];
        for (int32_t j = 0; j < count; ++j) {
            const double t = static_cast<double>(j) / (count + 1);
            double p[3];
            for (int k = 0; k < 3; ++k)
                p[k] = 0.5 * (2.0 * p0[k] + (p1[k] - pm[k]) * t +
                              (2.0 * pm[k] - 5.0 * p0[k] + 4.0 * p1[k] - p2[k]) * t * t +
                              (3.0 * p0[k] - pm[k] - 3.0 * p1[k] + p2[k]) * t * t * t);
            out->addPoint(p, 0, nullptr, true);
        }
    }
    out->addPoint(c[n].data(), 0, nullptr, true);
}

void KelPolyLine::extractSegment(int32_t start, KelPolyLine* out) const
{
    out->clear();
    const int32_t n = getCount();
    if (start < 0 || start >= n)
        return;
    for (int32_t k = 0; k < n; ++k) {
        const int32_t i = (start + k) % n;
        double p[3];
        pointAt(i, p);
        out->addPoint(p, getTag(i), nullptr, true);
    }
}

void KelPolyLine::extractSegment(int32_t first, int32_t last, KelPolyLine* out) const
{
    out->clear();
    if (first < 0 || last >= getCount() || first > last)
        return;
    for (int32_t i = first; i <= last; ++i) {
        double p[3];
        pointAt(i, p);
        out->addPoint(p, getTag(i), nullptr, true);
    }
}

void KelPolyLine::extractSegment(double from, double to, KelPolyLine* out) const
{
    out->clear();
    const int32_t n = getCount();
    if (n < 2)
        return;
    const std::vector<double> ends = segmentEnds();
    size_t k = 0;
    while (k + 1 < ends.size() && ends[k] < from)
        ++k;
    if (from > ends[k] + kAlongTolerance)
        return;
    double a[3];
    double b[3];
    double p[3];
    pointAt(static_cast<int32_t>(k), a);
    pointAt(static_cast<int32_t>(k) + 1, b);
    along(a, b, from - (k == 0 ? 0.0 : ends[k - 1]), p);
    out->addPoint(p, 0);
    // Vertices after the start point, while they lie before `to`.
    size_t vertex = k + 1;
    while (vertex < static_cast<size_t>(n) && ends[vertex - 1] < to) {
        pointAt(static_cast<int32_t>(vertex), p);
        out->addPoint(p, 0);
        ++vertex;
    }
    const double reached = ends[vertex - 1 < ends.size() ? vertex - 1 : ends.size() - 1];
    if (to > ends.back() + kAlongTolerance || to > reached + kAlongTolerance) {
        out->clear();
        return;
    }
    size_t m = 0;
    while (m + 1 < ends.size() && ends[m] < to)
        ++m;
    pointAt(static_cast<int32_t>(m), a);
    pointAt(static_cast<int32_t>(m) + 1, b);
    if (dist3(a, b) < kAlongTolerance)
        return;
    along(a, b, to - (m == 0 ? 0.0 : ends[m - 1]), p);
    out->addPoint(p, 0);
}

void KelPolyLine::explodeLine(double x1, double y1, double z1, double x2, double y2, double z2,
                              int32_t count, KelPolyLine* out)
{
    if (count < 2)
        return;
    for (int32_t i = 0; i < count; ++i) {
        const double f = static_cast<double>(i) / (count - 1);
        out->addPoint(x1 + f * (x2 - x1), y1 + f * (y2 - y1), z1 + f * (z2 - z1), 0);
    }
}

void KelPolyLine::append(const KelPolyLine& other)
{
    for (int32_t i = 0; i < other.getCount(); ++i) {
        double p[3];
        other.pointAt(i, p);
        addPoint(p, other.getTag(i), other.getInfo(i));
    }
}

void KelPolyLine::addPoints(const KelPolyLine& other)
{
    KelPolyLine copy(other);
    other.copyTo(&copy);
    const int32_t n = getCount();
    const int32_t m = copy.getCount();
    const int32_t a = n > 0 ? getTag(n - 1) : 0;
    const int32_t b = n > 0 ? getTag(0) : 0;
    const int32_t c = m > 0 ? copy.getTag(0) : 0;
    const int32_t d = m > 0 ? copy.getTag(m - 1) : 0;
    auto appendFrom = [this, &copy, m](bool backward, int32_t skipTag) {
        for (int32_t k = 0; k < m; ++k) {
            const int32_t i = backward ? m - 1 - k : k;
            if (skipTag > 0 && copy.getTag(i) == skipTag)
                continue;
            double p[3];
            copy.pointAt(i, p);
            addPoint(p, copy.getTag(i), copy.getInfo(i));
        }
    };
    if (a == d) {
        appendFrom(true, a);
    } else if (b == c) {
        reverse();
        appendFrom(false, b);
    } else if (b == d) {
        reverse();
        copy.reverse();
        appendFrom(false, b);
    } else {
        appendFrom(false, a);
    }
}

void KelPolyLine::translate(double dx, double dy, double dz)
{
    for (int32_t i = 0; i < getCount(); ++i)
        static_cast<KelPoint3D*>(points->getElementAt(i))->translate(dx, dy, dz);
}

void KelPolyLine::scale(double sx, double sy, double sz)
{
    for (int32_t i = 0; i < getCount(); ++i)
        static_cast<KelPoint3D*>(points->getElementAt(i))->scale(sx, sy, sz);
}

void KelPolyLine::rotateX(double angle)
{
    for (int32_t i = 0; i < getCount(); ++i)
        static_cast<KelPoint3D*>(points->getElementAt(i))->rotateX(angle);
}

void KelPolyLine::rotateY(double angle)
{
    for (int32_t i = 0; i < getCount(); ++i)
        static_cast<KelPoint3D*>(points->getElementAt(i))->rotateY(angle);
}

void KelPolyLine::rotateZ(double angle)
{
    for (int32_t i = 0; i < getCount(); ++i)
        static_cast<KelPoint3D*>(points->getElementAt(i))->rotateZ(angle);
}

void KelPolyLine::rotate(double angle, double ax, double ay, double az)
{
    const double axis[3] = {ax, ay, az};
    if (ax == 0.0 && ay == 0.0 && az == 0.0)
        return;
    for (int32_t i = 0; i < getCount(); ++i) {
        auto* point = static_cast<KelPoint3D*>(points->getElementAt(i));
        double v[3];
        double w[3];
        point->get(v);
        GeometryBasic::vector_rotate_3d(v, axis, angle, w);
        point->set(w);
    }
}

void KelPolyLine::reverse()
{
    points->reverse();
    tags->reverse();
    if (infos)
        infos->reverse();
}

std::unique_ptr<KelPolygon> KelPolyLine::createPolygon() const
{
    auto polygon = std::make_unique<KelPolygon>(infos ? infos->KelObject::clone() : nullptr);
    for (int32_t i = 0; i < getCount(); ++i) {
        double p[3];
        pointAt(i, p);
        polygon->addForcedControlPoint(p[0], p[1], p[2], getInfo(i));
    }
    return polygon;
}

void KelPolyLine::createPolygon(KelPolygon* target) const
{
    if (target->getPrototype()) {
        if (infos)
            createPolygon()->copyTo(target);
        return;
    }
    target->clearControlPoints();
    for (int32_t i = 0; i < getCount(); ++i) {
        double p[3];
        pointAt(i, p);
        target->addForcedControlPoint(p[0], p[1], p[2], nullptr);
    }
}
