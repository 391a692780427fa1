// Creation of triangular cells: the middle triangle tangent to circles around the
// intervals, extended along the middle plane's normal to the top and bottom planes.
#include "cellmodels/KelTriangularCell.h"

#include "cellmodels/KelTriangularModel.h"
#include "geometry/GeometryEuclidean.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr double kMinRadiusGap = 0.1;

double length3(const double a[3], const double b[3])
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

void middle(const double a[3], const double b[3], double out[3])
{
    for (int k = 0; k < 3; ++k)
        out[k] = (a[k] + b[k]) / 2.0;
}

struct Plane {
    double a = 0, b = 0, c = 0, d = 0;
    explicit Plane(const KelSection& section)
    {
        section.getPlaneImplicit(&a, &b, &c, &d, nullptr, nullptr);
    }
};

// Where the line through p along n meets the plane; p itself when they do not meet.
void meet(const Plane& plane, const double p[3], const double n[3], double out[3])
{
    if (!GeometryEuclidean::plane_imp_line_par_int_3d(plane.a, plane.b, plane.c, plane.d, p[0], p[1],
                                                      p[2], n[0], n[1], n[2], out))
        std::copy(p, p + 3, out);
}

KelTransformation frameOf(const KelSection& section)
{
    KelTransformation frame(true);
    frame.setFromSection(section, false);
    frame.setActive(true);
    return frame;
}

// The tangent line of the pair (a1-a2 or b1-b2) lying farther from the point.
void fartherLine(const double t[4][2], const double p[2], double first[2], double second[2])
{
    const double da = GeometryEuclidean::segment_point_dist_2d(t[0], t[1], p);
    const double db = GeometryEuclidean::segment_point_dist_2d(t[2], t[3], p);
    const int k = da >= db ? 0 : 2;
    std::copy(t[k], t[k] + 2, first);
    std::copy(t[k + 1], t[k + 1] + 2, second);
}

} // namespace

bool KelTriangularCell::assureTopBot(const double p[3], const double /*q*/[3],
                                     const KelSection& plane)
{
    KelTransformation frame = frameOf(plane);
    double anchor[3];
    plane.getAnchorPoint(anchor);
    double fa[3];
    frame.worldToNew(anchor, fa);
    double fp[3];
    frame.worldToNew(p, fp);
    fp[2] = fa[2];
    double f[3];
    frame.newToWorld(fp, f);
    const double d = length3(f, p);
    double n[3];
    plane.getNormal(n);
    const double r[3] = {f[0] + d * n[0], f[1] + d * n[1], f[2] + d * n[2]};
    return length3(r, p) > 0.001;
}

void KelTriangularCell::tangentCircleSegments(const double c1[2], double r1, const double c2[2],
                                              double r2, double out[4][2])
{
    const double P[2] = {(r1 * c2[0] - r2 * c1[0]) / (r1 - r2), (r1 * c2[1] - r2 * c1[1]) / (r1 - r2)};
    const double* centres[2] = {c1, c2};
    const double radii[2] = {r1, r2};
    for (int i = 0; i < 2; ++i) {
        const double* c = centres[i];
        const double r = radii[i];
        // A circle of radius 0 is its own tangent point (the formula reads 0 / 0 there).
        if (r == 0.0) {
            std::copy(c, c + 2, out[i]);
            std::copy(c, c + 2, out[i + 2]);
            continue;
        }
        const double u[2] = {P[0] - c[0], P[1] - c[1]};
        const double e = u[0] * u[0] + u[1] * u[1];
        const double h = std::sqrt(std::max(0.0, e - r * r));
        const double w[2] = {u[1], -u[0]};
        for (int k = 0; k < 2; ++k) {
            out[i][k] = c[k] + (r * r * u[k] + r * h * w[k]) / e;
            out[i + 2][k] = c[k] + (r * r * u[k] - r * h * w[k]) / e;
        }
    }
}

void KelTriangularCell::separateRadii(double* r1, double* r2, double* r3)
{
    // An exactly equal pair takes the first rule of its pair, so that the loop always
    // moves the radii apart.
    for (;;) {
        const double d12 = *r1 - *r2;
        const double d13 = *r1 - *r3;
        const double d23 = *r2 - *r3;
        if (0.0 <= d12 && d12 < kMinRadiusGap)
            *r1 += 0.11;
        else if (0.0 <= d13 && d13 < kMinRadiusGap)
            *r1 += 0.12;
        else if (0.0 <= d23 && d23 < kMinRadiusGap)
            *r2 += 0.13;
        else if (-kMinRadiusGap < d12 && d12 < 0.0)
            *r2 += 0.14;
        else if (-kMinRadiusGap < d13 && d13 < 0.0)
            *r3 += 0.15;
        else if (-kMinRadiusGap < d23 && d23 < 0.0)
            *r3 += 0.16;
        else
            return;
    }
}

