#include "plot/KelCanvas3D.h"

#include "geometry/GeometryEuclidean.h"
#include "polygons/KelPolyLine.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// The canvas's own degree factor; kept as is so views match those of older plots.
constexpr double kCanvasDegToRad = 0.017453292519943;
constexpr double kOpenCorridor = 100000000.0;
}  // namespace

KelCanvas3D::KelCanvas3D()
{
    transformation.setActive(true);
}

KelCanvas3D::KelCanvas3D(KelCanvas3D&& other) noexcept
{
    *this = std::move(other);
}

KelCanvas3D& KelCanvas3D::operator=(KelCanvas3D&& other) noexcept
{
    if (this == &other)
        return *this;
    worldOutput = other.worldOutput;
    streamedFlag = other.streamedFlag;
    output = std::move(other.output);
    fileName = std::move(other.fileName);
    transformation = other.transformation;
    std::copy(other.sectionPlane, other.sectionPlane + 4, sectionPlane);
    backPlaneD = other.backPlaneD;
    frontPlaneD = other.frontPlaneD;
    std::copy(other.centre, other.centre + 3, centre);
    corridorFront = other.corridorFront;
    corridorBack = other.corridorBack;
    scaleX = other.scaleX;
    scaleY = other.scaleY;
    std::copy(other.window, other.window + 4, window);
    centreDepth = other.centreDepth;
    std::copy(other.paperFrame, other.paperFrame + 4, paperFrame);
    std::copy(other.cutBox, other.cutBox + 6, cutBox);
    std::copy(other.worldPosition, other.worldPosition + 3, worldPosition);
    std::copy(other.paperPosition, other.paperPosition + 2, paperPosition);
    std::copy(other.penColor, other.penColor + 3, penColor);
    penStyle = other.penStyle;
    penThickness = other.penThickness;
    layersBinding = other.layersBinding;
    className = std::move(other.className);
    objectName = std::move(other.objectName);
    wireFrame = other.wireFrame;
    plotInWorldCoordinateFlag = other.plotInWorldCoordinateFlag;
    plotPagesInOneFileFlag = other.plotPagesInOneFileFlag;
    return *this;
}

bool KelCanvas3D::open(std::string name)
{
    fileName = std::move(name);
    return true;
}

void KelCanvas3D::close()
{
    if (output.is_open())
        output.close();
}

void KelCanvas3D::newPage(std::string name)
{
    close();
    open(std::move(name));
}

void KelCanvas3D::reset()
{
    paperPosition[0] = 0;
    paperPosition[1] = 0;
    setPenStyle(LINE_SOLID);
    setPenColor(int16_t(0), int16_t(0), int16_t(0));
    setPenThickness(1);
}

void KelCanvas3D::setPenColor(long rgb)
{
    setPenColor(int16_t(rgb & 0xFF), int16_t((rgb >> 8) & 0xFF), int16_t((rgb >> 16) & 0xFF));
}

void KelCanvas3D::getPenColor(int16_t* r, int16_t* g, int16_t* b)
{
    *r = penColor[0];
    *g = penColor[1];
    *b = penColor[2];
}

void KelCanvas3D::sectionToPaper(double u, double v, double* px, double* py) const
{
    *px = (u - window[0]) * scaleX + paperFrame[0];
    *py = (v - window[2]) * scaleY + paperFrame[2];
}

void KelCanvas3D::paperToSection(double px, double py, double* u, double* v) const
{
    *u = (px - paperFrame[0]) / scaleX + window[0];
    *v = (py - paperFrame[2]) / scaleY + window[2];
}

void KelCanvas3D::updatePaperFrame()
{
    paperFrame[1] = (window[1] - window[0]) * scaleX + paperFrame[0];
    paperFrame[3] = (window[3] - window[2]) * scaleY + paperFrame[2];
}

