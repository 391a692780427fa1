// Validity tests of a truncated prism and the search for the interval it should grow
// towards.
#include "intervals/IntervalsIndex.h"
#include "intervals/IntervalsLimits.h"
#include "intervals/TruncatedPrism.h"

#include "geometry/GeometryEuclidean.h"
#include "geometry/GeometryShapes.h"
#include "mesh/BMMesh.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDegrees = 180.0 / 3.141592653589793;
// Least distance between the caps, least collinearity index of a cap.
constexpr double kMinThickness = 1.0;
constexpr double kMinColinearity = 0.01;
// Least distance of a hole crossing from the edges of the crossed face.
constexpr double kEdgeMargin = 0.01;
// Greatest distance of a hole's ends from a face's plane for the hole to lie in it.
constexpr double kInPlane = 0.001;
constexpr double kEqualDistances = 0.001;
// Side over height of an equilateral triangle.
constexpr double kEquilateral = 1.1547;
// Angle tolerance of the caps in degrees: angles strictly between 60 and 120 fail.
constexpr double kCapTolerance = 30.0;

double capAngle(const BMTriangle& a, const BMTriangle& b)
{
    const double* p = a.data();
    const double* q = b.data();
    return GeometryEuclidean::planes_exp_angle_3d(p, p + 3, p + 6, q, q + 3, q + 6) * kDegrees;
}

bool capIsFlat(const BMTriangle& cap)
{
    const double* p = cap.data();
    return GeometryShapes::points_colin_3d(p, p + 3, p + 6) <= kMinColinearity;
}

} // namespace

bool TruncatedPrism::defineVolume(double* quality, double tolerance) const
{
    double min = 0.0;
    double max = 0.0;
    top.planeDistance(bottom, &min, &max);
    if (min < kMinThickness)
        return false;
    const double alpha = capAngle(top, bottom);
    if (90.0 - tolerance < alpha && alpha < 90.0 + tolerance) {
        if (quality)
            *quality = 1.0;
        return false;
    }
    if (quality)
        *quality = alpha <= 90.0 - tolerance ? alpha / (90.0 - tolerance) : (90.0 + tolerance) / alpha;
    return !capIsFlat(top) && !capIsFlat(bottom);
}

bool TruncatedPrism::autoIntersect() const
{
    std::vector<BMTriangle> faces;
    getSideTriangles(&faces, false);
    faces.push_back(top);
    faces.push_back(bottom);
    for (size_t i = 0; i < faces.size(); ++i) {
        for (size_t j = i + 1; j < faces.size(); ++j) {
            double p[3];
            double q[3];
            bool coplanar = false;
            if (faces[i].intersect(faces[j], p, q, &coplanar, false) && !coplanar)
                return true;
        }
    }
    return false;
}

bool TruncatedPrism::intersect(BMMesh& mesh, bool planToo) const
{
    if (mesh.intersect(top, planToo, false) || mesh.intersect(bottom, planToo, false))
        return true;
    std::vector<BMTriangle> sides;
    getSideTriangles(&sides, false);
    for (const BMTriangle& t : sides)
        if (mesh.intersect(t, planToo, false))
            return true;
    return false;
}

bool TruncatedPrism::capOverlapsMesh(const BMMesh& mesh, const BMTriangle& cap)
{
    std::vector<int32_t> candidates;
    mesh.findTriangles(cap, nullptr, &candidates, false);
    BMTriangle triangle;
    for (int32_t c : candidates) {
        mesh.getTriangle(c, triangle);
        if (triangle.overlapCoplanar(cap))
            return true;
    }
    return false;
}

bool TruncatedPrism::holeInFace(const BMTriangle& face, const Interval& hole, double middle[3])
{
    // A hole lying in the plane of a face never crosses it; the middle of its part inside
    // the face stands for the crossing.
    if (face.planeDistance(hole.fromPos) > kInPlane || face.planeDistance(hole.toPos) > kInPlane)
        return false;
    // Clip the segment by the three edges in plane coordinates (the axis on which the
    // face's normal is largest dropped).
    double n[3];
    face.getNormal(n);
    const int axis = BMTriangle::dominantAxis(n);
    const int u = (axis + 1) % 3;
    const int v = (axis + 2) % 3;
    const double* c = face.data();
    double low = 0.0;
    double high = 1.0;
    for (int i = 0; i < 3 && low < high; ++i) {
        const double* p = c + 3 * i;
        const double* q = c + 3 * ((i + 1) % 3);
        const double* r = c + 3 * ((i + 2) % 3);
        const auto side = [&](const double* x) {
            return (q[u] - p[u]) * (x[v] - p[v]) - (q[v] - p[v]) * (x[u] - p[u]);
        };
        const double sign = side(r) < 0.0 ? -1.0 : 1.0;
        const double s0 = sign * side(hole.fromPos);
        const double s1 = sign * side(hole.toPos);
        if (s0 < 0.0 && s1 < 0.0)
            return false;
        if (s0 < 0.0)
            low = std::max(low, s0 / (s0 - s1));
        else if (s1 < 0.0)
            high = std::min(high, s0 / (s0 - s1));
    }
    if (!(high - low > 1e-9))
        return false;
    const double t = (low + high) / 2.0;
    for (int k = 0; k < 3; ++k)
        middle[k] = hole.fromPos[k] + t * (hole.toPos[k] - hole.fromPos[k]);
    return true;
}