bool KelTriangularCell::tangentCircleTriangle(const double c1[2], double r1, const double c2[2],
                                              double r2, const double c3[2], double r3, double v1[2],
                                              double v2[2], double v3[2])
{
    separateRadii(&r1, &r2, &r3);
    double t[4][2];
    double l12[2][2];
    double l13[2][2];
    double l23[2][2];
    tangentCircleSegments(c1, r1, c2, r2, t);
    fartherLine(t, c3, l12[0], l12[1]);
    tangentCircleSegments(c1, r1, c3, r3, t);
    fartherLine(t, c2, l13[0], l13[1]);
    tangentCircleSegments(c2, r2, c3, r3, t);
    fartherLine(t, c1, l23[0], l23[1]);
    int s1 = 0;
    int s2 = 0;
    int s3 = 0;
    GeometryEuclidean::lines_exp_int_2d(l12[0], l12[1], l13[0], l13[1], &s1, v1);
    GeometryEuclidean::lines_exp_int_2d(l12[0], l12[1], l23[0], l23[1], &s2, v2);
    GeometryEuclidean::lines_exp_int_2d(l13[0], l13[1], l23[0], l23[1], &s3, v3);
    return s1 == 1 && s2 == 1 && s3 == 1;
}

bool KelTriangularCell::createCellBy3Int(std::string key, std::string name, const double fromA[3],
                                         const double toA[3], std::string holeA, double fromDepthA,
                                         double toDepthA, const double fromB[3], const double toB[3],
                                         std::string holeB, double fromDepthB, double toDepthB,
                                         const double fromC[3], const double toC[3],
                                         std::string holeC, double fromDepthC, double toDepthC)
{
    intervalSetKey = std::move(key);
    intervalSetName = std::move(name);
    holeNamea = std::move(holeA);
    froma = fromDepthA;
    toa = toDepthA;
    holeNameb = std::move(holeB);
    fromb = fromDepthB;
    tob = toDepthB;
    holeNamec = std::move(holeC);
    fromc = fromDepthC;
    toc = toDepthC;

    double ends[3][2][3];
    const double* given[3][2] = {{fromA, toA}, {fromB, toB}, {fromC, toC}};
    double M[3][3];
    for (int x = 0; x < 3; ++x) {
        std::copy(given[x][0], given[x][0] + 3, ends[x][0]);
        std::copy(given[x][1], given[x][1] + 3, ends[x][1]);
        middle(ends[x][0], ends[x][1], M[x]);
    }
    KelSection S;
    S.setPlaneExplicit(M[0], M[1], M[2]);
    double n[3];
    S.getNormal(n);
    KelTransformation F = frameOf(S);
    for (auto& end : ends)
        if (assureTopBot(end[0], end[1], S))
            swap(end[0], end[1]);
    KelSection topPlane;
    topPlane.setPlaneExplicit(ends[0][0], ends[1][0], ends[2][0]);
    KelSection botPlane;
    botPlane.setPlaneExplicit(ends[0][1], ends[1][1], ends[2][1]);
    double m[3][3];
    double radius[3];
    for (int x = 0; x < 3; ++x) {
        double ft[3];
        F.worldToNew(M[x], m[x]);
        F.worldToNew(ends[x][0], ft);
        radius[x] = GeometryEuclidean::points_dist_2d(m[x], ft);
    }
    double v[3][2];
    if (!tangentCircleTriangle(m[0], radius[0], m[1], radius[1], m[2], radius[2], v[0], v[1], v[2])) {
        type = 0;
        return false;
    }
    double* mids[3] = {mida, midb, midc};
    double* tops[3] = {topa, topb, topc};
    double* bots[3] = {bota, botb, botc};
    const Plane top(topPlane);
    const Plane bottom(botPlane);
    for (int x = 0; x < 3; ++x) {
        const double local[3] = {v[x][0], v[x][1], m[0][2]};
        F.newToWorld(local, mids[x]);
        meet(top, mids[x], n, tops[x]);
        meet(bottom, mids[x], n, bots[x]);
    }
    type = 1;
    compute();
    return isValid() && !intersectModel();
}

