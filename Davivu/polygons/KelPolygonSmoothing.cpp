#include "polygons/KelPolygon.h"

#include "geometry/GeometryShapes.h"
#include "objects/KelDeque.h"
#include "objects/KelPoint3D.h"
#include "polygons/KelPolyLine.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

namespace {

// A fixed vertex carries no tag number.
constexpr double kSmoothingFixedTag = -99999.0;

double shoelaceOf(const KelPolygon& polygon)
{
    std::unique_ptr<double[]> xy(polygon.getVertex());
    return GeometryShapes::polygon_area_2d(polygon.size(), xy.get());
}

std::shared_ptr<KelPolygon> twoPointLine(double x1, double y1, double x2, double y2)
{
    auto line = std::make_shared<KelPolygon>();
    line->isPolyline(true);
    line->addControlPoint(x1, y1, 0.0);
    line->addControlPoint(x2, y2, 0.0);
    return line;
}

} // namespace

void KelPolygon::bSpline(const std::vector<double>& X, const std::vector<double>& Y,
                         std::vector<double>* A, std::vector<double>* B, std::vector<double>* C,
                         std::vector<double>* D)
{
    const size_t n = std::min(X.size(), Y.size());
    const size_t pieces = n > 0 ? n - 1 : 0;
    A->assign(pieces, 0.0);
    B->assign(pieces, 0.0);
    C->assign(pieces, 0.0);
    D->assign(pieces, 0.0);
    if (pieces == 0)
        return;
    std::vector<double> h(pieces), s(pieces), M(n, 0.0);
    for (size_t i = 0; i < pieces; ++i) {
        h[i] = X[i + 1] - X[i];
        s[i] = (Y[i + 1] - Y[i]) / h[i];
    }
    // Natural ends; the inner second derivatives come from one diagonal step.
    for (size_t i = 1; i + 1 < n; ++i)
        M[i] = 3.0 * (s[i] - s[i - 1]) / (h[i - 1] + h[i]);
    for (size_t i = 0; i < pieces; ++i) {
        (*A)[i] = (M[i + 1] - M[i]) / (6.0 * h[i]);
        (*B)[i] = M[i] / 2.0;
        (*C)[i] = s[i] - (2.0 * M[i] + M[i + 1]) * h[i] / 6.0;
        (*D)[i] = Y[i];
    }
}

double KelPolygon::bSplineF(long piece, double t, const std::vector<double>& X,
                            const std::vector<double>& A, const std::vector<double>& B,
                            const std::vector<double>& C, const std::vector<double>& D)
{
    if (piece < 0 || static_cast<size_t>(piece) >= A.size() ||
        static_cast<size_t>(piece) + 1 >= X.size())
        return 0.0;
    const auto i = static_cast<size_t>(piece);
    if (!(X[i] <= t && t <= X[i + 1]))
        return 0.0;
    const double u = t - X[i];
    return ((A[i] * u + B[i]) * u + C[i]) * u + D[i];
}

std::unique_ptr<KelPolygon> KelPolygon::makeSplinedPolygon(long samples) const
{
    auto out = std::make_unique<KelPolygon>();
    const int32_t n = size();
    if (n == 0)
        return out;
    std::vector<double> X(static_cast<size_t>(n) + 1), Y(static_cast<size_t>(n) + 1);
    for (int32_t i = 0; i <= n; ++i) {
        const KelPoint3D* p = pointAt(i % n);
        X[static_cast<size_t>(i)] = p->getX();
        Y[static_cast<size_t>(i)] = p->getY();
    }
    const double step = perimeter() / n / static_cast<double>(samples);
    std::vector<double> A, B, C, D;
    bSpline(X, Y, &A, &B, &C, &D);
    const bool stepUsable = step > 0.0 && std::isfinite(step);
    for (int32_t j = 0; j + 1 < n; ++j) {
        const double x0 = X[static_cast<size_t>(j)];
        const double x1 = X[static_cast<size_t>(j) + 1];
        out->addForcedControlPoint(x0, Y[static_cast<size_t>(j)], 0.0);
        const double length = std::hypot(x1 - x0, Y[static_cast<size_t>(j) + 1] - Y[static_cast<size_t>(j)]);
        if (!stepUsable || !(length > step))
            continue;
        for (long k = 1;; ++k) {
            const double t = x0 + static_cast<double>(k) * step;
            if (!(t < x1))
                break;
            out->addForcedControlPoint(t, bSplineF(j, t, X, A, B, C, D), 0.0);
        }
    }
    out->addForcedControlPoint(X[static_cast<size_t>(n) - 1], Y[static_cast<size_t>(n) - 1], 0.0);
    return out;
}

