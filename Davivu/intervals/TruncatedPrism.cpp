#include "intervals/TruncatedPrism.h"
#include "intervals/IntervalsLimits.h"

#include "mesh/BMMesh.h"
#include "mesh/BMTetrahedronSet.h"

#include <algorithm>
#include <cmath>

namespace {

double dot(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void addTetrahedron(BMTetrahedronSet* set, const double* a, const double* b, const double* c,
                    const double* d)
{
    double corners[12];
    std::copy(a, a + 3, corners);
    std::copy(b, b + 3, corners + 3);
    std::copy(c, c + 3, corners + 6);
    std::copy(d, d + 3, corners + 9);
    BMTetrahedron tetrahedron;
    tetrahedron.setPoints(corners, false);
    set->addTetrahedron(tetrahedron);
}

} // namespace

TruncatedPrism::TruncatedPrism() : adjacency(6) {}

void TruncatedPrism::setFromIntervals(const Interval& a, const Interval& b, const Interval& c)
{
    interval0 = a;
    interval1 = b;
    interval2 = c;
    top.setPoints(a.fromPos, b.fromPos, c.fromPos);
    bottom.setPoints(a.toPos, b.toPos, c.toPos);
    std::fill(sideOpen, sideOpen + 3, false);
}

std::vector<Interval> TruncatedPrism::getIntervals() const
{
    return {interval0, interval1, interval2};
}

void TruncatedPrism::setSideOpen(bool open0, bool open1, bool open2)
{
    sideOpen[0] = open0;
    sideOpen[1] = open1;
    sideOpen[2] = open2;
}

void TruncatedPrism::getSideOpen(bool* open0, bool* open1, bool* open2) const
{
    *open0 = sideOpen[0];
    *open1 = sideOpen[1];
    *open2 = sideOpen[2];
}

void TruncatedPrism::setSideSwap(bool swap0, bool swap1, bool swap2)
{
    sideSwap[0] = swap0;
    sideSwap[1] = swap1;
    sideSwap[2] = swap2;
}

void TruncatedPrism::getSideSwap(bool* swap0, bool* swap1, bool* swap2) const
{
    *swap0 = sideSwap[0];
    *swap1 = sideSwap[1];
    *swap2 = sideSwap[2];
}

const Interval& TruncatedPrism::sideA(int k) const
{
    return k == 2 ? interval1 : interval0;
}

const Interval& TruncatedPrism::sideB(int k) const
{
    return k == 0 ? interval1 : interval2;
}

void TruncatedPrism::setSide(const Interval& a, const Interval& b, bool open)
{
    for (int k = 0; k < 3; ++k) {
        const int32_t first = sideA(k).index;
        const int32_t second = sideB(k).index;
        if ((first == a.index && second == b.index) || (first == b.index && second == a.index))
            sideOpen[k] = open;
    }
}

bool TruncatedPrism::isFull() const
{
    return sideOpen[0] && sideOpen[1] && sideOpen[2];
}

void TruncatedPrism::setTriangles(const BMTriangle& newTop, const BMTriangle& newBottom)
{
    top = newTop;
    bottom = newBottom;
    std::fill(sideOpen, sideOpen + 3, false);
}

void TruncatedPrism::getTriangles(BMTriangle* outTop, BMTriangle* outBottom) const
{
    *outTop = top;
    *outBottom = bottom;
}

bool TruncatedPrism::adjacentTo(const TruncatedPrism& other) const
{
    const int32_t theirs[3] = {other.interval0.index, other.interval1.index,
                               other.interval2.index};
    int shared = 0;
    for (const Interval* own : {&interval0, &interval1, &interval2})
        if (std::find(theirs, theirs + 3, own->index) != theirs + 3)
            ++shared;
    return shared >= 2;
}

std::vector<Interval> TruncatedPrism::findOtherIntervals(const Interval& given,
                                                         std::vector<int>* sides) const
{
    std::vector<Interval> out;
    for (int k = 0; k < 3; ++k) {
        if (sideOpen[k])
            continue;
        const Interval* own = nullptr;
        const Interval* other = nullptr;
        if (sideA(k).index == given.index) {
            own = &sideA(k);
            other = &sideB(k);
        } else if (sideB(k).index == given.index) {
            own = &sideB(k);
            other = &sideA(k);
        } else {
            continue;
        }
        Interval copy = *other;
        if (!given.equal(*own))
            copy.swap();
        out.push_back(copy);
        if (sides)
            sides->push_back(k);
    }
    return out;
}

void TruncatedPrism::getSideTriangles(std::vector<BMTriangle>* out, bool all) const
{
    for (int k = 0; k < 3; ++k) {
        if (sideOpen[k] && !all)
            continue;
        const Interval& a = sideA(k);
        const Interval& b = sideB(k);
        if (sideSwap[k]) {
            createTriangle(out, a.fromPos, b.fromPos, a.toPos);
            createTriangle(out, a.toPos, b.toPos, b.fromPos);
        } else {
            createTriangle(out, b.fromPos, a.fromPos, b.toPos);
            createTriangle(out, a.toPos, b.toPos, a.fromPos);
        }
    }
}

void TruncatedPrism::getSideTriangles(BMMesh* mesh, bool all) const
{
    std::vector<BMTriangle> list;
    getSideTriangles(&list, all);
    for (const BMTriangle& t : list)
        mesh->addTriangle(t);
}

void TruncatedPrism::getSideTriangles(std::vector<BMTriangle>* onTop,
                                      std::vector<BMTriangle>* others, bool all) const
{
    std::vector<BMTriangle> list;
    getSideTriangles(&list, all);
    std::vector<double> edge;
    for (const BMTriangle& t : list) {
        if (isAdjacent(t.data(), top.data(), &edge))
            onTop->push_back(t);
        else
            others->push_back(t);
    }
}

bool TruncatedPrism::isAdjacent(const double tri[9], const double cap[9], std::vector<double>* out)
{
    int pairs = 0;
    bool shared[3] = {false, false, false};
    for (int c = 0; c < 3; ++c) {
        for (int t = 0; t < 3; ++t) {
            if (std::equal(cap + 3 * c, cap + 3 * c + 3, tri + 3 * t)) {
                ++pairs;
                shared[c] = true;
            }
        }
    }
    out->clear();
    for (bool first : {true, false})
        for (int c = 0; c < 3; ++c)
            if (shared[c] == first)
                out->insert(out->end(), cap + 3 * c, cap + 3 * c + 3);
    return pairs == 2;
}

void TruncatedPrism::borderNormal(const std::vector<double>& edge, std::vector<double>* out)
{
    // From C to its foot on the line A-B: in the plane, across A-B, away from C. Taken
    // through the foot so that a right angle at A or B needs no special case.
    const double* a = edge.data();
    const double* b = a + 3;
    const double* c = a + 6;
    double ab[3];
    double ac[3];
    for (int k = 0; k < 3; ++k) {
        ab[k] = b[k] - a[k];
        ac[k] = c[k] - a[k];
    }
    const double squared = dot(ab, ab);
    const double t = squared != 0.0 ? dot(ac, ab) / squared : 0.0;
    double n[3];
    for (int k = 0; k < 3; ++k)
        n[k] = a[k] + t * ab[k] - c[k];
    const double length = std::sqrt(dot(n, n));
    if (length != 0.0)
        for (double& v : n)
            v /= length;
    out->assign(n, n + 3);
}

void TruncatedPrism::getSideVector(std::vector<std::vector<double>>* topNormals,
                                   std::vector<std::vector<double>>* topEdges,
                                   std::vector<std::vector<double>>* bottomNormals,
                                   std::vector<std::vector<double>>* bottomEdges, bool all) const
{
    std::vector<BMTriangle> list;
    getSideTriangles(&list, all);
    std::vector<double> edge;
    std::vector<double> normal;
    for (const BMTriangle& t : list) {
        std::vector<std::vector<double>>* normals = nullptr;
        std::vector<std::vector<double>>* edges = nullptr;
        if (isAdjacent(t.data(), top.data(), &edge)) {
            normals = topNormals;
            edges = topEdges;
        } else if (isAdjacent(t.data(), bottom.data(), &edge)) {
            normals = bottomNormals;
            edges = bottomEdges;
        } else {
            continue;
        }
        borderNormal(edge, &normal);
        normals->push_back(normal);
        edges->emplace_back(edge.begin(), edge.begin() + 6);
    }
}

void TruncatedPrism::getBox(double* xmin, double* xmax, double* ymin, double* ymax, double* zmin,
                            double* zmax) const
{
    double* mins[3] = {xmin, ymin, zmin};
    double* maxs[3] = {xmax, ymax, zmax};
    for (int axis = 0; axis < 3; ++axis) {
        *mins[axis] = kNoDistance;
        *maxs[axis] = -kNoDistance;
        top.updateLimit(axis, mins[axis], maxs[axis], 1.0);
        bottom.updateLimit(axis, mins[axis], maxs[axis], 1.0);
    }
}

double TruncatedPrism::getRadius() const
{
    double centre[3];
    return std::max(top.getRadius(centre), bottom.getRadius(centre));
}

void TruncatedPrism::getCenter(double out[3]) const
{
    double a[3];
    double b[3];
    top.getCenter(a);
    bottom.getCenter(b);
    for (int k = 0; k < 3; ++k)
        out[k] = (a[k] + b[k]) / 2.0;
}

double TruncatedPrism::triangleDistance(const double p[3], double x) const
{
    return std::min(top.signedDistance(p), bottom.signedDistance(p)) - x * getRadius();
}

double TruncatedPrism::frustomDistance(const double p[3]) const
{
    const double a = top.planeDistance(p);
    const double b = bottom.planeDistance(p);
    double onTop[3];
    double onBottom[3];
    top.planeProject(p, onTop);
    bottom.planeProject(p, onBottom);
    const double e = std::hypot(onTop[0] - onBottom[0], onTop[1] - onBottom[1],
                                onTop[2] - onBottom[2]);
    // Between the planes the two plane distances add up to the gap between the
    // projections; outside they differ by it.
    if (std::fabs(e - std::fabs(a - b)) > std::fabs(e - (a + b)))
        return -std::min(a, b);
    return std::min(a, b);
}

double TruncatedPrism::intersectDistance(double a, double b)
{
    if (a < 0.0 && b < 0.0)
        return std::max(a, b);
    if (a < 0.0 && b > 0.0)
        return b;
    if (a > 0.0 && b < 0.0)
        return a;
    if (a > 0.0 && b > 0.0)
        return std::min(a, b);
    return kNoDistance;
}

double TruncatedPrism::getDistance(const double p[3], double x) const
{
    return intersectDistance(triangleDistance(p, x), frustomDistance(p));
}

bool TruncatedPrism::createOctahedron()
{
    const bool s0 = sideSwap[0];
    const bool s1 = sideSwap[1];
    const bool s2 = sideSwap[2];
    struct Link {
        int vertex;
        bool present;
    };
    const std::vector<Link> links[6] = {
        {{1, true}, {2, true}, {3, !s0}, {4, true}, {5, !s1}},
        {{0, true}, {2, s0}, {3, true}, {4, s1}, {5, true}},
        {{0, true}, {1, s0}, {3, true}, {4, true}, {5, !s2}},
        {{0, !s0}, {1, true}, {2, true}, {4, s2}, {5, true}},
        {{0, true}, {1, s1}, {2, true}, {3, s2}, {5, true}},
        {{0, !s1}, {1, true}, {2, !s2}, {3, true}, {4, true}},
    };
    adjacency.assign(6, {});
    bool fiveFound = false;
    for (int v = 0; v < 6; ++v) {
        for (const Link& link : links[v])
            if (link.present)
                adjacency[v].push_back(link.vertex);
        fiveFound = fiveFound || adjacency[v].size() == 5;
    }
    const Interval* ends[3] = {&interval0, &interval1, &interval2};
    for (int i = 0; i < 3; ++i) {
        std::copy(ends[i]->fromPos, ends[i]->fromPos + 3, vertices[2 * i]);
        std::copy(ends[i]->toPos, ends[i]->toPos + 3, vertices[2 * i + 1]);
    }
    return fiveFound;
}

bool TruncatedPrism::getTetrahedrons(BMTetrahedronSet* set)
{
    if (createOctahedron())
        return get3Tetrahedrons(set);
    get6Tetrahedrons(set);
    return false;
}


bool TruncatedPrism::get3Tetrahedrons(BMTetrahedronSet* set)
{
    std::vector<int> five;
    std::vector<int> four;
    std::vector<int> three;
    for (int v = 0; v < 6; ++v) {
        const size_t n = adjacency[v].size();
        if (n == 5)
            five.push_back(v);
        else if (n == 4)
            four.push_back(v);
        else if (n == 3)
            three.push_back(v);
    }
    if (five.size() != 2 || four.size() != 2 || three.size() != 2)
        return false;
    const std::vector<int>& aroundA4 = adjacency[four[0]];
    int c = -1;
    int other = -1;
    if (std::find(aroundA4.begin(), aroundA4.end(), three[0]) != aroundA4.end()) {
        c = three[0];
        other = three[1];
    } else if (std::find(aroundA4.begin(), aroundA4.end(), three[1]) != aroundA4.end()) {
        c = three[1];
        other = three[0];
    } else {
        return false;
    }
    const double* a5 = vertices[five[0]];
    const double* b5 = vertices[five[1]];
    addTetrahedron(set, a5, b5, vertices[four[0]], vertices[four[1]]);
    addTetrahedron(set, a5, b5, vertices[four[0]], vertices[c]);
    addTetrahedron(set, a5, b5, vertices[four[1]], vertices[other]);
    return true;
}

bool TruncatedPrism::get6Tetrahedrons(BMTetrahedronSet* set)
{
    const double* f0 = interval0.fromPos;
    const double* t0 = interval0.toPos;
    const double* f1 = interval1.fromPos;
    const double* t1 = interval1.toPos;
    const double* f2 = interval2.fromPos;
    const double* t2 = interval2.toPos;
    // The middle of side 0's diagonal.
    double s[3];
    for (int k = 0; k < 3; ++k)
        s[k] = sideSwap[0] ? (f1[k] + t0[k]) / 2.0 : (f0[k] + t1[k]) / 2.0;
    addTetrahedron(set, s, f0, f1, f2);
    addTetrahedron(set, s, t0, t1, t2);
    if (sideSwap[0]) {
        addTetrahedron(set, s, f1, t1, f2);
        addTetrahedron(set, s, f0, t0, t2);
        addTetrahedron(set, s, f2, t2, f0);
        addTetrahedron(set, s, f2, t2, t1);
    } else {
        addTetrahedron(set, s, f0, t0, f2);
        addTetrahedron(set, s, f1, t1, t2);
        addTetrahedron(set, s, f2, t2, f1);
        addTetrahedron(set, s, f2, t2, t0);
    }
    return true;
}

void TruncatedPrism::createTriangle(std::vector<BMTriangle>* out, const double a[3],
                                    const double b[3], const double c[3])
{
    BMTriangle t;
    t.setPoints(a, b, c);
    out->push_back(t);
}

void TruncatedPrism::createTriangles(std::vector<BMTriangle>* out, const double a[3],
                                     const double b[3], const double c[3], const double d[3])
{
    createTriangle(out, a, b, d);
    createTriangle(out, c, d, a);
}
