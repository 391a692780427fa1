#include "polygons/KelPolygon.h"

#include "objects/KelDeque.h"
#include "objects/KelPoint3D.h"
#include "polygons/KelPolyLine.h"

#include <cmath>
#include <iostream>

namespace {

constexpr double kNewBoxMin = 999999999.0;
constexpr double kEmptyBoxMin = 1e61;

enum BoxSlot { MaxX = 0, MinX = 1, MaxY = 2, MinY = 3, MinZ = 4, MaxZ = 5 };

bool segmentsCross(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                   double y4, double* ix = nullptr, double* iy = nullptr)
{
    std::unique_ptr<KelPoint2D> hit(KelPoint2D::segmentIntersect(x1, y1, x2, y2, x3, y3, x4, y4));
    if (!hit)
        return false;
    if (ix)
        *ix = hit->getX();
    if (iy)
        *iy = hit->getY();
    return true;
}

} // namespace

KelPolygon::KelPolygon(KelStream* prototype)
    : box{-kNewBoxMin, kNewBoxMin, -kNewBoxMin, kNewBoxMin, kNewBoxMin, -kNewBoxMin},
      points(std::make_unique<KelDeque>(static_cast<KelStream*>(new KelPoint3D(0.0, 0.0, 0.0))))
{
    if (prototype)
        infos = std::make_unique<KelDeque>(prototype);
}

KelPolygon::KelPolygon(KelPolygon& other) : KelPolygon(other.copyOfPrototype())
{
}

KelPolygon::~KelPolygon() = default;

KelStream* KelPolygon::copyOf(const KelStream& record)
{
    KelStream* copy = record.createInstance();
    record.copyTo(copy);
    return copy;
}

KelStream* KelPolygon::copyOfPrototype() const
{
    if (!infos || !infos->getPrototype())
        return nullptr;
    return copyOf(*infos->getPrototype());
}

void KelPolygon::setSerialMode(int32_t mode)
{
    KelObject::setSerialMode(mode);
    points->setSerialMode(mode);
    if (infos)
        infos->setSerialMode(mode);
}

KelStream* KelPolygon::createInstance() const
{
    return new KelPolygon(copyOfPrototype());
}

void KelPolygon::serialize(std::iostream* stream, bool read, bool sized)
{
    int32_t size = 0;
    const int32_t start = serializeStart(stream, read, sized, size);
    if (read)
        clearControlPoints();
    XmlHeader(stream, "KelPolygon", read);
    KelObject::serialize(stream, read, sized);
    inout(stream, closed, "polygonIsClosed", read);
    inout(stream, polyline, "polygonNotClosable", read);
    points->setSerialMode(m_serialMode);
    points->serialize(stream, read, sized);
    if (!isFinished(stream, read, sized, start, size)) {
        bool extended = infos != nullptr;
        inout(stream, extended, "isExtended", read);
        // A store written by an extended polygon is read only into a polygon that has
        // a store itself; the rest of a sized block is skipped by serializeEnd.
        if (extended && infos) {
            infos->setSerialMode(m_serialMode);
            infos->serialize(stream, read, sized);
        }
    }
    XmlFooter(stream, "KelPolygon", read);
    if (read)
        updateBox();
    serializeEnd(stream, read, sized, start, size);
}

KelStream* KelPolygon::getPrototype() const
{
    return infos ? infos->getPrototype() : nullptr;
}

void KelPolygon::setPrototype(KelStream* prototype)
{
    if (!prototype) {
        infos.reset();
        return;
    }
    infos = std::make_unique<KelDeque>(prototype);
    for (int32_t i = 0; i < size(); ++i)
        infos->add(copyOf(*prototype));
}

KelPoint3D* KelPolygon::pointAt(int32_t index) const
{
    return static_cast<KelPoint3D*>(points->getElementAt(index));
}

int32_t KelPolygon::size() const
{
    return points->size();
}

bool KelPolygon::crossesEarlierEdges(double x, double y) const
{
    const int32_t n = size();
    if (n < 3)
        return false;
    const KelPoint3D* last = pointAt(n - 1);
    // The edges between the points that remain once the last one is taken off.
    for (int32_t i = 0; i + 1 < n - 1; ++i) {
        const KelPoint3D* a = pointAt(i);
        const KelPoint3D* b = pointAt(i + 1);
        if (segmentsCross(x, y, last->getX(), last->getY(), a->getX(), a->getY(), b->getX(),
                          b->getY()))
            return true;
    }
    return false;
}

bool KelPolygon::appendPoint(double x, double y, double z, KelStream* info, bool validate,
                             bool infoAlways)
{
    if (closed && !polyline)
        return false;
    const int32_t n = size();
    if (n > 0) {
        const KelPoint3D* last = pointAt(n - 1);
        const KelPoint3D* first = pointAt(0);
        if (last->getX() == x && last->getY() == y && last->getZ() == z && first->getX() == x &&
            first->getY() == y && first->getZ() == z)
            return false;
    }
    if (validate && !polyline && crossesEarlierEdges(x, y))
        return false;
    auto* point = new KelPoint3D(x, y, z);
    point->setSerialMode(m_serialMode);
    points->add(point);
    if (infos) {
        if (info)
            infos->add(copyOf(*info));
        else if (infoAlways && infos->getPrototype())
            infos->add(copyOf(*infos->getPrototype()));
    }
    updateBoxWithPoint(point);
    return true;
}

