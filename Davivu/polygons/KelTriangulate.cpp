#include "polygons/KelTriangulate.h"

#include "geometry/GeometryEuclidean.h"
#include "objects/KelObject.h"
#include "polygons/KelPolygon.h"
#include "polygons/TriangulationBackend.h"
#include "util/Util.h"

#include <algorithm>
#include <cmath>
#include <set>

KelTriangulate::Segment::Vector KelTriangulate::Segment::add(const Vector& a, const Vector& b)
{
    return {a.first + b.first, a.second + b.second};
}

KelTriangulate::Segment::Vector KelTriangulate::Segment::subtract(const Vector& a, const Vector& b)
{
    return {a.first - b.first, a.second - b.second};
}

KelTriangulate::Segment::Vector KelTriangulate::Segment::scale(const Vector& a, double factor)
{
    return {a.first * factor, a.second * factor};
}

KelTriangulate::Segment::Vector KelTriangulate::Segment::divide(const Vector& a, double factor)
{
    return {a.first / factor, a.second / factor};
}

KelTriangulate::Segment::Vector KelTriangulate::Segment::normalize(const Vector& a)
{
    const float squared = static_cast<float>(a.first * a.first + a.second * a.second);
    if (squared == 0.0f) {
        return a;
    }
    const float inverse = 1.0f / std::sqrt(squared);
    return {a.first * inverse, a.second * inverse};
}

bool KelTriangulate::GenerateTriangles(std::vector<double> points, std::vector<int32_t> segments,
                                       std::vector<int32_t>* triangles, std::string switches,
                                       int method)
{
    if (method == 1) {
        return GenerateTrianglesA(std::move(points), std::move(segments), triangles,
                                  std::move(switches));
    }
    if (method == 2) {
        return GenerateTrianglesB(std::move(points), std::move(segments), triangles,
                                  std::move(switches));
    }
    return false;
}

bool KelTriangulate::GenerateTrianglesA(std::vector<double> points, std::vector<int32_t> segments,
                                        std::vector<int32_t>* triangles, std::string switches)
{
    if (switches.size() >= 256) {
        return false;
    }
    const bool constrained = switches.find('p') != std::string::npos;
    kel::triangulation::delaunay(points, segments, constrained, *triangles);
    return true;
}

bool KelTriangulate::GenerateTrianglesB(std::vector<double> points, std::vector<int32_t> segments,
                                        std::vector<int32_t>* triangles, std::string /*switches*/)
{
    const size_t count = points.size() / 2;
    std::map<std::pair<double, double>, int32_t> index;
    for (size_t k = 0; k < count; ++k) {
        index[{points[2 * k], points[2 * k + 1]}] = static_cast<int32_t>(k);
    }
    std::vector<double> outline;
    std::set<size_t> onOutline;
    for (size_t s = 0; s + 1 < segments.size(); s += 2) {
        const int32_t start = segments[s];
        if (start >= 0 && static_cast<size_t>(start) < count) {
            outline.push_back(points[2 * start]);
            outline.push_back(points[2 * start + 1]);
        }
        onOutline.insert(s);
    }
    std::vector<double> inner;
    for (size_t k = 0; k < count; ++k) {
        if (onOutline.count(2 * k) == 0) {
            inner.push_back(points[2 * k]);
            inner.push_back(points[2 * k + 1]);
        }
    }
    std::vector<int32_t> local;
    kel::triangulation::triangulatePolygon(outline, inner, local);
    const size_t outlineCount = outline.size() / 2;
    for (int32_t corner : local) {
        const size_t c = static_cast<size_t>(corner);
        const double x = c < outlineCount ? outline[2 * c] : inner[2 * (c - outlineCount)];
        const double y = c < outlineCount ? outline[2 * c + 1] : inner[2 * (c - outlineCount) + 1];
        auto found = index.find({x, y});
        triangles->push_back(found == index.end() ? -1 : found->second);
    }
    return true;
}

bool KelTriangulate::GenerateVoronoi(const std::vector<int32_t>& keys, std::vector<double> points,
                                     std::vector<int32_t>* cellKeys, std::vector<KelPolygon*>* cells,
                                     std::vector<int32_t>* triangles, double margin,
                                     KelObject* progress)
{
    double minX = 9999999;
    double minY = 9999999;
    double maxX = -9999999;
    double maxY = -9999999;
    const size_t inputCount = points.size() / 2;
    for (size_t k = 0; k < inputCount; ++k) {
        minX = std::min(minX, points[2 * k]);
        maxX = std::max(maxX, points[2 * k]);
        minY = std::min(minY, points[2 * k + 1]);
        maxY = std::max(maxY, points[2 * k + 1]);
    }
    const double corners[8] = {minX - margin, minY - margin, minX - margin, maxY + margin,
                               maxX + margin, minY - margin, maxX + margin, maxY + margin};
    points.insert(points.end(), corners, corners + 8);

    progress->setProgressText("Triangulating..");
    GenerateTrianglesA(points, {}, triangles, "");
    progress->setProgressText("Generating voronoi polygons");

    std::map<uint32_t, std::vector<int32_t>> fans;
    mapTrianglePoint(points, *triangles, &fans);
    const double total = static_cast<double>(points.size());
    for (size_t k = 0; k < inputCount; ++k) {
        KelPolygon* cell = generatePolygon(points, points[2 * k], points[2 * k + 1],
                                           fans[static_cast<uint32_t>(2 * k)], minX, maxX, minY, maxY);
        if (cell->size() > 2) {
            cells->push_back(cell);
            cellKeys->push_back(k < keys.size() ? keys[k] : 0);
        } else {
            delete cell;
        }
        progress->setProgressValue(static_cast<int32_t>(1000.0 * (2.0 * static_cast<double>(k) / total)));
    }
    return true;
}

