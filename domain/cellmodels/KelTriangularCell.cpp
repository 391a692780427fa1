// A triangular cell: derived planes and frames, validity, overlap, inside test and the
// triangles it adds to meshes.
#include "cellmodels/KelTriangularCell.h"

#include "cellmodels/KelTriangularModel.h"
#include "geometry/GeometryEuclidean.h"
#include "geometry/GeometryShapes.h"
#include "mesh/BMMesh.h"
#include "mesh/BMTriangle.h"

#include <algorithm>
#include <cmath>

namespace {

double distance3(const double a[3], const double b[3])
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

void addTriangle(BMMesh* mesh, const double a[3], const double b[3], const double c[3])
{
    BMTriangle t;
    t.setPoints(a, b, c);
    mesh->addTriangle(t);
}

// The point with the first two frame coordinates of p and the given third one, back in
// world coordinates.
void projectInFrame(KelTransformation& frame, const double p[3], double level, double out[3])
{
    double f[3];
    frame.worldToNew(p, f);
    f[2] = level;
    frame.newToWorld(f, out);
}

} // namespace

KelTriangularCell::KelTriangularCell() = default;

KelTriangularCell::~KelTriangularCell() = default;

void KelTriangularCell::setSerialMode(int32_t mode)
{
    KelStream::setSerialMode(mode);
}

KelStream* KelTriangularCell::createInstance() const
{
    return nullptr;
}

void KelTriangularCell::clear()
{
    ID = -1;
    type = 0;
    froma = toa = fromb = tob = fromc = toc = -1.0;
    m_model = nullptr;
    abID = acID = bcID = -1;
}

void KelTriangularCell::compute()
{
    m_topSection.setPlaneExplicit(topa, topb, topc);
    m_midSection.setPlaneExplicit(mida, midb, midc);
    m_botSection.setPlaneExplicit(bota, botb, botc);
    m_midFrame = KelTransformation(true);
    m_midFrame.setFromSection(m_midSection, false);
    m_midFrame.setActive(true);
    double f[3];
    const double* mids[3] = {mida, midb, midc};
    for (int k = 0; k < 3; ++k) {
        m_midFrame.worldToNew(mids[k], f);
        m_midTriangle2D[2 * k] = f[0];
        m_midTriangle2D[2 * k + 1] = f[1];
        m_midLevel = f[2];
    }
    m_topFrame = KelTransformation(true);
    m_topFrame.setFromSection(m_topSection, false);
    m_topFrame.setActive(true);
    m_topFrame.worldToNew(topa, f);
    m_topLevel = f[2];
    m_botFrame = KelTransformation(true);
    m_botFrame.setFromSection(m_botSection, false);
    m_botFrame.setActive(true);
    m_botFrame.worldToNew(bota, f);
    m_botLevel = f[2];
}

bool KelTriangularCell::isValid()
{
    const double* tops[3] = {topa, topb, topc};
    const double* bots[3] = {bota, botb, botc};
    for (int k = 0; k < 3; ++k)
        if (distance3(tops[k], bots[k]) < 0.1)
            return false;
    double centre[2];
    double radius = 0.0;
    GeometryShapes::triangle_incircle_2d(m_midTriangle2D, centre, &radius);
    if (radius < 5.0)
        return false;
    BMTriangle top;
    BMTriangle bottom;
    top.setPoints(topa, topb, topc);
    bottom.setPoints(bota, botb, botc);
    double p[3];
    double q[3];
    bool coplanar = false;
    if (top.intersect(bottom, p, q, &coplanar, false))
        return false;
    if (type >= 3)
        return true;
    const auto aligned = [this](const double* t, const double* m, const double* b) {
        double ft[3];
        double fm[3];
        double fb[3];
        m_midFrame.worldToNew(t, ft);
        m_midFrame.worldToNew(m, fm);
        m_midFrame.worldToNew(b, fb);
        return GeometryEuclidean::points_dist_2d(ft, fm) <= 0.001 &&
               GeometryEuclidean::points_dist_2d(fb, fm) <= 0.001;
    };
    if (!aligned(topa, mida, bota))
        return false;
    if (type != 1)
        return true;
    return aligned(topb, midb, botb) && aligned(topc, midc, botc);
}

bool KelTriangularCell::segments_intersect(const double p1[2], const double p2[2], const double q1[2],
                                           const double q2[2], double out[2])
{
    int flag = 0;
    GeometryEuclidean::segments_int_2d(p1, p2, q1, q2, &flag, out);
    if (flag != 1)
        return false;
    return GeometryEuclidean::points_dist_2d(p1, q1) >= 1.0 &&
           GeometryEuclidean::points_dist_2d(p2, q2) >= 1.0 &&
           GeometryEuclidean::points_dist_2d(p1, q2) >= 1.0 &&
           GeometryEuclidean::points_dist_2d(p2, q1) >= 1.0;
}

