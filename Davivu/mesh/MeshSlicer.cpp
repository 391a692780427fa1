#include "mesh/MeshSlicer.h"

#include "geometry/GeometryEuclidean.h"
#include "geometry/GeometryShapes.h"
#include "polygons/KelPolygon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

namespace {

constexpr double kSlicerDegToRad = 0.017453292519943;
constexpr double kSlicerRadToDeg = 57.2957795130786;
constexpr double kSlicerClose = 0.001;

void slicerPlane(double azimuth, double dip, double x, double y, double z, double n[4])
{
    n[0] = std::cos(dip * kSlicerDegToRad) * std::cos((90.0 - azimuth) * kSlicerDegToRad);
    n[1] = std::sin((90.0 - azimuth) * kSlicerDegToRad) * std::cos(dip * kSlicerDegToRad);
    n[2] = std::sin(dip * kSlicerDegToRad);
    n[3] = -(n[0] * (x + 0.00138376) + n[1] * (y + 0.00185725) + n[2] * (z + 0.00153879));
}

// Even-odd test of a point against an outline given as x, y pairs.
bool slicerInside(const std::vector<double>& xy, double px, double py)
{
    const std::size_t n = xy.size() / 2;
    bool inside = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const double xi = xy[2 * i], yi = xy[2 * i + 1];
        const double xj = xy[2 * j], yj = xy[2 * j + 1];
        if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}

// Areas of the outlines of one slice, negative for outlines nested in an odd number of
// others (holes).
std::vector<double> slicerSignedAreas(const MeshSlicer::Polygons& outlines)
{
    std::vector<std::vector<double>> xy;
    std::vector<double> areas;
    for (const auto& polygon : outlines) {
        const int32_t n = polygon->size();
        std::vector<double> v(2 * static_cast<std::size_t>(n));
        if (n > 0) {
            std::unique_ptr<double[]> raw(polygon->getVertex());
            std::copy(raw.get(), raw.get() + 2 * n, v.begin());
        }
        areas.push_back(n >= 3 ? std::fabs(GeometryShapes::polygon_area_2d(n, v.data())) : 0.0);
        xy.push_back(std::move(v));
    }
    for (std::size_t i = 0; i < xy.size(); ++i) {
        if (xy[i].size() < 2)
            continue;
        int depth = 0;
        for (std::size_t j = 0; j < xy.size(); ++j)
            if (j != i && xy[j].size() >= 6 && slicerInside(xy[j], xy[i][0], xy[i][1]))
                ++depth;
        if (depth % 2 == 1)
            areas[i] = -areas[i];
    }
    return areas;
}

// The crossing segments of one cut, taken out one by one. List order is index order;
// ends are hashed on a grid so that the segments touching a point within the linking
// tolerance are found without scanning the whole list.
class SlicerSegmentPool {
public:
    explicit SlicerSegmentPool(const std::vector<double>& segments)
        : values(segments), alive(segments.size() / 6, 1), remaining(segments.size() / 6),
          last(static_cast<int64_t>(segments.size() / 6) - 1)
    {
        for (std::size_t k = 0; k < alive.size(); ++k)
            for (int end = 0; end < 2; ++end) {
                const double* p = &values[6 * k + 3 * static_cast<std::size_t>(end)];
                Cell cell;
                if (cellOf(p[0], p[1], p[2], &cell))
                    grid[cell].push_back(static_cast<int32_t>(k));
            }
    }

    std::size_t size() const { return remaining; }
    const double* segment(std::size_t k) const { return &values[6 * k]; }
    bool isAlive(std::size_t k) const { return alive[k] != 0; }
    std::size_t count() const { return alive.size(); }

    void remove(std::size_t k)
    {
        alive[k] = 0;
        --remaining;
        while (last >= 0 && alive[static_cast<std::size_t>(last)] == 0)
            --last;
    }

    // Takes the last segment of the list out.
    bool takeLast(double s[6])
    {
        if (last < 0)
            return false;
        const auto k = static_cast<std::size_t>(last);
        std::copy(segment(k), segment(k) + 6, s);
        remove(k);
        return true;
    }

    // The distance between the nearest pair of ends of the chain (first a, last b) and of
    // segment k, and which pair: 1 a-s, 2 a-t, 3 b-s, 4 b-t (an earlier pair wins ties).
    double endDistance(std::size_t k, const double a[3], const double b[3], int* which) const
    {
        const double* g = &values[6 * k];
        const double* pairs[4][2] = {{a, g}, {a, g + 3}, {b, g}, {b, g + 3}};
        double best = 1e60;
        *which = 0;
        for (int m = 0; m < 4; ++m) {
            const double* p = pairs[m][0];
            const double* q = pairs[m][1];
            const double d = std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                                       (p[2] - q[2]) * (p[2] - q[2]));
            if (d < best) {
                best = d;
                *which = m + 1;
            }
        }
        return best;
    }

