#include "objects/KelMetaTransformation.h"

#include "geometry/GeometryBasic.h"
#include "geometry/GeometryEuclidean.h"

#include <flann/flann.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kMetaFar = 1e60;
constexpr double kMetaTolerance = 0.1;

double metaDot(const double a[3], const double b[3]) { return GeometryBasic::dvec_dot(3, a, b); }

double metaNorm(const double a[3]) { return GeometryBasic::dvec_length(3, a); }

// The clamped parameter of the point of the segment o .. o + e nearest to p.
double metaSegmentParameter(const double o[3], const double e[3], const double p[3])
{
    const double ee = metaDot(e, e);
    if (!(ee > 0.0))
        return 0.0;
    const double d[3] = {p[0] - o[0], p[1] - o[1], p[2] - o[2]};
    const double t = metaDot(d, e) / ee;
    return std::clamp(t, 0.0, 1.0);
}

} // namespace

struct KelMetaTransformation::Index {
    flann::Index<flann::L2<double>> tree;

    explicit Index(const flann::Matrix<double>& data) : tree(data, flann::KDTreeIndexParams(4))
    {
        tree.buildIndex();
    }
};

KelMetaTransformation::KelMetaTransformation() : KelTransformation(false) {}

KelMetaTransformation::KelMetaTransformation(const KelMetaTransformation& other)
    : KelTransformation(other),
      m_polylines(other.m_polylines),
      m_rows(other.m_rows),
      m_gridPoints(other.m_gridPoints),
      m_lengths(other.m_lengths),
      m_inverted(other.m_inverted)
{
}

KelMetaTransformation& KelMetaTransformation::operator=(const KelMetaTransformation& other)
{
    if (this != &other) {
        KelTransformation::operator=(other);
        m_polylines = other.m_polylines;
        m_rows = other.m_rows;
        m_gridPoints = other.m_gridPoints;
        m_lengths = other.m_lengths;
        m_inverted = other.m_inverted;
        m_index.reset();
        m_coordinates.clear();
        m_indexBuilt = false;
    }
    return *this;
}

KelMetaTransformation::~KelMetaTransformation() = default;

double KelMetaTransformation::polylinesDist(const std::vector<ZRMP_POINT3D>& a,
                                            const std::vector<ZRMP_POINT3D>& b) const
{
    if (a.size() < 2 || b.size() < 2)
        return kMetaFar;
    double best = kMetaFar;
    for (size_t i = 0; i + 1 < a.size(); ++i) {
        double a1[3], a2[3];
        a[i].toTab(a1);
        a[i + 1].toTab(a2);
        for (size_t j = 0; j + 1 < b.size(); ++j) {
            double b1[3], b2[3];
            b[j].toTab(b1);
            b[j + 1].toTab(b2);
            best = std::min(best, GeometryEuclidean::segments_dist_3d_A(a1, a2, b1, b2));
        }
    }
    return best;
}

std::vector<std::vector<double>>
KelMetaTransformation::createDistMat(const std::vector<std::vector<ZRMP_POINT3D>>& polylines) const
{
    const size_t n = polylines.size();
    std::vector<std::vector<double>> d(n, std::vector<double>(n, 0.0));
    for (size_t i = 0; i < n; ++i) {
        d[i][i] = polylines[i].size() < 2 ? kMetaFar : 0.0;
        for (size_t j = i + 1; j < n; ++j)
            d[i][j] = d[j][i] = polylinesDist(polylines[i], polylines[j]);
    }
    return d;
}

void KelMetaTransformation::findNeigbourgs(const std::vector<double>& row, int* first,
                                           int* second) const
{
    int f = -1;
    for (size_t i = 0; i < row.size(); ++i)
        if (row[i] != 0.0 && (f < 0 || row[i] < row[f]))
            f = static_cast<int>(i);
    if (f < 0)
        return;
    *first = f;
    int s = -1;
    for (size_t i = 0; i < row.size(); ++i)
        if (static_cast<int>(i) != f && row[i] != 0.0 && (s < 0 || row[i] < row[s]))
            s = static_cast<int>(i);
    if (s >= 0)
        *second = s;
    if (*first > *second)
        std::swap(*first, *second);
}

