#include "polygons/KelPrism.h"

#include "geometry/GeometryEuclidean.h"
#include "geometry/GeometryShapes.h"
#include "objects/KelPoint3D.h"
#include "objects/KelStamp.h"
#include "polygons/KelPolyLine.h"
#include "polygons/KelPolygon.h"
#include "util/StringUtil.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr const char* kPrismBlanks = " \t\r\n";

using PrismCorner = std::array<double, 3>;

std::vector<PrismCorner> prismCorners(const KelPolygon& polygon)
{
    std::vector<PrismCorner> out(static_cast<size_t>(polygon.size()));
    for (int32_t i = 0; i < polygon.size(); ++i)
        polygon.getControlPoint(i, &out[i][0], &out[i][1], &out[i][2]);
    return out;
}

void appendPrismTriangle(std::vector<double>* out, const PrismCorner& a, const PrismCorner& b,
                         const PrismCorner& c)
{
    out->insert(out->end(), {a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2]});
}

double prismTriangleFacing(const PrismCorner& a, const PrismCorner& b, const PrismCorner& c,
                           const double f[3])
{
    const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                         u[0] * v[1] - u[1] * v[0]};
    return n[0] * f[0] + n[1] * f[1] + n[2] * f[2];
}

// A cap triangulated in its own plane, each triangle wound counter-clockwise about
// `facing`.
void appendPrismCap(const KelPolygon& cap, const double facing[3], std::vector<double>* out)
{
    KelPolygon copy;
    cap.copyTo(&copy);
    std::vector<int32_t> indices;
    if (!copy.triangulate3D(&indices, 0))
        return;
    const auto corners = prismCorners(cap);
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const PrismCorner& a = corners[static_cast<size_t>(indices[t])];
        const PrismCorner& b = corners[static_cast<size_t>(indices[t + 1])];
        const PrismCorner& c = corners[static_cast<size_t>(indices[t + 2])];
        if (prismTriangleFacing(a, b, c, facing) < 0.0)
            appendPrismTriangle(out, a, c, b);
        else
            appendPrismTriangle(out, a, b, c);
    }
}

// Replaces the outputs with the points at the signed distances along p1 -> p2; with
// withinSegment, only those between p1 and p2.
void prismCrossingPoints(double x1, double y1, double z1, double x2, double y2, double z2,
                         const std::vector<double>& distances, bool withinSegment,
                         std::vector<double>* xs, std::vector<double>* ys, std::vector<double>* zs)
{
    xs->clear();
    ys->clear();
    zs->clear();
    const double length =
        std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1) + (z2 - z1) * (z2 - z1));
    for (double s : distances) {
        if (withinSegment && (s < 0.0 || s > length))
            continue;
        xs->push_back(x1 + (x2 - x1) * s / length);
        ys->push_back(y1 + (y2 - y1) * s / length);
        zs->push_back(z1 + (z2 - z1) * s / length);
    }
}

double prismPlaneDistance(const KelPolygon& polygon, double x, double y, double z)
{
    double a = 0.0, b = 0.0, c = 0.0, d = 0.0;
    polygon.plane(&a, &b, &c, &d);
    const double length = std::sqrt(a * a + b * b + c * c);
    return std::fabs(a * x + b * y + c * z + d) / length;
}

} // namespace

KelPrism::KelPrism(KelStream* prototype) : m_polyline(std::make_unique<KelPolyLine>(prototype))
{
}

KelPrism::KelPrism(const KelPrism& other)
    : KelObject(other), KelTransformable(other), m_polyline(std::make_unique<KelPolyLine>(*other.m_polyline))
{
    copyFrom(other);
}

KelPrism& KelPrism::operator=(const KelPrism& other)
{
    if (this != &other) {
        KelObject::operator=(other);
        m_polyline = std::make_unique<KelPolyLine>(*other.m_polyline);
        copyFrom(other);
    }
    return *this;
}