void KelCanvas3D::setSectionView(double azimuth, double dip, double width, double height,
                                 double cx, double cy, double cz, double front, double back)
{
    centre[0] = cx;
    centre[1] = cy;
    centre[2] = cz;
    const double az = (90.0 - azimuth) * kCanvasDegToRad;
    const double dp = dip * kCanvasDegToRad;
    sectionPlane[0] = std::cos(dp) * std::cos(az);
    sectionPlane[1] = std::cos(dp) * std::sin(az);
    sectionPlane[2] = std::sin(dp);
    sectionPlane[3] = -(sectionPlane[0] * cx + sectionPlane[1] * cy + sectionPlane[2] * cz);

    transformation.clearView();
    transformation.rotateView(azimuth, dip == 90.0 ? 90.0000001 : dip, 0);

    double uc = 0, vc = 0, wc = 0;
    transformation.worldToNew(cx, cy, cz, &uc, &vc, &wc);
    centreDepth = wc;
    if (front == 0 && back == 0) {
        corridorBack = wc - kOpenCorridor;
        corridorFront = wc + kOpenCorridor;
    } else {
        corridorBack = wc - back;
        corridorFront = wc + front;
    }
    window[0] = uc - width / 2;
    window[1] = uc + width / 2;
    window[2] = vc - height / 2;
    window[3] = vc + height / 2;
    updatePaperFrame();

    double q[3];
    transformation.newToWorld(uc, vc, corridorBack, &q[0], &q[1], &q[2]);
    backPlaneD = -(sectionPlane[0] * q[0] + sectionPlane[1] * q[1] + sectionPlane[2] * q[2]);
    transformation.newToWorld(uc, vc, corridorFront, &q[0], &q[1], &q[2]);
    frontPlaneD = -(sectionPlane[0] * q[0] + sectionPlane[1] * q[1] + sectionPlane[2] * q[2]);
}

void KelCanvas3D::setSectionView(double azimuth, double dip, double x0, double x1, double y0,
                                 double y1, double z0, double z1, double cx, double cy,
                                 double cz, double front, double back)
{
    setSectionView(azimuth, dip, 0, 0, cx, cy, cz, front, back);
    double uMin = 1e300, uMax = -1e300, vMin = 1e300, vMax = -1e300;
    for (int i = 0; i < 8; ++i) {
        double u = 0, v = 0, w = 0;
        transformation.worldToNew((i & 1) ? x1 : x0, (i & 2) ? y1 : y0, (i & 4) ? z1 : z0, &u,
                                  &v, &w);
        uMin = std::min(uMin, u);
        uMax = std::max(uMax, u);
        vMin = std::min(vMin, v);
        vMax = std::max(vMax, v);
    }
    window[0] = uMin;
    window[1] = uMax;
    window[2] = vMin;
    window[3] = vMax;
    updatePaperFrame();
}

void KelCanvas3D::setPlotScale(double scale, double exaggeration, bool metric)
{
    const double s = scale == 0 ? 1.0 : scale;
    double k = 1.0 / s;
    if (metric)
        k = k / 2.54 * 100.0;
    else
        k = k * 12.0;
    scaleX = k;
    scaleY = exaggeration > 0 ? k * exaggeration : k;
    updatePaperFrame();
}

void KelCanvas3D::setPlotScale(double sx, double sy)
{
    scaleX = sx;
    scaleY = sy;
    updatePaperFrame();
}

void KelCanvas3D::getPlotScale(double* sx, double* sy) const
{
    *sx = scaleX;
    *sy = scaleY;
}

void KelCanvas3D::getPaperView(double* width, double* height) const
{
    *width = paperFrame[1] - paperFrame[0];
    *height = paperFrame[3] - paperFrame[2];
}

void KelCanvas3D::worldToPaper(double x, double y, double z, double* px, double* py, double* w)
{
    double u = 0, v = 0, d = 0;
    transformation.worldToNew(x, y, z, &u, &v, &d);
    sectionToPaper(u, v, px, py);
    if (w)
        *w = d;
}

