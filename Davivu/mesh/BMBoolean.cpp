#include "mesh/BMBoolean.h"

#include "geometry/GeometryShapes.h"
#include "mesh/BMSegment.h"
#include "mesh/BMTriangleSplitter.h"

#include <cmath>

BMBoolean::BMBoolean() : splitA(0.1), splitB(0.1) {}

BMBoolean::BMBoolean(const BMBoolean& other)
    : KelProgress(other), sourceA(other.sourceA), sourceB(other.sourceB), splitA(other.splitA),
      splitB(other.splitB), splitDone(other.splitDone)
{
}

BMBoolean& BMBoolean::operator=(const BMBoolean& other)
{
    if (this != &other) {
        KelProgress::operator=(other);
        sourceA = other.sourceA;
        sourceB = other.sourceB;
        splitA = other.splitA;
        splitB = other.splitB;
        splitDone = other.splitDone;
    }
    return *this;
}

BMBoolean::BMBoolean(BMBoolean&& other) : BMBoolean(static_cast<const BMBoolean&>(other)) {}

BMBoolean& BMBoolean::operator=(BMBoolean&& other)
{
    return *this = static_cast<const BMBoolean&>(other);
}

void BMBoolean::setSources(const BMMesh& a, const BMMesh& b)
{
    sourceA = &a;
    sourceB = &b;
    splitDone = false;
}

namespace {

double colinearity(const BMTriangle& t)
{
    double a[3], b[3], c[3];
    t.getPoints(a, b, c);
    return GeometryShapes::points_colin_3d(a, b, c);
}

// Turns the triangle so that its normal agrees with the reference normal.
void orientLike(BMTriangle& t, const double reference[3])
{
    double n[3];
    t.getNormal(n);
    if (n[0] * reference[0] + n[1] * reference[1] + n[2] * reference[2] < 0.0) {
        double a[3], b[3], c[3];
        t.getPoints(a, b, c);
        t.setPoints(a, c, b);
    }
}

void turn(BMTriangle& t)
{
    double a[3], b[3], c[3];
    t.getPoints(a, b, c);
    t.setPoints(a, c, b);
}

} // namespace

void BMBoolean::split(const BMTriangle& triangle, const BMMesh& other, BMMesh& result, int32_t depth)
{
    BMTriangleSplitter splitter;
    splitter.setOriginal(triangle);
    std::vector<int32_t> candidates;
    other.findTriangles(triangle, nullptr, &candidates, false);
    for (int32_t index : candidates) {
        BMTriangle candidate;
        other.getTriangle(index, candidate);
        splitter.addIntersector(candidate, -1);
    }
    const int32_t n = splitter.sizeSegments();
    if (n <= 4 || depth > 10) {
        std::vector<BMTriangle> pieces;
        if (splitter.getTriangulation(&pieces)) {
            for (const BMTriangle& piece : pieces) {
                if (colinearity(piece) > 0.001) {
                    result.addTriangle(piece);
                }
            }
        } else if (colinearity(triangle) > 0.001) {
            result.addTriangle(triangle);
        }
        return;
    }
    const BMSegment at = splitter.getSegment(41 % n);
    double normal[3];
    triangle.getNormal(normal);
    for (BMTriangle piece : triangle.explode(at.getTail())) {
        // Exploding lists one piece against the corner order; keep the original's.
        orientLike(piece, normal);
        split(piece, other, result, depth + 1);
    }
}

void BMBoolean::split(const BMMesh& mesh, const BMMesh& other, BMMesh& result)
{
    result.clear();
    const int32_t count = mesh.size();
    for (int32_t i = 0; i < count; ++i) {
        if (getProgressStop()) {
            return;
        }
        setProgressValue(static_cast<int32_t>(static_cast<double>(i) / count * 1000.0));
        BMTriangle t;
        mesh.getTriangle(i, t);
        split(t, other, result, 0);
    }
}

void BMBoolean::split()
{
    if (splitDone) {
        return;
    }
    setProgressText("1/4 : Splitting");
    split(*sourceA, *sourceB, splitA);
    setProgressText("2/4 : Splitting");
    split(*sourceB, *sourceA, splitB);
    splitDone = true;
}

void BMBoolean::combine(const BMMesh& pieces, const BMMesh& other, BMMesh& result, bool keepInside,
                        double tolerance, bool turnKept)
{
    const int32_t count = pieces.size();
    for (int32_t i = 0; i < count; ++i) {
        if (getProgressStop()) {
            return;
        }
        setProgressValue(static_cast<int32_t>(static_cast<double>(i) / count * 1000.0));
        BMTriangle t;
        pieces.getTriangle(i, t);
        double centroid[3];
        t.getRadius(centroid);
        if (other.isInsideVector(centroid, tolerance) == keepInside) {
            if (turnKept) {
                turn(t);
            }
            result.addTriangle(t);
        }
    }
}