bool KelPolygon::addControlPoint(double x, double y, double z, KelStream* info)
{
    return appendPoint(x, y, z, info, true, true);
}

bool KelPolygon::addControlPoint(const double p[3], KelStream* info)
{
    return addControlPoint(p[0], p[1], p[2], info);
}

bool KelPolygon::addForcedControlPoint(double x, double y, double z, KelStream* info)
{
    return appendPoint(x, y, z, info, false, false);
}

bool KelPolygon::insertControlPoint(double x, double y, double z, int32_t index, KelStream* info)
{
    if (index < 0)
        return false;
    auto* point = new KelPoint3D(x, y, z);
    point->setSerialMode(m_serialMode);
    if (index < size())
        points->insert(point, index);
    else
        points->add(point);
    if (infos && info) {
        if (index < infos->size())
            infos->insert(copyOf(*info), index);
        else
            infos->add(copyOf(*info));
    }
    updateBoxWithPoint(point);
    return true;
}

bool KelPolygon::setControlPoint(int32_t index, double x, double y, double z, KelStream* info)
{
    if (index < 0 || index >= size()) {
        delete info;
        return false;
    }
    KelPoint3D* point = pointAt(index);
    point->set(x, y, z);
    if (infos && info && index < infos->size())
        delete infos->setElementAt(info, index);
    else
        delete info;
    updateBoxWithPoint(point);
    return true;
}

bool KelPolygon::modifyControlPoint(int32_t index, double x, double y, double z, KelStream* info)
{
    if (infos && info && index >= 0 && index < infos->size())
        delete infos->setElementAt(info, index);
    else
        delete info;
    if (!polyline) {
        KelPolygon scratch;
        for (int32_t i = 0; i < size(); ++i) {
            const KelPoint3D* p = pointAt(i);
            const bool added = i == index ? scratch.addControlPoint(x, y, z)
                                          : scratch.addControlPoint(p->getX(), p->getY(), p->getZ());
            if (!added)
                return false;
        }
        if (closed && !scratch.close())
            return false;
    }
    if (index >= 0 && index < size()) {
        KelPoint3D* p = pointAt(index);
        p->set(x, y, z > -1e60 ? z : p->getZ());
        updateBox();
    }
    return true;
}

bool KelPolygon::modifyForcedControlPoint(int32_t index, double x, double y, double z,
                                          KelStream* info)
{
    if (infos && info && index >= 0 && index < infos->size())
        delete infos->setElementAt(info, index);
    else
        delete info;
    if (index >= 0 && index < size()) {
        KelPoint3D* p = pointAt(index);
        p->set(x, y, z > -1e60 ? z : p->getZ());
        updateBox();
    }
    return true;
}

bool KelPolygon::deleteControlPoint(int32_t index)
{
    if (index < 0 || index >= size())
        return false;
    if (!polyline) {
        KelPolygon scratch;
        for (int32_t i = 0; i < size(); ++i) {
            if (i == index)
                continue;
            const KelPoint3D* p = pointAt(i);
            if (!scratch.addControlPoint(p->getX(), p->getY(), p->getZ()))
                return false;
        }
        if (!scratch.close())
            return false;
    }
    points->removeX(index);
    if (infos && index < infos->size())
        infos->removeX(index);
    updateBox();
    return true;
}

bool KelPolygon::deleteForcedControlPoint(int32_t index)
{
    if (index < 0 || index >= size())
        return false;
    points->removeX(index);
    if (infos && index < infos->size())
        infos->removeX(index);
    return true;
}

void KelPolygon::clearControlPoints()
{
    points->clearX();
    if (infos)
        infos->clearX();
    closed = false;
    polyline = false;
    box[MinX] = box[MinY] = box[MinZ] = kEmptyBoxMin;
    box[MaxX] = box[MaxY] = box[MaxZ] = -kEmptyBoxMin;
}

bool KelPolygon::close()
{
    if (closed)
        return true;
    if (polyline)
        return false;
    const int32_t n = size();
    if (n < 3)
        return false;
    const KelPoint3D* last = pointAt(n - 1);
    const KelPoint3D* first = pointAt(0);
    for (int32_t i = 1; i + 1 <= n - 2; ++i) {
        const KelPoint3D* a = pointAt(i);
        const KelPoint3D* b = pointAt(i + 1);
        if (segmentsCross(last->getX(), last->getY(), first->getX(), first->getY(), a->getX(),
                          a->getY(), b->getX(), b->getY()))
            return false;
    }
    closed = true;
    return true;
}

void KelPolygon::reverse()
{
    KelPolygon scratch(copyOfPrototype());
    for (int32_t i = size() - 1; i >= 0; --i) {
        const KelPoint3D* p = pointAt(i);
        scratch.addForcedControlPoint(p->getX(), p->getY(), p->getZ(), getInfo(i));
    }
    scratch.closed = closed;
    scratch.polyline = polyline;
    scratch.copyTo(this);
}

