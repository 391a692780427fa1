#include "polygons/KelPolygon.h"

#include "geometry/GeometryBasic.h"
#include "geometry/GeometryEuclidean.h"
#include "geometry/GeometryShapes.h"
#include "objects/KelDeque.h"
#include "objects/KelPoint3D.h"

#include <cmath>
#include <memory>

namespace {

constexpr double kNoAnswer = 1e60;

using Array = std::unique_ptr<double[]>;

} // namespace

double KelPolygon::area2D() const
{
    Array xy(toStdArray2D());
    return std::fabs(GeometryShapes::polygon_area_2d(size(), xy.get()));
}

double KelPolygon::area3D() const
{
    Array xyz(toStdArray3D());
    double normal[3];
    return std::fabs(GeometryShapes::polygon_area_3d(size(), xyz.get(), normal));
}

double KelPolygon::perimeter() const
{
    Array xy(toStdArray2D());
    return std::fabs(GeometryShapes::polygon_perimeter_2d(size(), xy.get()));
}

void KelPolygon::getCentroid(double* x, double* y) const
{
    const int32_t n = size();
    if (n == 2) {
        *x = (pointAt(0)->getX() + pointAt(1)->getX()) / 2.0;
        *y = (pointAt(0)->getY() + pointAt(1)->getY()) / 2.0;
    } else if (n > 2) {
        Array xy(toStdArray2D());
        Array c(GeometryShapes::polygon_centroid_2d(n, xy.get()));
        *x = c[0];
        *y = c[1];
    }
}

void KelPolygon::getCentroid(double* x, double* y, double* z) const
{
    const int32_t n = size();
    if (n == 2) {
        *x = (pointAt(0)->getX() + pointAt(1)->getX()) / 2.0;
        *y = (pointAt(0)->getY() + pointAt(1)->getY()) / 2.0;
        *z = (pointAt(0)->getZ() + pointAt(1)->getZ()) / 2.0;
    } else if (n > 2) {
        Array xyz(toStdArray3D());
        double c[3];
        GeometryShapes::polygon_centroid_3d(n, xyz.get(), c);
        *x = c[0];
        *y = c[1];
        *z = c[2];
    }
}

void KelPolygon::planeEquation(double out[4]) const
{
    const int32_t n = size();
    double sum[3] = {0.0, 0.0, 0.0};
    double raw[3] = {0.0, 0.0, 0.0};
    for (int32_t i = 0; i < n; ++i) {
        const KelPoint3D* c = pointAt(i);
        double cx = c->getX();
        double cy = c->getY();
        double cz = c->getZ();
        const KelPoint3D* next = pointAt((i + 1) % n);
        double nx = next->getX();
        double ny = next->getY();
        double nz = next->getZ();
        if (n == 2 && i == 1) {
            // A two-point outline gets a normal off its line through a shifted midpoint.
            const KelPoint3D* a = pointAt(0);
            const KelPoint3D* b = pointAt(1);
            cx = a->getX();
            cy = a->getY();
            cz = a->getZ();
            nx = (a->getX() + b->getX()) / 2.0 + 2.1;
            ny = (a->getY() + b->getY()) / 2.0 + 1.53;
            nz = (a->getZ() + b->getZ()) / 2.0 + 3.982;
        }
        sum[0] += cx;
        sum[1] += cy;
        sum[2] += cz;
        raw[0] += cy * nz - cz * ny;
        raw[1] += cz * nx - cx * nz;
        raw[2] += cx * ny - cy * nx;
    }
    const double length = std::sqrt(raw[0] * raw[0] + raw[1] * raw[1] + raw[2] * raw[2]);
    if (!(length > 1e-20)) {
        out[0] = out[1] = out[2] = out[3] = 0.0;
        return;
    }
    out[0] = raw[0] / length;
    out[1] = raw[1] / length;
    out[2] = raw[2] / length;
    out[3] = -(sum[0] * raw[0] + sum[1] * raw[1] + sum[2] * raw[2]) / (n * length);
}

bool KelPolygon::normal(double* a, double* b, double* c) const
{
    double eq[4];
    planeEquation(eq);
    *a = eq[0];
    *b = eq[1];
    *c = eq[2];
    return true;
}

bool KelPolygon::plane(double* a, double* b, double* c, double* d) const
{
    double eq[4];
    planeEquation(eq);
    const double sign = eq[3] < 0.0 ? -1.0 : 1.0;
    *a = sign * eq[0];
    *b = sign * eq[1];
    *c = sign * eq[2];
    *d = sign * eq[3];
    return true;
}

