// The border of the implicit model: moved corner intervals, border intervals and the
// cells of the strip beyond the last intervals; and the rebuilding of the interval map.
#include "cellmodels/KelImplicitModel.h"

#include "geometry/GeometryEuclidean.h"
#include "mesh/BMTriangle.h"

#include <cmath>

void KelImplicitModel::getBorderCells(std::vector<KelImplicitCell>* out) const
{
    for (const auto& entry : m_cells)
        if (entry.second.isOnTheBorder())
            out->push_back(entry.second);
}

void KelImplicitModel::getBorderCells(BMMesh* mesh) const
{
    std::vector<KelImplicitCell> border;
    getBorderCells(&border);
    std::vector<BMTriangle> first;
    std::vector<BMTriangle> second;
    for (const KelImplicitCell& cell : border)
        cell.getExtendTriangles(m_borderSize, &first, &second, false);
    for (size_t j = 0; j < first.size(); ++j) {
        mesh->addTriangle(first[j]);
        if (j < second.size())
            mesh->addTriangle(second[j]);
    }
}

void KelImplicitModel::createBorderIntervals(const KelImplicitInterval& x, const KelImplicitInterval& y,
                                             std::map<std::string, KelImplicitInterval>* merge,
                                             std::vector<KelImplicitInterval>* list)
{
    list->push_back(x);
    list->push_back(y);
    for (const KelImplicitInterval* interval : {&x, &y}) {
        const std::string id = interval->createID();
        const auto found = merge->find(id);
        if (found == merge->end())
            (*merge)[id] = *interval;
        else
            found->second = KelImplicitInterval::createMeanInterval(found->second, *interval);
    }
}

void KelImplicitModel::createBorderIntervals(std::vector<KelImplicitInterval>* first,
                                             std::vector<KelImplicitInterval>* second,
                                             std::vector<KelImplicitInterval>* third)
{
    std::vector<KelImplicitCell> border;
    getBorderCells(&border);
    std::map<std::string, KelImplicitInterval> merge;
    const KelImplicitInterval none;
    const auto twoEmpty = [&none](std::vector<KelImplicitInterval>* list) {
        list->push_back(none);
        list->push_back(none);
    };
    for (const KelImplicitCell& cell : border) {
        std::vector<KelImplicitInterval> moved;
        cell.getExtendIntervals(m_borderSize, &moved, false);
        if (moved.empty()) {
            for (int pass = 0; pass < 2; ++pass) {
                first->push_back(none);
                second->push_back(none);
                third->push_back(none);
            }
            continue;
        }
        createBorderIntervals(moved[0], moved[1], &merge, first);
        if (moved.size() == 4) {
            createBorderIntervals(moved[2], moved[3], &merge, second);
            twoEmpty(third);
        } else if (moved.size() > 4) {
            createBorderIntervals(moved[2], moved[3], &merge, second);
            createBorderIntervals(moved[4], moved[5], &merge, third);
        } else {
            second->push_back(none);
            third->push_back(none);
            second->push_back(none);
            third->push_back(none);
        }
    }
    for (size_t i = 0; i < first->size(); ++i) {
        for (std::vector<KelImplicitInterval>* list : {first, second, third}) {
            if (i >= list->size())
                continue;
            const auto found = merge.find((*list)[i].createID());
            if (found != merge.end())
                (*list)[i] = found->second;
        }
    }
}

void KelImplicitModel::createBorderCells(std::vector<KelImplicitInterval>* intervals,
                                         std::vector<KelImplicitCell>* cells)
{
    std::vector<KelImplicitInterval> lists[3];
    createBorderIntervals(&lists[0], &lists[1], &lists[2]);
    std::vector<KelImplicitCell> border;
    getBorderCells(&border);
    std::map<std::string, KelImplicitInterval> borderMap;
    for (size_t k = 0; k < border.size(); ++k) {
        for (const std::vector<KelImplicitInterval>& list : lists) {
            if (2 * k + 1 >= list.size())
                continue;
            const KelImplicitInterval m =
                KelImplicitInterval::createMeanInterval(list[2 * k], list[2 * k + 1]);
            KelImplicitCell c2(this);
            if (!createBorderCells(&borderMap, border[k], m, &c2))
                continue;
            intervals->push_back(m);
            cells->push_back(c2);
            for (const KelImplicitInterval* corner : {&list[2 * k], &list[2 * k + 1]}) {
                KelImplicitCell c3(this);
                if (createBorderCells(&borderMap, c2, *corner, &c3))
                    cells->push_back(c3);
            }
        }
    }
    for (auto& entry : borderMap) {
        entry.second.affectUserFactor();
        replaceUserInterval(entry.second, nullptr, nullptr);
        intervals->push_back(entry.second);
    }
}

