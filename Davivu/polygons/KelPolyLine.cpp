#include "polygons/KelPolyLine.h"

#include "objects/KelDeque.h"
#include "objects/KelPoint3D.h"
#include "objects/KelTransformation.h"
#include "objects/KelValue.h"

#include <iostream>

namespace {

KelValue* longTag(int32_t tag)
{
    return new KelValue(static_cast<int32_t>(tag));
}

} // namespace

KelPolyLine::KelPolyLine(KelStream* prototype)
    : points(std::make_unique<KelDeque>(static_cast<KelStream*>(new KelPoint3D(0.0, 0.0, 0.0)))),
      tags(std::make_unique<KelDeque>(static_cast<KelStream*>(longTag(0))))
{
    if (prototype)
        infos = std::make_unique<KelDeque>(prototype);
}

KelPolyLine::KelPolyLine(const KelPolyLine& other) : KelPolyLine(other.copyOfPrototype())
{
}

KelPolyLine::~KelPolyLine() = default;

KelStream* KelPolyLine::copyOf(const KelStream& record)
{
    KelStream* copy = record.createInstance();
    record.copyTo(copy);
    return copy;
}

KelStream* KelPolyLine::copyOfPrototype() const
{
    if (!infos || !infos->getPrototype())
        return nullptr;
    return copyOf(*infos->getPrototype());
}

void KelPolyLine::setSerialMode(int32_t mode)
{
    KelObject::setSerialMode(mode);
    points->setSerialMode(mode);
    tags->setSerialMode(mode);
    if (infos)
        infos->setSerialMode(mode);
}

KelStream* KelPolyLine::createInstance() const
{
    return new KelPolyLine();
}

void KelPolyLine::fillInfo()
{
    if (!infos || !infos->getPrototype())
        return;
    while (infos->size() < points->size())
        infos->push(copyOf(*infos->getPrototype()));
}

void KelPolyLine::serialize(std::iostream* stream, bool read, bool sized)
{
    int32_t size = 0;
    const int32_t start = serializeStart(stream, read, sized, size);
    fillInfo();
    XmlHeader(stream, "KelPolyLine", read);
    KelObject::serialize(stream, read, sized);
    points->setSerialMode(m_serialMode);
    points->serialize(stream, read, sized);
    tags->setSerialMode(m_serialMode);
    tags->serialize(stream, read, sized);
    bool extended = infos != nullptr;
    if (!isFinished(stream, read, sized, start, size))
        inout(stream, extended, "isExtended", read);
    else
        extended = false;
    if (infos && extended) {
        infos->setSerialMode(m_serialMode);
        infos->serialize(stream, read, sized);
    } else if (read && infos) {
        // A record without info: every point gets a prototype copy below.
        infos->clearX();
    }
    XmlFooter(stream, "KelPolyLine", read);
    fillInfo();
    serializeEnd(stream, read, sized, start, size);
}

void KelPolyLine::setPrototype(KelStream* prototype)
{
    if (!prototype) {
        infos.reset();
        return;
    }
    infos = std::make_unique<KelDeque>(prototype);
    for (int32_t i = 0; i < points->size(); ++i)
        infos->add(copyOf(*prototype));
}

KelStream* KelPolyLine::getPrototype() const
{
    return infos ? infos->getPrototype() : nullptr;
}

void KelPolyLine::pointAt(int32_t i, double p[3]) const
{
    static_cast<const KelPoint3D*>(points->getElementAt(i))->get(p);
}

bool KelPolyLine::addPoint(double x, double y, double z, int32_t tag, KelStream* info,
                           bool allowDuplicate)
{
    const int32_t n = points->size();
    if (!allowDuplicate && n > 0) {
        double last[3];
        pointAt(n - 1, last);
        if (last[0] == x && last[1] == y && last[2] == z && (tag == 0 || tag == getTag(n - 1)))
            return false;
    }
    auto* point = new KelPoint3D(x, y, z);
    point->setSerialMode(m_serialMode);
    points->add(point);
    tags->add(longTag(tag));
    if (infos) {
        const KelStream* source = info ? info : infos->getPrototype();
        if (source)
            infos->add(copyOf(*source));
    }
    return true;
}

bool KelPolyLine::addPoint(const ZRMP_POINT3D& p, int32_t tag, KelStream* info,
                           bool allowDuplicate)
{
    return addPoint(p.x, p.y, p.z, tag, info, allowDuplicate);
}

bool KelPolyLine::addPoint(const double p[3], int32_t tag, KelStream* info, bool allowDuplicate)
{
    return addPoint(p[0], p[1], p[2], tag, info, allowDuplicate);
}

void KelPolyLine::setPoint(int32_t i, double x, double y, double z, int32_t tag, KelStream* info)
{
    if (i < 0 || i >= points->size())
        return;
    delete points->setElementAt(new KelPoint3D(x, y, z), i);
    delete tags->setElementAt(longTag(tag), i);
    if (info && infos && i < infos->size())
        delete infos->setElementAt(copyOf(*info), i);
}

void KelPolyLine::setInfo(int32_t i, KelStream& info)
{
    if (infos && i >= 0 && i < infos->size())
        delete infos->setElementAt(copyOf(info), i);
}

void KelPolyLine::getInfo(int32_t i, KelStream* target) const
{
    if (KelStream* record = getInfo(i))
        record->copyTo(target);
}