bool KelTriangularCell::inside2D(const double a[2], const double b[2], const double c[2],
                                 const double p[2])
{
    const double t[6] = {a[0], a[1], b[0], b[1], c[0], c[1]};
    return GeometryShapes::triangle_contains_point_2d_2(t, p) &&
           GeometryEuclidean::points_dist_2d(p, a) >= 1.0 &&
           GeometryEuclidean::points_dist_2d(p, b) >= 1.0 &&
           GeometryEuclidean::points_dist_2d(p, c) >= 1.0;
}

void KelTriangularCell::swap(double p[3], double q[3])
{
    for (int k = 0; k < 3; ++k)
        std::swap(p[k], q[k]);
}

bool KelTriangularCell::intersect(KelTriangularCell& other)
{
    double mine[3][3];
    double theirs[3][3];
    const double* own[3] = {mida, midb, midc};
    const double* others[3] = {other.mida, other.midb, other.midc};
    for (int k = 0; k < 3; ++k) {
        m_midFrame.worldToNew(own[k], mine[k]);
        m_midFrame.worldToNew(others[k], theirs[k]);
    }
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (const auto& p : mine) {
        minX = std::min(minX, p[0]);
        minY = std::min(minY, p[1]);
        maxX = std::max(maxX, p[0]);
        maxY = std::max(maxY, p[1]);
    }
    const auto every = [&theirs](auto test) {
        return test(theirs[0]) && test(theirs[1]) && test(theirs[2]);
    };
    if (every([&](const double* q) { return minX - q[0] > 1.0; }) ||
        every([&](const double* q) { return minY - q[1] > 1.0; }) ||
        every([&](const double* q) { return q[0] - maxX > 1.0; }) ||
        every([&](const double* q) { return q[1] - maxY > 1.0; }))
        return false;
    static const int edges[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    double crossing[2];
    for (const auto& e : edges)
        for (const auto& g : edges)
            if (segments_intersect(mine[e[0]], mine[e[1]], theirs[g[0]], theirs[g[1]], crossing))
                return true;
    for (const auto& q : theirs)
        if (inside2D(mine[0], mine[1], mine[2], q))
            return true;
    for (const auto& q : mine)
        if (inside2D(theirs[0], theirs[1], theirs[2], q))
            return true;
    return false;
}

bool KelTriangularCell::intersectModel()
{
    if (!m_model)
        return false;
    for (KelTriangularCell& other : m_model->getCells())
        if (intersect(other))
            return true;
    return false;
}

double KelTriangularCell::getArea() const
{
    return GeometryShapes::triangle_area_3d(mida, midb, midc);
}

double KelTriangularCell::getPerimeter(double* ab, double* bc, double* ca) const
{
    const double lab = distance3(mida, midb);
    const double lbc = distance3(midb, midc);
    const double lca = distance3(midc, mida);
    if (ab)
        *ab = lab;
    if (bc)
        *bc = lbc;
    if (ca)
        *ca = lca;
    return lab + lbc + lca;
}

void KelTriangularCell::getMasterTriangles(BMMesh* mesh) const
{
    addTriangle(mesh, topa, topb, topc);
    addTriangle(mesh, bota, botb, botc);
}

void KelTriangularCell::getCentralTriangles(BMMesh* mesh) const
{
    addTriangle(mesh, mida, midb, midc);
}

void KelTriangularCell::getBorderTriangles(BMMesh* mesh, bool, bool) const
{
    const auto free = [this](long long id) { return !m_model || !m_model->cellExist(id); };
    if (free(abID)) {
        addTriangle(mesh, topa, bota, botb);
        addTriangle(mesh, botb, topb, topa);
    }
    if (free(acID)) {
        addTriangle(mesh, topa, bota, botc);
        addTriangle(mesh, botc, topc, topa);
    }
    if (free(bcID)) {
        addTriangle(mesh, topb, botb, botc);
        addTriangle(mesh, botc, topc, topb);
    }
}

void KelTriangularCell::getBox(double min[3], double max[3]) const
{
    for (int k = 0; k < 3; ++k) {
        min[k] = 1e60;
        max[k] = -1e60;
    }
    for (const double* p : {topa, topb, topc, bota, botb, botc}) {
        for (int k = 0; k < 3; ++k) {
            min[k] = std::min(min[k], p[k]);
            max[k] = std::max(max[k], p[k]);
        }
    }
}

void KelTriangularCell::getCentroid(double* x, double* y, double* z) const
{
    double min[3];
    double max[3];
    getBox(min, max);
    *x = (min[0] + max[0]) / 2.0;
    *y = (min[1] + max[1]) / 2.0;
    *z = (min[2] + max[2]) / 2.0;
}

bool KelTriangularCell::isInsideVector(const double p[3])
{
    double f[3];
    m_midFrame.worldToNew(p, f);
    if (!GeometryShapes::triangle_contains_point_2d_2(m_midTriangle2D, f))
        return false;
    double pm[3];
    double pt[3];
    double pb[3];
    projectInFrame(m_midFrame, p, m_midLevel, pm);
    projectInFrame(m_topFrame, p, m_topLevel, pt);
    projectInFrame(m_botFrame, p, m_botLevel, pb);
    const double mp = distance3(pm, p);
    const double mt = distance3(pm, pt);
    const double mb = distance3(pm, pb);
    if (mp <= mt && distance3(pt, p) <= mt + 0.001)
        return true;
    return mp <= mb && distance3(pb, p) <= mb + 0.001;
}

bool KelTriangularCell::cross(double p0[3], double p1[3], double out0[3], double out1[3])
{
    BMMesh mesh(0.1);
    getMasterTriangles(&mesh);
    getBorderTriangles(&mesh, false, false);
    int k = 0;
    const auto record = [&](const double* point) {
        double* target = k > 0 ? out1 : out0;
        std::copy(point, point + 3, target);
        ++k;
    };
    for (int32_t i = 0; i < mesh.size(); ++i) {
        BMTriangle t;
        mesh.getTriangle(i, t);
        double crossing[3];
        if (t.crossSegment(p0, p1, crossing))
            record(crossing);
    }
    if (k != 2) {
        if (isInsideVector(p0))
            record(p0);
        if (k == 1) {
            if (!isInsideVector(p1))
                return false;
            std::copy(p1, p1 + 3, out1);
        } else if (k != 2) {
            return false;
        }
    }
    const double gap = distance3(p0, p1) - distance3(p0, out0) - distance3(out0, out1) -
                       distance3(out1, p1);
    if (std::fabs(gap) > 0.001)
        swap(p0, p1);
    return true;
}

bool KelTriangularCell::creationUseCell(long long id) const
{
    return abID == id || acID == id || bcID == id;
}

void KelTriangularCell::eraseAdjacentCell(long long id)
{
    for (long long* side : {&abID, &acID, &bcID})
        if (*side == id)
            *side = -1;
}

void KelTriangularCell::addNeighCell(const KelTriangularCell& other)
{
    const auto near = [&other](const double* p) {
        return distance3(p, other.topa) <= 0.01 || distance3(p, other.topb) <= 0.01 ||
               distance3(p, other.topc) <= 0.01;
    };
    const bool A = near(topa);
    const bool B = near(topb);
    const bool C = near(topc);
    if (A && B)
        abID = other.ID;
    if (A && C)
        acID = other.ID;
    if (B && C)
        bcID = other.ID;
}

void KelTriangularCell::serialize(std::iostream* stream, bool read, bool sized)
{
    int32_t size = 0;
    const int32_t start = serializeStart(stream, read, sized, size);
    XmlHeader(stream, "KelTriangularCell", read);
    inout(stream, ID, "ID", read);
    inout(stream, type, "type", read);
    inout(stream, abID, "abID", read);
    inout(stream, acID, "acID", read);
    inout(stream, bcID, "bcID", read);
    inout(stream, intervalSetKey, "intervalSetKey", read);
    inout(stream, intervalSetName, "intervalSetName", read);
    inout(stream, holeNamea, "holeNamea", read);
    inout(stream, holeNameb, "holeNameb", read);
    inout(stream, holeNamec, "holeNamec", read);
    inout(stream, froma, "froma", read);
    inout(stream, toa, "toa", read);
    inout(stream, fromb, "fromb", read);
    inout(stream, tob, "tob", read);
    inout(stream, fromc, "fromc", read);
    inout(stream, toc, "toc", read);
    double* points[9] = {topa, mida, bota, topb, midb, botb, topc, midc, botc};
    static const char* const keys[9] = {"topa", "mida", "bota", "topb", "midb",
                                        "botb", "topc", "midc", "botc"};
    for (int axis = 0; axis < 3; ++axis)
        for (int k = 0; k < 9; ++k)
            inout(stream, points[k][axis], keys[k], read);
    XmlFooter(stream, "KelTriangularCell", read);
    serializeEnd(stream, read, sized, start, size);
    if (read)
        compute();
}