void KelPolygon::densify(double step)
{
    // Edge lengths that are not numbers give no count of points to insert.
    for (int32_t i = 0; i < size(); ++i)
        if (!std::isfinite(pointAt(i)->getX()) || !std::isfinite(pointAt(i)->getY()) ||
            !std::isfinite(pointAt(i)->getZ()))
            return;
    std::unique_ptr<KelPolyLine> line = createPolyLine(false);
    line->densify(step, true);
    createPolygon(*line, true);
}

KelPoint3D* KelPolygon::getInterpolated(long start, double distance) const
{
    const int32_t n = size();
    if (n < 2 || start < 0 || start >= n)
        return nullptr;
    double walked = 0.0;
    const auto along = [&](int32_t from, int32_t to) -> KelPoint3D* {
        const KelPoint3D* a = pointAt(from);
        const KelPoint3D* b = pointAt(to);
        const double length = std::hypot(b->getX() - a->getX(), b->getY() - a->getY());
        if (walked + length >= distance) {
            const double f = length > 0.0 ? (distance - walked) / length : 0.0;
            return new KelPoint3D(a->getX() + f * (b->getX() - a->getX()),
                                  a->getY() + f * (b->getY() - a->getY()), 0.0);
        }
        walked += length;
        return nullptr;
    };
    for (int32_t k = static_cast<int32_t>(start); k + 1 < n; ++k)
        if (KelPoint3D* p = along(k, k + 1))
            return p;
    if (KelPoint3D* p = along(n - 1, 0))
        return p;
    for (int32_t k = 0; k + 1 < n; ++k)
        if (KelPoint3D* p = along(k, k + 1))
            return p;
    return nullptr;
}

void KelPolygon::getSegment(std::vector<long> tags, long index, long* previous, long* next)
{
    const long n = static_cast<long>(tags.size());
    *previous = -1;
    *next = -1;
    for (long k = std::min(index - 1, n - 1); k >= 0; --k)
        if (tags[static_cast<size_t>(k)] != -1) {
            *previous = k;
            break;
        }
    if (*previous < 0)
        for (long k = n - 1; k >= std::max(index, 0L); --k)
            if (tags[static_cast<size_t>(k)] != -1) {
                *previous = k;
                break;
            }
    for (long k = std::max(index + 1, 0L); k < n; ++k)
        if (tags[static_cast<size_t>(k)] != -1) {
            *next = k;
            break;
        }
    if (*next < 0)
        for (long k = 0; k <= std::min(index, n - 1); ++k)
            if (tags[static_cast<size_t>(k)] != -1) {
                *next = k;
                break;
            }
    if (*next < *previous)
        *next = *previous;
}

KelPolygon::Outlines KelPolygon::getInterpolatedMesh(std::shared_ptr<KelPolygon>& other,
                                                     const std::vector<long>& tags) const
{
    Outlines out;
    if (!other)
        return out;
    const int32_t n = size();
    std::vector<long> all(static_cast<size_t>(n), -1);
    bool anyTag = false;
    for (int32_t i = 0; i < n && static_cast<size_t>(i) < tags.size(); ++i) {
        all[static_cast<size_t>(i)] = tags[static_cast<size_t>(i)];
        anyTag = anyTag || all[static_cast<size_t>(i)] != -1;
    }
    if (!anyTag)
        return out;
    for (int32_t i = 0; i < n; ++i) {
        const KelPoint3D* p = pointAt(i);
        const long tag = all[static_cast<size_t>(i)];
        double tx = 0.0, ty = 0.0;
        if (tag != -1) {
            if (tag < 0 || !other->getControlPoint(static_cast<int32_t>(tag), &tx, &ty, nullptr))
                continue;
            out.push_back(twoPointLine(p->getX(), p->getY(), tx, ty));
            continue;
        }
        long previous = -1, next = -1;
        getSegment(all, i, &previous, &next);
        if (previous < 0 || next < 0)
            continue;
        const long d = all[static_cast<size_t>(previous)];
        const long e = all[static_cast<size_t>(next)];
        if (d < 0 || e < 0 || d >= other->size() || e >= other->size())
            continue;
        const double f = getDistance(static_cast<int32_t>(previous), static_cast<int32_t>(next));
        const double g = other->getDistance(static_cast<int32_t>(d), static_cast<int32_t>(e));
        double a = 0.0;
        long anchor = 0;
        if (previous < i) {
            a = getDistance(static_cast<int32_t>(previous), i);
            anchor = d;
        } else {
            a = getDistance(static_cast<int32_t>(next), i);
            anchor = e;
        }
        std::unique_ptr<KelPoint3D> target(other->getInterpolated(anchor, a * g / f));
        if (!target)
            continue;
        out.push_back(twoPointLine(p->getX(), p->getY(), target->getX(), target->getY()));
    }
    return out;
}