bool TruncatedPrism::testHoleIntersection(IntervalsIndex& index)
{
    double low[3];
    double high[3];
    getBox(&low[0], &high[0], &low[1], &high[1], &low[2], &high[2]);
    std::vector<int32_t> positions;
    index.query(low, high, &positions);
    std::vector<BMTriangle> faces;
    getSideTriangles(&faces, false);
    faces.push_back(top);
    faces.push_back(bottom);
    for (int32_t position : positions) {
        const Interval& hole = index.intervals[position];
        for (const BMTriangle& face : faces) {
            double crossing[3];
            double projected[3];
            if (face.crossSegment(hole.fromPos, hole.toPos, crossing)) {
                face.planeProject(crossing, projected);
            } else if (!holeInFace(face, hole, projected)) {
                continue;
            }
            if (GeometryShapes::triangle_point_dist_3d(face.data(), projected) > kEdgeMargin &&
                hole.holeName != interval0.holeName && hole.holeName != interval1.holeName &&
                hole.holeName != interval2.holeName) {
                crossedHole = hole.holeName;
                return false;
            }
        }
    }
    return true;
}

bool TruncatedPrism::testFromIntervals(const Interval& a, const Interval& b, const Interval& c,
                                       BMMesh& mesh, IntervalsIndex& index)
{
    TruncatedPrism prism;
    prism.setFromIntervals(a, b, c);
    prism.setSideOpen(true, false, false);
    if (prism.intersect(mesh, true))
        return false;
    double min = 0.0;
    double max = 0.0;
    prism.top.planeDistance(prism.bottom, &min, &max);
    const double alpha = capAngle(prism.top, prism.bottom);
    if (min < kMinThickness || (90.0 - kCapTolerance < alpha && alpha < 90.0 + kCapTolerance) ||
        capIsFlat(prism.top) || capIsFlat(prism.bottom))
        return false;
    return prism.testHoleIntersection(index);
}

bool TruncatedPrism::testFromIntervals(const Interval& a, const Interval& b, const Interval& c,
                                       BMMesh& mesh, IntervalsIndex& index, double* quality,
                                       bool flag)
{
    TruncatedPrism prism;
    prism.setFromIntervals(a, b, c);
    if (flag)
        prism.setSideOpen(false, true, true);
    else
        prism.setSideOpen(true, false, false);
    if (prism.autoIntersect())
        return false;
    const bool volume = prism.defineVolume(quality, kCapTolerance);
    const bool crossesMesh = prism.intersect(mesh, true);
    if (prism.testHoleIntersection(index))
        return volume && !crossesMesh;
    crossedHole = prism.crossedHole;
    return false;
}

bool TruncatedPrism::test(double* quality) const
{
    return !autoIntersect() && defineVolume(quality, kCapTolerance);
}

bool TruncatedPrism::test(BMMesh& mesh, IntervalsIndex& index, double* quality, bool checkHoles)
{
    if (autoIntersect())
        return false;
    const bool volume = defineVolume(quality, kCapTolerance);
    // A cap lying in the plane of a mesh triangle and sharing area with it: a prism folded
    // back over its neighbour across their common side touches the neighbour everywhere
    // and crosses none of its faces. Side faces may coincide with a neighbour's side.
    const bool crossesMesh = intersect(mesh, true) || capOverlapsMesh(mesh, top) ||
                             capOverlapsMesh(mesh, bottom);
    if (!checkHoles || testHoleIntersection(index))
        return volume && !crossesMesh;
    return false;
}

bool TruncatedPrism::setFromIntervals(const Interval& a, const Interval& b, const Interval& c,
                                      BMMesh& mesh, IntervalsIndex& index, bool open0, bool open1,
                                      bool open2)
{
    crossedHole.clear();
    if (!testFromIntervals(a, b, c, mesh, index))
        return false;
    setFromIntervals(a, b, c);
    setSideOpen(open0, open1, open2);
    return true;
}

