#include "CgalSlicer.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/AABB_halfedge_graph_segment_primitive.h>
#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/Polygon_mesh_processing/orient_polygon_soup.h>
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/Polygon_mesh_processing/repair_polygon_soup.h>
#include <CGAL/Polygon_mesh_slicer.h>
#include <CGAL/Surface_mesh.h>

#include <cmath>
#include <map>

namespace {
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = Kernel::Point_3;
using Mesh = CGAL::Surface_mesh<Point>;
using Slicer = CGAL::Polygon_mesh_slicer<Mesh, Kernel>;
} // namespace

struct CgalSlicer::Impl {
    Mesh mesh;
    std::unique_ptr<Slicer> slicer;
};

CgalSlicer::CgalSlicer(const std::vector<std::array<double, 9>>& triangles)
    : impl(std::make_unique<Impl>())
{
    std::vector<Point> points;
    std::vector<std::vector<std::size_t>> faces;
    std::map<std::array<double, 3>, std::size_t> index;
    for (const auto& t : triangles) {
        std::vector<std::size_t> face;
        for (int k = 0; k < 3; ++k) {
            const std::array<double, 3> p{t[3 * k], t[3 * k + 1], t[3 * k + 2]};
            auto [it, added] = index.emplace(p, points.size());
            if (added)
                points.emplace_back(p[0], p[1], p[2]);
            face.push_back(it->second);
        }
        faces.push_back(face);
    }
    namespace PMP = CGAL::Polygon_mesh_processing;
    PMP::repair_polygon_soup(points, faces);
    PMP::orient_polygon_soup(points, faces);
    PMP::polygon_soup_to_polygon_mesh(points, faces, impl->mesh);
    impl->slicer = std::make_unique<Slicer>(impl->mesh);
}

CgalSlicer::~CgalSlicer() = default;

double CgalSlicer::lengthAt(double height) const
{
    std::vector<std::vector<Point>> polylines;
    (*impl->slicer)(Kernel::Plane_3(0, 0, 1, -height), std::back_inserter(polylines));
    double length = 0.0;
    for (const auto& line : polylines)
        for (std::size_t i = 1; i < line.size(); ++i)
            length += std::sqrt(CGAL::to_double(CGAL::squared_distance(line[i - 1], line[i])));
    return length;
}
