#include "polygons/KelLinker.h"

#include "geometry/GeometryEuclidean.h"
#include "objects/KelPoint3D.h"
#include "polygons/KelPolygon.h"

#include <algorithm>
#include <cmath>

namespace {

double norm(double x, double y, double z)
{
    return std::sqrt(x * x + y * y + z * z);
}

double planeDistance(const double plane[4], double x, double y, double z)
{
    return std::fabs(plane[0] * x + plane[1] * y + plane[2] * z + plane[3])
           / norm(plane[0], plane[1], plane[2]);
}

} // namespace

// ---- KelLinker ----

bool KelLinker::link(int32_t polygonA, int32_t vertexA, int32_t polygonB, int32_t vertexB)
{
    return polygons.link(polygonA, vertexA, polygonB, vertexB);
}

void KelLinker::clear()
{
    polygons.clear();
}

void KelLinker::clearTags()
{
    polygons.clearTags();
}

bool KelLinker::add3Dpolygon(KelPolygon& outline3D, KelPolygon& projected, std::vector<int32_t>& tags,
                             uint32_t id)
{
    return polygons.add3Dpolygon(outline3D, projected, tags, id);
}

bool KelLinker::get3Dpolygon(int32_t index, KelPolygon* out, std::vector<int32_t>* tags) const
{
    return polygons.get3Dpolygon(index, out, tags);
}

int32_t KelLinker::size() const
{
    return polygons.size();
}

void KelLinker::clean()
{
    polygons.clean();
}

void KelLinker::getOrder(std::map<uint32_t, uint32_t>* previous, std::map<uint32_t, uint32_t>* next) const
{
    std::vector<int32_t> chain;
    polygons.computeOrder(&chain);
    previous->clear();
    next->clear();
    for (size_t i = 0; i < chain.size(); ++i) {
        const auto id = static_cast<uint32_t>(chain[i]);
        (*previous)[id] = i == 0 ? 0u : static_cast<uint32_t>(chain[i - 1]);
        (*next)[id] = i + 1 == chain.size() ? 0u : static_cast<uint32_t>(chain[i + 1]);
    }
}

void KelLinker::cleanZero(KelPoint3D* p)
{
    double c[3];
    p->get(c);
    for (double& x : c) {
        if (std::fabs(x) < 1e-4) {
            x = 0.0;
        }
    }
    p->set(c);
}

void KelLinker::compareAndInverse(KelPoint3D* previousU, KelPoint3D* previousV, KelPoint3D* u,
                                  KelPoint3D* v)
{
    double pu[3], pv[3];
    previousU->get(pu);
    previousV->get(pv);
    for (KelPoint3D* axis : {u, v}) {
        double a[3];
        axis->get(a);
        if (norm(pu[0] + a[0], pu[1] + a[1], pu[2] + a[2]) < 1e-4) {
            a[0] = -a[0], a[1] = -a[1], a[2] = -a[2];
        }
        if (norm(pv[0] + a[0], pv[1] + a[1], pv[2] + a[2]) < 1e-4) {
            a[0] = -a[0], a[1] = -a[1], a[2] = -a[2];
        }
        axis->set(a);
    }
    cleanZero(u);
    cleanZero(v);
}

void KelLinker::compareAndSwap(KelPoint3D* previousU, KelPoint3D* previousV, KelPoint3D* u, KelPoint3D* v)
{
    double pu[3], pv[3], a[3], b[3];
    previousU->get(pu);
    previousV->get(pv);
    u->get(a);
    v->get(b);
    const double straight = norm(pv[0] - b[0], pv[1] - b[1], pv[2] - b[2])
                            + norm(pu[0] - a[0], pu[1] - a[1], pu[2] - a[2]);
    const double crossed = norm(pv[0] - a[0], pv[1] - a[1], pv[2] - a[2])
                           + norm(pu[0] - b[0], pu[1] - b[1], pu[2] - b[2]);
    if (straight > crossed) {
        u->set(b);
        v->set(a);
    }
}

// ---- KelLinker::Polygons ----