bool KelPolygon::isConvex(int32_t index) const
{
    const int32_t n = size();
    if (n == 0)
        return true;
    const KelPoint3D* p = pointAt(GeometryBasic::i_modp(index - 1, n));
    const KelPoint3D* q = pointAt(GeometryBasic::i_modp(index + 1, n));
    const KelPoint3D* i = pointAt(GeometryBasic::i_modp(index, n));
    return (q->getY() - p->getY()) * (i->getX() - p->getX()) -
               (i->getY() - p->getY()) * (q->getX() - p->getX()) >=
           0.0;
}

bool KelPolygon::isConvex() const
{
    for (int32_t i = 0; i < size(); ++i)
        if (!isConvex(i))
            return false;
    return true;
}

bool KelPolygon::isInsideVector(double x, double y) const
{
    Array xy(toStdArray2D());
    const double p[2] = {x, y};
    return GeometryShapes::polygon_contains_point_2d(size(), xy.get(), p);
}

std::vector<bool> KelPolygon::isInside2D(std::vector<double>& xy) const
{
    Array outline(toStdArray2D());
    std::vector<bool> result;
    result.reserve(xy.size() / 2);
    for (size_t i = 0; i + 1 < xy.size(); i += 2) {
        const double p[2] = {xy[i], xy[i + 1]};
        result.push_back(GeometryShapes::polygon_contains_point_2d(size(), outline.get(), p));
    }
    return result;
}

bool KelPolygon::isInsideVector(double x, double y, double z) const
{
    KelPoint3D origin;
    KelPoint3D u;
    KelPoint3D v;
    create2Dbasis(&origin, &u, &v);
    std::unique_ptr<KelPolygon> flat = create2D(origin, u, v, false);
    if (!flat)
        return false;
    double s = 0.0;
    double t = 0.0;
    KelPoint3D::create2D(origin, u, v, x, y, z, &s, &t);
    return flat->isInsideVector(s, t);
}

std::vector<bool> KelPolygon::isInside3D(std::vector<double>& xyz) const
{
    KelPoint3D origin;
    KelPoint3D u;
    KelPoint3D v;
    create2Dbasis(&origin, &u, &v);
    std::unique_ptr<KelPolygon> flat = create2D(origin, u, v, true);
    if (!flat)
        return {};
    std::vector<double> st;
    st.reserve(xyz.size() / 3 * 2);
    for (size_t i = 0; i + 2 < xyz.size(); i += 3) {
        double s = 0.0;
        double t = 0.0;
        KelPoint3D::create2D(origin, u, v, xyz[i], xyz[i + 1], xyz[i + 2], &s, &t);
        st.push_back(s);
        st.push_back(t);
    }
    return flat->isInside2D(st);
}

bool KelPolygon::isInsideOf(const KelPolygon& other) const
{
    if (!closed || !other.closed)
        return false;
    for (int32_t i = 0; i < size(); ++i)
        if (!other.isInsideVector(pointAt(i)->getX(), pointAt(i)->getY()))
            return false;
    return true;
}

bool KelPolygon::findInside(double ax, double ay, double bx, double by, double* x,
                            double* y) const
{
    if (!isInsideVector(ax, ay))
        return false;
    if (isInsideVector(bx, by)) {
        *x = bx;
        *y = by;
        return true;
    }
    double mx = ax;
    double my = ay;
    do {
        mx = (ax + bx) / 2.0;
        my = (ay + by) / 2.0;
        if (isInsideVector(mx, my)) {
            ax = mx;
            ay = my;
        } else {
            bx = mx;
            by = my;
        }
    } while ((ax - bx) * (ax - bx) + (ay - by) * (ay - by) > 1e-5);
    *x = mx;
    *y = my;
    return true;
}

double KelPolygon::findNearestPoint(double x, double y, double* nx, double* ny) const
{
    const int32_t n = size();
    if (n < 2)
        return kNoAnswer;
    double best = kNoAnswer;
    for (int32_t i = 0; i < n; ++i) {
        const KelPoint3D* s = pointAt(i);
        const KelPoint3D* e = pointAt((i + 1) % n);
        const double dx = e->getX() - s->getX();
        const double dy = e->getY() - s->getY();
        double px = s->getX();
        double py = s->getY();
        const double len2 = dx * dx + dy * dy;
        if (len2 > 0.0) {
            const double t = ((x - s->getX()) * dx + (y - s->getY()) * dy) / len2;
            if (t > 1.0) {
                px = e->getX();
                py = e->getY();
            } else if (t >= 0.0) {
                px = s->getX() + t * dx;
                py = s->getY() + t * dy;
            }
        }
        const double d = std::hypot(px - x, py - y);
        if (d < best) {
            best = d;
            *nx = px;
            *ny = py;
        }
    }
    return best;
}

