#include "geometry/PolygonPartition.h"

#include <cmath>

void PartitionPolygon::clear()
{
    pts.clear();
    hole = false;
}

void PartitionPolygon::init(int32_t n)
{
    clear();
    pts.resize(static_cast<size_t>(n < 0 ? 0 : n));
}

void PartitionPolygon::setTriangle(const PartitionPoint& p1, const PartitionPoint& p2,
                                   const PartitionPoint& p3)
{
    clear();
    pts = {p1, p2, p3};
}

bool PolygonPartition::isConvexTurn(const PartitionPoint& p1, const PartitionPoint& p2,
                                    const PartitionPoint& p3)
{
    return (p3.y - p1.y) * (p2.x - p1.x) - (p3.x - p1.x) * (p2.y - p1.y) > 0;
}

bool PolygonPartition::isReflexTurn(const PartitionPoint& p1, const PartitionPoint& p2,
                                    const PartitionPoint& p3)
{
    return (p3.y - p1.y) * (p2.x - p1.x) - (p3.x - p1.x) * (p2.y - p1.y) < 0;
}

bool PolygonPartition::isInsideTriangle(const PartitionPoint& p1, const PartitionPoint& p2,
                                        const PartitionPoint& p3, const PartitionPoint& p)
{
    if (isConvexTurn(p1, p, p2) || isConvexTurn(p2, p, p3) || isConvexTurn(p3, p, p1)) {
        return false;
    }
    return true;
}

bool PolygonPartition::isInCone(const PartitionPoint& p1, const PartitionPoint& p2,
                                const PartitionPoint& p3, const PartitionPoint& p)
{
    if (isConvexTurn(p1, p2, p3)) {
        return isConvexTurn(p1, p2, p) && isConvexTurn(p2, p3, p);
    }
    return isConvexTurn(p1, p2, p) || isConvexTurn(p2, p3, p);
}

bool PolygonPartition::isInCone(const LinkedVertex& vertex, const PartitionPoint& p)
{
    return isInCone(vertex.previous->point, vertex.point, vertex.next->point, p);
}

static bool samePoint(const PartitionPoint& a, const PartitionPoint& b)
{
    return a.x == b.x && a.y == b.y;
}

bool PolygonPartition::segmentsIntersect(const PartitionPoint& a1, const PartitionPoint& a2,
                                         const PartitionPoint& b1, const PartitionPoint& b2)
{
    if (samePoint(a1, b1) || samePoint(a1, b2) || samePoint(a2, b1) || samePoint(a2, b2)) {
        return false;
    }
    const double nax = a2.y - a1.y;
    const double nay = a1.x - a2.x;
    const double nbx = b2.y - b1.y;
    const double nby = b1.x - b2.x;
    const double s1 = (a1.x - b1.x) * nbx + (a1.y - b1.y) * nby;
    const double s2 = (a2.x - b1.x) * nbx + (a2.y - b1.y) * nby;
    if (s1 * s2 > 0) {
        return false;
    }
    const double t1 = (b1.x - a1.x) * nax + (b1.y - a1.y) * nay;
    const double t2 = (b2.x - a1.x) * nax + (b2.y - a1.y) * nay;
    if (t1 * t2 > 0) {
        return false;
    }
    return true;
}

bool PolygonPartition::isBelow(const PartitionPoint& p, const PartitionPoint& q)
{
    return p.y < q.y || (p.y == q.y && p.x < q.x);
}

double PolygonPartition::distance(const PartitionPoint& p, const PartitionPoint& q)
{
    const double dx = q.x - p.x;
    const double dy = q.y - p.y;
    return std::sqrt(dx * dx + dy * dy);
}

PartitionPoint PolygonPartition::unitVector(const PartitionPoint& v)
{
    const double len = std::sqrt(v.x * v.x + v.y * v.y);
    if (len == 0) {
        return {0.0, 0.0, 0};
    }
    return {v.x / len, v.y / len, 0};
}

void PolygonPartition::updateVertexConvexity(LinkedVertex* v)
{
    v->convex = !isReflexTurn(v->previous->point, v->point, v->next->point);
}

void PolygonPartition::updateEarState(LinkedVertex* v, LinkedVertex* vertices, int32_t count)
{
    const PartitionPoint& p = v->previous->point;
    const PartitionPoint& q = v->next->point;
    v->convex = isConvexTurn(p, v->point, q);
    const PartitionPoint a = unitVector(p - v->point);
    const PartitionPoint b = unitVector(q - v->point);
    v->angle = a.x * b.x + a.y * b.y;
    if (!v->convex) {
        v->ear = false;
        return;
    }
    v->ear = true;
    for (int32_t i = 0; i < count; ++i) {
        const PartitionPoint& r = vertices[i].point;
        if (samePoint(r, v->point) || samePoint(r, p) || samePoint(r, q)) {
            continue;
        }
        if (isInsideTriangle(p, v->point, q, r)) {
            v->ear = false;
            break;
        }
    }
}

