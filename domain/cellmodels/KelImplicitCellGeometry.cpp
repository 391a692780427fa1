// Prism conversion, validity, triangles, extension strips and tetrahedra of a cell.
#include "cellmodels/KelImplicitCell.h"

#include "cellmodels/KelImplicitModel.h"
#include "intervals/Interval.h"
#include "intervals/IntervalsIndex.h"
#include "intervals/TruncatedPrism.h"
#include "mesh/BMMesh.h"
#include "mesh/BMTetrahedronSet.h"
#include "mesh/BMTriangle.h"

bool KelImplicitCell::toPrism(TruncatedPrism* prism, bool test) const
{
    const Interval a = intervals[0].toInterval();
    const Interval b = intervals[1].toInterval();
    const Interval c = intervals[2].toInterval();
    bool result = true;
    if (test && model)
        result = prism->setFromIntervals(a, b, c, model->m_mesh, model->getTestHolesIndex(), false);
    else
        prism->setFromIntervals(a, b, c);
    prism->setSideSwap(sideSwap[0], sideSwap[1], sideSwap[2]);
    prism->setSideOpen(neighbor[0] >= 0, neighbor[1] >= 0, neighbor[2] >= 0);
    return result;
}

void KelImplicitCell::fromPrism(const TruncatedPrism& prism)
{
    const std::vector<Interval> list = prism.getIntervals();
    if (!(list[0] < list[1] && list[1] < list[2]))
        return;
    for (int k = 0; k < 3; ++k)
        intervals[k].fromInterval(list[k]);
    prism.getSideSwap(&sideSwap[0], &sideSwap[1], &sideSwap[2]);
}

bool KelImplicitCell::isValid(bool holes, std::string* message)
{
    if (message)
        *message = crossedHole;
    if (empty() || !model)
        return false;
    TruncatedPrism prism;
    toPrism(&prism, false);
    double value = 0.0;
    const bool result = prism.test(model->m_mesh, model->getTestHolesIndex(), &value, holes);
    crossedHole = prism.getCrossedHole();
    if (message)
        *message = crossedHole;
    return result;
}

void KelImplicitCell::getMasterTriangles(BMMesh* mesh) const
{
    std::vector<BMTriangle> list;
    getMasterTriangles(&list);
    for (const BMTriangle& t : list)
        mesh->addTriangle(t);
}

void KelImplicitCell::getMasterTriangles(std::vector<BMTriangle>* out) const
{
    if (empty())
        return;
    TruncatedPrism prism;
    toPrism(&prism, false);
    BMTriangle top;
    BMTriangle bottom;
    prism.getTriangles(&top, &bottom);
    out->push_back(top);
    out->push_back(bottom);
}

void KelImplicitCell::getSideTriangles(BMMesh* mesh, bool all) const
{
    if (empty())
        return;
    TruncatedPrism prism;
    toPrism(&prism, false);
    prism.getSideTriangles(mesh, all);
}

void KelImplicitCell::getSideTriangles(std::vector<BMTriangle>* out, bool all) const
{
    if (empty())
        return;
    TruncatedPrism prism;
    toPrism(&prism, false);
    prism.getSideTriangles(out, all);
}

namespace {

void moveEdge(const std::vector<double>& normal, const std::vector<double>& edge, double distance,
              double p0[3], double p1[3], double q0[3], double q1[3])
{
    for (int k = 0; k < 3; ++k) {
        const double m = normal[k] * distance;
        p0[k] = edge[k];
        p1[k] = edge[3 + k];
        q0[k] = p0[k] + m;
        q1[k] = p1[k] + m;
    }
}

void appendStrip(const std::vector<std::vector<double>>& normals,
                 const std::vector<std::vector<double>>& edges, double distance,
                 std::vector<BMTriangle>* out)
{
    for (size_t i = 0; i < normals.size() && i < edges.size(); ++i) {
        double p0[3];
        double p1[3];
        double q0[3];
        double q1[3];
        moveEdge(normals[i], edges[i], distance, p0, p1, q0, q1);
        BMTriangle first;
        first.setPoint(0, p0);
        first.setPoint(1, q0);
        first.setPoint(2, p1);
        BMTriangle second;
        second.setPoint(0, p1);
        second.setPoint(1, q1);
        second.setPoint(2, q0);
        out->push_back(first);
        out->push_back(second);
    }
}

} // namespace

void KelImplicitCell::getExtendTriangles(double distance, std::vector<BMTriangle>* top,
                                         std::vector<BMTriangle>* bottom, bool all) const
{
    if (empty())
        return;
    TruncatedPrism prism;
    toPrism(&prism, false);
    std::vector<std::vector<double>> topNormals;
    std::vector<std::vector<double>> topEdges;
    std::vector<std::vector<double>> bottomNormals;
    std::vector<std::vector<double>> bottomEdges;
    prism.getSideVector(&topNormals, &topEdges, &bottomNormals, &bottomEdges, all);
    appendStrip(topNormals, topEdges, distance, top);
    appendStrip(bottomNormals, bottomEdges, distance, bottom);
}

void KelImplicitCell::getExtendIntervals(double distance, std::vector<KelImplicitInterval>* out,
                                         bool all) const
{
    if (empty())
        return;
    TruncatedPrism prism;
    toPrism(&prism, false);
    std::vector<std::vector<double>> topNormals;
    std::vector<std::vector<double>> topEdges;
    std::vector<std::vector<double>> bottomNormals;
    std::vector<std::vector<double>> bottomEdges;
    prism.getSideVector(&topNormals, &topEdges, &bottomNormals, &bottomEdges, all);
    for (size_t i = 0; i < topNormals.size() && i < bottomNormals.size(); ++i) {
        double p0[3];
        double p1[3];
        double q0[3];
        double q1[3];
        double b0[3];
        double b1[3];
        double r0[3];
        double r1[3];
        moveEdge(topNormals[i], topEdges[i], distance, p0, p1, q0, q1);
        moveEdge(bottomNormals[i], bottomEdges[i], distance, b0, b1, r0, r1);
        KelImplicitInterval k0 = getCloserInterval(p0);
        KelImplicitInterval k1 = getCloserInterval(p1);
        k0.fromX = q0[0];
        k0.fromY = q0[1];
        k0.fromZ = q0[2];
        k0.toX = r0[0];
        k0.toY = r0[1];
        k0.toZ = r0[2];
        k1.fromX = q1[0];
        k1.fromY = q1[1];
        k1.fromZ = q1[2];
        k1.toX = r1[0];
        k1.toY = r1[1];
        k1.toZ = r1[2];
        out->push_back(k0);
        out->push_back(k1);
    }
}

bool KelImplicitCell::getTetrahedrons(BMTetrahedronSet* set) const
{
    TruncatedPrism prism;
    toPrism(&prism, false);
    return prism.getTetrahedrons(set);
}

double KelImplicitCell::getVolume() const
{
    BMTetrahedronSet set;
    const bool three = getTetrahedrons(&set);
    const double volume = set.getVolume();
    return three ? volume : -volume;
}

double KelImplicitCell::distance(const KelImplicitInterval& interval) const
{
    TruncatedPrism prism;
    toPrism(&prism, false);
    int side = -1;
    return prism.allSidesdistance(interval.toInterval(), &side, nullptr);
}