int KelMetaTransformation::findExtremity(const std::vector<std::vector<double>>& dist) const
{
    const int n = static_cast<int>(dist.size());
    std::vector<bool> visited(n, false);
    int current = 0;
    int first = 0, second = 0;
    for (;;) {
        if (visited[current])
            return -1;
        findNeigbourgs(dist[current], &first, &second);
        visited[current] = true;
        if (dist[first][second] <= dist[first][current] ||
            dist[first][second] <= dist[second][current])
            return current;
        current = !visited[first] ? first : second;
    }
}

double KelMetaTransformation::polyLength(const std::vector<ZRMP_POINT3D>& polyline) const
{
    double length = 0.0;
    for (size_t i = 0; i + 1 < polyline.size(); ++i)
        length += polyline[i].distance(polyline[i + 1]);
    return length;
}

ZRMP_POINT3D KelMetaTransformation::invYCoordinates(double length,
                                                    const std::vector<ZRMP_POINT3D>& polyline,
                                                    double direction[3]) const
{
    if (polyline.empty())
        return ZRMP_POINT3D{};
    double before = 0.0;
    for (size_t i = 0; i + 1 < polyline.size(); ++i) {
        const ZRMP_POINT3D& a = polyline[i];
        const ZRMP_POINT3D& b = polyline[i + 1];
        const double step = a.distance(b);
        if (before + step >= length && step > 0.0) {
            const double u[3] = {(b.x - a.x) / step, (b.y - a.y) / step, (b.z - a.z) / step};
            if (direction) {
                direction[0] = u[0];
                direction[1] = u[1];
                direction[2] = u[2];
            }
            const double s = length - before;
            ZRMP_POINT3D p;
            p.x = a.x + s * u[0];
            p.y = a.y + s * u[1];
            p.z = a.z + s * u[2];
            return p;
        }
        before += step;
    }
    return polyline.back();
}

void KelMetaTransformation::createOrthoLines(int polylineCount)
{
    m_rows.clear();
    m_gridPoints.clear();
    m_coordinates.clear();
    m_index.reset();
    m_indexBuilt = false;
    // One row per polyline, the first at the polylines' starts and the last at their ends.
    const int rows = polylineCount;
    for (int r = 0; r < rows; ++r) {
        const double t = rows > 1 ? static_cast<double>(r) / (rows - 1) : 0.0;
        std::vector<ZRMP_POINT3D> row;
        for (size_t c = 0; c < m_polylines.size(); ++c) {
            const ZRMP_POINT3D p = r == rows - 1 && rows > 1
                                       ? m_polylines[c].back()
                                       : invYCoordinates(t * m_lengths[c], m_polylines[c]);
            row.push_back(p);
            m_gridPoints.push_back(p);
        }
        m_rows.push_back(std::move(row));
    }
}

bool KelMetaTransformation::setPolylines(const std::vector<std::vector<ZRMP_POINT3D>>& polylines)
{
    m_indexBuilt = false;
    m_inverted = false;
    m_polylines.clear();
    m_lengths.clear();
    if (polylines.empty())
        return false;
    for (const auto& line : polylines)
        if (line.empty())
            return false;
    const int n = static_cast<int>(polylines.size());
    const auto d = createDistMat(polylines);
    const int a = findExtremity(d);
    if (a < 0)
        return false;

    std::vector<std::vector<ZRMP_POINT3D>> chain{polylines[a]};
    std::vector<double> lengths{polyLength(polylines[a])};
    std::vector<bool> visited(n, false);
    visited[a] = true;
    int current = a;
    int first = 0, second = 0;
    for (int step = 0; step < n; ++step) {
        findNeigbourgs(d[current], &first, &second);
        int chosen = second;
        if (visited[second] || (d[first][current] < d[second][current] && !visited[first]))
            chosen = first;
        if (!visited[chosen]) {
            visited[chosen] = true;
            chain.push_back(polylines[chosen]);
            lengths.push_back(polyLength(polylines[chosen]));
            current = chosen;
        }
    }
    if (static_cast<int>(chain.size()) != n) {
        // The grid of an earlier call stays in use.
        return false;
    }
    m_polylines = std::move(chain);
    m_lengths = std::move(lengths);
    createOrthoLines(n);
    return true;
}

