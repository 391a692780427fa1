#include "cellmodels/KelImplicitInterval.h"

#include "intervals/Interval.h"

#include <cmath>
#include <cstdio>
#include <utility>

KelImplicitInterval::KelImplicitInterval()
{
    clear();
}

KelImplicitInterval::~KelImplicitInterval() = default;

void KelImplicitInterval::setSerialMode(int32_t mode)
{
    KelStream::setSerialMode(mode);
}

KelStream* KelImplicitInterval::createInstance() const
{
    return new KelImplicitInterval(*this);
}

void KelImplicitInterval::clear()
{
    indexPosition = 0;
    holeName.clear();
    userGroup.clear();
    userName.clear();
    length = hpos = vpos = zpos = 0.0;
    pX = pY = pZ = uX = uY = uZ = vX = vY = vZ = nX = nY = nZ = 0.0;
    from = fromX = fromY = fromZ = -1.0;
    to = toX = toY = toZ = -1.0;
}

bool KelImplicitInterval::empty() const
{
    return (holeName.empty() && userGroup.empty() && userName.empty()) || from < 0.0 || to < 0.0;
}

void KelImplicitInterval::swap()
{
    swapped = !swapped;
    std::swap(fromX, toX);
    std::swap(fromY, toY);
    std::swap(fromZ, toZ);
}

std::string KelImplicitInterval::createID() const
{
    if (holeName.empty() || !userGroup.empty())
        return userGroup + "_" + userName;
    char depths[128];
    std::snprintf(depths, sizeof depths, "_%f_%f", from, to);
    return holeName + depths;
}

bool KelImplicitInterval::operator==(const KelImplicitInterval& other) const
{
    return createID() == other.createID();
}

bool KelImplicitInterval::operator<(const KelImplicitInterval& other) const
{
    const std::string a = holeName.empty() ? userGroup + "_" + userName : holeName;
    const std::string b = other.holeName.empty() ? other.userGroup + "_" + other.userName
                                                 : other.holeName;
    // std::string compares bytewise as unsigned characters, the shorter first on a
    // common prefix.
    if (a != b)
        return a < b;
    if (from != other.from)
        return from < other.from;
    return to < other.to;
}

Interval KelImplicitInterval::toInterval() const
{
    std::string name;
    for (const std::string* part : {&holeName, &userGroup, &userName}) {
        if (part->empty())
            continue;
        if (!name.empty())
            name += "_";
        name += *part;
    }
    const double start[3] = {fromX, fromY, fromZ};
    const double end[3] = {toX, toY, toZ};
    Interval out;
    out.set(indexPosition, from, start, to, end, name, swapped, 0.0);
    return out;
}

void KelImplicitInterval::fromInterval(const Interval& interval)
{
    const std::string name = interval.getHoleName();
    if (name.size() >= 5 && name.compare(0, 5, "USER_") == 0) {
        holeName.clear();
        userGroup = "USER";
        userName = name.substr(5);
    } else if (name.size() >= 7 && name.compare(0, 7, "BORDER_") == 0) {
        holeName.clear();
        userGroup = "BORDER";
        userName = name.substr(7);
    } else {
        holeName = name;
    }
    double start[3];
    double end[3];
    interval.getIntervalPos(start, end);
    fromX = start[0];
    fromY = start[1];
    fromZ = start[2];
    toX = end[0];
    toY = end[1];
    toZ = end[2];
    interval.getIntervalDepth(&from, &to);
}

KelImplicitInterval KelImplicitInterval::createMeanInterval(const KelImplicitInterval& a,
                                                            const KelImplicitInterval& b)
{
    KelImplicitInterval out(a);
    out.holeName = "*" + a.holeName;
    out.from = (a.from + b.from) / 2.0;
    out.fromX = (a.fromX + b.fromX) / 2.0;
    out.fromY = (a.fromY + b.fromY) / 2.0;
    out.fromZ = (a.fromZ + b.fromZ) / 2.0;
    out.to = (a.to + b.to) / 2.0;
    out.toX = (a.toX + b.toX) / 2.0;
    out.toY = (a.toY + b.toY) / 2.0;
    out.toZ = (a.toZ + b.toZ) / 2.0;
    return out;
}