void KelCanvas3D::worldToPaper(double* x, double* y, double* z)
{
    worldToPaper(*x, *y, *z, x, y, z);
}

void KelCanvas3D::worldToPaper(double* x1, double* y1, double* z1, double* x2, double* y2,
                               double* z2)
{
    worldToPaper(x1, y1, z1);
    worldToPaper(x2, y2, z2);
}

void KelCanvas3D::paperToWorld(double px, double py, double w, double* x, double* y, double* z)
{
    double u = 0, v = 0;
    paperToSection(px, py, &u, &v);
    transformation.newToWorld(u, v, w, x, y, z);
}

void KelCanvas3D::moveTo(double x, double y, double z)
{
    worldPosition[0] = x;
    worldPosition[1] = y;
    worldPosition[2] = z;
    worldToPaper(x, y, z, &paperPosition[0], &paperPosition[1], nullptr);
    moveTo(paperPosition[0], paperPosition[1]);
}

bool KelCanvas3D::lineTo(double x, double y, double z)
{
    double p1x = 0, p1y = 0, w1 = 0, p2x = 0, p2y = 0, w2 = 0;
    worldToPaper(worldPosition[0], worldPosition[1], worldPosition[2], &p1x, &p1y, &w1);
    worldToPaper(x, y, z, &p2x, &p2y, &w2);
    worldPosition[0] = x;
    worldPosition[1] = y;
    worldPosition[2] = z;
    paperPosition[0] = p2x;
    paperPosition[1] = p2y;
    int result = -1;
    clipWithCorridorAndFrame(&p1x, &p1y, &w1, &p2x, &p2y, &w2, &result, worldOutput);
    if (result == -1)
        return false;
    if (worldOutput) {
        double a[3], b[3];
        paperToWorld(p1x, p1y, w1, &a[0], &a[1], &a[2]);
        paperToWorld(p2x, p2y, w2, &b[0], &b[1], &b[2]);
        drawLine(a[0], a[1], a[2], b[0], b[1], b[2]);
        return true;
    }
    if (result == 0 || result == 1)
        moveTo(p1x, p1y);
    lineTo(p2x, p2y);
    return true;
}

bool KelCanvas3D::clipTest(double p, double q, double* t0, double* t1)
{
    if (p < 0) {
        const double r = q / p;
        if (r > *t1)
            return false;
        *t0 = std::max(*t0, r);
    } else if (p > 0) {
        const double r = q / p;
        if (r < *t0)
            return false;
        *t1 = std::min(*t1, r);
    } else if (q < 0) {
        return false;
    }
    return true;
}

void KelCanvas3D::clipLine(double* x1, double* y1, double* x2, double* y2, double xMin,
                           double xMax, double yMin, double yMax, int* result)
{
    double t0 = 0, t1 = 1;
    const double dx = *x2 - *x1;
    const double dy = *y2 - *y1;
    if (!clipTest(-dx, *x1 - xMin, &t0, &t1) || !clipTest(dx, xMax - *x1, &t0, &t1) ||
        !clipTest(-dy, *y1 - yMin, &t0, &t1) || !clipTest(dy, yMax - *y1, &t0, &t1)) {
        *result = -1;
        return;
    }
    const double sx = *x1, sy = *y1;
    int r = 3;
    if (t0 > 0) {
        *x1 = sx + t0 * dx;
        *y1 = sy + t0 * dy;
        r &= ~2;
    }
    if (t1 < 1) {
        *x2 = sx + t1 * dx;
        *y2 = sy + t1 * dy;
        r &= ~1;
    }
    *result = r;
}

bool KelCanvas3D::clipPoint(const double& x, const double& y, const double& xMin,
                            const double& xMax, const double& yMin, const double& yMax,
                            double* clampedX, double* clampedY)
{
    if (xMin <= x && x <= xMax && yMin <= y && y <= yMax)
        return false;
    if (clampedX) {
        if (x < xMin)
            *clampedX = xMin;
        else if (x > xMax)
            *clampedX = xMax;
    }
    if (clampedY) {
        if (y < yMin)
            *clampedY = yMin;
        else if (y > yMax)
            *clampedY = yMax;
    }
    return true;
}