std::vector<std::vector<ZRMP_POINT3D>> KelMetaTransformation::getOrthoLines() const
{
    return m_rows;
}

bool KelMetaTransformation::getCellReferential(int r, int c, double origin[3], double e1[3],
                                               double e2[3], double e3[3]) const
{
    if (r < 0 || c < 0 || r >= rowCount() - 1 || c >= columnCount() - 1)
        return false;
    const ZRMP_POINT3D& o = m_rows[r][c];
    const ZRMP_POINT3D& down = m_rows[r + 1][c];
    const ZRMP_POINT3D& side = m_rows[r][c + 1];
    o.toTab(origin);
    e1[0] = down.x - o.x;
    e1[1] = down.y - o.y;
    e1[2] = down.z - o.z;
    const double s[3] = {side.x - o.x, side.y - o.y, side.z - o.z};
    const double step1 = metaNorm(e1);
    const double step2 = metaNorm(s);
    // The part of s perpendicular to e1, on the side of s.
    double perp[3] = {s[0], s[1], s[2]};
    if (step1 > 0.0) {
        const double along = metaDot(s, e1) / (step1 * step1);
        for (int k = 0; k < 3; ++k)
            perp[k] -= along * e1[k];
    }
    const double perpLength = metaNorm(perp);
    for (int k = 0; k < 3; ++k)
        e2[k] = perpLength > 0.0 ? perp[k] / perpLength * step2 : 0.0;
    double normal[3];
    GeometryBasic::dvec_cross_3d(e1, e2, normal);
    const double normalLength = metaNorm(normal);
    const double mean = 0.5 * (step1 + step2);
    for (int k = 0; k < 3; ++k)
        e3[k] = normalLength > 0.0 ? normal[k] / normalLength * mean : 0.0;
    return true;
}

void KelMetaTransformation::cellPoint(int r, int c, double u, double v, double w,
                                      double out[3]) const
{
    double o[3], e1[3], e2[3], e3[3];
    if (!getCellReferential(r, c, o, e1, e2, e3)) {
        out[0] = out[1] = out[2] = 0.0;
        return;
    }
    for (int k = 0; k < 3; ++k)
        out[k] = o[k] + u * e1[k] + v * e2[k] + w * e3[k];
}

bool KelMetaTransformation::isInCell(const double p[3], int r, int c, double* u, double* v,
                                     double* w) const
{
    double o[3], e1[3], e2[3], e3[3];
    if (!getCellReferential(r, c, o, e1, e2, e3))
        return false;
    *u = metaSegmentParameter(o, e1, p);
    *v = metaSegmentParameter(o, e2, p);
    double q[3];
    for (int k = 0; k < 3; ++k)
        q[k] = o[k] + *u * e1[k] + *v * e2[k];
    const double d[3] = {p[0] - q[0], p[1] - q[1], p[2] - q[2]};
    const double e3Length = metaNorm(e3);
    *w = e3Length > 0.0 ? metaNorm(d) / e3Length : 0.0;
    double plus[3], minus[3];
    cellPoint(r, c, *u, *v, *w, plus);
    cellPoint(r, c, *u, *v, -*w, minus);
    const double dPlus[3] = {p[0] - plus[0], p[1] - plus[1], p[2] - plus[2]};
    const double dMinus[3] = {p[0] - minus[0], p[1] - minus[1], p[2] - minus[2]};
    if (metaNorm(dMinus) < metaNorm(dPlus))
        *w = -*w;
    return true;
}

