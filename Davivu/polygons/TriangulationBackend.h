#pragma once
#include <cstdint>
#include <vector>

// The planar triangulations behind KelTriangulate, kept in one translation unit so
// that the heavy library they stand on stays out of every other file.
namespace kel::triangulation {

// Delaunay triangulation of the points (x, y pairs), three point indices per
// triangle appended to `triangles`. With `constrained`, every segment (a pair of
// point indices) becomes an edge of the result; where two segments cross, the
// crossing vertex counts as the nearest input point. Points with the same
// coordinates as an earlier point are corners of no triangle.
void delaunay(const std::vector<double>& xy, const std::vector<int32_t>& segments,
              bool constrained, std::vector<int32_t>& triangles);

// Constrained Delaunay triangulation of the inside of the closed outline (x, y pairs,
// the closing edge implied) with extra points inside it. Indices count the outline
// points first, then the extra points. False when the outline has fewer than three
// points.
bool triangulatePolygon(const std::vector<double>& outline, const std::vector<double>& inner,
                        std::vector<int32_t>& triangles);

} // namespace kel::triangulation