void KelCanvas3D::clipWithCorridorAndFrame(double* px1, double* py1, double* w1, double* px2,
                                           double* py2, double* w2, int* result,
                                           bool worldOutputMode)
{
    const double back = corridorBack, front = corridorFront;
    if ((*w1 <= back && *w2 <= back) || (*w1 >= front && *w2 >= front) ||
        (*px1 <= paperFrame[0] && *px2 <= paperFrame[0]) ||
        (*px1 >= paperFrame[1] && *px2 >= paperFrame[1]) ||
        (*py1 <= paperFrame[2] && *py2 <= paperFrame[2]) ||
        (*py1 >= paperFrame[3] && *py2 >= paperFrame[3])) {
        *result = -1;
        return;
    }
    bool startMoved = false, endMoved = false;
    auto moveOnto = [](double limit, double* ax, double* ay, double* aw, double bx, double by,
                       double bw, double fromX, double fromY, double fromW) {
        // Point at fraction |limit - fromW| / |bw - fromW| along (from -> b).
        const double f = std::fabs(limit - fromW) / std::fabs(bw - fromW);
        *ax = fromX + f * (bx - fromX);
        *ay = fromY + f * (by - fromY);
        *aw = fromW + f * (bw - fromW);
    };
    if (*w1 <= back && back < *w2) {
        moveOnto(back, px1, py1, w1, *px2, *py2, *w2, *px1, *py1, *w1);
        startMoved = true;
    }
    if (back < *w1 && *w2 <= back) {
        moveOnto(back, px2, py2, w2, *px2, *py2, *w2, *px1, *py1, *w1);
        endMoved = true;
    }
    if (*w1 < front && front <= *w2) {
        moveOnto(front, px2, py2, w2, *px2, *py2, *w2, *px1, *py1, *w1);
        endMoved = true;
    }
    if (*w2 < front && front <= *w1) {
        moveOnto(front, px1, py1, w1, *px2, *py2, *w2, *px1, *py1, *w1);
        startMoved = true;
    }
    if (!worldOutputMode) {
        const double cx1 = *px1, cy1 = *py1, cw1 = *w1, cx2 = *px2, cy2 = *py2, cw2 = *w2;
        int frame = -1;
        clipLine(px1, py1, px2, py2, paperFrame[0], paperFrame[1], paperFrame[2], paperFrame[3],
                 &frame);
        if (frame == -1) {
            *result = -1;
            return;
        }
        const bool alongX = cy2 == cy1;
        auto depthAt = [&](double x, double y) {
            const double f = alongX ? (x - cx1) / (cx2 - cx1) : (y - cy1) / (cy2 - cy1);
            return cw1 + f * (cw2 - cw1);
        };
        if (!(frame & 2)) {
            *w1 = depthAt(*px1, *py1);
            startMoved = true;
        }
        if (!(frame & 1)) {
            *w2 = depthAt(*px2, *py2);
            endMoved = true;
        }
    }
    *result = (startMoved ? 0 : 2) + (endMoved ? 0 : 1);
}

bool KelCanvas3D::pointIsInside(double x, double y, double z, long* side)
{
    double px = 0, py = 0, w = 0;
    worldToPaper(x, y, z, &px, &py, &w);
    if (w <= corridorBack || w >= corridorFront) {
        if (side)
            *side = w <= corridorBack ? 1 : 2;
        return false;
    }
    if (worldOutput)
        return true;
    return paperFrame[0] < px && px < paperFrame[1] && paperFrame[2] < py && py < paperFrame[3];
}