KelPrism::~KelPrism() = default;

void KelPrism::copyFrom(const KelPrism& other)
{
    // The polyline copy constructor copies the prototype only; the points follow.
    other.m_polyline->copyTo(m_polyline.get());
    m_minStep = other.m_minStep;
    m_maxSkipped = other.m_maxSkipped;
    m_name = other.m_name;
    m_tag = other.m_tag;
    m_thickback = other.m_thickback;
    m_thickfront = other.m_thickfront;
    m_key = other.m_key;
    m_surface = other.m_surface;
    std::copy(std::begin(other.m_plane), std::end(other.m_plane), m_plane);
    std::copy(std::begin(other.m_box), std::end(other.m_box), m_box);
    std::copy(std::begin(other.m_sphere), std::end(other.m_sphere), m_sphere);
}

KelStream* KelPrism::createInstance() const
{
    KelStream* prototype = m_polyline->getPrototype();
    if (!prototype)
        return new KelPrism();
    KelStream* copy = prototype->createInstance();
    prototype->copyTo(copy);
    return new KelPrism(copy);
}

void KelPrism::serialize(std::iostream* stream, bool read, bool sized)
{
    int32_t size = 0;
    const int32_t start = serializeStart(stream, read, sized, size);
    if (read)
        m_surface = -1.0;
    XmlHeader(stream, "KelPrism", read);
    KelObject::serialize(stream, read, sized);
    inout(stream, m_key, "m_key", read);
    inout(stream, m_name, "m_name", read);
    inout(stream, m_tag, "m_tag", read);
    inout(stream, m_thickback, "m_thickback", read);
    inout(stream, m_thickfront, "m_thickfront", read);
    m_polyline->setSerialMode(m_serialMode);
    m_polyline->serialize(stream, read, sized);
    XmlFooter(stream, "KelPrism", read);
    serializeEnd(stream, read, sized, start, size);
    if (read) {
        getSurface();
        updateBox();
    }
}

void KelPrism::getStamp(KelStamp* sheet, std::string* title)
{
    if (title)
        *title = "KelPrism_" + m_name;
    sheet->addProperty("key", "Key", static_cast<int>(m_key), std::string(), true, true);
    sheet->addProperty("name", "Name", m_name.c_str(), true, false, true);
    sheet->addProperty("tag", "Tag", m_tag.c_str(), true, false, true);
    sheet->addProperty("thickfront", "Thickfront", m_thickfront, std::string(), true, true);
    sheet->addProperty("thickback", "Thickback", m_thickback, std::string(), true, true);
}

void KelPrism::setByStamp(KelStamp& sheet)
{
    int key = m_key;
    std::string name = m_name;
    std::string tag = m_tag;
    double front = m_thickfront;
    double back = m_thickback;
    sheet.getProperty("key", &key);
    sheet.getProperty("name", &name);
    sheet.getProperty("tag", &tag);
    sheet.getProperty("thickfront", &front);
    sheet.getProperty("thickback", &back);
    m_thickfront = front;
    m_thickback = back;
    setTag(tag);
    setName(name);
    m_key = key;
    // New thicknesses move the faces.
    updateBox();
}

void KelPrism::setName(const std::string& text)
{
    m_name = trim(text, kPrismBlanks);
}

void KelPrism::setTag(const std::string& text)
{
    m_tag = trim(text, kPrismBlanks);
}

void KelPrism::setThickFront(double thickness)
{
    m_thickfront = thickness;
    updateBox();
}

void KelPrism::setThickBack(double thickness)
{
    m_thickback = thickness;
    updateBox();
}

void KelPrism::setPolyLine(const KelPolyLine& line)
{
    if (line.size() <= 1)
        return;
    line.copyTo(m_polyline.get());
    m_polyline->cleanPolyLine(m_minStep, m_maxSkipped);
    m_surface = -1.0;
    auto polygon = m_polyline->createPolygon();
    polygon->plane(&m_plane[0], &m_plane[1], &m_plane[2], &m_plane[3]);
    m_surface = polygon->area3D();
    updateBox();
}

