#pragma once
#include <array>
#include <cstdint>
#include <vector>

// One marching-cubes cell: corners in the order (0,0,0), (1,0,0), (1,1,0), (0,1,0),
// (0,0,1), (1,0,1), (1,1,1), (0,1,1) along X, Y, Z, with their values. The surface is
// the zero level; a corner is on the inner side when its value is below zero.
struct GridCell {
    double p[8][3];
    double val[8];
};

// Writes the cell's vertices (at most 12, on the cut edges) and triangles (at most 5,
// as local vertex numbers) and returns the triangle count. Triangles face the side of
// the values below zero, so a solid of values at or above zero gets outward normals.
int polygonizeCell(const GridCell& cell, double vertices[12][3], int* vertexCount,
                   int triangles[5][3]);

// Appends the cell's vertices and its triangles, numbered after the vertices already
// held; returns the triangle count.
int appendCellTriangles(const GridCell& cell, std::vector<std::array<double, 3>>& vertices,
                        std::vector<std::array<uint32_t, 3>>& triangles);