    // The remaining segment with the nearest end to an end of the chain within `radius`
    // (the lowest index on ties), or -1; the hashed ends limit the search.
    int64_t nearestWithin(const double a[3], const double b[3], double radius, int* which) const
    {
        int64_t best = -1;
        double bestDistance = 1e60;
        for (const double* p : {a, b}) {
            Cell lo, hi;
            if (!cellOf(p[0] - radius, p[1] - radius, p[2] - radius, &lo) ||
                !cellOf(p[0] + radius, p[1] + radius, p[2] + radius, &hi))
                continue;
            for (int64_t x = lo[0]; x <= hi[0]; ++x)
                for (int64_t y = lo[1]; y <= hi[1]; ++y)
                    for (int64_t z = lo[2]; z <= hi[2]; ++z) {
                        const auto found = grid.find({x, y, z});
                        if (found == grid.end())
                            continue;
                        for (int32_t k : found->second) {
                            if (alive[static_cast<std::size_t>(k)] == 0)
                                continue;
                            int pair = 0;
                            const double d = endDistance(static_cast<std::size_t>(k), a, b, &pair);
                            if (d <= radius && (d < bestDistance || (d == bestDistance && k < best))) {
                                best = k;
                                bestDistance = d;
                                *which = pair;
                            }
                        }
                    }
        }
        return best;
    }

    // The same over every remaining segment, without a radius.
    int64_t nearest(const double a[3], const double b[3], double* distance, int* which) const
    {
        int64_t best = -1;
        *distance = 1e60;
        for (std::size_t k = 0; k < alive.size(); ++k) {
            if (alive[k] == 0)
                continue;
            int pair = 0;
            const double d = endDistance(k, a, b, &pair);
            if (d < *distance) {
                *distance = d;
                *which = pair;
                best = static_cast<int64_t>(k);
            }
        }
        return best;
    }

private:
    using Cell = std::array<int64_t, 3>;
    static constexpr double kCell = 0.01;

    static bool cellOf(double x, double y, double z, Cell* cell)
    {
        const double v[3] = {x / kCell, y / kCell, z / kCell};
        for (int k = 0; k < 3; ++k) {
            if (!(std::fabs(v[k]) < 1e15))
                return false;
            (*cell)[static_cast<std::size_t>(k)] = static_cast<int64_t>(std::floor(v[k]));
        }
        return true;
    }

    std::vector<double> values;
    std::vector<char> alive;
    std::size_t remaining;
    int64_t last;
    struct CellHash {
        std::size_t operator()(const Cell& c) const
        {
            const auto u = [](int64_t v) { return static_cast<uint64_t>(v); };
            return static_cast<std::size_t>(u(c[0]) * 73856093u ^ u(c[1]) * 19349663u ^
                                            u(c[2]) * 83492791u);
        }
    };
    std::unordered_map<Cell, std::vector<int32_t>, CellHash> grid;
};

} // namespace

MeshSlicer::MeshSlicer() : mesh(0.1) {}

void MeshSlicer::setMesh(const BMMesh& source)
{
    source.copyTo(mesh);
}

bool MeshSlicer::sliceTriangle(int32_t index, double a, double b, double c, double d,
                               double p[6]) const
{
    BMTriangle t;
    mesh.getTriangle(index, t);
    int count = 0;
    double points[9];
    GeometryEuclidean::plane_imp_triangle_int_3d(a, b, c, d, t.data(), &count, points);
    if (count != 2)
        return false;
    std::copy(points, points + 6, p);
    return true;
}

bool MeshSlicer::sliceFace(int32_t index, double a, double b, double c, double d,
                           std::vector<double>* segments) const
{
    double p[6];
    if (!sliceTriangle(index, a, b, c, d, p))
        return false;
    segments->insert(segments->end(), p, p + 6);
    return true;
}

void MeshSlicer::sliceFaces(double a, double b, double c, double d, std::vector<double>* segments,
                            const std::vector<int32_t>* triangles) const
{
    segments->clear();
    if (triangles != nullptr) {
        for (int32_t index : *triangles)
            if (index >= 0 && index < mesh.size())
                sliceFace(index, a, b, c, d, segments);
        return;
    }
    for (int32_t index = 0; index < mesh.size(); ++index)
        sliceFace(index, a, b, c, d, segments);
}