double KelCanvas3D::pointDistance(double x, double y, double z)
{
    const double p[3] = {x, y, z};
    double d = GeometryEuclidean::plane_imp_point_dist_3d(sectionPlane[0], sectionPlane[1],
                                                          sectionPlane[2], sectionPlane[3], p);
    double u = 0, v = 0, w = 0;
    transformation.worldToNew(x, y, z, &u, &v, &w);
    return w < centreDepth ? -d : d;
}

bool KelCanvas3D::lineIsInside(double x, double y, double z)
{
    return lineIsInside(worldPosition[0], worldPosition[1], worldPosition[2], x, y, z);
}

bool KelCanvas3D::lineIsInside(double x1, double y1, double z1, double x2, double y2, double z2)
{
    double a[3], b[3];
    worldToPaper(x1, y1, z1, &a[0], &a[1], &a[2]);
    worldToPaper(x2, y2, z2, &b[0], &b[1], &b[2]);
    int result = -1;
    clipWithCorridorAndFrame(&a[0], &a[1], &a[2], &b[0], &b[1], &b[2], &result, worldOutput);
    return result != -1;
}

bool KelCanvas3D::lineIsClipped(double* x1, double* y1, double* z1, bool* startClipped,
                                double* x2, double* y2, double* z2, bool* endClipped)
{
    *startClipped = false;
    *endClipped = false;
    double a[3], b[3];
    worldToPaper(*x1, *y1, *z1, &a[0], &a[1], &a[2]);
    worldToPaper(*x2, *y2, *z2, &b[0], &b[1], &b[2]);
    int result = -1;
    clipWithCorridorAndFrame(&a[0], &a[1], &a[2], &b[0], &b[1], &b[2], &result, worldOutput);
    if (result == -1 || result == 3)
        return false;
    *startClipped = result == 0 || result == 1;
    *endClipped = result == 0 || result == 2;
    paperToWorld(a[0], a[1], a[2], x1, y1, z1);
    paperToWorld(b[0], b[1], b[2], x2, y2, z2);
    return true;
}

bool KelCanvas3D::linePlaneIntersection(double x1, double y1, double z1, double x2, double y2,
                                        double z2, double* x, double* y, double* z)
{
    const double p1[3] = {x1, y1, z1}, p2[3] = {x2, y2, z2};
    double dist = 0, pnp[3], pnl[3];
    GeometryEuclidean::plane_imp_segment_near_3d(p1, p2, sectionPlane[0], sectionPlane[1],
                                                 sectionPlane[2], sectionPlane[3], &dist, pnp,
                                                 pnl);
    if (dist != 0)
        return false;
    *x = pnl[0];
    *y = pnl[1];
    *z = pnl[2];
    return true;
}

void KelCanvas3D::planeIntersection(double azimuth, double dip, double, double, double,
                                    double* dx, double* dy, double* dz)
{
    const double az = (90.0 - azimuth) * kCanvasDegToRad;
    const double dp = dip * kCanvasDegToRad;
    const double n[3] = {std::cos(dp) * std::cos(az), std::cos(dp) * std::sin(az), std::sin(dp)};
    const double* s = sectionPlane;
    double c[3] = {n[1] * s[2] - n[2] * s[1], n[2] * s[0] - n[0] * s[2],
                   n[0] * s[1] - n[1] * s[0]};
    const double len = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    if (len > 0) {
        c[0] /= len;
        c[1] /= len;
        c[2] /= len;
    }
    *dx = c[0];
    *dy = c[1];
    *dz = c[2];
}