double KelPolygon::findNearestPoint(double x, double y, double z, double* nx, double* ny,
                                    double* nz) const
{
    const int32_t n = size();
    if (n < 2)
        return kNoAnswer;
    double best = kNoAnswer;
    const double q[3] = {x, y, z};
    for (int32_t i = 0; i < n; ++i) {
        double s[3];
        double e[3];
        pointAt(i)->get(s);
        pointAt((i + 1) % n)->get(e);
        const double d[3] = {e[0] - s[0], e[1] - s[1], e[2] - s[2]};
        double p[3] = {s[0], s[1], s[2]};
        const double len2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        if (len2 > 0.0) {
            const double t =
                ((q[0] - s[0]) * d[0] + (q[1] - s[1]) * d[1] + (q[2] - s[2]) * d[2]) / len2;
            if (t > 1.0) {
                p[0] = e[0];
                p[1] = e[1];
                p[2] = e[2];
            } else if (t >= 0.0) {
                for (int k = 0; k < 3; ++k)
                    p[k] = s[k] + t * d[k];
            }
        }
        const double dist = std::sqrt((p[0] - x) * (p[0] - x) + (p[1] - y) * (p[1] - y) +
                                      (p[2] - z) * (p[2] - z));
        if (dist < best) {
            best = dist;
            *nx = p[0];
            *ny = p[1];
            *nz = p[2];
        }
    }
    return best;
}

double KelPolygon::segmentDistance(double x1, double y1, double x2, double y2) const
{
    const int32_t n = size();
    if (n < 2)
        return kNoAnswer;
    const double a[2] = {x1, y1};
    const double b[2] = {x2, y2};
    double best = kNoAnswer;
    for (int32_t i = 0; i < n; ++i) {
        const KelPoint3D* s = pointAt(i);
        const KelPoint3D* e = pointAt((i + 1) % n);
        const double ps[2] = {s->getX(), s->getY()};
        const double pe[2] = {e->getX(), e->getY()};
        const double pm[2] = {(ps[0] + pe[0]) / 2.0, (ps[1] + pe[1]) / 2.0};
        const double ds = GeometryEuclidean::segment_point_dist_2d(a, b, ps);
        const double dm = GeometryEuclidean::segment_point_dist_2d(a, b, pm);
        const double de = GeometryEuclidean::segment_point_dist_2d(a, b, pe);
        double t = 0.0;
        double dmin = 0.0;
        GeometryBasic::minabs(0.0, ds, 0.5, dm, 1.0, de, &t, &dmin);
        const double p[2] = {ps[0] + t * (pe[0] - ps[0]), ps[1] + t * (pe[1] - ps[1])};
        best = std::min(best, GeometryEuclidean::segment_point_dist_2d(a, b, p));
    }
    return best;
}

double KelPolygon::segmentDistance(double x1, double y1, double z1, double x2, double y2,
                                   double z2) const
{
    const int32_t n = size();
    if (n < 2)
        return kNoAnswer;
    const double a[3] = {x1, y1, z1};
    const double b[3] = {x2, y2, z2};
    double best = kNoAnswer;
    for (int32_t i = 0; i < n; ++i) {
        double s[3];
        double e[3];
        pointAt(i)->get(s);
        pointAt((i + 1) % n)->get(e);
        best = std::min(best, GeometryEuclidean::segments_dist_3d_A<double>(a, b, s, e));
    }
    return best;
}

int32_t KelPolygon::segmentIntersect(double x1, double y1, double x2, double y2, double* ix,
                                     double* iy) const
{
    const int32_t n = size();
    const int32_t edges = closed ? n : n - 1;
    for (int32_t k = 0; k < edges; ++k) {
        const KelPoint3D* s = pointAt(k);
        const KelPoint3D* e = pointAt((k + 1) % n);
        std::unique_ptr<KelPoint2D> hit(KelPoint2D::segmentIntersect(
            x1, y1, x2, y2, s->getX(), s->getY(), e->getX(), e->getY()));
        if (hit) {
            *ix = hit->getX();
            *iy = hit->getY();
            return k;
        }
    }
    return -1;
}