bool KelImplicitModel::createBorderCells(std::map<std::string, KelImplicitInterval>* border,
                                         KelImplicitCell& cell, const KelImplicitInterval& interval,
                                         KelImplicitCell* out)
{
    if (!cell.createCell(interval, out) || !out->isValid(m_limitByEmptyHoles, nullptr))
        return false;
    const std::string id = interval.createID();
    KelImplicitInterval b;
    const auto found = border->find(id);
    if (found == border->end()) {
        b = interval;
        createUserInterval(&b, "BORDER");
        cell.createCell(b, out);
        setIntervalPlane(*out, &b);
        m_userIntervals[b.createID()] = b;
        (*border)[id] = b;
    } else {
        b = found->second;
    }
    cell.createCell(b, out);
    addCell(out);
    return true;
}

void KelImplicitModel::setIntervalPlane(KelImplicitCell& cell, KelImplicitInterval* interval)
{
    double c[3];
    interval->getCenter(&c[0], &c[1], &c[2]);
    double m[3];
    cell.getNormal(&m[0], &m[1], &m[2]);
    const std::vector<KelImplicitInterval> others = cell.getIntervalNeighbor(*interval);
    if (others.size() < 2)
        return;
    double e[3] = {c[0] - interval->fromX, c[1] - interval->fromY, c[2] - interval->fromZ};
    const double le = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
    if (le != 0.0)
        for (double& v : e)
            v /= le;
    const double gap = std::sqrt((e[0] - m[0]) * (e[0] - m[0]) + (e[1] - m[1]) * (e[1] - m[1]) +
                                 (e[2] - m[2]) * (e[2] - m[2]));
    if (gap > 0.5)
        for (double& v : m)
            v = -v;
    double pc[3];
    double qc[3];
    others[0].getCenter(&pc[0], &pc[1], &pc[2]);
    others[1].getCenter(&qc[0], &qc[1], &qc[2]);
    const double length = interval->getLength();
    double r[3];
    for (int k = 0; k < 3; ++k)
        r[k] = (pc[k] + qc[k]) / 2.0;
    double f[3];
    GeometryEuclidean::line_exp_point_near_3d(pc, qc, c, f);
    double w[3] = {c[0] - f[0], c[1] - f[1], c[2] - f[2]};
    const double a = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
    if (a != 0.0)
        for (double& v : w)
            v /= a;
    const double d = std::sqrt((f[0] - r[0]) * (f[0] - r[0]) + (f[1] - r[1]) * (f[1] - r[1]) +
                               (f[2] - r[2]) * (f[2] - r[2]));
    double s[3] = {pc[0] - qc[0], pc[1] - qc[1], pc[2] - qc[2]};
    const double ls = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
    if (ls != 0.0)
        for (double& v : s)
            v /= ls;
    // Toward pc along s is positive.
    const double along = (f[0] - r[0]) * s[0] + (f[1] - r[1]) * s[1] + (f[2] - r[2]) * s[2];
    const double h = d == 0.0 ? 0.0 : (along > 0.0 ? d : -d);
    interval->setUserVector(r, m, s, w);
    interval->length = length;
    interval->hpos = h;
    interval->vpos = a;
    interval->zpos = 0.0;
}

bool KelImplicitModel::haveBorderExtend() const
{
    for (const auto& entry : m_cells)
        if (entry.second.isBorderExtend())
            return true;
    return false;
}

void KelImplicitModel::remapAll()
{
    m_intervalCells.clear();
    for (auto& entry : m_cells) {
        mapIntCell(entry.second);
        entry.second.setModel(this);
    }
    createMesh(&m_mesh, true);
}