void KelPrism::getPolyLine(KelPolyLine* out) const
{
    m_polyline->copyTo(out);
}

void KelPrism::setPolygon(const KelPolygon& polygon)
{
    m_polyline->clear();
    for (int32_t i = 0; i < polygon.size(); ++i) {
        double x = 0.0, y = 0.0, z = 0.0;
        polygon.getControlPoint(i, &x, &y, &z);
        m_polyline->addPoint(x, y, z, 0, nullptr, false);
    }
    polygon.plane(&m_plane[0], &m_plane[1], &m_plane[2], &m_plane[3]);
    m_surface = polygon.area3D();
    m_polyline->cleanPolyLine(m_minStep, m_maxSkipped);
    updateBox();
}

void KelPrism::ensureSurface()
{
    if (m_surface >= 0.0)
        return;
    auto polygon = m_polyline->createPolygon();
    polygon->plane(&m_plane[0], &m_plane[1], &m_plane[2], &m_plane[3]);
    m_surface = polygon->area3D();
}

void KelPrism::getPolygon(KelPolygon* out)
{
    m_polyline->createPolygon(out);
    ensureSurface();
}

int32_t KelPrism::size() const
{
    return m_polyline->size();
}

void KelPrism::frontDirection(double f[3]) const
{
    const double sign = m_plane[3] > 0.0 ? -1.0 : 1.0;
    for (int k = 0; k < 3; ++k)
        f[k] = sign * m_plane[k];
}

void KelPrism::shiftedOutline(double distance, KelPolygon* out) const
{
    out->clearControlPoints();
    double f[3];
    frontDirection(f);
    for (int32_t i = 0; i < m_polyline->size(); ++i) {
        double x = 0.0, y = 0.0, z = 0.0;
        m_polyline->getPoint(i, &x, &y, &z);
        out->addForcedControlPoint(x + distance * f[0], y + distance * f[1], z + distance * f[2]);
    }
}

void KelPrism::getFrontPolygon(KelPolygon* out) const
{
    shiftedOutline(m_thickfront, out);
}

void KelPrism::getBackPolygon(KelPolygon* out) const
{
    shiftedOutline(-m_thickback, out);
}

KelSection KelPrism::getSection(const KelPolygon& polygon, double a, double b) const
{
    KelSection section;
    double n[3] = {0.0, 0.0, 0.0};
    polygon.normal(&n[0], &n[1], &n[2]);
    if (m_plane[3] > 0.0)
        for (double& c : n)
            c = -c;
    if (a == 0.0)
        a = 0.0001;
    if (b == 0.0)
        b = 0.0001;
    section.setNormal(n);
    section.setCorridor(a, b);
    double c[3] = {0.0, 0.0, 0.0};
    polygon.getCentroid(&c[0], &c[1], &c[2]);
    section.setAnchorPoint(c);
    section.setCameraPosition(c);
    double minX, maxX, minY, maxY, minZ, maxZ;
    polygon.getBox(&minX, &maxX, &minY, &maxY, &minZ, &maxZ);
    double e = std::max({maxX - minX, maxY - minY, maxZ - minZ});
    if (e <= 0.001)
        e = 100.0;
    section.setCameraWindow(e, e);
    section.setModification(true);
    return section;
}

KelSection KelPrism::getSection()
{
    KelPolygon outline;
    getPolygon(&outline);
    return getSection(outline, m_thickfront, m_thickback);
}

KelSection KelPrism::getFrontSection()
{
    KelPolygon front;
    getFrontPolygon(&front);
    return getSection(front, 0.0, m_thickfront + m_thickback);
}

KelSection KelPrism::getBackSection()
{
    KelPolygon back;
    getBackPolygon(&back);
    return getSection(back, m_thickfront + m_thickback, 0.0);
}