KelPolygon::Outlines KelPolygon::getFixedMesh(std::shared_ptr<KelPolygon>& other,
                                              const std::vector<long>& tags) const
{
    Outlines out;
    if (!other)
        return out;
    for (int32_t i = 0; i < size() && static_cast<size_t>(i) < tags.size(); ++i) {
        const long tag = tags[static_cast<size_t>(i)];
        double tx = 0.0, ty = 0.0;
        if (tag < 0 || !other->getControlPoint(static_cast<int32_t>(tag), &tx, &ty, nullptr))
            continue;
        const KelPoint3D* p = pointAt(i);
        out.push_back(twoPointLine(p->getX(), p->getY(), tx, ty));
    }
    return out;
}

std::vector<long> KelPolygon::meshWithTagsTo(std::shared_ptr<KelPolygon>& other) const
{
    std::vector<long> out;
    for (int32_t i = 0; i < size(); ++i) {
        const double key = std::trunc(pointAt(i)->getZ());
        bool matched = false;
        for (int32_t j = 0; other && j < other->size(); ++j)
            if (other->pointAt(j)->getZ() == key) {
                out.push_back(j);
                matched = true;
            }
        if (!matched)
            out.push_back(-1);
    }
    return out;
}

void KelPolygon::tagsVertex()
{
    long number = 0;
    for (int32_t i = 0; i < size(); ++i) {
        KelPoint3D* p = pointAt(i);
        if (p->getZ() > kSmoothingFixedTag)
            p->set(p->getX(), p->getY(), static_cast<double>(number++));
    }
    updateBox();
}

std::vector<long> KelPolygon::autoMesh(KelPolygon*, long)
{
    return {};
}

void KelPolygon::setClockWise()
{
    if (shoelaceOf(*this) < 0.0) {
        points->reverse();
        if (infos)
            infos->reverse();
    }
}

void KelPolygon::setCounterClockWise()
{
    if (shoelaceOf(*this) > 0.0) {
        points->reverse();
        if (infos)
            infos->reverse();
    }
}

// Orders by x ascending, then y descending; entries are pointers to (x, y) pairs.
int KelPolygon::cmpl(const void* a, const void* b)
{
    const double* p = *static_cast<double* const*>(a);
    const double* q = *static_cast<double* const*>(b);
    if (p[0] != q[0])
        return p[0] < q[0] ? -1 : 1;
    if (p[1] != q[1])
        return p[1] > q[1] ? -1 : 1;
    return 0;
}

int KelPolygon::cmph(const void* a, const void* b)
{
    return cmpl(b, a);
}

bool KelPolygon::ccw(double** V, long i, long j, long k)
{
    const double ax = V[i][0] - V[j][0];
    const double ay = V[i][1] - V[j][1];
    const double bx = V[k][0] - V[j][0];
    const double by = V[k][1] - V[j][1];
    return ax * by - ay * bx <= 0.0;
}

long KelPolygon::make_chain(double** V, long n, int (*cmp)(const void*, const void*))
{
    std::qsort(V, static_cast<size_t>(n), sizeof(double*), cmp);
    long s = 1;
    for (long i = 2; i < n; ++i) {
        while (s >= 1 && ccw(V, i, s, s - 1))
            --s;
        ++s;
        std::swap(V[s], V[i]);
    }
    return s;
}

long KelPolygon::ch2d(double** V, long n)
{
    const long u = make_chain(V, n, cmpl);
    if (n == 0)
        return 0;
    V[n] = V[0];
    return u + make_chain(V + u, n - u + 1, cmph);
}

std::vector<long> KelPolygon::makeConvexHull(KelPolygon* out) const
{
    // Points with a coordinate that is not a number have no place in an order; they are
    // left out of the hull.
    std::vector<double> xy;
    std::vector<long> source;
    for (int32_t i = 0; i < size(); ++i) {
        const KelPoint3D* p = pointAt(i);
        if (!std::isfinite(p->getX()) || !std::isfinite(p->getY()))
            continue;
        xy.push_back(p->getX());
        xy.push_back(p->getY());
        source.push_back(i);
    }
    const long n = static_cast<long>(source.size());
    std::vector<double*> V(static_cast<size_t>(n) + 1, nullptr);
    for (long i = 0; i < n; ++i)
        V[static_cast<size_t>(i)] = &xy[2 * static_cast<size_t>(i)];
    const long count = n > 0 ? ch2d(V.data(), n) : 0;
    std::vector<long> hull;
    for (long i = 0; i < count; ++i)
        hull.push_back(source[static_cast<size_t>((V[static_cast<size_t>(i)] - xy.data()) / 2)]);
    if (out) {
        out->clearControlPoints();
        for (long index : hull) {
            const KelPoint3D* p = pointAt(static_cast<int32_t>(index));
            out->addControlPoint(p->getX(), p->getY(), p->getZ());
        }
        out->close();
    }
    return hull;
}