bool MeshSlicer::getChainExtremities(const Chain& chain, double e[6])
{
    if (chain.size() < 6)
        return false;
    const std::size_t n = chain.size();
    e[0] = chain[0];
    e[1] = chain[1];
    e[2] = chain[2];
    e[3] = chain[n - 3];
    e[4] = chain[n - 2];
    e[5] = chain[n - 1];
    return true;
}

bool MeshSlicer::getChainExtremitiesVector(const Chain& chain, double v[6])
{
    if (chain.size() < 6)
        return false;
    const std::size_t n = chain.size();
    double first[3], last[3];
    for (int k = 0; k < 3; ++k) {
        first[k] = chain[k] - chain[3 + k];
        last[k] = chain[n - 3 + k] - chain[n - 6 + k];
    }
    const double lf = std::sqrt(first[0] * first[0] + first[1] * first[1] + first[2] * first[2]);
    const double ll = std::sqrt(last[0] * last[0] + last[1] * last[1] + last[2] * last[2]);
    if (!(lf > 0.0) || !(ll > 0.0))
        return false;
    for (int k = 0; k < 3; ++k) {
        v[k] = first[k] / lf;
        v[3 + k] = last[k] / ll;
    }
    return true;
}

double MeshSlicer::getExtremitiesDistance(const Chain& chain)
{
    double e[6];
    if (!getChainExtremities(chain, e))
        return 1e60;
    return sqrdist(e[0], e[1], e[2], e[3], e[4], e[5]);
}

double MeshSlicer::getExtremitiesAngle(const Chain& chain)
{
    double v[6];
    if (!getChainExtremitiesVector(chain, v))
        return 1e60;
    const double dot = std::clamp(v[0] * v[3] + v[1] * v[4] + v[2] * v[5], -1.0, 1.0);
    return std::acos(dot) * kSlicerRadToDeg;
}

double MeshSlicer::chainLength(const Chain& chain)
{
    double length = 0.0;
    for (std::size_t i = 3; i + 2 < chain.size(); i += 3)
        length += sqrdist(chain[i - 3], chain[i - 2], chain[i - 1], chain[i], chain[i + 1],
                          chain[i + 2]);
    return length;
}

void MeshSlicer::chainToPolygon(Chain* chain, KelPolygon* polygon)
{
    polygon->clearControlPoints();
    while (chain->size() >= 3) {
        const std::size_t n = chain->size();
        polygon->addForcedControlPoint((*chain)[n - 3], (*chain)[n - 2], (*chain)[n - 1]);
        chain->resize(n - 3);
    }
    chain->clear();
}

void MeshSlicer::copyPoint(std::size_t k, const Chain& chain, Chain* target)
{
    target->push_back(chain[3 * k]);
    target->push_back(chain[3 * k + 1]);
    target->push_back(chain[3 * k + 2]);
}

MeshSlicer::Chain MeshSlicer::joinChains(const Chain& a, const Chain& b, int32_t mode)
{
    Chain out;
    const std::size_t na = a.size() / 3, nb = b.size() / 3;
    if (mode == 3 || mode == 4) {
        for (std::size_t k = 0; k < na; ++k)
            copyPoint(k, a, &out);
    } else {
        for (std::size_t k = na; k-- > 0;)
            copyPoint(k, a, &out);
    }
    if (mode == 1 || mode == 3) {
        for (std::size_t k = 0; k < nb; ++k)
            copyPoint(k, b, &out);
    } else {
        for (std::size_t k = nb; k-- > 0;)
            copyPoint(k, b, &out);
    }
    return out;
}

double MeshSlicer::getMinDistance(const Chain& a, const Chain& b, int32_t* mode)
{
    double ea[6], eb[6];
    if (!getChainExtremities(a, ea) || !getChainExtremities(b, eb))
        return 1e60;
    const double d[4] = {sqrdist(ea[0], ea[1], ea[2], eb[0], eb[1], eb[2]),
                         sqrdist(ea[0], ea[1], ea[2], eb[3], eb[4], eb[5]),
                         sqrdist(ea[3], ea[4], ea[5], eb[0], eb[1], eb[2]),
                         sqrdist(ea[3], ea[4], ea[5], eb[3], eb[4], eb[5])};
    int best = 0;
    for (int k = 1; k < 4; ++k)
        if (d[k] < d[best])
            best = k;
    *mode = best + 1;
    return d[best];
}