void KelImplicitInterval::setUserVector(const double* p, const double* n, const double* u,
                                        const double* v)
{
    pX = p[0];
    pY = p[1];
    pZ = p[2];
    nX = n[0];
    nY = n[1];
    nZ = n[2];
    uX = u[0];
    uY = u[1];
    uZ = u[2];
    vX = v[0];
    vY = v[1];
    vZ = v[2];
}

void KelImplicitInterval::setUserFactor(double newLength, double h, double v, double z)
{
    length = newLength;
    hpos = h;
    vpos = v;
    zpos = z;
    const double c[3] = {pX + h * uX + v * vX + z * nX, pY + h * uY + v * vY + z * nY,
                         pZ + h * uZ + v * vZ + z * nZ};
    // A quarter of the length behind the frame point and half of it ahead: the segment
    // spans three quarters of the length.
    const double back = length / 4.0;
    const double ahead = length / 2.0;
    fromX = c[0] - back * nX;
    fromY = c[1] - back * nY;
    fromZ = c[2] - back * nZ;
    toX = c[0] + ahead * nX;
    toY = c[1] + ahead * nY;
    toZ = c[2] + ahead * nZ;
    from = 1.0;
    to = 1.0;
}

void KelImplicitInterval::affectUserFactor()
{
    setUserFactor(length, hpos, vpos, zpos);
}

void KelImplicitInterval::getUserFactor(double* outLength, double* h, double* v, double* z) const
{
    *outLength = length;
    *h = hpos;
    *v = vpos;
    *z = zpos;
}

void KelImplicitInterval::getCenter(double* x, double* y, double* z) const
{
    *x = (fromX + toX) / 2.0;
    *y = (fromY + toY) / 2.0;
    *z = (fromZ + toZ) / 2.0;
}

double KelImplicitInterval::getLength() const
{
    return std::sqrt((toX - fromX) * (toX - fromX) + (toY - fromY) * (toY - fromY) +
                     (toZ - fromZ) * (toZ - fromZ));
}

void KelImplicitInterval::serialize(std::iostream* stream, bool read, bool sized)
{
    int32_t size = 0;
    const int32_t start = serializeStart(stream, read, sized, size);
    XmlHeader(stream, "Interval", read);
    inout(stream, holeName, "holeName", read);
    inout(stream, from, "from", read);
    inout(stream, fromX, "fromX", read);
    inout(stream, fromY, "fromY", read);
    inout(stream, fromZ, "fromZ", read);
    inout(stream, to, "to", read);
    inout(stream, toX, "toX", read);
    inout(stream, toY, "toY", read);
    inout(stream, toZ, "toZ", read);
    inout(stream, swapped, "swapped", read);
    if (!isFinished(stream, read, sized, start, size)) {
        inout(stream, userGroup, "userGroup", read);
        inout(stream, userName, "userName", read);
        if (!isFinished(stream, read, sized, start, size) && !userGroup.empty()) {
            inout(stream, pX, "pX", read);
            inout(stream, pY, "pY", read);
            inout(stream, pZ, "pZ", read);
            inout(stream, uX, "uX", read);
            inout(stream, uY, "uY", read);
            inout(stream, uZ, "uZ", read);
            inout(stream, vX, "vX", read);
            inout(stream, vY, "vY", read);
            inout(stream, vZ, "vZ", read);
            inout(stream, nX, "nX", read);
            inout(stream, nY, "nY", read);
            inout(stream, nZ, "nZ", read);
            inout(stream, length, "length", read);
            inout(stream, hpos, "hpos", read);
            inout(stream, vpos, "vpos", read);
            inout(stream, zpos, "zpos", read);
        }
    }
    XmlFooter(stream, "Interval", read);
    serializeEnd(stream, read, sized, start, size);
}
