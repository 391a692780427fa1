#include "cellmodels/KelImplicitCell.h"

#include "cellmodels/KelImplicitModel.h"
#include "intervals/Interval.h"
#include "mesh/BMTriangle.h"

#include <algorithm>
#include <cmath>

namespace {

// The two slots of each side.
constexpr long kSideSlots[3][2] = {{0, 1}, {0, 2}, {1, 2}};

void midpoint(const KelImplicitInterval& i, double out[3])
{
    i.getCenter(&out[0], &out[1], &out[2]);
}

double vertexAngle(const double v[3], const double q[3], const double r[3])
{
    double a[3];
    double b[3];
    for (int k = 0; k < 3; ++k) {
        a[k] = q[k] - v[k];
        b[k] = r[k] - v[k];
    }
    const double la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    const double lb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
    if (la == 0.0 || lb == 0.0)
        return 0.0;
    const double c = (a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) / (la * lb);
    if (c <= -1.0)
        return 3.141592653589793;
    return std::acos(std::min(1.0, c));
}

void unit(double v[3])
{
    const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (l != 0.0)
        for (int k = 0; k < 3; ++k)
            v[k] /= l;
}

void crossProduct(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

} // namespace

KelImplicitCell::KelImplicitCell()
{
    clear();
}

KelImplicitCell::KelImplicitCell(KelImplicitModel* owner) : model(owner)
{
    clear();
}

KelImplicitCell::~KelImplicitCell() = default;

void KelImplicitCell::setSerialMode(int32_t mode)
{
    KelStream::setSerialMode(mode);
}

KelStream* KelImplicitCell::createInstance() const
{
    return new KelImplicitCell(model);
}

void KelImplicitCell::clear()
{
    std::fill(neighbor, neighbor + 3, -1);
    ID = -1;
    for (KelImplicitInterval& slot : intervals)
        slot = KelImplicitInterval();
    std::fill(sideSwap, sideSwap + 3, false);
}

bool KelImplicitCell::isBorderExtend() const
{
    return std::any_of(std::begin(intervals), std::end(intervals),
                       [](const KelImplicitInterval& i) { return i.userGroup == "BORDER"; });
}

bool KelImplicitCell::isUserExtend() const
{
    return std::any_of(std::begin(intervals), std::end(intervals),
                       [](const KelImplicitInterval& i) { return i.userGroup == "USER"; });
}

bool KelImplicitCell::empty() const
{
    return intervals[0].empty() || intervals[1].empty() || intervals[2].empty();
}

void KelImplicitCell::setIntervals(const KelImplicitInterval& a, const KelImplicitInterval& b,
                                   const KelImplicitInterval& c)
{
    intervals[0] = a;
    intervals[1] = b;
    intervals[2] = c;
    sortIntervals();
}

void KelImplicitCell::getIntervals(KelImplicitInterval* a, KelImplicitInterval* b,
                                   KelImplicitInterval* c) const
{
    *a = intervals[0];
    *b = intervals[1];
    *c = intervals[2];
}

std::set<KelImplicitInterval> KelImplicitCell::getIntervals() const
{
    return {intervals[0], intervals[1], intervals[2]};
}

void KelImplicitCell::setInterval(long k, const KelImplicitInterval& interval)
{
    if (k < 0 || k > 2)
        return;
    intervals[k] = interval;
    if (k == 2)
        sortIntervals();
}

long KelImplicitCell::getIntervalIndex(const KelImplicitInterval& interval) const
{
    const std::string id = interval.createID();
    for (long k = 0; k < 3; ++k)
        if (intervals[k].createID() == id)
            return k;
    return -1;
}

bool KelImplicitCell::containInterval(const KelImplicitInterval& interval) const
{
    return getIntervalIndex(interval) >= 0;
}

bool KelImplicitCell::replaceInterval(const KelImplicitInterval& interval)
{
    const std::string id = interval.createID();
    long slot = -1;
    for (long k = 0; k < 3; ++k)
        if (intervals[k].createID() == id)
            slot = k;
    if (slot < 0)
        return false;
    const bool previous = intervals[slot].swapped;
    intervals[slot] = interval;
    if (interval.swapped != previous)
        intervals[slot].swap();
    return true;
}

void KelImplicitCell::sortIntervals()
{
    std::sort(std::begin(intervals), std::end(intervals));
}

KelImplicitCell KelImplicitCell::createSwappedCell() const
{
    KelImplicitCell out(*this);
    for (KelImplicitInterval& slot : out.intervals)
        slot.swap();
    out.sortIntervals();
    return out;
}

KelImplicitInterval KelImplicitCell::getCloserInterval(const double* point) const
{
    const double d0 = intervals[0].toInterval().dist(point);
    const double d1 = intervals[1].toInterval().dist(point);
    const double d2 = intervals[2].toInterval().dist(point);
    if (d0 < d1 && d0 < d2)
        return intervals[0];
    if (d1 < d0 && d1 < d2)
        return intervals[1];
    return intervals[2];
}

void KelImplicitCell::getCentroid(double* x, double* y, double* z) const
{
    double sum[3] = {0.0, 0.0, 0.0};
    for (const KelImplicitInterval& slot : intervals) {
        double m[3];
        midpoint(slot, m);
        for (int k = 0; k < 3; ++k)
            sum[k] += m[k];
    }
    *x = sum[0] / 3.0;
    *y = sum[1] / 3.0;
    *z = sum[2] / 3.0;
}

void KelImplicitCell::getNormal(double* x, double* y, double* z) const
{
    double m0[3];
    double m1[3];
    double m2[3];
    midpoint(intervals[0], m0);
    midpoint(intervals[1], m1);
    midpoint(intervals[2], m2);
    double a[3];
    double b[3];
    for (int k = 0; k < 3; ++k) {
        a[k] = m1[k] - m0[k];
        b[k] = m2[k] - m0[k];
    }
    double n[3];
    crossProduct(a, b, n);
    unit(n);
    *x = n[0];
    *y = n[1];
    *z = n[2];
}

double KelImplicitCell::cornerAngle(const KelImplicitInterval& interval) const
{
    const long k = getIntervalIndex(interval);
    if (k < 0)
        return 0.0;
    const KelImplicitInterval& v = intervals[k];
    const KelImplicitInterval& q = intervals[k == 0 ? 1 : 0];
    const KelImplicitInterval& r = intervals[k == 2 ? 1 : 2];
    const double vs[3] = {v.fromX, v.fromY, v.fromZ};
    const double qs[3] = {q.fromX, q.fromY, q.fromZ};
    const double rs[3] = {r.fromX, r.fromY, r.fromZ};
    const double ve[3] = {v.toX, v.toY, v.toZ};
    const double qe[3] = {q.toX, q.toY, q.toZ};
    const double re[3] = {r.toX, r.toY, r.toZ};
    return (vertexAngle(vs, qs, rs) + vertexAngle(ve, qe, re)) / 2.0 * 57.2958;
}

long KelImplicitCell::sideOfSlots(long i, long j)
{
    if (i > j)
        std::swap(i, j);
    for (long k = 0; k < 3; ++k)
        if (kSideSlots[k][0] == i && kSideSlots[k][1] == j)
            return k;
    return -1;
}

long KelImplicitCell::getSide(const KelImplicitInterval& a, const KelImplicitInterval& b) const
{
    const bool ordered = !(b < a);
    const std::string first = ordered ? a.createID() : b.createID();
    const std::string second = ordered ? b.createID() : a.createID();
    for (long k = 0; k < 3; ++k)
        if (intervals[kSideSlots[k][0]].createID() == first &&
            intervals[kSideSlots[k][1]].createID() == second)
            return k;
    return -1;
}

void KelImplicitCell::getSide(long k, KelImplicitInterval* a, KelImplicitInterval* b) const
{
    if (k < 0 || k > 2)
        return;
    *a = intervals[kSideSlots[k][0]];
    *b = intervals[kSideSlots[k][1]];
}

bool KelImplicitCell::getNotInSide(const KelImplicitInterval& a, const KelImplicitInterval& b,
                                   KelImplicitInterval* c) const
{
    const long k = getSide(a, b);
    if (k < 0)
        return false;
    *c = intervals[3 - kSideSlots[k][0] - kSideSlots[k][1]];
    return true;
}

bool KelImplicitCell::getSideNormals(const KelImplicitInterval& a, const KelImplicitInterval& b,
                                     double* top, double* bottom) const
{
    KelImplicitInterval c;
    if (!getNotInSide(a, b, &c))
        return false;
    const double as[3] = {a.fromX, a.fromY, a.fromZ};
    const double bs[3] = {b.fromX, b.fromY, b.fromZ};
    const double cs[3] = {c.fromX, c.fromY, c.fromZ};
    const double ae[3] = {a.toX, a.toY, a.toZ};
    const double be[3] = {b.toX, b.toY, b.toZ};
    const double ce[3] = {c.toX, c.toY, c.toZ};
    BMTriangle t;
    double n[3];
    t.setPoints(as, bs, cs);
    t.getNormal(n);
    const double dTop[3] = {as[0] - bs[0], as[1] - bs[1], as[2] - bs[2]};
    crossProduct(n, dTop, top);
    unit(top);
    t.setPoints(ae, be, ce);
    t.getNormal(n);
    const double dBottom[3] = {ae[0] - be[0], ae[1] - be[1], ae[2] - be[2]};
    crossProduct(n, dBottom, bottom);
    unit(bottom);
    return true;
}

bool KelImplicitCell::getSideSwap(long k) const
{
    return k >= 0 && k <= 2 && sideSwap[k];
}

void KelImplicitCell::setSideSwap(long k, bool swap)
{
    if (k >= 0 && k <= 2)
        sideSwap[k] = swap;
}

bool KelImplicitCell::getSwapIsRegular() const
{
    return (sideSwap[0] && !sideSwap[1] && sideSwap[2]) ||
           (!sideSwap[0] && sideSwap[1] && !sideSwap[2]);
}

std::vector<KelImplicitInterval> KelImplicitCell::getIntervalNeighbor(
    const KelImplicitInterval& interval) const
{
    const long k = getIntervalIndex(interval);
    switch (k) {
    case 0:
        return {intervals[1], intervals[2]};
    case 1:
        return {intervals[0], intervals[2]};
    case 2:
        return {intervals[0], intervals[1]};
    default:
        return {};
    }
}

std::vector<KelImplicitInterval> KelImplicitCell::getBorderNeighbor(
    const KelImplicitInterval& interval) const
{
    std::vector<KelImplicitInterval> out;
    const long k = getIntervalIndex(interval);
    // For each slot, the (side, other slot) pairs in the order they are listed.
    static const long pairs[3][2][2] = {{{0, 1}, {1, 2}}, {{0, 0}, {2, 2}}, {{1, 0}, {2, 1}}};
    if (k < 0)
        return out;
    for (const auto& pair : pairs[k])
        if (neighbor[pair[0]] < 0)
            out.push_back(intervals[pair[1]]);
    return out;
}

std::set<KelImplicitInterval> KelImplicitCell::getBorderIntervals(bool border) const
{
    std::set<KelImplicitInterval> out;
    for (long k = 0; k < 3; ++k) {
        if ((neighbor[k] < 0) == border) {
            out.insert(intervals[kSideSlots[k][0]]);
            out.insert(intervals[kSideSlots[k][1]]);
        }
    }
    return out;
}

void KelImplicitCell::setNeighbor(long k, long long id)
{
    if (k >= 0 && k <= 2)
        neighbor[k] = id;
}

bool KelImplicitCell::setNeighbor(const KelImplicitCell& other, bool remove)
{
    if (remove)
        return unsetNeighbor(other);
    const bool has[3] = {other.containInterval(intervals[0]), other.containInterval(intervals[1]),
                         other.containInterval(intervals[2])};
    long side = -1;
    if (has[0] && has[1])
        side = 0;
    else if (has[0] && has[2])
        side = 1;
    else if (has[1] && has[2])
        side = 2;
    if (side < 0)
        return false;
    neighbor[side] = other.ID;
    return true;
}

bool KelImplicitCell::unsetNeighbor(const KelImplicitCell& other)
{
    for (long long& n : neighbor) {
        if (n == other.ID) {
            n = -1;
            return true;
        }
    }
    return false;
}

long KelImplicitCell::nbNeighbors() const
{
    return static_cast<long>(std::count_if(std::begin(neighbor), std::end(neighbor),
                                           [](long long n) { return n >= 0; }));
}

std::vector<KelImplicitInterval> KelImplicitCell::getCommonIntervals(
    const KelImplicitCell& other) const
{
    std::vector<KelImplicitInterval> out;
    for (long i = 0; i < 3; ++i)
        for (long j = 0; j < 3; ++j)
            if (intervals[i] == other.intervals[j])
                out.push_back(intervals[i]);
    return out;
}

KelImplicitInterval KelImplicitCell::getCommonBorderIntervals(const KelImplicitCell& other) const
{
    KelImplicitInterval out;
    for (long i = 0; i < 3; ++i)
        for (long j = 0; j < 3; ++j)
            if (neighbor[i] < 0 && other.neighbor[j] < 0 && intervals[i] == other.intervals[j])
                out = intervals[i];
    return out;
}

std::vector<KelImplicitCell> KelImplicitCell::getNeighbors() const
{
    std::vector<KelImplicitCell> out;
    if (!model)
        return out;
    for (long long n : neighbor)
        if (n >= 0)
            out.push_back(model->getCell(n));
    return out;
}

bool KelImplicitCell::getSideNeighbor(const KelImplicitInterval& a, const KelImplicitInterval& b,
                                      KelImplicitCell* cell) const
{
    for (long k = 0; k < 3; ++k) {
        const KelImplicitInterval& s0 = intervals[kSideSlots[k][0]];
        const KelImplicitInterval& s1 = intervals[kSideSlots[k][1]];
        if ((s0 == a && s1 == b) || (s0 == b && s1 == a)) {
            if (neighbor[k] < 0 || !model)
                return false;
            *cell = model->getCell(neighbor[k]);
            return true;
        }
    }
    return false;
}

std::vector<KelImplicitCell> KelImplicitCell::getFalseNeighbors() const
{
    std::vector<KelImplicitCell> out;
    if (!model)
        return out;
    std::set<KelImplicitCell> found;
    for (const KelImplicitInterval& slot : intervals)
        model->getCellsWithInterval(slot, nullptr, &found);
    for (const KelImplicitCell& cell : found)
        if (cell.ID != ID)
            out.push_back(cell);
    return out;
}

void KelImplicitCell::serialize(std::iostream* stream, bool read, bool sized)
{
    int32_t size = 0;
    const int32_t start = serializeStart(stream, read, sized, size);
    XmlHeader(stream, "KelImplicitCell", read);
    inout(stream, ID, "ID", read);
    for (KelImplicitInterval& slot : intervals) {
        slot.setSerialMode(getSerialMode());
        slot.serialize(stream, read, sized);
    }
    inout(stream, neighbor[0], "neighbor_0", read);
    inout(stream, neighbor[1], "neighbor_1", read);
    inout(stream, neighbor[2], "neighbor_2", read);
    inout(stream, sideSwap[0], "swapped_0", read);
    inout(stream, sideSwap[1], "swapped_1", read);
    inout(stream, sideSwap[2], "swapped_2", read);
    XmlFooter(stream, "KelImplicitCell", read);
    serializeEnd(stream, read, sized, start, size);
}
