#pragma once

// The common region of two simple plane polygons, exported by plain (undecorated) names
// with every argument passed by address. A vertex list is x1, y1, x2, y2, ... in single
// precision; a list of n vertices is closed by a copy of vertex 1 written as vertex n + 1.
// Tests within 0.001 decide whether points lie on an outline.
extern "C" {

// Rings of the intersection of poly1 and poly2, one after another in out (pairs counted
// from 1): a header (m, m + 3), the ring's m vertices, a copy of its first vertex; rings
// run clockwise. Both lists are closed, turned clockwise and receive the crossing and
// touching points (they may also be exchanged, counts included), so each array needs
// room for count1 + count2 + 2 K + 1 pairs, K <= 100 being the number of crossings.
// nout: the last pair written minus one, -1 when there is no intersection. ierr = 1 when
// out (maxout pairs) is too small or there are more than 100 crossings; the lists are
// then back in the caller's coordinates and nout is not set. Always returns 0.
int polyint_(float* poly1, int* count1, float* poly2, int* count2, float* out, int* nout,
             int* maxout, int* nrings, float* area, int* ierr);

// 2 on the boundary of the closed list of n vertices, 1 inside, 0 outside.
int polyclass_(float* x, float* y, float* poly, int* n);

// The crossing of segment (x1, y1)-(x2, y2) with (x3, y3)-(x4, y4) and its code: 4 inside
// both, 3 at an end of the second only, 2 at an end of the first only, 1 at ends of both,
// 0 parallel or outside either segment.
int segcross_(float* x1, float* y1, float* x2, float* y2, float* x3, float* y3, float* x4,
              float* y4, float* xi, float* yi, int* code);

// 1 when (px, py) lies on the segment (x1, y1)-(x2, y2), else 0.
int ptonseg_(float* x1, float* y1, float* x2, float* y2, float* px, float* py);

// The area of the closed list of n vertices; a counter-clockwise list has its vertices
// 2 .. n reversed, so that it runs clockwise.
int polyarea_(float* poly, int* n, float* area);

} // extern "C"