void KelPolygon::move(double dx, double dy)
{
    const double minZ = box[MinZ];
    const double maxZ = box[MaxZ];
    for (int32_t i = 0; i < size(); ++i) {
        KelPoint3D* p = pointAt(i);
        p->set(p->getX() + dx, p->getY() + dy, p->getZ());
    }
    updateBox();
    box[MinZ] = minZ;
    box[MaxZ] = maxZ;
}

bool KelPolygon::getControlPoint(int32_t index, double* x, double* y, double* z,
                                 KelStream* info) const
{
    if (index < 0 || index >= size())
        return false;
    const KelPoint3D* p = pointAt(index);
    *x = p->getX();
    *y = p->getY();
    if (z)
        *z = p->getZ();
    if (info && infos && index < infos->size())
        infos->getElementAt(index)->copyTo(info);
    return true;
}

bool KelPolygon::getControlPoint(int32_t index, double p[3], KelStream* info) const
{
    return getControlPoint(index, &p[0], &p[1], &p[2], info);
}

KelStream* KelPolygon::getInfo(int32_t index) const
{
    if (!infos || index < 0 || index >= infos->size())
        return nullptr;
    return infos->getElementAt(index);
}

int32_t KelPolygon::getControlPoints(KelDeque* out) const
{
    points->copyTo(out);
    return out->size();
}

int32_t KelPolygon::getInformation(KelDeque* out) const
{
    if (!infos)
        return 0;
    infos->copyTo(out);
    return out->size();
}

int32_t KelPolygon::getControlPoints(Point* out) const
{
    const int32_t n = size();
    for (int32_t i = 0; i < n; ++i) {
        const KelPoint3D* p = pointAt(i);
        out[i].x = static_cast<double>(static_cast<int32_t>(p->getX()));
        out[i].y = static_cast<double>(static_cast<int32_t>(p->getY()));
    }
    return n;
}

int32_t KelPolygon::getCurvePoints(Point* out) const
{
    const int32_t n = getControlPoints(out);
    if (closed && n > 0) {
        out[n] = out[0];
        return n + 1;
    }
    return n;
}

int32_t KelPolygon::isControlPoint(double x, double y, double tolerance) const
{
    for (int32_t i = 0; i < size(); ++i) {
        const KelPoint3D* p = pointAt(i);
        if (std::hypot(p->getX() - x, p->getY() - y) <= tolerance)
            return i;
    }
    return -1;
}

int32_t KelPolygon::findZindex(double z) const
{
    for (int32_t i = 0; i < size(); ++i)
        if (pointAt(i)->getZ() == z)
            return i;
    return -1;
}

void KelPolygon::getBox(double* minX, double* maxX, double* minY, double* maxY, double* minZ,
                        double* maxZ) const
{
    *minX = box[MinX];
    *maxX = box[MaxX];
    *minY = box[MinY];
    *maxY = box[MaxY];
    if (minZ)
        *minZ = box[MinZ];
    if (maxZ)
        *maxZ = box[MaxZ];
}

void KelPolygon::updateBox()
{
    box[MinX] = box[MinY] = box[MinZ] = kEmptyBoxMin;
    box[MaxX] = box[MaxY] = box[MaxZ] = -kEmptyBoxMin;
    for (int32_t i = 0; i < size(); ++i)
        updateBoxWithPoint(pointAt(i));
}

void KelPolygon::updateBoxWithPoint(const KelPoint3D* point)
{
    box[MinX] = std::min(box[MinX], point->getX());
    box[MaxX] = std::max(box[MaxX], point->getX());
    box[MinY] = std::min(box[MinY], point->getY());
    box[MaxY] = std::max(box[MaxY], point->getY());
    box[MinZ] = std::min(box[MinZ], point->getZ());
    box[MaxZ] = std::max(box[MaxZ], point->getZ());
}

double* KelPolygon::toStdArray2D() const
{
    return toStdArray2D(*points);
}

double* KelPolygon::toStdArray3D() const
{
    return toStdArray3D(*points);
}

double* KelPolygon::toStdArray2D(const KelDeque& store)
{
    const int32_t n = store.size();
    auto* out = new double[2 * static_cast<size_t>(n) + 1];
    for (int32_t i = 0; i < n; ++i) {
        const auto* p = static_cast<const KelPoint3D*>(store.getElementAt(i));
        out[2 * i] = p->getX();
        out[2 * i + 1] = p->getY();
    }
    return out;
}

double* KelPolygon::toStdArray3D(const KelDeque& store)
{
    const int32_t n = store.size();
    auto* out = new double[3 * static_cast<size_t>(n) + 1];
    for (int32_t i = 0; i < n; ++i) {
        const auto* p = static_cast<const KelPoint3D*>(store.getElementAt(i));
        out[3 * i] = p->getX();
        out[3 * i + 1] = p->getY();
        out[3 * i + 2] = p->getZ();
    }
    return out;
}
