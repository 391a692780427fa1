// Creation of a cell from three intervals, growth of a cell by one interval, and the
// search for intervals to grow towards.
#include "cellmodels/KelImplicitCell.h"

#include "cellmodels/KelImplicitModel.h"
#include "intervals/Interval.h"
#include "intervals/IntervalsIndex.h"
#include "intervals/TruncatedPrism.h"

#include <set>

namespace {

constexpr double kNoCloser = 1e60;

bool isRegularPattern(bool s0, bool s1, bool s2)
{
    return (s0 && !s1 && s2) || (!s0 && s1 && !s2);
}

} // namespace

bool KelImplicitCell::only3Tetrahedrons() const
{
    return model && model->m_only3Tetrahedrons;
}

KelImplicitCell KelImplicitCell::createCell(KelImplicitModel* model, KelImplicitInterval a,
                                            KelImplicitInterval b, KelImplicitInterval c)
{
    KelImplicitCell cell(model);
    TruncatedPrism prism;
    prism.setSideOpen(false, false, false);
    cell.setIntervals(a, b, c);
    cell.getIntervals(&a, &b, &c);
    createCellSwapAll(prism, model, a, b, c, &cell);
    return cell;
}

bool KelImplicitCell::createCellSwapAll(TruncatedPrism& prism, KelImplicitModel* model,
                                        const KelImplicitInterval& a, const KelImplicitInterval& b,
                                        const KelImplicitInterval& c, KelImplicitCell* cell)
{
    const bool only3 = model && model->m_only3Tetrahedrons;
    for (int pattern = 0; pattern < 8; ++pattern) {
        const bool s0 = (pattern & 4) != 0;
        const bool s1 = (pattern & 2) != 0;
        const bool s2 = (pattern & 1) != 0;
        if (only3 && isRegularPattern(s0, s1, s2))
            continue;
        prism.setSideSwap(s0, s1, s2);
        if (createCellSwapIntervals(prism, model, a, b, c, cell))
            return true;
    }
    return false;
}

bool KelImplicitCell::createCellSwapIntervals(TruncatedPrism& prism, KelImplicitModel* model,
                                              KelImplicitInterval a, KelImplicitInterval b,
                                              KelImplicitInterval c, KelImplicitCell* cell)
{
    if (!model)
        return false;
    BMMesh& mesh = model->m_mesh;
    IntervalsIndex& holes = model->getTestHolesIndex();
    const auto passes = [&]() {
        prism.setFromIntervals(a.toInterval(), b.toInterval(), c.toInterval());
        double value = 0.0;
        return prism.test(mesh, holes, &value, true);
    };
    // As given; a turned; b turned; c turned.
    bool ok = passes();
    if (!ok) {
        a.swap();
        ok = passes();
    }
    if (!ok) {
        a.swap();
        b.swap();
        ok = passes();
    }
    if (!ok) {
        b.swap();
        c.swap();
        ok = passes();
    }
    if (!ok) {
        c.swap();
        return false;
    }
    cell->fromPrism(prism);
    return true;
}

bool KelImplicitCell::createCell(KelImplicitInterval x, KelImplicitCell* out) const
{
    out->setModel(model);
    if (!model)
        return false;
    if (model->containInterval(x)) {
        KelImplicitInterval stored(x);
        model->retriveInterval(&stored);
        const bool noted = stored.swapped;
        if (!createCellByJoin(x, out))
            return false;
        const long slot = out->getIntervalIndex(x);
        if (slot >= 0 && out->intervals[slot].swapped != noted)
            model->swapIntervals(out->intervals[slot]);
        return true;
    }
    return createCellBySide(x, out);
}