bool KelPrism::getPolygon2D(const KelPolygon& polygon, KelPolygon* flat, KelPoint3D* origin,
                            KelPoint3D* u, KelPoint3D* v) const
{
    KelPoint3D o(0.0, 0.0, 0.0);
    KelPoint3D uu(0.0, 0.0, 0.0);
    KelPoint3D vv(0.0, 0.0, 0.0);
    if (polygon.size() > 2) {
        double c[3] = {0.0, 0.0, 0.0};
        polygon.getCentroid(&c[0], &c[1], &c[2]);
        o.set(c);
        double n[3] = {0.0, 0.0, 0.0};
        polygon.normal(&n[0], &n[1], &n[2]);
        double pq[3];
        double pr[3];
        if (GeometryEuclidean::plane_normal_basis_3d(c, n, pq, pr)) {
            uu.set(pq);
            vv.set(pr);
        }
    }
    auto mapped = polygon.create2D(o, uu, vv, true);
    if (!mapped)
        return false;
    if (flat)
        mapped->copyTo(flat);
    if (origin)
        *origin = o;
    if (u)
        *u = uu;
    if (v)
        *v = vv;
    return true;
}

void KelPrism::clearBox()
{
    m_box[0] = m_box[2] = m_box[4] = 1e61;
    m_box[1] = m_box[3] = m_box[5] = -1e61;
}

void KelPrism::updateBoxWithPoint(double x, double y, double z)
{
    m_box[0] = std::min(m_box[0], x);
    m_box[1] = std::max(m_box[1], x);
    m_box[2] = std::min(m_box[2], y);
    m_box[3] = std::max(m_box[3], y);
    m_box[4] = std::min(m_box[4], z);
    m_box[5] = std::max(m_box[5], z);
}

void KelPrism::updateBoxWithPolygon(const KelPolygon& polygon)
{
    for (int32_t i = 0; i < polygon.size(); ++i) {
        double x = 0.0, y = 0.0, z = 0.0;
        polygon.getControlPoint(i, &x, &y, &z);
        updateBoxWithPoint(x, y, z);
    }
}

void KelPrism::updateBox()
{
    clearBox();
    KelPolygon front;
    getFrontPolygon(&front);
    updateBoxWithPolygon(front);
    KelPolygon back;
    getBackPolygon(&back);
    updateBoxWithPolygon(back);
    m_sphere[0] = (m_box[0] + m_box[1]) / 2.0;
    m_sphere[1] = (m_box[2] + m_box[3]) / 2.0;
    m_sphere[2] = (m_box[4] + m_box[5]) / 2.0;
    m_sphere[3] = std::sqrt((m_box[1] - m_sphere[0]) * (m_box[1] - m_sphere[0]) +
                            (m_box[3] - m_sphere[1]) * (m_box[3] - m_sphere[1]) +
                            (m_box[5] - m_sphere[2]) * (m_box[5] - m_sphere[2]));
}

void KelPrism::getBox(double* minX, double* maxX, double* minY, double* maxY, double* minZ,
                      double* maxZ) const
{
    double* out[6] = {minX, maxX, minY, maxY, minZ, maxZ};
    for (int k = 0; k < 6; ++k)
        if (out[k])
            *out[k] = m_box[k];
}

void KelPrism::getSphere(double* x, double* y, double* z, double* radius) const
{
    double* out[4] = {x, y, z, radius};
    for (int k = 0; k < 4; ++k)
        if (out[k])
            *out[k] = m_sphere[k];
}

