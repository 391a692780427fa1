#include "polygons/KelPolygon.h"

#include "objects/KelPoint3D.h"
#include "polygons/PolygonInscribedCircles.h"
#include "polygons/PolygonSkeleton.h"

#include <utility>

namespace {

constexpr double kInscribedTolerance = 0.1;

std::vector<std::pair<double, double>> innerShapesXY(const KelPolygon& polygon)
{
    std::vector<std::pair<double, double>> xy;
    xy.reserve(static_cast<size_t>(polygon.size()));
    for (int32_t i = 0; i < polygon.size(); ++i) {
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
        polygon.getControlPoint(i, &x, &y, &z);
        xy.emplace_back(x, y);
    }
    return xy;
}

// The outline in its own plane: origin at the centroid, u and v spanning the plane.
std::unique_ptr<KelPolygon> innerShapesInPlane(const KelPolygon& polygon, KelPoint3D* origin,
                                           KelPoint3D* u, KelPoint3D* v)
{
    if (polygon.size() < 3 || !polygon.create2Dbasis(origin, u, v))
        return nullptr;
    return polygon.create2D(*origin, *u, *v, true);
}

} // namespace

bool KelPolygon::findInscribedCircle2D(double* x, double* y, double* radius) const
{
    if (size() < 3)
        return false;
    PolygonInscribedCircles search(innerShapesXY(*this));
    auto circle = search.largestCircle(kInscribedTolerance, true);
    *x = circle.x;
    *y = circle.y;
    *radius = circle.radius;
    return true;
}

bool KelPolygon::findInscribedCircles2D(std::vector<double>* out, double areaFraction) const
{
    if (size() < 3)
        return false;
    PolygonInscribedCircles search(innerShapesXY(*this));
    for (const auto& c : search.findCircles(areaFraction, kInscribedTolerance)) {
        out->push_back(c.x);
        out->push_back(c.y);
        out->push_back(c.radius);
    }
    return true;
}

bool KelPolygon::findInscribedCircle3D(double* x, double* y, double* z, double* radius) const
{
    KelPoint3D origin;
    KelPoint3D u;
    KelPoint3D v;
    auto flat = innerShapesInPlane(*this, &origin, &u, &v);
    double a = 0.0;
    double b = 0.0;
    double r = 0.0;
    if (!flat || !flat->findInscribedCircle2D(&a, &b, &r))
        return false;
    KelPoint3D::create3D(origin, u, v, a, b, x, y, z);
    *radius = r;
    return true;
}

bool KelPolygon::findInscribedCircles3D(std::vector<double>* out, double areaFraction) const
{
    KelPoint3D origin;
    KelPoint3D u;
    KelPoint3D v;
    auto flat = innerShapesInPlane(*this, &origin, &u, &v);
    std::vector<double> planar;
    if (!flat || !flat->findInscribedCircles2D(&planar, areaFraction))
        return false;
    for (size_t i = 0; i + 2 < planar.size(); i += 3) {
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
        KelPoint3D::create3D(origin, u, v, planar[i], planar[i + 1], &x, &y, &z);
        out->insert(out->end(), {x, y, z, planar[i + 2]});
    }
    return true;
}

void KelPolygon::visit(void* graph, std::set<long>* seen, std::map<long, long>* position,
                       std::vector<Node>* out, long index)
{
    auto& list = *static_cast<std::vector<std::shared_ptr<PolygonSkeleton::Node>>*>(graph);
    if (index < 0 || static_cast<size_t>(index) >= list.size() || seen->count(index))
        return;
    const PolygonSkeleton::Node& source = *list[static_cast<size_t>(index)];
    Node node;
    node.index = source.index;
    node.x = source.x;
    node.y = source.y;
    node.value = source.degree;
    for (const auto& link : source.links)
        if (auto other = link.lock())
            node.neighbours.push_back(other->index);
    node.labels.assign(source.labels.begin(), source.labels.end());
    (*position)[index] = static_cast<long>(out->size());
    out->push_back(node);
    seen->insert(index);
    const std::vector<long> next = out->back().neighbours;
    for (long k : next)
        visit(graph, seen, position, out, k);
}

std::vector<KelPolygon::Node> KelPolygon::convert(void* graph)
{
    std::vector<Node> out;
    std::set<long> seen;
    std::map<long, long> position;
    visit(graph, &seen, &position, &out, 0);
    for (Node& node : out)
        for (long& k : node.neighbours)
            k = position[k];
    return out;
}

void KelPolygon::skeleton(std::vector<Node>* nodes, std::vector<Point>* points, int32_t method)
{
    if (size() < 3)
        return;
    std::vector<double> xy;
    for (const auto& [x, y] : innerShapesXY(*this)) {
        xy.push_back(x);
        xy.push_back(y);
    }
    PolygonSkeleton graph;
    graph.build(xy, method);
    *nodes = convert(&graph.nodes);
    if (!points)
        return;
    points->clear();
    for (const auto& v : graph.vertices) {
        Point p;
        p.index = v->index;
        p.convex = v->convex;
        p.angle = v->angle;
        p.x = v->x;
        p.y = v->y;
        p.endDistance = v->endDistance;
        p.endBearing = v->endBearing;
        p.endMark = v->endMark;
        points->push_back(p);
    }
}

bool KelPolygon::skeleton3D(std::vector<Node>* nodes, std::vector<Point>* points, int32_t method)
{
    KelPoint3D origin;
    KelPoint3D u;
    KelPoint3D v;
    auto flat = innerShapesInPlane(*this, &origin, &u, &v);
    if (!flat)
        return false;
    flat->skeleton(nodes, points, method);
    for (Node& node : *nodes)
        KelPoint3D::create3D(origin, u, v, node.x, node.y, &node.x3d, &node.y3d, &node.z3d);
    if (points)
        for (Point& p : *points)
            KelPoint3D::create3D(origin, u, v, p.x, p.y, &p.x3d, &p.y3d, &p.z3d);
    return true;
}