bool KelTriangularCell::createCellByIntCell(const double p0[3], const double p1[3], std::string,
                                            double, double, const double topX[3],
                                            const double botX[3], const double midX[3],
                                            const double topY[3], const double botY[3],
                                            const double midY[3])
{
    std::copy(topX, topX + 3, topb);
    std::copy(midX, midX + 3, midb);
    std::copy(botX, botX + 3, botb);
    std::copy(topY, topY + 3, topc);
    std::copy(midY, midY + 3, midc);
    std::copy(botY, botY + 3, botc);
    double P0[3];
    double P1[3];
    std::copy(p0, p0 + 3, P0);
    std::copy(p1, p1 + 3, P1);
    double M[3];
    middle(P0, P1, M);
    KelSection S;
    S.setPlaneExplicit(M, midb, midc);
    double n[3];
    S.getNormal(n);
    KelTransformation F = frameOf(S);
    if (assureTopBot(P0, P1, S))
        swap(P0, P1);
    if (assureTopBot(topb, botb, S))
        swap(topb, botb);
    if (assureTopBot(topc, botc, S))
        swap(topc, botc);
    KelSection topPlane;
    topPlane.setPlaneExplicit(P0, topb, topc);
    KelSection botPlane;
    botPlane.setPlaneExplicit(P1, botb, botc);
    double m[3];
    double f0[3];
    F.worldToNew(M, m);
    F.worldToNew(P0, f0);
    const double r = GeometryEuclidean::points_dist_2d(m, f0);
    double fb[3];
    double fc[3];
    F.worldToNew(midb, fb);
    F.worldToNew(midc, fc);
    double t[4][2];
    double lb[2][2];
    double lc[2][2];
    tangentCircleSegments(m, r, fb, 1e-9, t);
    fartherLine(t, fc, lb[0], lb[1]);
    tangentCircleSegments(m, r, fc, 1e-9, t);
    fartherLine(t, fb, lc[0], lc[1]);
    int status = 0;
    double vertex[2];
    GeometryEuclidean::lines_exp_int_2d(lb[0], lb[1], lc[0], lc[1], &status, vertex);
    if (status != 1)
        return false;
    const double local[3] = {vertex[0], vertex[1], m[2]};
    F.newToWorld(local, mida);
    meet(Plane(topPlane), mida, n, topa);
    meet(Plane(botPlane), mida, n, bota);
    compute();
    return isValid() && !intersectModel();
}

bool KelTriangularCell::createCellBy1IntX(std::string key, std::string name, const double from[3],
                                          const double to[3], std::string hole, double fromDepth,
                                          double toDepth, KelTriangularCell* neighbour)
{
    double M[3];
    middle(from, to, M);
    const KelTriangularCell& nb = *neighbour;
    const double dab = GeometryEuclidean::segment_point_dist_3d(nb.mida, nb.midb, M);
    const double dac = GeometryEuclidean::segment_point_dist_3d(nb.mida, nb.midc, M);
    const double dbc = GeometryEuclidean::segment_point_dist_3d(nb.midb, nb.midc, M);
    if (dab < 1.0 || dac < 1.0 || dbc < 1.0)
        return false;
    KelTriangularCell working;
    working.ID = ID;
    working.m_model = m_model;
    std::vector<KelTriangularCell> candidates;
    std::vector<int32_t> codes;
    const auto exists = [this](long long id) { return m_model && m_model->cellExist(id); };
    if (!exists(nb.abID) && dab <= dac && dab <= dbc &&
        working.createCellByIntCell(from, to, hole, fromDepth, toDepth, nb.topa, nb.bota, nb.mida,
                                    nb.topb, nb.botb, nb.midb)) {
        candidates.push_back(working);
        codes.push_back(1);
    }
    if (!exists(nb.acID) && dac <= dab && dac <= dbc &&
        working.createCellByIntCell(from, to, hole, fromDepth, toDepth, nb.topa, nb.bota, nb.mida,
                                    nb.topc, nb.botc, nb.midc)) {
        candidates.push_back(working);
        codes.push_back(2);
    }
    if (!exists(nb.bcID) && dbc <= dab && dbc <= dac &&
        working.createCellByIntCell(from, to, hole, fromDepth, toDepth, nb.topb, nb.botb, nb.midb,
                                    nb.topc, nb.botc, nb.midc)) {
        candidates.push_back(working);
        codes.push_back(3);
    }
    if (candidates.empty()) {
        type = 0;
        return false;
    }
    const int32_t best = getBest(candidates, nullptr, from, to, neighbour, nullptr, true);
    if (best < 0) {
        type = 0;
        return false;
    }
    *this = candidates[best];
    long long* sides[3] = {&neighbour->abID, &neighbour->acID, &neighbour->bcID};
    *sides[codes[best] - 1] = ID;
    type = 2;
    intervalSetKey = std::move(key);
    intervalSetName = std::move(name);
    holeNamea = std::move(hole);
    froma = fromDepth;
    toa = toDepth;
    holeNameb.clear();
    holeNamec.clear();
    fromb = tob = fromc = toc = -1.0;
    bcID = neighbour->ID;
    abID = acID = -1;
    return true;
}

bool KelTriangularCell::createCellBy1Int(std::string key, std::string name, const double from[3],
                                         const double to[3], std::string hole, double fromDepth,
                                         double toDepth, KelTriangularCell* neighbour)
{
    if (createCellBy1IntX(key, name, from, to, hole, fromDepth, toDepth, neighbour))
        return true;
    return createCellBy1IntX(key, name, to, from, hole, fromDepth, toDepth, neighbour);
}