bool MeshSlicer::neighbourJoining(std::vector<Chain>* chains, Polygons* out)
{
    if (chains->size() == 1) {
        auto polygon = std::make_shared<KelPolygon>();
        chainToPolygon(&chains->front(), polygon.get());
        chains->clear();
        out->push_back(polygon);
        return true;
    }
    while (!chains->empty()) {
        double best = 1e50;
        int64_t pairI = -1, pairJ = -1, single = -1;
        int32_t pairMode = 0;
        for (std::size_t i = 0; i < chains->size(); ++i) {
            for (std::size_t j = i + 1; j < chains->size(); ++j) {
                int32_t mode = 0;
                const double d = getMinDistance((*chains)[i], (*chains)[j], &mode);
                if (d < best) {
                    best = d;
                    pairI = static_cast<int64_t>(i);
                    pairJ = static_cast<int64_t>(j);
                    pairMode = mode;
                }
            }
        }
        for (std::size_t i = 0; i < chains->size(); ++i) {
            const Chain& chain = (*chains)[i];
            const double gap = getExtremitiesDistance(chain);
            const double angle = getExtremitiesAngle(chain);
            const double length = chainLength(chain);
            if (gap < best && (std::fabs(angle - 180.0) > 25.0 || gap / length < 0.25)) {
                best = gap;
                single = static_cast<int64_t>(i);
            }
        }
        if (single >= 0) {
            auto polygon = std::make_shared<KelPolygon>();
            chainToPolygon(&(*chains)[static_cast<std::size_t>(single)], polygon.get());
            chains->erase(chains->begin() + single);
            out->push_back(polygon);
        } else if (pairI >= 0) {
            Chain joined = joinChains((*chains)[static_cast<std::size_t>(pairI)],
                                      (*chains)[static_cast<std::size_t>(pairJ)], pairMode);
            chains->erase(chains->begin() + pairJ);
            chains->erase(chains->begin() + pairI);
            chains->push_back(std::move(joined));
        } else {
            chains->clear();
            return false;
        }
    }
    return true;
}

double MeshSlicer::sqrdist(const double& x1, const double& y1, const double& z1, const double& x2,
                           const double& y2, const double& z2)
{
    return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2) + (z1 - z2) * (z1 - z2));
}

bool MeshSlicer::makeAslice(double azimuth, double dip, double x, double y, double z,
                            Polygons* out, const std::vector<int32_t>* triangles)
{
    out->clear();
    double plane[4];
    slicerPlane(azimuth, dip, x, y, z, plane);
    std::vector<double> segments;
    sliceFaces(plane[0], plane[1], plane[2], plane[3], &segments, triangles);
    if (segments.empty())
        return true;

    SlicerSegmentPool pool(segments);
    Chain chain;
    std::vector<Chain> open;
    double s[6];
    // A new chain starts from the last segment; a lone last segment is dropped, as it
    // cannot make an outline.
    auto startNewChain = [&]() {
        chain.clear();
        if (!pool.takeLast(s))
            return false;
        chain.assign(s, s + 6);
        return pool.size() > 0;
    };
    // Attaches segment k by the given pair of ends (see SlicerSegmentPool::endDistance).
    auto attach = [&](std::size_t k, int which) {
        const double* g = pool.segment(k);
        const double* p = (which == 1 || which == 3) ? g + 3 : g;
        if (which <= 2) {
            chain.push_front(p[2]);
            chain.push_front(p[1]);
            chain.push_front(p[0]);
        } else {
            chain.insert(chain.end(), p, p + 3);
        }
        pool.remove(k);
    };
    bool result = false;
    bool going = startNewChain();
    while (going) {
        // One attempt: the segment with the nearest end within 0.001 of an end of the
        // chain; failing that, the nearest within 1.0. Nearest, not first in list order:
        // where the plane passes close to a corner, several short segments meet within
        // the tolerance and only the nearest end is the true neighbour.
        double e[6];
        getChainExtremities(chain, e);
        int which = 0;
        int64_t k = pool.nearestWithin(e, e + 3, kSlicerClose, &which);
        if (k < 0 && pool.size() > 0) {
            double distance = 1e60;
            k = pool.nearest(e, e + 3, &distance, &which);
            if (!(distance < 1.0))
                k = -1;
        }
        const bool attached = k >= 0;
        if (attached)
            attach(static_cast<std::size_t>(k), which);
        if (!attached)
            result = true;

        // A loop needs three segments (a short first segment or a back-and-forth pair whose
        // ends meet is not an outline yet) and takes every short segment still touching
        // its ends before it closes.
        bool closes = chain.size() >= 12 && getExtremitiesDistance(chain) <= kSlicerClose;
        if (closes) {
            getChainExtremities(chain, e);
            closes = pool.nearestWithin(e, e + 3, kSlicerClose, &which) < 0;
        }
        if (closes || pool.size() == 0) {
            auto polygon = std::make_shared<KelPolygon>();
            chainToPolygon(&chain, polygon.get());
            out->push_back(polygon);
            going = pool.size() > 0 && startNewChain();
        } else if (!attached) {
            open.push_back(chain);
            going = startNewChain();
        }
    }
    if (!open.empty())
        return neighbourJoining(&open, out);
    return result;
}

