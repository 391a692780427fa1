#pragma once
#include <array>
#include <memory>
#include <vector>

// CGAL's Polygon_mesh_slicer over a welded copy of a triangle soup, kept apart from the
// kernel's headers.
class CgalSlicer {
public:
    explicit CgalSlicer(const std::vector<std::array<double, 9>>& triangles);
    ~CgalSlicer();
    // Total length of the polylines cut by the plane z = height.
    double lengthAt(double height) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
