#include "polygons/TriangulationBackend.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <cmath>
#include <deque>
#include <limits>

namespace kel::triangulation {
namespace {

using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = K::Point_2;

// Vertex info: the input index, -1 for a vertex made where two constraints cross.
struct VertexIndex {
    int32_t index = -1;
};

using DtVb = CGAL::Triangulation_vertex_base_with_info_2<VertexIndex, K>;
using DtTds = CGAL::Triangulation_data_structure_2<DtVb>;
using Delaunay = CGAL::Delaunay_triangulation_2<K, DtTds>;

// Face info for the polygon form: depth of nesting inside the outline.
struct FaceDepth {
    int depth = -1;
};

using CdtVb = CGAL::Triangulation_vertex_base_with_info_2<VertexIndex, K>;
using CdtFbInfo = CGAL::Triangulation_face_base_with_info_2<FaceDepth, K>;
using CdtFb = CGAL::Constrained_triangulation_face_base_2<K, CdtFbInfo>;
using CdtTds = CGAL::Triangulation_data_structure_2<CdtVb, CdtFb>;
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<K, CdtTds, CGAL::Exact_predicates_tag>;

bool finite(double x, double y)
{
    return std::isfinite(x) && std::isfinite(y);
}

int32_t nearestInput(const std::vector<double>& xy, const Point& p)
{
    int32_t best = -1;
    double bestD = std::numeric_limits<double>::infinity();
    for (size_t k = 0; k + 1 < xy.size(); k += 2) {
        const double dx = xy[k] - p.x();
        const double dy = xy[k + 1] - p.y();
        const double d = dx * dx + dy * dy;
        if (d < bestD) {
            bestD = d;
            best = static_cast<int32_t>(k / 2);
        }
    }
    return best;
}

template <class Tr>
void emitFaces(const Tr& tr, const std::vector<double>& xy, std::vector<int32_t>& triangles,
               bool onlyInside)
{
    for (auto f = tr.finite_faces_begin(); f != tr.finite_faces_end(); ++f) {
        if constexpr (std::is_same_v<Tr, Cdt>) {
            if (onlyInside && f->info().depth % 2 != 1) {
                continue;
            }
        }
        int32_t c[3];
        for (int i = 0; i < 3; ++i) {
            c[i] = f->vertex(i)->info().index;
            if (c[i] < 0) {
                c[i] = nearestInput(xy, f->vertex(i)->point());
            }
        }
        if (c[0] < 0 || c[0] == c[1] || c[1] == c[2] || c[0] == c[2]) {
            continue;
        }
        triangles.insert(triangles.end(), c, c + 3);
    }
}

// Marks the depth of every face: 0 outside, 1 inside the outline, and so on across
// each constrained edge.
void markDepth(Cdt& cdt)
{
    for (auto f = cdt.all_faces_begin(); f != cdt.all_faces_end(); ++f) {
        f->info().depth = -1;
    }
    std::deque<std::pair<Cdt::Face_handle, int>> border;
    border.emplace_back(cdt.infinite_face(), 0);
    while (!border.empty()) {
        auto [start, depth] = border.front();
        border.pop_front();
        if (start->info().depth != -1) {
            continue;
        }
        std::deque<Cdt::Face_handle> queue{start};
        start->info().depth = depth;
        while (!queue.empty()) {
            Cdt::Face_handle f = queue.front();
            queue.pop_front();
            for (int i = 0; i < 3; ++i) {
                Cdt::Face_handle n = f->neighbor(i);
                if (n->info().depth != -1) {
                    continue;
                }
                if (cdt.is_constrained(Cdt::Edge(f, i))) {
                    border.emplace_back(n, depth + 1);
                } else {
                    n->info().depth = depth;
                    queue.push_back(n);
                }
            }
        }
    }
}

} // namespace

void delaunay(const std::vector<double>& xy, const std::vector<int32_t>& segments,
              bool constrained, std::vector<int32_t>& triangles)
{
    const int32_t n = static_cast<int32_t>(xy.size() / 2);
    if (n < 3) {
        return;
    }
    if (!constrained) {
        Delaunay dt;
        for (int32_t i = 0; i < n; ++i) {
            if (!finite(xy[2 * i], xy[2 * i + 1])) {
                continue;
            }
            Delaunay::Vertex_handle v = dt.insert(Point(xy[2 * i], xy[2 * i + 1]));
            if (v->info().index < 0) {
                v->info().index = i;
            }
        }
        emitFaces(dt, xy, triangles, false);
        return;
    }
    Cdt cdt;
    std::vector<Cdt::Vertex_handle> handles(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        if (!finite(xy[2 * i], xy[2 * i + 1])) {
            continue;
        }
        Cdt::Vertex_handle v = cdt.insert(Point(xy[2 * i], xy[2 * i + 1]));
        if (v->info().index < 0) {
            v->info().index = i;
        }
        handles[i] = v;
    }
    for (size_t s = 0; s + 1 < segments.size(); s += 2) {
        const int32_t a = segments[s];
        const int32_t b = segments[s + 1];
        if (a < 0 || b < 0 || a >= n || b >= n || handles[a] == Cdt::Vertex_handle()
            || handles[b] == Cdt::Vertex_handle() || handles[a] == handles[b]) {
            continue;
        }
        cdt.insert_constraint(handles[a], handles[b]);
    }
    emitFaces(cdt, xy, triangles, false);
}

bool triangulatePolygon(const std::vector<double>& outline, const std::vector<double>& inner,
                        std::vector<int32_t>& triangles)
{
    const int32_t n = static_cast<int32_t>(outline.size() / 2);
    if (n < 3) {
        return false;
    }
    std::vector<double> all(outline);
    all.insert(all.end(), inner.begin(), inner.end());
    Cdt cdt;
    std::vector<Cdt::Vertex_handle> ring;
    for (int32_t i = 0; i < n; ++i) {
        if (!finite(outline[2 * i], outline[2 * i + 1])) {
            continue;
        }
        Cdt::Vertex_handle v = cdt.insert(Point(outline[2 * i], outline[2 * i + 1]));
        if (v->info().index < 0) {
            v->info().index = i;
        }
        ring.push_back(v);
    }
    for (size_t i = 0; i < ring.size(); ++i) {
        Cdt::Vertex_handle a = ring[i];
        Cdt::Vertex_handle b = ring[(i + 1) % ring.size()];
        if (a != b) {
            cdt.insert_constraint(a, b);
        }
    }
    const int32_t m = static_cast<int32_t>(inner.size() / 2);
    for (int32_t i = 0; i < m; ++i) {
        if (!finite(inner[2 * i], inner[2 * i + 1])) {
            continue;
        }
        Cdt::Vertex_handle v = cdt.insert(Point(inner[2 * i], inner[2 * i + 1]));
        if (v->info().index < 0) {
            v->info().index = n + i;
        }
    }
    markDepth(cdt);
    emitFaces(cdt, all, triangles, true);
    return true;
}

} // namespace kel::triangulation