void KelTriangulate::mapTrianglePoint(const std::vector<double>& points,
                                      const std::vector<int32_t>& triangles,
                                      std::map<uint32_t, std::vector<int32_t>>* map)
{
    const size_t count = points.size() / 2;
    for (size_t k = 0; k < count; ++k) {
        (*map)[static_cast<uint32_t>(2 * k)];
    }
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        for (int c = 0; c < 3; ++c) {
            const int32_t corner = triangles[t + c];
            if (corner < 0) {
                continue;
            }
            std::vector<int32_t>& fan = (*map)[static_cast<uint32_t>(2 * corner)];
            for (int d = 0; d < 3; ++d) {
                fan.push_back(2 * triangles[t + d]);
            }
        }
    }
}

KelPolygon* KelTriangulate::generatePolygon(const std::vector<double>& points, double x, double y,
                                            const std::vector<int32_t>& fan, double minX,
                                            double maxX, double minY, double maxY)
{
    const std::vector<Segment> segments = generateSegments(points, x, y, fan);
    const std::vector<Segment> bisectors = generatePerpendicularLine(segments);
    return generatePolygonFromPerpendicular(bisectors, minX, maxX, minY, maxY);
}

std::vector<KelTriangulate::Segment>
KelTriangulate::generateSegments(const std::vector<double>& points, double x, double y,
                                 const std::vector<int32_t>& fan)
{
    std::vector<Segment> segments;
    for (size_t t = 0; t + 2 < fan.size(); t += 3) {
        const int32_t c[3] = {fan[t], fan[t + 1], fan[t + 2]};
        int centre = 2;
        if (points[c[0]] == x && points[c[0] + 1] == y) {
            centre = 0;
        } else if (points[c[1]] == x && points[c[1] + 1] == y) {
            centre = 1;
        }
        const double cx = points[c[centre]];
        const double cy = points[c[centre] + 1];
        for (int k = 0; k < 3; ++k) {
            if (k != centre) {
                segments.push_back({cx, cy, points[c[k]], points[c[k] + 1]});
            }
        }
    }
    std::stable_sort(segments.begin(), segments.end(), [](const Segment& a, const Segment& b) {
        return Util::bearing(a.x1, a.y1, a.x2, a.y2) < Util::bearing(b.x1, b.y1, b.x2, b.y2);
    });
    std::vector<Segment> unique;
    for (const Segment& s : segments) {
        if (!unique.empty()) {
            const Segment& p = unique.back();
            if (p.x1 == s.x1 && p.y1 == s.y1 && p.x2 == s.x2 && p.y2 == s.y2) {
                continue;
            }
        }
        unique.push_back(s);
    }
    return unique;
}

std::vector<KelTriangulate::Segment>
KelTriangulate::generatePerpendicularLine(const std::vector<Segment>& segments)
{
    std::vector<Segment> bisectors;
    for (const Segment& s : segments) {
        const double dx = s.x2 - s.x1;
        const double dy = s.y2 - s.y1;
        const Segment::Vector u = Segment::normalize({dx, dy});
        const double mx = s.x1 + 0.5 * dx;
        const double my = s.y1 + 0.5 * dy;
        bisectors.push_back({mx + 10000 * u.second, my - 10000 * u.first, mx - 10000 * u.second,
                             my + 10000 * u.first});
    }
    return bisectors;
}

KelPolygon* KelTriangulate::generatePolygonFromPerpendicular(const std::vector<Segment>& bisectors,
                                                            double, double, double, double)
{
    auto* polygon = new KelPolygon();
    const size_t n = bisectors.size();
    for (size_t i = 0; i < n; ++i) {
        const Segment& a = bisectors[i];
        const Segment& b = bisectors[(i + 1) % n];
        const double p1[2] = {a.x1, a.y1};
        const double p2[2] = {a.x2, a.y2};
        const double q1[2] = {b.x1, b.y1};
        const double q2[2] = {b.x2, b.y2};
        int flag = 0;
        double p[2] = {0.0, 0.0};
        GeometryEuclidean::lines_exp_int_2d(p1, p2, q1, q2, &flag, p);
        if (flag != 1) {
            polygon->clearControlPoints();
            break;
        }
        polygon->addForcedControlPoint(p[0], p[1], 0.0);
    }
    return polygon;
}
