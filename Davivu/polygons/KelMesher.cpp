#include "polygons/KelMesher.h"

#include "geometry/GeometryEuclidean.h"
#include "polygons/KelPolygon.h"

#include <algorithm>
#include <cmath>

void KelMesher::setSmoothing(bool useSmoothing, double maxAngle, double triangleSize, bool manifold,
                             bool stumpMonotone)
{
    m_useSmoothing = useSmoothing;
    m_maxAngle = maxAngle;
    m_triangleSize = triangleSize;
    m_manifold = manifold;
    m_stumpMonotone = stumpMonotone;
}

void KelMesher::mesh(std::vector<PointTuple>* points, std::vector<TriangleTuple>* triangles)
{
    m_points.clear();
    m_triangles.clear();
    m_edgeIndex.clear();
    m_triangleIndex.clear();
    m_pointIndex.clear();
    if (m_manifold) {
        meshManifold();
    } else {
        meshSimple();
    }
    *points = m_points;
    *triangles = m_triangles;
}

int32_t KelMesher::addPoint(const PointTuple& point)
{
    const std::tuple<double, double, double> key{std::get<0>(point), std::get<1>(point),
                                                 std::get<2>(point)};
    auto found = m_pointIndex.find(key);
    if (found != m_pointIndex.end()) {
        return found->second;
    }
    const auto index = static_cast<int32_t>(m_points.size());
    m_points.push_back(point);
    m_pointIndex[key] = index;
    return index;
}

void KelMesher::addTriangle(const TriangleTuple& triangle)
{
    std::set<int32_t> distinct{std::get<0>(triangle), std::get<1>(triangle), std::get<2>(triangle)};
    std::vector<int32_t> sorted(distinct.begin(), distinct.end());
    sorted.resize(3, 0);
    const TriangleTuple key{sorted[0], sorted[1], sorted[2]};
    if (m_triangleIndex.count(key) != 0) {
        return;
    }
    const auto index = static_cast<int32_t>(m_triangles.size());
    m_triangleIndex[key] = index;
    m_triangles.push_back(triangle);
    addTriangleToEdgeIndex(triangle, index);
}

void KelMesher::addTriangleToEdgeIndex(const TriangleTuple& t, int32_t index)
{
    const int32_t i = std::get<0>(t), j = std::get<1>(t), k = std::get<2>(t);
    for (auto [a, b] : {std::pair{i, j}, std::pair{j, i}, std::pair{i, k}, std::pair{k, i},
                        std::pair{j, k}, std::pair{k, j}}) {
        m_edgeIndex[{a, b}] = index;
    }
}

std::set<int32_t> KelMesher::getCommunTags(const std::vector<int32_t>& a, const std::vector<int32_t>& b)
{
    std::set<int32_t> sa, out;
    for (int32_t t : a) {
        if (t > 0) {
            sa.insert(t);
        }
    }
    for (int32_t t : b) {
        if (t > 0 && sa.count(t)) {
            out.insert(t);
        }
    }
    return out;
}

void KelMesher::getCommunTags(const std::vector<int32_t>& a, const std::vector<int32_t>& b,
                              std::vector<int32_t>* outA, std::vector<int32_t>* outB)
{
    const std::set<int32_t> common = getCommunTags(a, b);
    outA->clear();
    outB->clear();
    for (int32_t t : a) {
        if (common.count(t)) {
            outA->push_back(t);
        }
    }
    if (outA->empty()) {
        return;
    }
    const auto start = std::find(b.begin(), b.end(), outA->front());
    const size_t p = static_cast<size_t>(start - b.begin());
    for (size_t k = 0; k < b.size(); ++k) {
        const int32_t t = b[(p + k) % b.size()];
        if (common.count(t)) {
            outB->push_back(t);
        }
    }
}

bool KelMesher::sameRotation(const std::vector<int32_t>& tagsA, const Ring&, std::vector<int32_t>* tagsB,
                             Ring* ringB)
{
    std::vector<int32_t> outA, outB;
    getCommunTags(tagsA, *tagsB, &outA, &outB);
    const size_t n = outA.size();
    if (n == 0 || outA == outB) {
        return true;
    }
    for (size_t i = 1; i < n; ++i) {
        if (outB[i] != outA[n - i]) {
            return false;
        }
    }
    std::reverse(tagsB->begin(), tagsB->end());
    std::reverse(ringB->begin(), ringB->end());
    return true;
}

KelMesher::Ring KelMesher::readRing(int32_t index, std::vector<int32_t>* tags)
{
    KelPolygon outline;
    get3Dpolygon(index, &outline, tags);
    Ring ring;
    for (int32_t v = 0; v < outline.size(); ++v) {
        double x, y, z;
        outline.getControlPoint(v, &x, &y, &z);
        const int32_t tag = v < static_cast<int32_t>(tags->size()) ? (*tags)[v] : 0;
        ring.emplace_back(addPoint({x, y, z, tag}), tag);
    }
    return ring;
}