int PolygonPartition::triangulateEarClipping(PartitionPolygon* polygon, PartitionPolygonList* triangles)
{
    const int32_t n = polygon->count();
    if (n < 3) {
        return 0;
    }
    if (n == 3) {
        triangles->push_back(*polygon);
        return 1;
    }
    std::vector<LinkedVertex> vertices(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        LinkedVertex& v = vertices[i];
        v.active = true;
        v.point = polygon->point(i);
        v.next = &vertices[(i + 1) % n];
        v.previous = &vertices[(i + n - 1) % n];
    }
    for (int32_t i = 0; i < n; ++i) {
        updateEarState(&vertices[i], vertices.data(), n);
    }
    for (int32_t s = 0; s <= n - 4; ++s) {
        LinkedVertex* chosen = nullptr;
        for (int32_t i = 0; i < n; ++i) {
            LinkedVertex& v = vertices[i];
            if (v.active && v.ear && (chosen == nullptr || v.angle > chosen->angle)) {
                chosen = &v;
            }
        }
        if (chosen == nullptr) {
            return 0;
        }
        PartitionPolygon triangle;
        triangle.setTriangle(chosen->previous->point, chosen->point, chosen->next->point);
        triangles->push_back(triangle);
        chosen->active = false;
        chosen->previous->next = chosen->next;
        chosen->next->previous = chosen->previous;
        if (s == n - 4) {
            break;
        }
        updateEarState(chosen->previous, vertices.data(), n);
        updateEarState(chosen->next, vertices.data(), n);
    }
    for (int32_t i = 0; i < n; ++i) {
        LinkedVertex& v = vertices[i];
        if (v.active) {
            PartitionPolygon triangle;
            triangle.setTriangle(v.previous->point, v.point, v.next->point);
            triangles->push_back(triangle);
            break;
        }
    }
    return 1;
}

int PolygonPartition::convexPartitionHM(PartitionPolygon* polygon, PartitionPolygonList* parts)
{
    const int32_t n = polygon->count();
    bool reflex = false;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t prev = i == 0 ? n - 1 : i - 1;
        const int32_t next = i == n - 1 ? 0 : i + 1;
        if (isReflexTurn(polygon->point(prev), polygon->point(i), polygon->point(next))) {
            reflex = true;
            break;
        }
    }
    if (!reflex) {
        parts->push_back(*polygon);
        return 1;
    }
    PartitionPolygonList triangles;
    if (!triangulateEarClipping(polygon, &triangles)) {
        return 0;
    }
    for (auto it1 = triangles.begin(); it1 != triangles.end(); ++it1) {
        for (int32_t i11 = 0; i11 < it1->count(); ++i11) {
            PartitionPolygon& p1 = *it1;
            const int32_t c1 = p1.count();
            const PartitionPoint d1 = p1.point(i11);
            const int32_t i12 = (i11 + 1) % c1;
            const PartitionPoint d2 = p1.point(i12);

            auto it2 = std::next(it1);
            int32_t i21 = -1;
            int32_t i22 = -1;
            for (; it2 != triangles.end(); ++it2) {
                const int32_t c2 = it2->count();
                for (int32_t k = 0; k < c2; ++k) {
                    if (samePoint(it2->point(k), d2) && samePoint(it2->point((k + 1) % c2), d1)) {
                        i21 = k;
                        i22 = (k + 1) % c2;
                        break;
                    }
                }
                if (i21 >= 0) {
                    break;
                }
            }
            if (i21 < 0) {
                continue;
            }
            PartitionPolygon& p2 = *it2;
            const int32_t c2 = p2.count();
            if (!isConvexTurn(p1.point(i11 == 0 ? c1 - 1 : i11 - 1), d1,
                              p2.point(i22 == c2 - 1 ? 0 : i22 + 1))) {
                continue;
            }
            if (!isConvexTurn(p2.point(i21 == 0 ? c2 - 1 : i21 - 1), d2,
                              p1.point(i12 == c1 - 1 ? 0 : i12 + 1))) {
                continue;
            }
            PartitionPolygon merged;
            merged.init(c1 + c2 - 2);
            int32_t k = 0;
            for (int32_t j = i12; j != i11; j = (j + 1) % c1) {
                merged.point(k++) = p1.point(j);
            }
            for (int32_t j = i22; j != i21; j = (j + 1) % c2) {
                merged.point(k++) = p2.point(j);
            }
            triangles.erase(it2);
            *it1 = merged;
            i11 = -1;
        }
    }
    parts->splice(parts->end(), triangles);
    return 1;
}