void BMBoolean::makeUnion(BMMesh* result, double tolerance)
{
    split();
    result->clear();
    setProgressText("3/4 : Combining");
    combine(splitA, *sourceB, *result, false, tolerance, false);
    setProgressText("4/4 : Combining");
    combine(splitB, *sourceA, *result, false, tolerance, false);
}

void BMBoolean::makeSubstract(BMMesh* result, double tolerance)
{
    split();
    result->clear();
    setProgressText("3/4 : Combining");
    combine(splitA, *sourceB, *result, false, tolerance, false);
    setProgressText("4/4 : Combining");
    // The kept pieces of B bound the result from the other side: turn them.
    combine(splitB, *sourceA, *result, true, tolerance, true);
}

void BMBoolean::makeIntersect(BMMesh* result, double tolerance)
{
    split();
    result->clear();
    const bool aFirst = sourceB->size() < sourceA->size();
    setProgressText("3/4 : Combining");
    if (aFirst) {
        combine(splitA, *sourceB, *result, true, tolerance, false);
    } else {
        combine(splitB, *sourceA, *result, true, tolerance, false);
    }
    setProgressText("4/4 : Combining");
    if (aFirst) {
        combine(splitB, *sourceA, *result, true, tolerance, false);
    } else {
        combine(splitA, *sourceB, *result, true, tolerance, false);
    }
}

void BMBoolean::split(const BMTriangle& triangle, const BMMesh& other, std::vector<BMSegment>* segments)
{
    BMTriangleSplitter splitter;
    splitter.setOriginal(triangle);
    std::vector<int32_t> candidates;
    other.findTriangles(triangle, nullptr, &candidates, false);
    for (int32_t index : candidates) {
        BMTriangle candidate;
        other.getTriangle(index, candidate);
        splitter.addIntersector(candidate, -1);
    }
    for (int32_t k = 3; k < splitter.sizeSegments(); ++k) {
        segments->push_back(splitter.getSegment(k));
    }
}

void BMBoolean::split(const BMMesh& mesh, const BMMesh& other, std::vector<BMSegment>* segments)
{
    segments->clear();
    const int32_t count = mesh.size();
    for (int32_t i = 0; i < count; ++i) {
        setProgressValue(static_cast<int32_t>(static_cast<double>(i) / count * 1000.0));
        BMTriangle t;
        mesh.getTriangle(i, t);
        split(t, other, segments);
    }
}

double BMBoolean::createChain(std::vector<BMSegment>& segments, std::deque<double>& chain)
{
    chain.clear();
    if (segments.empty()) {
        return 0.0;
    }
    const BMSegment s = segments.back();
    segments.pop_back();
    const double* h = s.getHead();
    const double* t = s.getTail();
    chain.insert(chain.end(), h, h + 3);
    chain.insert(chain.end(), t, t + 3);
    return s.length();
}

namespace {

bool meets(const double* a, double x, double y, double z)
{
    const double dx = a[0] - x;
    const double dy = a[1] - y;
    const double dz = a[2] - z;
    return dx * dx + dy * dy + dz * dz <= 1e-6;
}

} // namespace

bool BMBoolean::makeChain(std::vector<BMSegment>& segments, std::deque<double>& chain)
{
    if (chain.size() < 3) {
        return false;
    }
    const double fx = chain[0], fy = chain[1], fz = chain[2];
    const size_t n = chain.size();
    const double ex = chain[n - 3], ey = chain[n - 2], ez = chain[n - 1];
    for (auto it = segments.begin(); it != segments.end(); ++it) {
        const double* h = it->getHead();
        const double* t = it->getTail();
        if (meets(h, fx, fy, fz)) {
            chain.insert(chain.begin(), t, t + 3);
        } else if (meets(t, fx, fy, fz)) {
            chain.insert(chain.begin(), h, h + 3);
        } else if (meets(h, ex, ey, ez)) {
            chain.insert(chain.end(), t, t + 3);
        } else if (meets(t, ex, ey, ez)) {
            chain.insert(chain.end(), h, h + 3);
        } else {
            continue;
        }
        segments.erase(it);
        return true;
    }
    return false;
}

void BMBoolean::makeIntersect(std::vector<std::deque<double>>* chains)
{
    std::vector<BMSegment> segments;
    split(*sourceA, *sourceB, &segments);
    std::deque<double> chain;
    double length = createChain(segments, chain);
    while (!segments.empty()) {
        if (makeChain(segments, chain)) {
            continue;
        }
        if (chain.size() > 6 || length > 1.0) {
            chains->push_back(chain);
        }
        length = createChain(segments, chain);
    }
    if (!chain.empty() && (chain.size() > 6 || length > 1.0)) {
        chains->push_back(chain);
    }
}