void KelMesher::meshSimple()
{
    const int32_t n = size();
    Ring ringB;
    for (int32_t i = 0; i + 1 < n; ++i) {
        std::vector<int32_t> tagsA, tagsB;
        Ring ringA = readRing(i, &tagsA);
        ringB = readRing(i + 1, &tagsB);
        if (!getCommunTags(tagsA, tagsB).empty() && sameRotation(tagsA, ringA, &tagsB, &ringB)) {
            Segments outA, outB;
            meshByTags(true, ringA, ringB, &outA, &outB);
            if (i == 0) {
                createStump(ringA);
            }
        }
    }
    createStump(ringB);
}

void KelMesher::meshByTags(bool first, const Ring& ringA, const Ring& ringB, Segments* outA,
                           Segments* outB)
{
    std::set<int32_t> tagsA;
    for (const auto& [index, tag] : ringA) {
        if (tag > 0) {
            tagsA.insert(tag);
        }
    }
    std::set<int32_t> common;
    for (const auto& [index, tag] : ringB) {
        if (tag > 0 && tagsA.count(tag)) {
            common.insert(tag);
        }
    }
    int32_t e = -1;
    int32_t f = -1;
    for (size_t k = 0; k < ringA.size(); ++k) {
        if (common.count(ringA[k].second)) {
            if (e < 0) {
                e = ringA[k].second;
            } else {
                f = ringA[k].second;
                break;
            }
        }
    }
    Ring partA, restA, partB, restB;
    const bool okA = extractSegment(first, ringA, e, f, &partA, &restA);
    const bool okB = extractSegment(first, ringB, e, f, &partB, &restB);
    if (okA && okB) {
        meshSegments(polylineToSegments(partA), polylineToSegments(partB), outA, outB);
        meshByTags(false, restA, restB, outA, outB);
    } else {
        meshSegments(polylineToSegments(ringA), polylineToSegments(ringB), outA, outB);
    }
}

bool KelMesher::extractSegment(bool first, Ring list, int32_t e, int32_t f, Ring* part, Ring* rest)
{
    part->clear();
    rest->clear();
    auto lastOf = [&](int32_t tag) {
        int32_t at = -1;
        for (size_t k = 0; k < list.size(); ++k) {
            if (list[k].second == tag) {
                at = static_cast<int32_t>(k);
            }
        }
        return at;
    };
    int32_t a = lastOf(e);
    int32_t b = lastOf(f);
    if (a < 0) {
        return false;
    }
    if (b < 0) {
        b = static_cast<int32_t>(list.size()) - 1;
    }
    if (a == b) {
        return false;
    }
    bool reversed = false;
    if (first && b < a) {
        rotatePolygon(&list, &a, &b);
    } else if (!first && b < a) {
        inversePolyline(&list);
        reversed = true;
    }
    for (int32_t k = a; k <= b && k < static_cast<int32_t>(list.size()); ++k) {
        part->push_back(list[k]);
    }
    const auto n = static_cast<int32_t>(list.size());
    if (n >= 3 && static_cast<int32_t>(part->size()) != n && b < n) {
        for (int32_t k = b; k < n; ++k) {
            rest->push_back(list[k]);
        }
        if (first) {
            for (int32_t k = 0; k <= a; ++k) {
                rest->push_back(list[k]);
            }
        }
    }
    if (reversed) {
        inversePolyline(part);
        inversePolyline(rest);
    }
    return true;
}

void KelMesher::inversePolyline(Ring* list)
{
    std::reverse(list->begin(), list->end());
}

void KelMesher::rotatePolygon(Ring* list, int32_t* first, int32_t* second)
{
    const auto n = static_cast<int32_t>(list->size());
    std::rotate(list->begin(), list->begin() + *first, list->end());
    *second = ((*second - *first) % n + n) % n;
    *first = 0;
}

KelMesher::Segments KelMesher::polylineToSegments(const Ring& ring)
{
    Segments out;
    for (size_t k = 0; k + 1 < ring.size(); ++k) {
        out.emplace_back(ring[k].first, ring[k + 1].first);
    }
    return out;
}

void KelMesher::meshSegments(Segments a, Segments b, Segments* outA, Segments* outB)
{
    if (a.empty() || b.empty()) {
        return;
    }
    if (a.size() == 1 && b.size() == 1) {
        meshSegmentSmooth(a[0], b[0], outA, outB);
        return;
    }
    const Segments firstA = splitSegments(&a);
    const Segments firstB = splitSegments(&b);
    meshSegments(firstA, firstB, outA, outB);
    meshSegments(a, b, outA, outB);
}

KelMesher::Segments KelMesher::splitSegments(Segments* list)
{
    const double half = segmentsLength(*list) / 2.0;
    const size_t c = list->size();
    Segments first;
    if (c == 1) {
        first.push_back(splitSegment(&(*list)[0], 0.5));
        return first;
    }
    if (half < m_triangleSize) {
        first.assign(list->begin(), list->begin() + static_cast<std::ptrdiff_t>(c / 2));
        list->erase(list->begin(), list->begin() + static_cast<std::ptrdiff_t>(c / 2));
        return first;
    }
    double sum = 0.0;
    size_t s = 0;
    for (; s < c; ++s) {
        const double len = segmentLength((*list)[s]);
        if (sum + len > half) {
            break;
        }
        sum += len;
        first.push_back((*list)[s]);
    }
    if (s == c) {
        list->clear();
        return first;
    }
    const double len = segmentLength((*list)[s]);
    first.push_back(splitSegment(&(*list)[s], len > 0.0 ? (half - sum) / len : 0.5));
    list->erase(list->begin(), list->begin() + static_cast<std::ptrdiff_t>(s));
    return first;
}