KelStream* KelPolyLine::getInfo(int32_t i) const
{
    if (!infos || i < 0 || i >= infos->size())
        return nullptr;
    return infos->getElementAt(i);
}

void KelPolyLine::delLast()
{
    if (points->isEmpty())
        return;
    points->removeX(0);
    tags->removeX(0);
    if (infos && !infos->isEmpty())
        infos->removeX(0);
}

void KelPolyLine::delFirst()
{
    const int32_t n = points->size();
    if (n == 0)
        return;
    points->removeX(n - 1);
    tags->removeX(n - 1);
    if (infos && n - 1 < infos->size())
        infos->removeX(n - 1);
}

void KelPolyLine::setTag(int32_t i, int32_t tag)
{
    if (i >= 0 && i < tags->size())
        delete tags->setElementAt(longTag(tag), i);
}

bool KelPolyLine::setAllTags(std::vector<int32_t>& values)
{
    if (static_cast<int32_t>(values.size()) != tags->size())
        return false;
    for (int32_t i = 0; i < tags->size(); ++i)
        setTag(i, values[i]);
    return true;
}

void KelPolyLine::clear()
{
    points->clearX();
    tags->clearX();
    if (infos)
        infos->clearX();
}

int32_t KelPolyLine::getCount() const
{
    return points->size();
}

void KelPolyLine::getPoint(int32_t i, double* x, double* y, double* z, int32_t* tag,
                           KelStream* info) const
{
    if (i < 0 || i >= points->size())
        return;
    double p[3];
    pointAt(i, p);
    if (x)
        *x = p[0];
    if (y)
        *y = p[1];
    if (z)
        *z = p[2];
    if (tag) {
        const auto* value = static_cast<const KelValue*>(tags->getElementAt(i));
        if (value->isLong())
            *tag = value->getLong();
    }
    if (info && infos) {
        const KelStream* source = i < infos->size() ? infos->getElementAt(i) : infos->getPrototype();
        if (source)
            source->copyTo(info);
    }
}

int32_t KelPolyLine::getTag(int32_t i) const
{
    const auto* value = static_cast<const KelValue*>(tags->getElementAt(i));
    return value->isLong() ? value->getLong() : 0;
}

void KelPolyLine::getAllTags(std::set<int32_t>* out) const
{
    for (int32_t i = 0; i < tags->size(); ++i)
        out->insert(getTag(i));
}

void KelPolyLine::getAllTags(std::vector<int32_t>* out) const
{
    out->clear();
    for (int32_t i = 0; i < tags->size(); ++i)
        out->push_back(getTag(i));
}

int32_t KelPolyLine::getPoints(ZRMP_POINT3D* out) const
{
    const int32_t n = getCount();
    for (int32_t i = 0; i < n; ++i) {
        double p[3];
        pointAt(i, p);
        out[i].fromTab(p);
        out[i].tag = getTag(i);
    }
    return n;
}

int32_t KelPolyLine::getPoints(std::vector<std::vector<double>>* out, bool clearFirst) const
{
    if (clearFirst)
        out->clear();
    double previous = 0.0;
    for (int32_t i = 0; i < getCount(); ++i) {
        double p[3];
        pointAt(i, p);
        const auto* value = static_cast<const KelValue*>(tags->getElementAt(i));
        if (value->isLong() || value->isBool() || value->isDouble())
            previous = value->getNumber();
        out->push_back({p[0], p[1], p[2], previous});
    }
    return getCount();
}

int32_t KelPolyLine::getPoints(std::vector<ZRMP_POINT3D>* out, bool clearFirst) const
{
    if (clearFirst)
        out->clear();
    for (int32_t i = 0; i < getCount(); ++i) {
        double p[3];
        pointAt(i, p);
        ZRMP_POINT3D point;
        point.fromTab(p);
        point.tag = getTag(i);
        out->push_back(point);
    }
    return getCount();
}

int32_t KelPolyLine::getPoints(std::vector<std::tuple<double, double, double, int32_t>>* out,
                               bool clearFirst) const
{
    if (clearFirst)
        out->clear();
    for (int32_t i = 0; i < getCount(); ++i) {
        double p[3];
        pointAt(i, p);
        out->emplace_back(p[0], p[1], p[2], getTag(i));
    }
    return getCount();
}

int32_t KelPolyLine::getPoints2D(std::vector<std::pair<double, double>>* out,
                                 bool clearFirst) const
{
    if (clearFirst)
        out->clear();
    for (int32_t i = 0; i < getCount(); ++i) {
        double p[3];
        pointAt(i, p);
        out->emplace_back(p[0], p[1]);
    }
    return getCount();
}

void KelPolyLine::writeBack(KelPolyLine& temporary)
{
    temporary.copyTo(this);
}

void KelPolyLine::transform(KelTransformation& transformation, KelStream* target)
{
    auto* out = dynamic_cast<KelPolyLine*>(target);
    if (!out)
        return;
    if (out == this) {
        KelPolyLine copy(*this);
        transform(transformation, &copy);
        copy.copyTo(this);
        return;
    }
    out->clear();
    for (int32_t i = 0; i < getCount(); ++i) {
        double p[3];
        double q[3];
        pointAt(i, p);
        transformation.worldToNew(p[0], p[1], p[2], &q[0], &q[1], &q[2]);
        out->addPoint(q, getTag(i), getInfo(i), false);
    }
}
