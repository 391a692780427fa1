#include "polygons/KelPolygon.h"

#include "geometry/PolygonPartition.h"
#include "objects/KelPoint3D.h"
#include "polygons/EarClipper.h"

void KelPolygon::triangulate(std::vector<double>* coordinates, std::vector<int32_t>* indices,
                             std::vector<std::vector<double>> points)
{
    EarClipper clipper;
    for (const std::vector<double>& p : points) {
        clipper.addVertex(p.size() > 0 ? p[0] : 0.0, p.size() > 1 ? p[1] : 0.0);
    }
    const std::vector<int32_t> ids = clipper.triangulate();
    coordinates->clear();
    indices->clear();
    for (int32_t id : ids) {
        indices->push_back(id);
        const std::vector<double>& p = points[static_cast<size_t>(id)];
        coordinates->push_back(p.size() > 0 ? p[0] : 0.0);
        coordinates->push_back(p.size() > 1 ? p[1] : 0.0);
    }
}

namespace {

void appendIds(const PartitionPolygonList& triangles, std::vector<int32_t>* indices)
{
    for (const PartitionPolygon& t : triangles) {
        for (int32_t i = 0; i < t.count(); ++i) {
            indices->push_back(t.point(i).id);
        }
    }
}

} // namespace

void KelPolygon::triangulate(std::vector<int32_t>* indices, int32_t method)
{
    const int32_t n = size();
    if (n <= 2) {
        return;
    }
    indices->clear();
    PartitionPolygon polygon;
    polygon.init(n);
    for (int32_t i = 0; i < n; ++i) {
        const KelPoint3D* p = pointAt(i);
        polygon.point(i) = {p->getX(), p->getY(), i};
    }
    PartitionPolygon mirror = polygon;
    for (int32_t i = 0; i < n; ++i) {
        mirror.point(i).x = -polygon.point(i).x;
    }
    PolygonPartition partition;
    PartitionPolygonList triangles;
    if (method == 0) {
        partition.triangulateMonotone(&polygon, &triangles);
        if (triangles.empty()) {
            partition.triangulateMonotone(&mirror, &triangles);
        }
    }
    if (method == 0 || method == 1) {
        if (triangles.empty()) {
            partition.triangulateOptimal(&polygon, &triangles);
        }
        if (triangles.empty()) {
            partition.triangulateOptimal(&mirror, &triangles);
        }
    }
    appendIds(triangles, indices);
}

bool KelPolygon::triangulate3D(std::vector<int32_t>* indices, int32_t method)
{
    KelPoint3D origin;
    KelPoint3D u;
    KelPoint3D v;
    create2Dbasis(&origin, &u, &v);
    std::unique_ptr<KelPolygon> flat = create2D(origin, u, v, true);
    if (!flat) {
        return false;
    }
    flat->triangulate(indices, method);
    return true;
}

std::vector<std::shared_ptr<KelPolygon>> KelPolygon::convexPartition(int32_t method)
{
    std::vector<std::shared_ptr<KelPolygon>> result;
    const int32_t n = size();
    if (n <= 2) {
        return result;
    }
    PartitionPolygon polygon;
    polygon.init(n);
    for (int32_t i = 0; i < n; ++i) {
        const KelPoint3D* p = pointAt(i);
        polygon.point(i) = {p->getX(), p->getY(), i};
    }
    PolygonPartition partition;
    PartitionPolygonList pieces;
    if (method == 0) {
        partition.convexPartitionHM(&polygon, &pieces);
    } else if (method == 1) {
        partition.convexPartitionOptimal(&polygon, &pieces);
    }
    if (pieces.size() <= 1) {
        return result;
    }
    for (const PartitionPolygon& piece : pieces) {
        auto out = std::make_shared<KelPolygon>(copyOfPrototype());
        for (int32_t i = 0; i < piece.count(); ++i) {
            out->addForcedControlPoint(piece.point(i).x, piece.point(i).y, 0.0);
        }
        result.push_back(out);
    }
    return result;
}