bool KelPrism::insideInPlane(const KelPolygon& polygon, double x, double y, double z,
                             bool* inside) const
{
    KelPolygon flat;
    KelPoint3D origin;
    KelPoint3D u;
    KelPoint3D v;
    if (!getPolygon2D(polygon, &flat, &origin, &u, &v))
        return false;
    double st[2] = {0.0, 0.0};
    KelPoint3D::create2D(origin, u, v, x, y, z, &st[0], &st[1]);
    std::vector<double> xy;
    for (int32_t i = 0; i < flat.size(); ++i) {
        double px = 0.0, py = 0.0, pz = 0.0;
        flat.getControlPoint(i, &px, &py, &pz);
        xy.push_back(px);
        xy.push_back(py);
    }
    *inside = GeometryShapes::polygon_contains_point_2d(flat.size(), xy.data(), st);
    return true;
}

bool KelPrism::isInsideVector(double x, double y, double z)
{
    KelPolygon outline;
    getPolygon(&outline);
    bool inside = false;
    if (!insideInPlane(outline, x, y, z, &inside) || !inside)
        return false;
    KelPolygon front;
    getFrontPolygon(&front);
    KelPolygon back;
    getBackPolygon(&back);
    const double dO = prismPlaneDistance(outline, x, y, z);
    const double dF = prismPlaneDistance(front, x, y, z);
    const double dB = prismPlaneDistance(back, x, y, z);
    return (dF <= m_thickfront && dO <= m_thickfront) || (dB <= m_thickback && dO <= m_thickback);
}

bool KelPrism::lineIntersectAll(double x1, double y1, double z1, double x2, double y2, double z2,
                                std::vector<double>* distances)
{
    distances->clear();
    const double p1[3] = {x1, y1, z1};
    const double p2[3] = {x2, y2, z2};
    auto signedDistance = [&p1, &p2](const double x[3]) {
        const double d[3] = {x[0] - p1[0], x[1] - p1[1], x[2] - p1[2]};
        const double s = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        const double along = d[0] * (p2[0] - p1[0]) + d[1] * (p2[1] - p1[1]) + d[2] * (p2[2] - p1[2]);
        return along < 0.0 ? -s : s;
    };
    KelPolygon front;
    getFrontPolygon(&front);
    KelPolygon back;
    getBackPolygon(&back);
    const auto f = prismCorners(front);
    const auto b = prismCorners(back);
    const size_t n = f.size();
    auto crossWall = [&](const PrismCorner& a, const PrismCorner& c, const PrismCorner& d) {
        const double t[9] = {a[0], a[1], a[2], c[0], c[1], c[2], d[0], d[1], d[2]};
        // A wall of no thickness has no area to cross.
        if (GeometryShapes::triangle_is_degenerate_nd(3, t))
            return;
        bool inside = false;
        double x[3];
        GeometryShapes::triangle_contains_line_exp_3d(t, p1, p2, &inside, x);
        if (inside)
            distances->push_back(signedDistance(x));
    };
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        crossWall(f[i], b[i], f[j]);
        crossWall(f[j], b[j], b[i]);
    }
    auto crossCap = [&](const KelPolygon& cap, const KelSection& section) {
        double x[3];
        if (!section.lineIntersectPlane(x1, y1, z1, x2, y2, z2, &x[0], &x[1], &x[2], 1))
            return true;
        bool inside = false;
        if (!insideInPlane(cap, x[0], x[1], x[2], &inside))
            return false;
        if (inside)
            distances->push_back(signedDistance(x));
        return true;
    };
    if (!crossCap(front, getSection(front, 0.0, m_thickfront + m_thickback)))
        return false;
    if (!crossCap(back, getSection(back, m_thickfront + m_thickback, 0.0)))
        return false;
    if (distances->empty() || distances->size() % 2 != 0)
        return false;
    std::sort(distances->begin(), distances->end());
    return true;
}

