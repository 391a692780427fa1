#include "plot/KelCanvasDriver3D.h"

#include "geometry/GeometryEuclidean.h"

#include <algorithm>
#include <utility>

KelCanvasDriver3D::KelCanvasDriver3D()
{
    worldOutput = true;
}

void KelCanvasDriver3D::setPenColor(int16_t r, int16_t g, int16_t b)
{
    penColor[0] = r;
    penColor[1] = g;
    penColor[2] = b;
}

void KelCanvasDriver3D::setTextFormat(double size, int16_t alignment, std::string font)
{
    textSize = size;
    textAlign = alignment;
    fontName = std::move(font);
}

void KelCanvasDriver3D::setBrushColor(int16_t r, int16_t g, int16_t b)
{
    brushRed = r;
    brushGreen = g;
    brushBlue = b;
}

void KelCanvasDriver3D::setClippingArea(double xMin, double xMax, double yMin, double yMax)
{
    clipXMin = xMin + originX;
    clipXMax = xMax + originX;
    clipYMin = yMin + originY;
    clipYMax = yMax + originY;
}

void KelCanvasDriver3D::lineToRel(double dx, double dy)
{
    paperPosition[0] += dx;
    paperPosition[1] += dy;
}

void KelCanvasDriver3D::moveToRel(double dx, double dy)
{
    paperPosition[0] += dx;
    paperPosition[1] += dy;
}

void KelCanvasDriver3D::emitSolid(const double* a, const double* b, const double* c)
{
    solidTriangleTo(a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2]);
}

bool KelCanvasDriver3D::triangleTo(double x1, double y1, double z1, double x2, double y2,
                                   double z2, double x3, double y3, double z3)
{
    const double p[3][3] = {{x1, y1, z1}, {x2, y2, z2}, {x3, y3, z3}};
    if (wireFrame) {
        moveTo(x1, y1, z1);
        lineTo(x2, y2, z2);
        lineTo(x3, y3, z3);
        lineTo(x1, y1, z1);
        return true;
    }
    bool in[3];
    long side[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k)
        in[k] = pointIsInside(p[k][0], p[k][1], p[k][2], &side[k]);
    const double t[9] = {x1, y1, z1, x2, y2, z2, x3, y3, z3};
    int backCount = 0, frontCount = 0;
    double bp[9], fp[9];
    GeometryEuclidean::plane_imp_triangle_int_3d(sectionPlane[0], sectionPlane[1],
                                                 sectionPlane[2], backPlaneD, t, &backCount, bp);
    GeometryEuclidean::plane_imp_triangle_int_3d(sectionPlane[0], sectionPlane[1],
                                                 sectionPlane[2], frontPlaneD, t, &frontCount,
                                                 fp);
    const double *b0 = bp, *b1 = bp + 3, *f0 = fp, *f1 = fp + 3;
    const bool anyInside = in[0] || in[1] || in[2];
    if (!anyInside && backCount == 0)
        return true;
    if (in[0] && in[1] && in[2] && backCount == 0) {
        emitSolid(p[0], p[1], p[2]);
        return true;
    }
    const bool backCut = backCount == 2, frontCut = frontCount == 2;
    if (!backCut && !frontCut) {
        emitSolid(p[0], p[1], p[2]);
        return true;
    }
    if (backCut != frontCut) {
        const double* s0 = backCut ? b0 : f0;
        const double* s1 = backCut ? b1 : f1;
        if (in[0] && in[1]) {
            emitSolid(p[0], s0, s1);
            emitSolid(p[1], s1, p[0]);
        } else if (in[0] && in[2]) {
            emitSolid(p[0], s0, s1);
            emitSolid(p[2], s1, p[0]);
        } else if (in[1] && in[2]) {
            emitSolid(p[1], s0, s1);
            emitSolid(p[2], s1, p[1]);
        } else if (in[0]) {
            emitSolid(p[0], s0, s1);
        } else if (in[1]) {
            emitSolid(p[1], s0, s1);
        } else if (in[2]) {
            emitSolid(p[2], s0, s1);
        }
        return true;
    }
    if (in[0]) {
        emitSolid(p[0], b0, f0);
        emitSolid(b0, b1, f1);
        emitSolid(f0, f1, b0);
    } else if (!in[1] && in[2]) {
        emitSolid(p[2], b1, f1);
        emitSolid(b0, b1, f1);
        emitSolid(f0, f1, b0);
    } else if (!in[1]) {
        emitSolid(b0, b1, f0);
        emitSolid(f0, f1, b1);
    } else if (side[2] == 1) {
        emitSolid(p[1], b1, f0);
        emitSolid(b1, b0, f1);
        emitSolid(f0, f1, b1);
    } else {
        emitSolid(p[1], b0, f1);
        emitSolid(b0, b1, f0);
        emitSolid(f1, f0, b0);
    }
    return true;
}

bool KelCanvasDriver3D::triangleTo(double* const triangle)
{
    return triangleTo(triangle[0], triangle[1], triangle[2], triangle[3], triangle[4],
                      triangle[5], triangle[6], triangle[7], triangle[8]);
}

bool KelCanvasDriver3D::faceReachesCorridor(const double* triangle)
{
    // A triangle's depths span the interval of its corners' depths.
    double lowest = 1e300, highest = -1e300;
    for (int k = 0; k < 3; ++k) {
        double px = 0, py = 0, w = 0;
        worldToPaper(triangle[3 * k], triangle[3 * k + 1], triangle[3 * k + 2], &px, &py, &w);
        lowest = std::min(lowest, w);
        highest = std::max(highest, w);
    }
    return highest > corridorBack && lowest < corridorFront;
}

bool KelCanvasDriver3D::boxTo(std::vector<double> corners, bool draw)
{
    if (corners.size() != 24)
        return false;
    cutBox[0] = 1e60;
    cutBox[4] = 1e60;
    cutBox[1] = -1e60;
    cutBox[5] = -1e60;
    cutBox[2] = 0;
    cutBox[3] = 0;
    static const int kBoxFaces3D[12][3] = {{0, 1, 2}, {0, 3, 2}, {0, 3, 4}, {0, 5, 4},
                                           {0, 1, 6}, {0, 5, 6}, {7, 4, 5}, {7, 6, 5},
                                           {7, 4, 3}, {7, 2, 3}, {7, 2, 1}, {7, 6, 1}};
    bool reached = false;
    double triangle[9];
    for (const auto& f : kBoxFaces3D) {
        std::copy(&corners[3 * f[0]], &corners[3 * f[0]] + 3, triangle);
        std::copy(&corners[3 * f[1]], &corners[3 * f[1]] + 3, triangle + 3);
        std::copy(&corners[3 * f[2]], &corners[3 * f[2]] + 3, triangle + 6);
        if (faceReachesCorridor(triangle))
            reached = true;
        if (draw)
            triangleTo(triangle);
    }
    return reached;
}