std::unique_ptr<KelPoint2D> KelPolygon::segmentIntersect(double x1, double y1, double x2,
                                                         double y2) const
{
    double x = 0.0;
    double y = 0.0;
    if (segmentIntersect(x1, y1, x2, y2, &x, &y) < 0)
        return nullptr;
    return std::make_unique<KelPoint2D>(x, y);
}

bool KelPolygon::coordinateExistInVector(double x, double y, std::vector<double>* xs,
                                         std::vector<double>* ys) const
{
    for (size_t j = 0; j < xs->size() && j < ys->size(); ++j)
        if (std::fabs((*xs)[j] - x) < 1e-5 && std::fabs((*ys)[j] - y) < 1e-5)
            return true;
    return false;
}

std::vector<int32_t> KelPolygon::segmentIntersectAllPrivate(double x1, double y1, double x2,
                                                            double y2, std::vector<double>* xs,
                                                            std::vector<double>* ys,
                                                            bool* suspect) const
{
    *suspect = false;
    std::vector<int32_t> result;
    int32_t lastIndex = -2;
    const int32_t n = size();
    for (int32_t k = 0; k + 1 < n; ++k) {
        const KelPoint3D* s = pointAt(k);
        const KelPoint3D* e = pointAt(k + 1);
        std::unique_ptr<KelPoint2D> hit(KelPoint2D::segmentIntersect(
            x1, y1, x2, y2, s->getX(), s->getY(), e->getX(), e->getY()));
        if (!hit)
            continue;
        if (!result.empty() && k == lastIndex + 1)
            *suspect = true;
        if (!coordinateExistInVector(hit->getX(), hit->getY(), xs, ys)) {
            xs->push_back(hit->getX());
            ys->push_back(hit->getY());
            result.push_back(k);
            lastIndex = k;
        }
    }
    if (closed && n > 0) {
        const KelPoint3D* s = pointAt(n - 1);
        const KelPoint3D* e = pointAt(0);
        std::unique_ptr<KelPoint2D> hit(KelPoint2D::segmentIntersect(
            x1, y1, x2, y2, s->getX(), s->getY(), e->getX(), e->getY()));
        if (hit) {
            if (!result.empty() && n - 1 == lastIndex + 1)
                *suspect = true;
            xs->push_back(hit->getX());
            ys->push_back(hit->getY());
            result.push_back(n - 1);
        }
        if (result.size() % 2 == 1)
            *suspect = true;
    }
    return result;
}

std::vector<int32_t> KelPolygon::segmentIntersectAll(double x1, double y1, double x2, double y2,
                                                     std::vector<double>* xs,
                                                     std::vector<double>* ys) const
{
    xs->clear();
    ys->clear();
    bool suspect = false;
    std::vector<int32_t> result = segmentIntersectAllPrivate(x1, y1, x2, y2, xs, ys, &suspect);
    if (suspect || result.empty()) {
        xs->clear();
        ys->clear();
        constexpr double shift = 1e-6;
        result = segmentIntersectAllPrivate(x1 + shift, y1 + shift, x2 + shift, y2 + shift, xs, ys,
                                            &suspect);
    }
    return result;
}

double KelPolygon::getDistance(int32_t from, int32_t to) const
{
    const int32_t n = size();
    if (n == 0 || from < 0 || to < 0 || from >= n || to >= n)
        return 0.0;
    double total = 0.0;
    int32_t i = from;
    do {
        const int32_t next = (i + 1) % n;
        total += std::hypot(pointAt(next)->getX() - pointAt(i)->getX(),
                            pointAt(next)->getY() - pointAt(i)->getY());
        i = next;
    } while (i != to);
    return total;
}

void KelPolygon::makeSegmentStats(double* min, double* max, double* mean, double* deviation) const
{
    const int32_t n = size();
    *min = 999999999999999.0;
    *max = -999999999999999.0;
    double sum = 0.0;
    double sum2 = 0.0;
    for (int32_t i = 0; i < n; ++i) {
        const KelPoint3D* s = pointAt(i);
        const KelPoint3D* e = pointAt((i + 1) % n);
        const double len = std::hypot(e->getX() - s->getX(), e->getY() - s->getY());
        *min = std::min(*min, len);
        *max = std::max(*max, len);
        sum += len;
        sum2 += len * len;
    }
    if (n == 0) {
        *mean = 0.0;
        *deviation = 0.0;
        return;
    }
    *mean = sum / n;
    *deviation = std::sqrt(std::max(0.0, sum2 / n - *mean * *mean));
}