bool KelPrism::lineIntersectAll(double x1, double y1, double z1, double x2, double y2, double z2,
                                std::vector<double>* xs, std::vector<double>* ys,
                                std::vector<double>* zs)
{
    const double p1[3] = {x1, y1, z1};
    const double p2[3] = {x2, y2, z2};
    double nearest[3];
    const double distance = GeometryEuclidean::line_exp_point_near_3d(p1, p2, m_sphere, nearest);
    if (!(distance < m_sphere[3]))
        return false;
    std::vector<double> distances;
    if (!lineIntersectAll(x1, y1, z1, x2, y2, z2, &distances))
        return false;
    prismCrossingPoints(x1, y1, z1, x2, y2, z2, distances, false, xs, ys, zs);
    return true;
}

bool KelPrism::segmentIntersectAll(double x1, double y1, double z1, double x2, double y2,
                                   double z2, std::vector<double>* xs, std::vector<double>* ys,
                                   std::vector<double>* zs)
{
    std::vector<double> distances;
    if (!lineIntersectAll(x1, y1, z1, x2, y2, z2, &distances))
        return false;
    prismCrossingPoints(x1, y1, z1, x2, y2, z2, distances, true, xs, ys, zs);
    return !xs->empty() && xs->size() % 2 == 0;
}

void KelPrism::createFaces(std::vector<double>* out)
{
    KelPolygon front;
    getFrontPolygon(&front);
    KelPolygon back;
    getBackPolygon(&back);
    double f[3];
    frontDirection(f);
    const double backFacing[3] = {-f[0], -f[1], -f[2]};
    appendPrismCap(front, f, out);
    appendPrismCap(back, backFacing, out);
    const auto fc = prismCorners(front);
    const auto bc = prismCorners(back);
    const size_t n = fc.size();
    // The outline's turn about the front direction decides which way the walls run.
    double area[3] = {0.0, 0.0, 0.0};
    for (size_t i = 0; i < n; ++i) {
        const PrismCorner& a = fc[i];
        const PrismCorner& b = fc[(i + 1) % n];
        area[0] += (a[1] - b[1]) * (a[2] + b[2]);
        area[1] += (a[2] - b[2]) * (a[0] + b[0]);
        area[2] += (a[0] - b[0]) * (a[1] + b[1]);
    }
    const bool counterClockwise = area[0] * f[0] + area[1] * f[1] + area[2] * f[2] > 0.0;
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        if (counterClockwise) {
            appendPrismTriangle(out, fc[j], fc[i], bc[i]);
            appendPrismTriangle(out, fc[j], bc[i], bc[j]);
        } else {
            appendPrismTriangle(out, fc[i], fc[j], bc[i]);
            appendPrismTriangle(out, bc[j], bc[i], fc[j]);
        }
    }
}

void KelPrism::translate(double distance)
{
    KelPolygon outline;
    getPolygon(&outline);
    double n[3] = {0.0, 0.0, 0.0};
    outline.normal(&n[0], &n[1], &n[2]);
    const double s = m_plane[3] > 0.0 ? distance : -distance;
    m_polyline->translate(s * n[0], s * n[1], s * n[2]);
    m_surface = -1.0;
    // Keep the plane (hence the front direction), box and sphere with the moved outline.
    ensureSurface();
    updateBox();
}

double KelPrism::getSurface()
{
    ensureSurface();
    return m_surface;
}

double KelPrism::getVolume()
{
    return getSurface() * (m_thickfront + m_thickback);
}

void KelPrism::setPrototype(KelStream* prototype)
{
    m_polyline->setPrototype(prototype);
}

KelStream* KelPrism::getPrototype() const
{
    return m_polyline->getPrototype();
}

void KelPrism::transform(KelTransformation& transformation, KelStream* target)
{
    auto* out = dynamic_cast<KelPrism*>(target);
    if (!out)
        return;
    if (out != this) {
        out->m_name = m_name;
        out->m_tag = m_tag;
    }
    out->m_thickfront = m_thickfront;
    out->m_thickback = m_thickback;
    KelPolyLine moved(*m_polyline);
    m_polyline->transform(transformation, &moved);
    out->setPolyLine(moved);
}