std::pair<int32_t, int32_t> KelMesher::splitSegment(std::pair<int32_t, int32_t>* segment, double t)
{
    const PointTuple p = m_points[segment->first];
    const PointTuple q = m_points[segment->second];
    const int32_t m = addPoint({std::get<0>(p) + t * (std::get<0>(q) - std::get<0>(p)),
                                std::get<1>(p) + t * (std::get<1>(q) - std::get<1>(p)),
                                std::get<2>(p) + t * (std::get<2>(q) - std::get<2>(p)), -1});
    const std::pair<int32_t, int32_t> firstPart{segment->first, m};
    segment->first = m;
    return firstPart;
}

void KelMesher::meshSegment(const std::pair<int32_t, int32_t>& a, const std::pair<int32_t, int32_t>& b)
{
    addTriangle({a.first, a.second, b.first});
    addTriangle({b.first, b.second, a.second});
}

double KelMesher::trianglesAngle(int32_t a0, int32_t a1, int32_t b0, int32_t b1) const
{
    double p[4][3];
    toArray(m_points[a0], p[0]);
    toArray(m_points[a1], p[1]);
    toArray(m_points[b0], p[2]);
    toArray(m_points[b1], p[3]);
    double n1[3], n2[3];
    GeometryEuclidean::plane_exp_normal_3d(p[0], p[1], p[2], n1);
    GeometryEuclidean::plane_exp_normal_3d(p[2], p[3], p[1], n2);
    const double d1 = -(n1[0] * p[0][0] + n1[1] * p[0][1] + n1[2] * p[0][2]);
    const double d2 = -(n2[0] * p[2][0] + n2[1] * p[2][1] + n2[2] * p[2][2]);
    double angle = GeometryEuclidean::planes_imp_angle_3d(n1[0], n1[1], n1[2], d1, n2[0], n2[1],
                                                          n2[2], d2)
                   * 180.0 / M_PI;
    if (angle > 180.0) {
        angle = 360.0 - angle;
    }
    return std::min(angle, 180.0 - angle);
}

void KelMesher::meshSegmentSmooth(const std::pair<int32_t, int32_t>& a,
                                  const std::pair<int32_t, int32_t>& b, Segments* outA, Segments* outB)
{
    const double angle = m_useSmoothing ? trianglesAngle(a.first, a.second, b.first, b.second) : -999.0;
    const double m = std::min(segmentLength(a), segmentLength(b));
    if (m_maxAngle > m * angle || m < m_triangleSize) {
        meshSegment(a, b);
        outA->push_back(a);
        outB->push_back(b);
        return;
    }
    std::pair<int32_t, int32_t> sa = a;
    std::pair<int32_t, int32_t> sb = b;
    const std::pair<int32_t, int32_t> lowA = splitSegment(&sa, 0.5);
    const std::pair<int32_t, int32_t> lowB = splitSegment(&sb, 0.5);
    meshSegmentSmooth(sa, sb, outA, outB);
    meshSegmentSmooth(lowA, lowB, outA, outB);
}

void KelMesher::createStump(const Ring& ring)
{
    if (ring.size() < 3) {
        return;
    }
    KelPolygon polygon;
    for (const auto& [index, tag] : ring) {
        const PointTuple& p = m_points[index];
        polygon.addForcedControlPoint(std::get<0>(p), std::get<1>(p), std::get<2>(p));
    }
    std::vector<int32_t> indices;
    polygon.triangulate3D(&indices, m_stumpMonotone ? 0 : 1);
    for (size_t k = 0; k + 2 < indices.size(); k += 3) {
        addTriangle({ring[indices[k]].first, ring[indices[k + 1]].first, ring[indices[k + 2]].first});
    }
}

double KelMesher::segmentLength(const std::pair<int32_t, int32_t>& segment) const
{
    return distance(m_points[segment.first], m_points[segment.second]);
}

double KelMesher::segmentsLength(const Segments& segments) const
{
    double sum = 0.0;
    for (const auto& s : segments) {
        sum += segmentLength(s);
    }
    return sum;
}

double KelMesher::distance(const PointTuple& a, const PointTuple& b)
{
    const double dx = std::get<0>(a) - std::get<0>(b);
    const double dy = std::get<1>(a) - std::get<1>(b);
    const double dz = std::get<2>(a) - std::get<2>(b);
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void KelMesher::toArray(const PointTuple& point, double out[3])
{
    out[0] = std::get<0>(point);
    out[1] = std::get<1>(point);
    out[2] = std::get<2>(point);
}
