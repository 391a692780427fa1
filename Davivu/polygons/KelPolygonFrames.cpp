#include "polygons/KelPolygon.h"

#include "geometry/GeometryEuclidean.h"
#include "objects/KelDeque.h"
#include "objects/KelPoint3D.h"
#include "objects/KelTransformation.h"
#include "polygons/KelPolyLine.h"

#include <algorithm>

bool KelPolygon::create2Dbasis(KelPoint3D* origin, KelPoint3D* u, KelPoint3D* v) const
{
    if (size() <= 2)
        return false;
    double c[3] = {0.0, 0.0, 0.0};
    getCentroid(&c[0], &c[1], &c[2]);
    origin->set(c);
    double eq[4];
    planeEquation(eq);
    double pq[3];
    double pr[3];
    if (!GeometryEuclidean::plane_normal_basis_3d(c, eq, pq, pr))
        return false;
    u->set(pq);
    v->set(pr);
    return true;
}

std::unique_ptr<KelPolygon> KelPolygon::create2D(const KelPoint3D& origin, const KelPoint3D& u,
                                                 const KelPoint3D& v, bool close) const
{
    auto flat = std::make_unique<KelPolygon>(copyOfPrototype());
    bool failed = false;
    for (int32_t i = 0; i < size(); ++i) {
        const KelPoint3D* p = pointAt(i);
        double s = 0.0;
        double t = 0.0;
        KelPoint3D::create2D(origin, u, v, p->getX(), p->getY(), p->getZ(), &s, &t);
        if (!flat->addControlPoint(s, t, 0.0, getInfo(i)))
            failed = true;
    }
    if (close && !flat->close())
        failed = true;
    if (failed)
        return nullptr;
    return flat;
}

std::unique_ptr<KelPolygon> KelPolygon::create3D(const KelPoint3D& origin, const KelPoint3D& u,
                                                 const KelPoint3D& v) const
{
    auto solid = std::make_unique<KelPolygon>();
    if (infos)
        solid->setPrototype(copyOfPrototype());
    for (int32_t i = 0; i < size(); ++i) {
        const KelPoint3D* p = pointAt(i);
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
        KelPoint3D::create3D(origin, u, v, p->getX(), p->getY(), &x, &y, &z);
        solid->addForcedControlPoint(x, y, z, getInfo(i));
    }
    return solid;
}

std::unique_ptr<KelPolygon> KelPolygon::createMoved(double distance) const
{
    double eq[4];
    planeEquation(eq);
    auto moved = std::make_unique<KelPolygon>(copyOfPrototype());
    for (int32_t i = 0; i < size(); ++i) {
        const KelPoint3D* p = pointAt(i);
        moved->addForcedControlPoint(p->getX() + distance * eq[0], p->getY() + distance * eq[1],
                                     p->getZ() + distance * eq[2], getInfo(i));
    }
    return moved;
}

std::unique_ptr<KelPolygon> KelPolygon::createCopy() const
{
    auto copy = std::make_unique<KelPolygon>();
    if (infos)
        copy->setPrototype(copyOfPrototype());
    for (int32_t i = 0; i < size(); ++i) {
        const KelPoint3D* p = pointAt(i);
        copy->addForcedControlPoint(p->getX(), p->getY(), p->getZ(), getInfo(i));
    }
    return copy;
}

std::unique_ptr<KelPolyLine> KelPolygon::createPolyLine(bool close) const
{
    // The polyline's prototype is a copy of the whole info store.
    auto line = std::make_unique<KelPolyLine>(infos ? infos->KelStream::clone() : nullptr);
    for (int32_t i = 0; i < size(); ++i) {
        const KelPoint3D* p = pointAt(i);
        line->addPoint(p->getX(), p->getY(), p->getZ(), 0, getInfo(i), false);
    }
    if (close && size() > 0) {
        const KelPoint3D* p = pointAt(0);
        line->addPoint(p->getX(), p->getY(), p->getZ(), 0, getInfo(0), false);
    }
    return line;
}

void KelPolygon::createPolygon(KelPolyLine& line, bool forced)
{
    clearControlPoints();
    if (line.getPrototype())
        setPrototype(copyOf(*line.getPrototype()));
    else
        infos.reset();
    std::unique_ptr<KelStream> scratch(copyOfPrototype());
    for (int32_t i = 0; i < line.size(); ++i) {
        if (scratch) {
            KelStream* record = line.getInfo(i);
            (record ? record : line.getPrototype())->copyTo(scratch.get());
        }
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
        line.getPoint(i, &x, &y, &z, nullptr, nullptr);
        if (forced)
            addForcedControlPoint(x, y, z, scratch.get());
        else
            addControlPoint(x, y, z, scratch.get());
    }
}

void KelPolygon::transform(KelTransformation& transformation, KelStream* target)
{
    auto* out = dynamic_cast<KelPolygon*>(target);
    if (!out)
        return;
    if (out == this) {
        KelPolygon copy(copyOfPrototype());
        transform(transformation, &copy);
        copy.copyTo(this);
        return;
    }
    out->clearControlPoints();
    for (int32_t i = 0; i < size(); ++i) {
        const KelPoint3D* p = pointAt(i);
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
        transformation.worldToNew(p->getX(), p->getY(), p->getZ(), &x, &y, &z);
        out->addForcedControlPoint(x, y, z, getInfo(i));
    }
    out->closed = closed;
    out->polyline = polyline;
    out->updateBox();
}

KelSection KelPolygon::createCompatibleSection(double a, double b) const
{
    KelSection section;
    double eq[4];
    planeEquation(eq);
    double n[3] = {eq[0], eq[1], eq[2]};
    if (eq[3] != 0.0)
        for (double& c : n)
            c = -c;
    if (a == 0.0)
        a = 1e-4;
    if (b == 0.0)
        b = 1e-4;
    section.setNormal(n[0], n[1], n[2]);
    section.setCorridor(b, a);
    section.setTempCorridor(b, a);
    double c[3] = {0.0, 0.0, 0.0};
    getCentroid(&c[0], &c[1], &c[2]);
    section.setAnchorPoint(c);
    section.setCameraPosition(c);
    double size = std::max({box[0] - box[1], box[2] - box[3], box[5] - box[4]});
    if (size <= 0.001)
        size = 100.0;
    section.setCameraWindow(size, size);
    section.setModification(true);
    return section;
}