bool TruncatedPrism::setFromIntervals(Interval a, Interval b, Interval c, BMMesh& mesh,
                                      IntervalsIndex& index, bool flag)
{
    crossedHole.clear();
    double quality = 0.0;
    if (!testFromIntervals(a, b, c, mesh, index, &quality, flag))
        return false;
    setFromIntervals(a, b, c);
    if (flag)
        setSideOpen(false, true, true);
    else
        setSideOpen(true, false, false);
    return true;
}

double TruncatedPrism::sideDistance(const Interval& a, const Interval& b,
                                    const Interval& candidate)
{
    return std::min({candidate.dist(a.fromPos, b.fromPos), candidate.dist(a.toPos, b.toPos),
                     candidate.dist(a.fromPos, b.toPos), candidate.dist(a.toPos, b.fromPos)});
}

double TruncatedPrism::maxLength(const Interval& a, const Interval& b, const Interval& c)
{
    return std::max(c.dist(b), c.dist(a));
}

double TruncatedPrism::minLength(const Interval& a, const Interval& b, const Interval& c)
{
    return std::min(c.dist(b), c.dist(a));
}

double TruncatedPrism::intervalsAngle(const Interval& a, const Interval& b, const Interval& c)
{
    double ma[3];
    double mb[3];
    double mc[3];
    a.getMiddlePoint(ma);
    b.getMiddlePoint(mb);
    c.getMiddlePoint(mc);
    return GeometryEuclidean::lines_exp_angle_3d(ma, mb, mb, mc) * kDegrees;
}

double TruncatedPrism::allSidesdistance(const Interval& candidate, int* side,
                                        double* quality) const
{
    if (side)
        *side = -1;
    const std::string& hole = candidate.holeName;
    if (hole == interval0.holeName || hole == interval1.holeName || hole == interval2.holeName)
        return 0.0;
    double best = kNoDistance;
    double reference = -kNoDistance;
    double d = 0.0;
    double shorter = 0.0;
    double longer = 0.0;
    const auto take = [&](int k, double s) {
        best = s;
        if (side)
            *side = k;
        d = sideA(k).dist(sideB(k));
        shorter = minLength(sideA(k), sideB(k), candidate);
        longer = maxLength(sideA(k), sideB(k), candidate);
    };
    if (!sideOpen[0]) {
        reference = intervalsAngle(interval0, candidate, interval1);
        const double s = sideDistance(interval0, interval1, candidate);
        if (s > 0.0)
            take(0, s);
    }
    for (int k = 1; k < 3; ++k) {
        if (sideOpen[k])
            continue;
        const double angle = intervalsAngle(sideA(k), candidate, sideB(k));
        const double s = sideDistance(sideA(k), sideB(k), candidate);
        // Sides at the same distance go to the one the candidate sees under the
        // smaller angle.
        if (best - s > kEqualDistances ||
            (std::fabs(best - s) < kEqualDistances && reference > angle && s > 0.0)) {
            take(k, s);
            if (k == 1)
                reference = std::max(reference, angle);
        }
    }
    if (quality)
        *quality = std::max({std::fabs(d - best * kEquilateral) / d, std::fabs(d - shorter) / d,
                             std::fabs(d - longer) / d});
    return best;
}

std::vector<Interval> TruncatedPrism::findCloser(double x, IntervalsIndex& index,
                                                 std::set<Interval>* found) const
{
    const double radius = getRadius();
    if (x <= radius)
        x = radius;
    std::set<Interval> own;
    std::set<Interval>* set = found ? found : &own;
    for (const Interval* interval : {&interval0, &interval1, &interval2})
        index.findByInterval(*interval, x, nullptr, set);
    const auto sameHole = [](const std::string& a, const std::string& b) {
        return !a.empty() && a == b;
    };
    std::vector<Interval> out;
    for (const Interval& candidate : *set) {
        if (sameHole(candidate.holeName, interval0.holeName) ||
            sameHole(candidate.holeName, interval1.holeName) ||
            sameHole(candidate.holeName, interval2.holeName))
            continue;
        out.push_back(candidate);
    }
    return out;
}

double TruncatedPrism::findCloser(double x, IntervalsIndex& index, int* side, Interval* best) const
{
    double bestDistance = kNoDistance;
    for (const Interval& candidate : findCloser(x, index, nullptr)) {
        int candidateSide = -1;
        const double d = allSidesdistance(candidate, &candidateSide, nullptr);
        if (d < bestDistance && d != 0.0) {
            bestDistance = d;
            *best = candidate;
            *side = candidateSide;
        }
    }
    return bestDistance;
}