bool KelCanvas3D::draw3D(KelPolyLine& line, bool colourByCode, bool draw, KelPolyLine* drawn)
{
    if (drawn)
        drawn->clear();
    const int32_t n = line.getCount();
    if (n < 2)
        return false;
    std::vector<double> pts(static_cast<size_t>(n) * 3);
    std::vector<int32_t> codes(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        line.getPoint(i, &pts[3 * i], &pts[3 * i + 1], &pts[3 * i + 2], &codes[i]);
    bool anyVisible = false;
    for (int32_t i = 1; i < n && !anyVisible; ++i)
        anyVisible = lineIsInside(pts[3 * (i - 1)], pts[3 * (i - 1) + 1], pts[3 * (i - 1) + 2],
                                  pts[3 * i], pts[3 * i + 1], pts[3 * i + 2]);
    if (!anyVisible)
        return false;
    moveTo(pts[0], pts[1], pts[2]);
    long current = -1;
    for (int32_t i = 0; i < n; ++i) {
        const double x = pts[3 * i], y = pts[3 * i + 1], z = pts[3 * i + 2];
        long code = codes[i];
        if (colourByCode && code >= 0 && code != current) {
            if (lineIsInside(x, y, z)) {
                setPenColor(code);
                current = code;
            } else {
                code = -1;
                current = -1;
            }
        }
        if (!draw)
            code = -1;
        if (codes[i] < 0 || !draw) {
            moveTo(x, y, z);
        } else if (!lineTo(x, y, z)) {
            code = -1;
        }
        if (drawn)
            drawn->addPoint(paperPosition[0], paperPosition[1], 0, int32_t(code));
    }
    return true;
}

void KelCanvas3D::addToCutBox(double px, double py)
{
    cutBox[2] += px;
    cutBox[3] += py;
    if (px < cutBox[4])
        cutBox[4] = px;
    if (px > cutBox[5])
        cutBox[5] = px;
    if (py < cutBox[0])
        cutBox[0] = py;
    if (py > cutBox[1])
        cutBox[1] = py;
}

bool KelCanvas3D::triangleTo(double* const triangle, bool draw)
{
    int count = 0;
    double p[9];
    GeometryEuclidean::plane_imp_triangle_int_3d(sectionPlane[0], sectionPlane[1],
                                                 sectionPlane[2], sectionPlane[3], triangle,
                                                 &count, p);
    if (count != 2)
        return false;
    const double saved[3] = {worldPosition[0], worldPosition[1], worldPosition[2]};
    moveTo(p[0], p[1], p[2]);
    addToCutBox(paperPosition[0], paperPosition[1]);
    if (draw)
        lineTo(p[3], p[4], p[5]);
    else
        moveTo(p[3], p[4], p[5]);
    addToCutBox(paperPosition[0], paperPosition[1]);
    moveTo(saved[0], saved[1], saved[2]);
    return true;
}

bool KelCanvas3D::triangleTo(double x1, double y1, double z1, double x2, double y2, double z2,
                             double x3, double y3, double z3)
{
    double t[9] = {x1, y1, z1, x2, y2, z2, x3, y3, z3};
    return triangleTo(t, true);
}

bool KelCanvas3D::boxTo(double* const a, double* const b, double* const c,
                        double* const triangle)
{
    std::copy(a, a + 3, triangle);
    std::copy(b, b + 3, triangle + 3);
    std::copy(c, c + 3, triangle + 6);
    return true;
}

bool KelCanvas3D::boxTo(std::vector<double> corners, bool draw)
{
    if (corners.size() != 24)
        return false;
    // Maxima start below any paper position, negative ones included.
    cutBox[0] = 1e60;
    cutBox[4] = 1e60;
    cutBox[1] = -1e60;
    cutBox[5] = -1e60;
    cutBox[2] = 0;
    cutBox[3] = 0;
    static const int kFaces[12][3] = {{0, 1, 2}, {0, 3, 2}, {0, 3, 4}, {0, 5, 4},
                                      {0, 1, 6}, {0, 5, 6}, {7, 4, 5}, {7, 6, 5},
                                      {7, 4, 3}, {7, 2, 3}, {7, 2, 1}, {7, 6, 1}};
    bool cut = false;
    double triangle[9];
    for (const auto& f : kFaces) {
        boxTo(&corners[3 * f[0]], &corners[3 * f[1]], &corners[3 * f[2]], triangle);
        if (triangleTo(triangle, draw))
            cut = true;
    }
    return cut;
}