bool KelLinker::Polygons::add3Dpolygon(KelPolygon& outline3D, KelPolygon& projected,
                                       std::vector<int32_t>& tags, uint32_t id)
{
    Polygon record;
    double cx = 0.0, cy = 0.0, cz = 0.0;
    projected.getCentroid(&cx, &cy, &cz);
    if (polygons.empty()) {
        projected.plane(&firstPlane[0], &firstPlane[1], &firstPlane[2], &firstPlane[3]);
        record.distance = 0.0;
    } else {
        record.distance = planeDistance(firstPlane, cx, cy, cz);
    }
    record.id = id;
    record.polygon3D = std::make_shared<KelPolygon>();
    outline3D.copyTo(record.polygon3D.get());
    record.polygon3Dproj = std::make_shared<KelPolygon>();
    projected.copyTo(record.polygon3Dproj.get());
    if (projected.size() <= 2) {
        return false;
    }
    double n[3];
    projected.normal(&n[0], &n[1], &n[2]);
    const double c[3] = {cx, cy, cz};
    double u[3], v[3];
    if (!GeometryEuclidean::plane_normal_basis_3d(c, n, u, v)) {
        return false;
    }
    KelPoint3D axisU(u[0], u[1], u[2]);
    KelPoint3D axisV(v[0], v[1], v[2]);
    KelLinker::cleanZero(&axisU);
    KelLinker::cleanZero(&axisV);
    if (!polygons.empty()) {
        const Polygon& last = polygons.back();
        KelPoint3D lastU(last.axisU[0], last.axisU[1], last.axisU[2]);
        KelPoint3D lastV(last.axisV[0], last.axisV[1], last.axisV[2]);
        KelLinker::compareAndInverse(&lastU, &lastV, &axisU, &axisV);
        KelLinker::compareAndSwap(&lastU, &lastV, &axisU, &axisV);
    }
    const KelPoint3D origin(cx, cy, cz);
    std::unique_ptr<KelPolygon> flat = projected.create2D(origin, axisU, axisV, true);
    if (!flat) {
        flat = projected.create2D(origin, axisU, axisV, false);
    }
    if (!flat) {
        return false;
    }
    record.polygon2D = std::make_shared<KelPolygon>();
    flat->copyTo(record.polygon2D.get());
    record.polygon2D->setPolygonName(projected.getPolygonName());
    axisU.get(record.axisU);
    axisV.get(record.axisV);
    record.centroid[0] = cx;
    record.centroid[1] = cy;
    record.centroid[2] = cz;
    for (size_t i = 0; i < tags.size() && static_cast<int32_t>(i) < record.polygon2D->size(); ++i) {
        double x, y, z;
        record.polygon2D->getControlPoint(static_cast<int32_t>(i), &x, &y, &z);
        record.polygon2D->setControlPoint(static_cast<int32_t>(i), x, y, tags[i]);
    }
    polygons.push_back(record);
    return true;
}

int32_t KelLinker::Polygons::getTag(const KelPolygon& polygon, int32_t index)
{
    double x, y, z;
    if (!polygon.getControlPoint(index, &x, &y, &z)) {
        return 0;
    }
    return static_cast<int32_t>(z);
}

void KelLinker::Polygons::setTag(KelPolygon& polygon, int32_t index, int32_t tag)
{
    double x, y, z;
    if (polygon.getControlPoint(index, &x, &y, &z)) {
        polygon.modifyForcedControlPoint(index, x, y, tag);
    }
}

int32_t KelLinker::Polygons::findTag(const KelPolygon& polygon, int32_t tag)
{
    if (tag <= 0) {
        return -1;
    }
    for (int32_t i = 0; i < polygon.size(); ++i) {
        if (getTag(polygon, i) == tag) {
            return i;
        }
    }
    return -1;
}

int32_t KelLinker::Polygons::findMaxTag(const KelPolygon& polygon)
{
    int32_t best = 0;
    for (int32_t i = 0; i < polygon.size(); ++i) {
        best = std::max(best, getTag(polygon, i));
    }
    return best;
}

int32_t KelLinker::Polygons::findMinTag(const KelPolygon& polygon)
{
    int32_t best = 0;
    for (int32_t i = 0; i < polygon.size(); ++i) {
        const int32_t t = getTag(polygon, i);
        if (t > 0 && (best == 0 || t < best)) {
            best = t;
        }
    }
    return best;
}

int32_t KelLinker::Polygons::findMaxTag() const
{
    int32_t best = 0;
    for (const Polygon& p : polygons) {
        if (p.polygon2D) {
            best = std::max(best, findMaxTag(*p.polygon2D));
        }
    }
    return best;
}