bool KelImplicitCell::createCellByJoin(KelImplicitInterval x, KelImplicitCell* p) const
{
    p->setModel(model);
    p->clear();
    if (containInterval(x))
        return false;
    long linking = -1;
    std::vector<KelImplicitCell> linked;
    for (long k = 0; k < 3 && linking < 0; ++k) {
        linked.clear();
        if (model->getCellsWithIntervals(x, intervals[k], &linked, nullptr) && !linked.empty())
            linking = k;
    }
    if (linking < 0)
        return createCellBySide(x, p);
    KelImplicitInterval A = intervals[linking];
    KelImplicitInterval B = intervals[linking == 0 ? 1 : 0];
    KelImplicitInterval C = intervals[linking == 2 ? 1 : 2];
    const KelImplicitCell& N = linked.front();

    TruncatedPrism prism;
    toPrism(&prism, false);
    int s = -1;
    prism.allSidesdistance(x.toInterval(), &s, nullptr);
    static const long slots[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    if (s >= 0 && s <= 2) {
        B = intervals[slots[s][0]];
        C = intervals[slots[s][1]];
    }
    const long nx = N.getIntervalIndex(x);
    if (nx >= 0)
        x = N.intervals[nx];
    const long na = N.getIntervalIndex(A);
    if (na >= 0)
        A = N.intervals[na];

    p->intervals[0] = B;
    p->intervals[1] = C;
    p->intervals[2] = x;
    p->sortIntervals();
    p->setSideSwap(p->getSide(B, C), s >= 0 && s <= 2 ? sideSwap[s] : false);
    const long nSide = N.getSide(A, x);
    p->setSideSwap(p->getSide(A, x), nSide >= 0 ? N.sideSwap[nSide] : false);
    const KelImplicitInterval& D = B == A ? C : B;
    const long freeSide = p->getSide(x, D);

    const bool only3 = only3Tetrahedrons();
    p->toPrism(&prism, false);
    bool result = true;
    if (!prism.test(nullptr) || (p->getSwapIsRegular() && only3)) {
        p->setSideSwap(freeSide, true);
        if (!only3 || p->getSwapIsRegular())
            p->setSideSwap(freeSide, false);
        p->toPrism(&prism, false);
        result = prism.test(nullptr);
    }
    const long shared[2] = {p->getSide(B, C), p->getSide(A, x)};
    for (long k : shared)
        if (k >= 0 && k <= 2)
            p->neighbor[k] = kPendingNeighbor;
    return result;
}

bool KelImplicitCell::createCellBySide(KelImplicitInterval x, KelImplicitCell* p) const
{
    p->setModel(model);
    p->clear();
    if (containInterval(x))
        return false;
    TruncatedPrism prism;
    toPrism(&prism, false);
    int s = -1;
    prism.allSidesdistance(x.toInterval(), &s, nullptr);
    KelImplicitInterval a;
    KelImplicitInterval b;
    static const long slots[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    if (s >= 0 && s <= 2) {
        a = intervals[slots[s][0]];
        b = intervals[slots[s][1]];
    }
    p->intervals[0] = a;
    p->intervals[1] = b;
    p->intervals[2] = x;
    p->sortIntervals();
    const long shared = p->getSide(a, b);
    p->setSideSwap(shared, s >= 0 && s <= 2 ? sideSwap[s] : false);
    const std::vector<long> freeSides = {p->getSide(a, x), p->getSide(b, x)};
    const bool result = createCellBySwapAll(freeSides, {p->getIntervalIndex(x)}, p);
    if (shared >= 0 && shared <= 2)
        p->neighbor[shared] = kPendingNeighbor;
    return result;
}

bool KelImplicitCell::createCellBySwapAll(std::vector<long> sides, const std::vector<long>& slotList,
                                          KelImplicitCell* p) const
{
    if (sides.empty())
        return createCellBySwapIntervals(slotList, p);
    const long k = sides.back();
    sides.pop_back();
    const bool only3 = only3Tetrahedrons();
    for (int pass = 0; pass < 2; ++pass) {
        if (k >= 0 && k <= 2)
            p->sideSwap[k] = !p->sideSwap[k];
        if (p->getSwapIsRegular() && only3)
            continue;
        if (createCellBySwapAll(sides, slotList, p))
            return true;
    }
    return false;
}

bool KelImplicitCell::createCellBySwapIntervals(const std::vector<long>& slotList,
                                                KelImplicitCell* p) const
{
    TruncatedPrism prism;
    for (long k : slotList) {
        if (k < 0 || k > 2)
            continue;
        for (int pass = 0; pass < 2; ++pass) {
            KelImplicitInterval turned = p->intervals[k];
            turned.swap();
            p->setInterval(k, turned);
            p->toPrism(&prism, false);
            if (prism.test(nullptr))
                return true;
        }
    }
    return false;
}

bool KelImplicitCell::findCloser(double maxDistance, KelImplicitInterval* out, double* distance,
                                 long* side) const
{
    if (empty() || !model)
        return false;
    TruncatedPrism prism;
    toPrism(&prism, false);
    double best = kNoCloser;
    KelImplicitInterval bestInterval;
    for (const Interval& candidate : prism.findCloser(maxDistance, *model->m_intervalsIndex, nullptr)) {
        KelImplicitInterval converted;
        converted.fromInterval(candidate);
        if (model->containInterval(converted))
            continue;
        int candidateSide = -1;
        const double d = prism.allSidesdistance(candidate, &candidateSide, nullptr);
        if (d < best && d != 0.0) {
            best = d;
            bestInterval = converted;
            if (side)
                *side = candidateSide;
        }
    }
    if (!(maxDistance >= best))
        return false;
    if (distance)
        *distance = best;
    *out = bestInterval;
    return true;
}

bool KelImplicitCell::findCloser(double maxDistance, std::vector<KelImplicitInterval>* out,
                                 std::vector<double>* values, std::vector<long>* sides) const
{
    if (empty() || !model)
        return false;
    TruncatedPrism prism;
    toPrism(&prism, false);
    std::set<Interval> gathered;
    prism.findCloser(maxDistance, *model->m_intervalsIndex, &gathered);
    const std::vector<Interval> candidates =
        prism.findCloser(maxDistance, *model->m_userIntervalsIndex, &gathered);
    bool kept = false;
    for (const Interval& candidate : candidates) {
        KelImplicitInterval converted;
        converted.fromInterval(candidate);
        if (model->containInterval(converted))
            continue;
        int candidateSide = -1;
        double deviation = 0.0;
        const double d = prism.allSidesdistance(candidate, &candidateSide, &deviation);
        if (d < maxDistance) {
            if (out)
                out->push_back(converted);
            if (values)
                values->push_back(deviation);
            if (sides)
                sides->push_back(candidateSide);
            kept = true;
        }
    }
    return kept;
}
