#include "mesh/BMTriangle.h"

#include "geometry/GeometryBasic.h"
#include "geometry/GeometryEuclidean.h"
#include "geometry/GeometryShapes.h"
#include "mesh/BMSegment.h"
#include "objects/KelSection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kProjectTolerance = 0.001;

void cross3(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

double dot3(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

} // namespace

BMTriangle::BMTriangle() : corners{}, edges{false, false, false}, removed(false)
{
}

void BMTriangle::setPoint(const int& index, double x, double y, double z)
{
    if (index < 0 || index > 2)
        return;
    corners[3 * index] = x;
    corners[3 * index + 1] = y;
    corners[3 * index + 2] = z;
}

void BMTriangle::setPoint(int index, const double p[3])
{
    setPoint(index, p[0], p[1], p[2]);
}

void BMTriangle::getPoint(int index, double* x, double* y, double* z) const
{
    if (index < 0 || index > 2)
        return;
    *x = corners[3 * index];
    *y = corners[3 * index + 1];
    *z = corners[3 * index + 2];
}

void BMTriangle::getPoint(int index, double p[3]) const
{
    getPoint(index, &p[0], &p[1], &p[2]);
}

void BMTriangle::setPoints(const double c[9])
{
    for (int i = 0; i < 9; ++i)
        corners[i] = c[i];
}

void BMTriangle::setPoints(const double a[3], const double b[3], const double c[3])
{
    setPoint(0, a);
    setPoint(1, b);
    setPoint(2, c);
}

void BMTriangle::getPoints(double c[9]) const
{
    for (int i = 0; i < 9; ++i)
        c[i] = corners[i];
}

void BMTriangle::getPoints(double a[3], double b[3], double c[3]) const
{
    getPoint(0, a);
    getPoint(1, b);
    getPoint(2, c);
}

bool BMTriangle::getFirstEdge(int* edge, double a[3], double b[3], double c[3]) const
{
    for (int i = 0; i < 3; ++i) {
        if (edges[i])
            continue;
        *edge = i;
        getPoint(i, a);
        getPoint((i + 1) % 3, b);
        getPoint((i + 2) % 3, c);
        return true;
    }
    return false;
}

double BMTriangle::getHash() const
{
    double sum = 0.0;
    for (double c : corners)
        sum += c;
    return sum;
}

void BMTriangle::updateLimit(int axis, double* min, double* max, double margin) const
{
    const double lo = std::min({corners[axis], corners[3 + axis], corners[6 + axis]}) - margin;
    const double hi = std::max({corners[axis], corners[3 + axis], corners[6 + axis]}) + margin;
    if (lo < *min)
        *min = lo;
    if (hi > *max)
        *max = hi;
}

void BMTriangle::getLimitX(double* min, double* max, double margin) const
{
    *min = 1e61;
    *max = -1e61;
    updateLimit(0, min, max, margin);
}

void BMTriangle::getLimitY(double* min, double* max, double margin) const
{
    *min = 1e61;
    *max = -1e61;
    updateLimit(1, min, max, margin);
}

void BMTriangle::getLimitZ(double* min, double* max, double margin) const
{
    *min = 1e61;
    *max = -1e61;
    updateLimit(2, min, max, margin);
}

void BMTriangle::getNormal(double normal[3]) const
{
    GeometryEuclidean::plane_exp_normal_3d(corner(0), corner(1), corner(2), normal);
}

double BMTriangle::getArea() const
{
    return GeometryShapes::triangle_area_3d(corners);
}

void BMTriangle::getCenter(double center[3]) const
{
    for (int k = 0; k < 3; ++k)
        center[k] = (corners[k] + corners[3 + k] + corners[6 + k]) / 3.0;
}

double BMTriangle::getRadius(double center[3]) const
{
    getCenter(center);
    return std::max({euclideanDist(center, corner(0)), euclideanDist(center, corner(1)),
                     euclideanDist(center, corner(2))});
}

double BMTriangle::getCircumCenter(double center[3]) const
{
    double offset[3];
    GeometryShapes::triangle_circumcircle_3d(corner(0), corner(1), corner(2), offset, nullptr,
                                             nullptr);
    for (int k = 0; k < 3; ++k)
        center[k] = corners[k] + offset[k];
    return euclideanDist(center, corner(0));
}

double BMTriangle::getMinDist() const
{
    return std::min({euclideanDist(corner(0), corner(1)), euclideanDist(corner(1), corner(2)),
                     euclideanDist(corner(2), corner(0))});
}

bool BMTriangle::isValid(double threshold) const
{
    return GeometryShapes::points_colin_3d(corner(0), corner(1), corner(2)) > threshold;
}

double BMTriangle::dihedralAngle(const BMTriangle& other) const
{
    return GeometryEuclidean::planes_exp_angle_3d(corner(0), corner(1), corner(2), other.corner(0),
                                                  other.corner(1), other.corner(2)) *
           180.0 / std::numbers::pi;
}

double BMTriangle::planeDistance(const double point[3]) const
{
    return GeometryEuclidean::plane_exp_point_dist_3d(corner(0), corner(1), corner(2), point);
}

void BMTriangle::planeDistance(const BMTriangle& other, double* min, double* max) const
{
    *min = 1e60;
    *max = -1e60;
    for (int i = 0; i < 3; ++i) {
        for (double d : {planeDistance(other.corner(i)), other.planeDistance(corner(i))}) {
            *min = std::min(*min, d);
            *max = std::max(*max, d);
        }
    }
}

double BMTriangle::signedDistance(const double point[3]) const
{
    double projected[3];
    GeometryEuclidean::plane_exp_pro3(corner(0), corner(1), corner(2), 1, point, projected);
    const double d = GeometryShapes::triangle_point_dist_3d(corners, projected);
    double out[3];
    return project(point, out) ? -d : d;
}

double BMTriangle::distance(const double point[3]) const
{
    const double d = signedDistance(point);
    return d > 0.0 ? d : planeDistance(point);
}

double BMTriangle::distance2D(const double point[3]) const
{
    double best = 1e60;
    for (int i = 0; i < 3; ++i) {
        const double a[2] = {corners[3 * i], corners[3 * i + 1]};
        const int j = (i + 1) % 3;
        const double b[2] = {corners[3 * j], corners[3 * j + 1]};
        best = std::min(best, GeometryEuclidean::segment_point_dist_2d(a, b, point));
    }
    return best;
}

double BMTriangle::segmentPointDistance(const double a[3], const double b[3], double out[3],
                                        double tolerance) const
{
    double best = 1e60;
    for (int i = 0; i < 3; ++i) {
        double nearest[3];
        double dist = 0.0;
        double t = 0.0;
        GeometryEuclidean::segment_point_near_3d(a, b, corner(i), nearest, &dist, &t);
        if (dist <= best) {
            best = dist;
            getPoint(i, out);
        }
    }
    return best <= tolerance ? 0.0 : best;
}

void BMTriangle::planeProject(const double point[3], double out[3]) const
{
    GeometryEuclidean::plane_exp_pro3(corner(0), corner(1), corner(2), 1, point, out);
}

BMTriangle BMTriangle::planeProject(const BMTriangle& other) const
{
    BMTriangle projected;
    double c[9];
    GeometryEuclidean::plane_exp_pro3(corner(0), corner(1), corner(2), 3, other.corners, c);
    projected.setPoints(c);
    return projected;
}

bool BMTriangle::project(const double point[3], double out[3]) const
{
    double n[3];
    getNormal(n);
    const double p[3] = {point[0] + 100.0 * n[0], point[1] + 100.0 * n[1], point[2] + 100.0 * n[2]};
    const double q[3] = {point[0] - 100.0 * n[0], point[1] - 100.0 * n[1], point[2] - 100.0 * n[2]};
    return cross(p, q, out, kProjectTolerance);
}

void BMTriangle::get2DBasis(double origin[3], double u[3], double v[3]) const
{
    getCenter(origin);
    double n[3];
    getNormal(n);
    GeometryEuclidean::plane_normal_basis_3d(origin, n, u, v);
}

void BMTriangle::project(const double origin[3], const double u[3], const double v[3],
                         const double point[3], double out[2])
{
    const double d[3] = {point[0] - origin[0], point[1] - origin[1], point[2] - origin[2]};
    out[0] = dot3(d, u);
    out[1] = dot3(d, v);
}

bool BMTriangle::isInsideVector(const double point[3], double tolerance) const
{
    if (planeDistance(point) > tolerance)
        return false;
    double out[3];
    return project(point, out);
}

void BMTriangle::translate(const double t[3])
{
    double n[3];
    getNormal(n);
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            corners[3 * i + k] += n[k] * t[k];
}

void BMTriangle::containsLine(const double p[3], const double q[3], bool* inside,
                              double point[3]) const
{
    GeometryShapes::triangle_contains_line_exp_3d<double>(corners, p, q, inside, point);
}

bool BMTriangle::cross(const double p[3], const double q[3], double out[3], double tolerance) const
{
    bool inside = false;
    containsLine(p, q, &inside, out);
    if (inside)
        return true;
    for (int i = 0; i < 3; ++i) {
        double nearest[3];
        double dist = 0.0;
        double t = 0.0;
        GeometryEuclidean::segment_point_near_3d(corner(i), corner((i + 1) % 3), out, nearest, &dist,
                                                 &t);
        if (dist < tolerance)
            return true;
    }
    return false;
}

bool BMTriangle::crossSegment(const double a[3], const double b[3], double out[3]) const
{
    if (!cross(a, b, out, kProjectTolerance))
        return false;
    const double ab = euclideanDist(a, b);
    return ab > euclideanDist(a, out) && ab > euclideanDist(b, out);
}

bool BMTriangle::pointsOnSameEdge(const double a[3], const double b[3], const double p[3],
                                  const double q[3], double tolerance)
{
    // Distances are not negative: when the first reaches the tolerance, so does the sum.
    const double first = GeometryEuclidean::segment_point_dist_3d(a, b, p);
    if (!(first < tolerance))
        return false;
    return first + GeometryEuclidean::segment_point_dist_3d(a, b, q) < tolerance;
}

bool BMTriangle::pointsOnSameEdge(const double p[3], const double q[3], double tolerance) const
{
    return pointsOnSameEdge(corner(0), corner(1), p, q, tolerance) ||
           pointsOnSameEdge(corner(0), corner(2), p, q, tolerance) ||
           pointsOnSameEdge(corner(1), corner(2), p, q, tolerance);
}

bool BMTriangle::pointsOnSameEdge(const double pq[6], double tolerance) const
{
    return pointsOnSameEdge(pq, pq + 3, tolerance);
}

bool BMTriangle::isAdjacentPartial(const BMTriangle& other, double) const
{
    constexpr double fixedTolerance = 0.01;
    double out[3];
    return segmentPointDistance(other.corner(0), other.corner(1), out, fixedTolerance) == 0.0 ||
           segmentPointDistance(other.corner(1), other.corner(2), out, fixedTolerance) == 0.0 ||
           segmentPointDistance(other.corner(0), other.corner(2), out, fixedTolerance) == 0.0;
}

bool BMTriangle::isAdjacent(const BMTriangle& other, double tolerance) const
{
    return isAdjacentPartial(other, tolerance) || other.isAdjacentPartial(*this, tolerance);
}

double BMTriangle::euclideanDist(const double a[3], const double b[3])
{
    return BMSegment::distance(a, b);
}

bool BMTriangle::operator<(const BMTriangle& other) const
{
    for (int i = 0; i < 9; ++i) {
        if (corners[i] < other.corners[i])
            return true;
        if (other.corners[i] < corners[i])
            return false;
    }
    return false;
}

bool BMTriangle::intersect(const BMTriangle& other, double p[3], double q[3], bool* coplanar) const
{
    if (coplanar)
        *coplanar = false;
    const BMTriangle& a = *this;
    const BMTriangle& b = other;
    double ua[3], wa[3], na[3], ub[3], wb[3], nb[3];
    for (int k = 0; k < 3; ++k) {
        ua[k] = a.corners[3 + k] - a.corners[k];
        wa[k] = a.corners[6 + k] - a.corners[k];
        ub[k] = b.corners[3 + k] - b.corners[k];
        wb[k] = b.corners[6 + k] - b.corners[k];
    }
    cross3(ua, wa, na);
    cross3(ub, wb, nb);
    const double da = -dot3(na, a.corner(1));
    const double db = -dot3(nb, b.corner(1));
    bool aOnB = true;
    bool bOnA = true;
    for (int i = 0; i < 3; ++i) {
        aOnB = aOnB && std::fabs(dot3(nb, a.corner(i)) + db) < 1e-4;
        bOnA = bOnA && std::fabs(dot3(na, b.corner(i)) + da) < 1e-4;
    }
    if (aOnB || bOnA) {
        if (coplanar)
            *coplanar = true;
        return false;
    }
    int countB = 0;
    int countA = 0;
    double sb[9];
    double sa[9];
    GeometryEuclidean::plane_imp_triangle_int_3d(na[0], na[1], na[2], da, b.corners, &countB, sb);
    GeometryEuclidean::plane_imp_triangle_int_3d(nb[0], nb[1], nb[2], db, a.corners, &countA, sa);
    if (countB != 2 || countA != 2)
        return false;
    constexpr double tol = 1e-4;
    for (int k = 0; k < 3; ++k) {
        if (a.pointsOnSameEdge(b.corner(k), b.corner((k + 1) % 3), tol) ||
            b.pointsOnSameEdge(a.corner(k), a.corner((k + 1) % 3), tol))
            return false;
    }
    if (a.pointsOnSameEdge(sb, sb + 3, tol) || b.pointsOnSameEdge(sa, sa + 3, tol))
        return false;
    double dir[3];
    double base[3];
    GeometryEuclidean::line_exp2par_3d(sa, sa + 3, &dir[0], &dir[1], &dir[2], &base[0], &base[1],
                                       &base[2]);
    int axis = 0;
    if (std::fabs(dir[1]) > std::fabs(dir[0]))
        axis = 1;
    if (std::fabs(dir[2]) > std::fabs(dir[axis]))
        axis = 2;
    auto param = [&](const double* e) { return (e[axis] - base[axis]) / dir[axis]; };
    double a0 = param(sb);
    double a1 = param(sb + 3);
    double b0 = param(sa);
    double b1 = param(sa + 3);
    for (double v : {a0, a1, b0, b1})
        if (!(std::fabs(v) <= 1e6))
            return false;
    if (std::fabs(a0 - a1) < tol || std::fabs(b0 - b1) < tol)
        return false;
    if (a0 > a1)
        std::swap(a0, a1);
    if (b0 > b1)
        std::swap(b0, b1);
    double start = 0.0;
    double end = 0.0;
    if (a0 <= b0 && b0 <= a1 && std::fabs(b0 - a1) > tol) {
        start = b0;
        end = b1 <= a1 ? b1 : a1;
    } else if (a0 <= b1 && b1 <= a1 && std::fabs(b1 - a0) > 1e-60) {
        start = a0;
        end = b1;
    } else if (b0 <= a0 && a1 <= b1) {
        start = a0;
        end = a1;
    } else {
        return false;
    }
    for (int k = 0; k < 3; ++k) {
        p[k] = base[k] + start * dir[k];
        q[k] = base[k] + end * dir[k];
    }
    const double m[3] = {(sa[0] + sa[3]) / 2.0, (sa[1] + sa[4]) / 2.0, (sa[2] + sa[5]) / 2.0};
    double projected[3];
    return !a.pointsOnSameEdge(p, q, tol) && !b.pointsOnSameEdge(p, q, tol) &&
           a.planeDistance(m) < tol && a.project(m, projected);
}

bool BMTriangle::intersect(const BMTriangle& other, double p[3], double q[3], bool* coplanar,
                           bool retry) const
{
    if (intersect(other, p, q, coplanar))
        return true;
    if (!retry)
        return false;
    BMTriangle shifted = other;
    const double down[3] = {-0.001, -0.001, -0.001};
    shifted.translate(down);
    if (intersect(shifted, p, q, coplanar))
        return true;
    const double up[3] = {0.002, 0.002, 0.002};
    shifted.translate(up);
    return intersect(shifted, p, q, coplanar);
}

bool BMTriangle::intersect2D(const BMTriangle& other) const
{
    const double angle = dihedralAngle(other);
    if (angle > 45.0 && angle < 135.0)
        return false;
    double min = 0.0;
    double max = 0.0;
    planeDistance(other, &min, &max);
    if (!(min > 1e-6 && min < 0.001))
        return false;
    return intersect2DX(other) && other.intersect2DX(*this);
}

int BMTriangle::dominantAxis(const double n[3])
{
    int axis = 0;
    if (std::fabs(n[1]) > std::fabs(n[axis]))
        axis = 1;
    if (std::fabs(n[2]) > std::fabs(n[axis]))
        axis = 2;
    return axis;
}

bool BMTriangle::overlapCoplanar(const BMTriangle& other) const
{
    constexpr double kPlaneTolerance = 0.001;
    // Relative depth below which a corner counts as lying on a separating edge.
    constexpr double kTouchTolerance = 1e-4;
    double u[3], w[3], n[3];
    for (int k = 0; k < 3; ++k) {
        u[k] = corners[3 + k] - corners[k];
        w[k] = corners[6 + k] - corners[k];
    }
    cross3(u, w, n);
    const double length = std::sqrt(dot3(n, n));
    double ou[3], ow[3], on[3];
    for (int k = 0; k < 3; ++k) {
        ou[k] = other.corners[3 + k] - other.corners[k];
        ow[k] = other.corners[6 + k] - other.corners[k];
    }
    cross3(ou, ow, on);
    const double otherLength = std::sqrt(dot3(on, on));
    if (!(length > 1e-12) || !(otherLength > 1e-12))
        return false;
    for (int i = 0; i < 3; ++i) {
        double d[3];
        double e[3];
        for (int k = 0; k < 3; ++k) {
            d[k] = other.corners[3 * i + k] - corners[k];
            e[k] = corners[3 * i + k] - other.corners[k];
        }
        if (std::fabs(dot3(n, d)) / length > kPlaneTolerance ||
            std::fabs(dot3(on, e)) / otherLength > kPlaneTolerance)
            return false;
    }
    // Plane coordinates: drop the axis on which the normal is largest.
    const int axis = dominantAxis(n);
    const int a0 = (axis + 1) % 3;
    const int a1 = (axis + 2) % 3;
    double mine[3][2];
    double theirs[3][2];
    for (int i = 0; i < 3; ++i) {
        mine[i][0] = corners[3 * i + a0];
        mine[i][1] = corners[3 * i + a1];
        theirs[i][0] = other.corners[3 * i + a0];
        theirs[i][1] = other.corners[3 * i + a1];
    }
    // Separating edges: an edge of either triangle whose line leaves the other triangle
    // wholly on the far side of its own third corner, or on the line.
    const auto separates = [&](const double (*t)[2], const double (*s)[2]) {
        for (int i = 0; i < 3; ++i) {
            const double* p = t[i];
            const double* q = t[(i + 1) % 3];
            const double* r = t[(i + 2) % 3];
            const double ex = q[0] - p[0];
            const double ey = q[1] - p[1];
            const double edge = std::hypot(ex, ey);
            if (!(edge > 1e-12))
                continue;
            const auto side = [&](const double* x) {
                return (ex * (x[1] - p[1]) - ey * (x[0] - p[0])) / edge;
            };
            const double own = side(r);
            if (std::fabs(own) < 1e-12)
                continue;
            const double sign = own > 0.0 ? 1.0 : -1.0;
            const double scale = std::fabs(own);
            bool apart = true;
            for (int j = 0; j < 3 && apart; ++j)
                apart = sign * side(s[j]) <= kTouchTolerance * scale;
            if (apart)
                return true;
        }
        return false;
    };
    return !separates(mine, theirs) && !separates(theirs, mine);
}

bool BMTriangle::intersect2DX(const BMTriangle& other) const
{
    const BMTriangle projected = planeProject(other);
    const int ends[3][2] = {{0, 1}, {1, 2}, {0, 2}};
    for (const auto& e : ends)
        if (intersect2DX(BMSegment(projected.corner(e[0]), projected.corner(e[1]))))
            return true;
    return false;
}

bool BMTriangle::intersect2DX(const BMSegment& segment) const
{
    const int ends[3][2] = {{0, 1}, {1, 2}, {0, 2}};
    for (const auto& e : ends) {
        const BMSegment edge(corner(e[0]), corner(e[1]));
        double t = 0.0;
        double s = 0.0;
        if (!BMSegment::solveIntersect(edge.getHead(), edge.getDirection(), segment.getHead(),
                                       segment.getDirection(), &t, &s))
            continue;
        if (!(t > 0.0 && t < edge.length() && s > 0.0 && s < segment.length()))
            continue;
        double pe[3];
        double ps[3];
        for (int k = 0; k < 3; ++k) {
            pe[k] = edge.getHead()[k] + t * edge.getDirection()[k];
            ps[k] = segment.getHead()[k] + s * segment.getDirection()[k];
        }
        if (!(euclideanDist(pe, ps) < 1e-6))
            continue;
        const double tn = t / edge.length();
        const double sn = s / segment.length();
        if (tn > 0.01 && tn < 0.99 && sn > 0.01 && sn < 0.99)
            return true;
    }
    return false;
}

bool BMTriangle::intersect2D(const double p[3], const double q[3], double a[3], double b[3]) const
{
    double pp[3];
    double qq[3];
    const bool inP = project(p, pp);
    const bool inQ = project(q, qq);
    if (inP && inQ) {
        for (int k = 0; k < 3; ++k) {
            a[k] = pp[k];
            b[k] = qq[k];
        }
        return true;
    }
    const BMSegment s(pp, qq);
    const int ends[3][2] = {{0, 1}, {1, 2}, {0, 2}};
    int found = 0;
    double hits[2][3];
    for (const auto& e : ends) {
        const BMSegment edge(corner(e[0]), corner(e[1]));
        double t = 0.0;
        double u = 0.0;
        if (!BMSegment::solveIntersect(edge.getHead(), edge.getDirection(), s.getHead(),
                                       s.getDirection(), &t, &u))
            continue;
        if (!(t > 0.0 && t < edge.length() && u > 0.0 && u < s.length()))
            continue;
        double pe[3];
        double ps[3];
        for (int k = 0; k < 3; ++k) {
            pe[k] = edge.getHead()[k] + t * edge.getDirection()[k];
            ps[k] = s.getHead()[k] + u * s.getDirection()[k];
        }
        if (!(euclideanDist(pe, ps) < 0.01))
            continue;
        if (found == 2)
            return false;
        for (int k = 0; k < 3; ++k)
            hits[found][k] = pe[k];
        ++found;
    }
    if (found == 2) {
        if (inP || inQ)
            return false;
        for (int k = 0; k < 3; ++k) {
            a[k] = hits[0][k];
            b[k] = hits[1][k];
        }
        return true;
    }
    if (found == 1) {
        if (inP && !inQ) {
            for (int k = 0; k < 3; ++k) {
                a[k] = pp[k];
                b[k] = hits[0][k];
            }
            return true;
        }
        if (inQ && !inP) {
            for (int k = 0; k < 3; ++k) {
                a[k] = hits[0][k];
                b[k] = qq[k];
            }
            return true;
        }
    }
    return false;
}

int BMTriangle::swapFirstInCenter(BMSegment& segment, double tolerance) const
{
    double out[3];
    const bool headIn = planeDistance(segment.getHead()) <= tolerance &&
                        project(segment.getHead(), out);
    const bool tailIn = planeDistance(segment.getTail()) <= tolerance &&
                        project(segment.getTail(), out);
    if (headIn && tailIn)
        return 2;
    if (headIn)
        return 1;
    if (tailIn) {
        double head[3];
        double tail[3];
        for (int k = 0; k < 3; ++k) {
            head[k] = segment.getTail()[k];
            tail[k] = segment.getHead()[k];
        }
        segment.set(head, tail);
        return 1;
    }
    return 0;
}

bool BMTriangle::split2D(const BMSegment& segment, BMSegment* out, double tolerance) const
{
    BMSegment copy = segment;
    const int e = swapFirstInCenter(copy, 1e-4);
    const int ends[3][2] = {{0, 1}, {1, 2}, {0, 2}};
    int found = 0;
    double hits[3][3];
    for (const auto& edgeEnds : ends) {
        const BMSegment edge(corner(edgeEnds[0]), corner(edgeEnds[1]));
        double t = 0.0;
        double s = 0.0;
        if (!BMSegment::solveIntersect(edge.getHead(), edge.getDirection(), copy.getHead(),
                                       copy.getDirection(), &t, &s))
            continue;
        if (!(t > 0.0 && t < edge.length() && s > 0.0 && s < copy.length()))
            continue;
        double pe[3];
        double ps[3];
        for (int k = 0; k < 3; ++k) {
            pe[k] = edge.getHead()[k] + t * edge.getDirection()[k];
            ps[k] = copy.getHead()[k] + s * copy.getDirection()[k];
        }
        if (!(euclideanDist(pe, ps) < tolerance))
            continue;
        for (int k = 0; k < 3; ++k)
            hits[found][k] = pe[k];
        ++found;
    }
    if (found == 0) {
        out->set(segment.getHead(), segment.getTail());
        return e == 2;
    }
    if (found == 2 && e == 0) {
        out->set(hits[0], hits[1]);
        return out->length() > tolerance;
    }
    return false;
}

void BMTriangle::split2D(const BMTriangle& other, std::vector<BMSegment>* out,
                         double tolerance) const
{
    out->clear();
    const int ends[3][2] = {{0, 1}, {1, 2}, {0, 2}};
    for (const auto& e : ends) {
        BMSegment piece;
        if (!split2D(BMSegment(other.corner(e[0]), other.corner(e[1])), &piece, tolerance))
            continue;
        double p[3];
        if (planeDistance(piece.getHead()) <= 1e-4 && planeDistance(piece.getTail()) <= 1e-4 &&
            project(piece.getHead(), p) && project(piece.getTail(), p))
            out->push_back(piece);
    }
}

std::vector<BMTriangle> BMTriangle::explode(const double c[3]) const
{
    std::vector<BMTriangle> pieces;
    const int pairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    for (const auto& pair : pairs) {
        BMTriangle piece;
        piece.setPoints(corner(pair[0]), corner(pair[1]), c);
        if (GeometryShapes::points_colin_3d(piece.corner(0), piece.corner(1), piece.corner(2)) > 1e-4)
            pieces.push_back(piece);
    }
    return pieces;
}

std::vector<BMTriangle> BMTriangle::explode() const
{
    double c[3];
    getCenter(c);
    return explode(c);
}

void BMTriangle::findSegmentEpsilon(const double a[3], const double b[3], double out[8][3])
{
    double d[3];
    for (int k = 0; k < 3; ++k) {
        d[k] = b[k] - a[k];
        if (std::fabs(d[k]) < 1e-5)
            d[k] = 0.0;
    }
    KelSection section;
    section.setNormal(d);
    double u[3];
    double v[3];
    section.createPlaneBasis(u, v);
    const double shifts[4][3] = {{u[0], u[1], u[2]}, {v[0], v[1], v[2]},
                                 {-v[0], -v[1], -v[2]}, {-u[0], -u[1], -u[2]}};
    for (int s = 0; s < 4; ++s) {
        for (int k = 0; k < 3; ++k) {
            out[2 * s][k] = a[k] + 0.01 * shifts[s][k];
            out[2 * s + 1][k] = b[k] + 0.01 * shifts[s][k];
        }
    }
}