bool MeshSlicer::sliceOrtho(double halfWidth, double position, int32_t type, Polygons* out)
{
    out->clear();
    if (type < 1 || type > 3 || mesh.empty())
        return true;
    const int axis = type == 1 ? 2 : (type == 2 ? 1 : 0);
    std::vector<int32_t> candidates;
    mesh.findTrianglesInSlice(axis, halfWidth, position, nullptr, &candidates);
    if (type == 1)
        makeAslice(0.0, 90.0, 0.0, 0.0, position, out, &candidates);
    else if (type == 2)
        makeAslice(0.0, 0.0, 0.0, position, 0.0, out, &candidates);
    else
        makeAslice(90.0, 0.0, position, 0.0, 0.0, out, &candidates);
    for (auto& polygon : *out) {
        if (type != 1) {
            auto mapped = std::make_shared<KelPolygon>();
            for (int32_t i = 0; i < polygon->size(); ++i) {
                double p[3];
                polygon->getControlPoint(i, p);
                if (type == 2)
                    mapped->addForcedControlPoint(p[0], p[2], p[1]);
                else
                    mapped->addForcedControlPoint(p[1], p[2], p[0]);
            }
            polygon = mapped;
        }
        polygon->close();
    }
    return true;
}

void MeshSlicer::sliceAllOrtho(double step, int32_t type, double from, double to,
                               std::vector<Polygons>* out)
{
    if (!(step > 0.0) || !std::isfinite(from) || !std::isfinite(to))
        return;
    const double direction = to >= from ? 1.0 : -1.0;
    const double span = std::fabs(to - from);
    const auto count = static_cast<int64_t>(std::floor(span / step * (1.0 + 1e-12)));
    for (int64_t k = 0; k <= count; ++k) {
        Polygons slice;
        sliceOrtho(step, from + direction * static_cast<double>(k) * step, type, &slice);
        out->push_back(std::move(slice));
    }
}

bool MeshSlicer::sliceAll(double step, double x, double y, double z, double azimuth, double dip,
                          double length, std::vector<Polygons>* out)
{
    if (!(step > 0.0) || !std::isfinite(length))
        return true;
    double n[4];
    slicerPlane(azimuth, dip, 0.0, 0.0, 0.0, n);
    const double norm = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (int k = 0; k < 3; ++k)
        n[k] /= norm;
    const auto count = static_cast<int64_t>(length / step);
    double p[3] = {x, y, z};
    for (int64_t i = 0; i < count; ++i) {
        for (int k = 0; k < 3; ++k)
            p[k] += step * n[k];
        Polygons slice;
        makeAslice(azimuth, dip, p[0], p[1], p[2], &slice);
        for (auto& polygon : slice)
            polygon->close();
        out->push_back(std::move(slice));
    }
    return true;
}

double MeshSlicer::computeVolumeAbs(double step, int32_t type, double* spread)
{
    *spread = 0.0;
    if (type < 1 || type > 3 || !(step > 0.0) || !std::isfinite(step) || mesh.empty())
        return 0.0;
    const int axis = type == 1 ? 2 : (type == 2 ? 1 : 0);
    double low[3], high[3];
    mesh.getBox(low, high);
    std::vector<Polygons> slices;
    sliceAllOrtho(step, type, low[axis] - step, high[axis] + step, &slices);
    double sum = 0.0, sumSquares = 0.0;
    std::size_t count = 0;
    for (const Polygons& slice : slices) {
        for (double area : slicerSignedAreas(slice)) {
            sum += area;
            sumSquares += area * area;
            ++count;
        }
    }
    if (count > 0) {
        const double n = static_cast<double>(count);
        const double mean = step * sum / n;
        const double variance = step * step * sumSquares / n - mean * mean;
        *spread = std::sqrt(n) * std::sqrt(std::max(variance, 0.0));
    }
    return step * sum;
}

double MeshSlicer::computeVolumeRel(int32_t count, int32_t type, double* spread)
{
    *spread = 0.0;
    if (count < 1 || type < 1 || type > 3 || mesh.empty())
        return 0.0;
    const int axis = type == 1 ? 2 : (type == 2 ? 1 : 0);
    double low[3], high[3];
    mesh.getBox(low, high);
    return computeVolumeAbs((high[axis] - low[axis]) / count, type, spread);
}