int32_t KelLinker::Polygons::findPolygon2D(const KelPolygon* polygon) const
{
    for (size_t i = 0; i < polygons.size(); ++i) {
        if (polygons[i].polygon2D.get() == polygon) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

void KelLinker::Polygons::clearTags()
{
    for (Polygon& p : polygons) {
        if (p.polygon2D) {
            for (int32_t i = 0; i < p.polygon2D->size(); ++i) {
                setTag(*p.polygon2D, i, 0);
            }
        }
    }
}

bool KelLinker::Polygons::link(int32_t polygonA, int32_t vertexA, int32_t polygonB, int32_t vertexB)
{
    if (polygonA < 0 || polygonB < 0 || polygonA >= size() || polygonB >= size()) {
        return false;
    }
    return link(polygons[polygonA].polygon2D, vertexA, polygons[polygonB].polygon2D, vertexB);
}

bool KelLinker::Polygons::link(const std::weak_ptr<KelPolygon>& pw, int32_t a,
                               const std::weak_ptr<KelPolygon>& qw, int32_t b)
{
    std::shared_ptr<KelPolygon> p = pw.lock();
    std::shared_ptr<KelPolygon> q = qw.lock();
    if (!p || !q || a < 0 || b < 0 || a >= p->size() || b >= q->size()) {
        return false;
    }
    const int32_t tp = getTag(*p, a);
    const int32_t tq = getTag(*q, b);
    if (tp < 1 && tq < 1) {
        const int32_t n = findMaxTag() + 10;
        setTag(*p, a, n);
        setTag(*q, b, n);
    } else if (tp < 1) {
        if (findTag(*p, tq) >= 0) {
            return false;
        }
        setTag(*p, a, tq);
    } else if (tp == tq) {
        replaceTag(p.get(), q.get(), tp, findMaxTag() + 10);
    } else if (tq < 1) {
        if (findTag(*q, tp) >= 0) {
            return false;
        }
        setTag(*q, b, tp);
    } else {
        if (findTag(*q, tp) >= 0 || findTag(*p, tq) >= 0) {
            return false;
        }
        const int32_t n = findMaxTag() + 10;
        replaceTag(q.get(), p.get(), tq, n);
        replaceTag(p.get(), q.get(), tp, n);
    }
    cleanOrphans(findPolygon2D(p.get()));
    cleanOrphans(findPolygon2D(q.get()));
    return true;
}

void KelLinker::Polygons::replaceTag(const KelPolygon* p, const KelPolygon* q, int32_t oldTag,
                                     int32_t newTag)
{
    const int32_t i = findPolygon2D(p);
    const int32_t j = findPolygon2D(q);
    if (i < 0) {
        return;
    }
    const int32_t step = i < j ? -1 : 1;
    for (int32_t r = i; r >= 0 && r < size(); r += step) {
        KelPolygon* polygon = polygons[r].polygon2D.get();
        const int32_t at = polygon ? findTag(*polygon, oldTag) : -1;
        if (at < 0) {
            return;
        }
        setTag(*polygon, at, newTag);
    }
}

void KelLinker::Polygons::cleanOrphans(int32_t index)
{
    if (index < 0 || index >= size() || !polygons[index].polygon2D) {
        return;
    }
    KelPolygon& p = *polygons[index].polygon2D;
    auto carries = [&](int32_t r, int32_t tag) {
        return r >= 0 && r < size() && polygons[r].polygon2D && findTag(*polygons[r].polygon2D, tag) >= 0;
    };
    for (int32_t v = 0; v < p.size(); ++v) {
        const int32_t t = getTag(p, v);
        if (t > 0 && !carries(index - 1, t) && !carries(index + 1, t)) {
            setTag(p, v, 0);
        }
    }
}

void KelLinker::Polygons::cleanAllOrphans()
{
    for (int32_t i = 0; i < size(); ++i) {
        cleanOrphans(i);
    }
}

void KelLinker::Polygons::addNumberToAll(int32_t number)
{
    for (Polygon& record : polygons) {
        if (!record.polygon2D) {
            continue;
        }
        for (int32_t v = 0; v < record.polygon2D->size(); ++v) {
            const int32_t t = getTag(*record.polygon2D, v);
            if (t > 0) {
                setTag(*record.polygon2D, v, t + number);
            }
        }
    }
}

std::map<int32_t, int32_t> KelLinker::Polygons::makeTagsMap() const
{
    std::map<int32_t, int32_t> map;
    int32_t next = 10;
    for (const Polygon& record : polygons) {
        if (!record.polygon2D) {
            continue;
        }
        for (int32_t v = 0; v < record.polygon2D->size(); ++v) {
            const int32_t t = getTag(*record.polygon2D, v);
            if (t > 0 && map.count(t) == 0) {
                map[t] = next;
                next += 10;
            }
        }
    }
    return map;
}

void KelLinker::Polygons::renumberTags(int32_t index, const std::map<int32_t, int32_t>& map)
{
    KelPolygon* p = polygons[index].polygon2D.get();
    if (p == nullptr) {
        return;
    }
    std::map<int32_t, bool> seen;
    for (int32_t v = 0; v < p->size(); ++v) {
        const int32_t t = getTag(*p, v);
        if (t <= 0) {
            continue;
        }
        if (seen[t]) {
            setTag(*p, v, 0);
            continue;
        }
        seen[t] = true;
        auto found = map.find(t);
        setTag(*p, v, found == map.end() ? 0 : found->second);
    }
}

void KelLinker::Polygons::cleanAllTagNumbers()
{
    addNumberToAll(1000000);
    const std::map<int32_t, int32_t> map = makeTagsMap();
    for (int32_t i = 0; i < size(); ++i) {
        renumberTags(i, map);
    }
}

void KelLinker::Polygons::clean()
{
    cleanAllOrphans();
    cleanAllTagNumbers();
}

void KelLinker::Polygons::fillTags(int32_t index, std::vector<int32_t>* tags) const
{
    if (tags == nullptr) {
        return;
    }
    tags->clear();
    const KelPolygon* p = polygons[index].polygon2D.get();
    for (int32_t v = 0; p != nullptr && v < p->size(); ++v) {
        tags->push_back(getTag(*p, v));
    }
}

std::weak_ptr<KelPolygon> KelLinker::Polygons::get2Dpolygon(int32_t index, std::vector<int32_t>* tags) const
{
    if (index < 0 || index >= size()) {
        return {};
    }
    fillTags(index, tags);
    return polygons[index].polygon2D;
}

std::weak_ptr<KelPolygon> KelLinker::Polygons::get3Dpolygon(int32_t index, std::vector<int32_t>* tags) const
{
    if (index < 0 || index >= size()) {
        return {};
    }
    fillTags(index, tags);
    return polygons[index].polygon3D;
}

std::weak_ptr<KelPolygon> KelLinker::Polygons::get3DprojPolygon(int32_t index,
                                                               std::vector<int32_t>* tags) const
{
    if (index < 0 || index >= size()) {
        return {};
    }
    fillTags(index, tags);
    return polygons[index].polygon3Dproj;
}

bool KelLinker::Polygons::get3Dpolygon(int32_t index, KelPolygon* out, std::vector<int32_t>* tags) const
{
    if (index < 0 || index >= size()) {
        return false;
    }
    if (out != nullptr) {
        polygons[index].polygon3D->copyTo(out);
    }
    fillTags(index, tags);
    return true;
}

int32_t KelLinker::Polygons::getFirstPoly() const
{
    int32_t best = -1;
    for (int32_t i = 0; i < size(); ++i) {
        if (best < 0 || polygons[i].distance > polygons[best].distance) {
            best = i;
        }
    }
    return best;
}

int32_t KelLinker::Polygons::findClosestPoly(const std::vector<bool>& visited, int32_t current) const
{
    double plane[4];
    polygons[current].polygon3D->plane(&plane[0], &plane[1], &plane[2], &plane[3]);
    int32_t best = -1;
    double bestDistance = 99999999.0;
    for (int32_t i = 0; i < size(); ++i) {
        if (visited[i]) {
            continue;
        }
        double x, y, z;
        polygons[i].polygon3D->getCentroid(&x, &y, &z);
        const double d = planeDistance(plane, x, y, z);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

void KelLinker::Polygons::computeOrder(std::vector<int32_t>* ids) const
{
    ids->clear();
    std::vector<bool> visited(polygons.size(), false);
    for (int32_t i = getFirstPoly(); i >= 0; i = findClosestPoly(visited, i)) {
        ids->push_back(static_cast<int32_t>(polygons[i].id));
        visited[i] = true;
    }
}

void KelLinker::Polygons::computeOrder(std::vector<Order>* order) const
{
    order->clear();
    const int32_t reference = getFirstPoly();
    if (reference < 0) {
        return;
    }
    double plane[4];
    polygons[reference].polygon3D->plane(&plane[0], &plane[1], &plane[2], &plane[3]);
    for (const Polygon& record : polygons) {
        double x, y, z;
        record.polygon3D->getCentroid(&x, &y, &z);
        order->push_back({static_cast<int32_t>(record.id), planeDistance(plane, x, y, z)});
    }
    std::sort(order->begin(), order->end(),
              [](const Order& a, const Order& b) { return a.distance < b.distance; });
}