bool KelMetaTransformation::findCoordinates(const double p[3], double out[3])
{
    if (m_gridPoints.empty() || !(std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2])))
        return false;
    if (!m_indexBuilt || !m_index) {
        m_coordinates.clear();
        for (const ZRMP_POINT3D& g : m_gridPoints)
            g.pushTo(m_coordinates);
        flann::Matrix<double> data(m_coordinates.data(), m_gridPoints.size(), 3);
        m_index = std::make_unique<Index>(data);
        m_indexBuilt = true;
    }
    double query[3] = {p[0], p[1], p[2]};
    flann::Matrix<double> q(query, 1, 3);
    std::vector<std::vector<size_t>> indices;
    std::vector<std::vector<double>> dists;
    m_index->tree.knnSearch(q, indices, dists, 1, flann::SearchParams(128));
    if (indices.empty() || indices[0].empty())
        return false;
    const int k = static_cast<int>(indices[0][0]);
    const int m = columnCount();
    const int row = k / m;
    const int column = k % m;

    bool found = false;
    double best = 0.0;
    const int cells[4][2] = {{row - 1, column - 1}, {row - 1, column}, {row, column - 1}, {row, column}};
    for (const auto& cell : cells) {
        double u = 0.0, v = 0.0, w = 0.0;
        if (!isInCell(p, cell[0], cell[1], &u, &v, &w))
            continue;
        double back[3];
        cellPoint(cell[0], cell[1], u, v, w, back);
        const double d[3] = {back[0] - p[0], back[1] - p[1], back[2] - p[2]};
        const double distance = metaNorm(d);
        if (!found || distance < best) {
            found = true;
            best = distance;
            out[0] = cell[0] + u;
            out[1] = cell[1] + v;
            out[2] = w;
        }
    }
    return found && best <= kMetaTolerance;
}

void KelMetaTransformation::invCoordinates(const double g[3], double out[3]) const
{
    if (!(std::isfinite(g[0]) && std::isfinite(g[1]) && std::fabs(g[0]) < 1e9 &&
          std::fabs(g[1]) < 1e9)) {
        out[0] = out[1] = out[2] = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    // A coordinate on the far border of the grid belongs to the last cell.
    const int r = std::clamp(static_cast<int>(std::floor(g[0])), 0, std::max(rowCount() - 2, 0));
    const int c = std::clamp(static_cast<int>(std::floor(g[1])), 0, std::max(columnCount() - 2, 0));
    cellPoint(r, c, g[0] - r, g[1] - c, g[2], out);
}

void KelMetaTransformation::worldToNew(double x, double y, double z, double* nx, double* ny,
                                       double* nz)
{
    const double in[3] = {x, y, z};
    double out[3] = {0.0, 0.0, 0.0};
    if (m_inverted)
        invCoordinates(in, out);
    else
        findCoordinates(in, out);
    *nx = out[0];
    *ny = out[1];
    *nz = out[2];
}

void KelMetaTransformation::newToWorld(double x, double y, double z, double* wx, double* wy,
                                       double* wz)
{
    const double in[3] = {x, y, z};
    double out[3] = {0.0, 0.0, 0.0};
    if (m_inverted)
        findCoordinates(in, out);
    else
        invCoordinates(in, out);
    *wx = out[0];
    *wy = out[1];
    *wz = out[2];
}

void KelMetaTransformation::worldToNew(double* x, double* y, double* z)
{
    worldToNew(*x, *y, *z, x, y, z);
}

void KelMetaTransformation::newToWorld(double* x, double* y, double* z)
{
    newToWorld(*x, *y, *z, x, y, z);
}

KelTransformation KelMetaTransformation::getInverse()
{
    return KelTransformation::getInverse();
}

KelMetaTransformation KelMetaTransformation::getMetaInverse() const
{
    KelMetaTransformation inverse(*this);
    inverse.m_inverted = !m_inverted;
    return inverse;
}