int32_t KelTriangularCell::getBest(std::vector<KelTriangularCell>& candidates,
                                   std::vector<int32_t>* order, const double p0[3],
                                   const double p1[3], KelTriangularCell* a, KelTriangularCell* b,
                                   bool containment)
{
    int32_t best = -1;
    double bestKey = 1e60;
    double M[3] = {0, 0, 0};
    if (containment && p0 && p1)
        middle(p0, p1, M);
    std::map<double, int32_t> ranked;
    for (size_t i = 0; i < candidates.size(); ++i) {
        KelTriangularCell& candidate = candidates[i];
        if (!candidate.isValid())
            continue;
        if (containment && !candidate.isInsideVector(M))
            continue;
        if (a && a->intersect(candidate))
            continue;
        if (b && b->intersect(candidate))
            continue;
        double key = std::max({0.0, length3(candidate.mida, candidate.midb),
                               length3(candidate.midb, candidate.midc),
                               length3(candidate.midc, candidate.mida)});
        while (ranked.count(key))
            key += 1e-7;
        ranked[key] = static_cast<int32_t>(i);
        if (key < bestKey) {
            best = static_cast<int32_t>(i);
            bestKey = key;
        }
    }
    if (order)
        for (const auto& entry : ranked)
            order->push_back(entry.second);
    return best;
}

int32_t KelTriangularCell::getBest(std::vector<KelTriangularCell>& candidates, KelTriangularCell* a,
                                   KelTriangularCell* b, std::vector<int32_t>* order)
{
    return getBest(candidates, order, nullptr, nullptr, a, b, false);
}

bool KelTriangularCell::set(const double topA[3], const double botA[3], const double topB[3],
                            const double botB[3], const double topC[3], const double botC[3])
{
    std::copy(topA, topA + 3, topa);
    std::copy(botA, botA + 3, bota);
    std::copy(topB, topB + 3, topb);
    std::copy(botB, botB + 3, botb);
    std::copy(topC, topC + 3, topc);
    std::copy(botC, botC + 3, botc);
    middle(topa, bota, mida);
    middle(topb, botb, midb);
    middle(topc, botc, midc);
    KelSection S;
    S.setPlaneExplicit(mida, midb, midc);
    if (assureTopBot(topa, bota, S))
        swap(topa, bota);
    if (assureTopBot(topb, botb, S))
        swap(topb, botb);
    if (assureTopBot(topc, botc, S))
        swap(topc, botc);
    compute();
    return isValid() && !intersectModel();
}

bool KelTriangularCell::isTheSameAs(const KelTriangularCell& other) const
{
    const double* mine[3] = {mida, midb, midc};
    const double* theirs[3] = {other.mida, other.midb, other.midc};
    int perm[3] = {0, 1, 2};
    do {
        if (length3(mine[0], theirs[perm[0]]) < 1.0 && length3(mine[1], theirs[perm[1]]) < 1.0 &&
            length3(mine[2], theirs[perm[2]]) < 1.0)
            return true;
    } while (std::next_permutation(perm, perm + 3));
    return false;
}

int32_t KelTriangularCell::createCellByCorner(KelTriangularCell* A, KelTriangularCell* B, int32_t index)
{
    if (A->ID == B->ID)
        return 0;
    KelTriangularCell working;
    working.ID = ID;
    working.m_model = m_model;
    working.type = 3;
    std::vector<KelTriangularCell> candidates;
    std::vector<int32_t> codes;
    const double* sides[3][4] = {{A->topa, A->bota, A->topb, A->botb},
                                 {A->topa, A->bota, A->topc, A->botc},
                                 {A->topb, A->botb, A->topc, A->botc}};
    const long long ids[3] = {A->abID, A->acID, A->bcID};
    const double* vertices[3][2] = {{B->topa, B->bota}, {B->topb, B->botb}, {B->topc, B->botc}};
    for (int s = 0; s < 3; ++s) {
        if (ids[s] >= 0)
            continue;
        for (const auto& v : vertices) {
            if (working.set(v[0], v[1], sides[s][0], sides[s][1], sides[s][2], sides[s][3]) &&
                !working.isTheSameAs(*A)) {
                candidates.push_back(working);
                codes.push_back(s + 1);
            }
        }
    }
    std::vector<int32_t> order;
    getBest(candidates, A, B, &order);
    const int32_t count = static_cast<int32_t>(order.size());
    if (index >= 0 && index < count) {
        const int32_t chosen = order[index];
        *this = candidates[chosen];
        type = 3;
        bcID = A->ID;
        long long* aSides[3] = {&A->abID, &A->acID, &A->bcID};
        *aSides[codes[chosen] - 1] = ID;
    }
    return count;
}
