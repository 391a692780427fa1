#include "plot/KelCanvasAbstract.h"

#include "geometry/GeometryBasic.h"
#include "polygons/KelPolyLine.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double kAbstractPi = 3.141592653589793;
constexpr double kAbstractDegToRad = kAbstractPi / 180;

double recordDistance(double x1, double y1, double x2, double y2)
{
    return std::hypot(x2 - x1, y2 - y1);
}

}  // namespace

void KelCanvasAbstract::reset()
{
    paperPosition[0] = 0;
    paperPosition[1] = 0;
    clipXMin = clipXMax = clipYMin = clipYMax = 0;
    originX = originY = 0;
    setBrushStyle(HATCH_NONE);
    setPenStyle(LINE_SOLID);
    setBrushColor(int16_t(0), int16_t(0), int16_t(0));
    setPenColor(int16_t(0), int16_t(0), int16_t(0));
    setPenThickness(1);
    operations.clear();
}

void KelCanvasAbstract::setBrushColor(long rgb)
{
    setBrushColor(int16_t(rgb & 0xFF), int16_t((rgb >> 8) & 0xFF), int16_t((rgb >> 16) & 0xFF));
}

void KelCanvasAbstract::getBrushColor(int16_t* r, int16_t* g, int16_t* b)
{
    *r = brushRed;
    *g = brushGreen;
    *b = brushBlue;
}

void KelCanvasAbstract::setOrigin(double dx, double dy)
{
    originX += dx;
    originY += dy;
}

void KelCanvasAbstract::getOrigin(double* x, double* y)
{
    *x = originX;
    *y = originY;
}

void KelCanvasAbstract::resetOrigin()
{
    originX = 0;
    originY = 0;
}

void KelCanvasAbstract::getClippingArea(double* xMin, double* xMax, double* yMin, double* yMax)
{
    *xMin = clipXMin;
    *xMax = clipXMax;
    *yMin = clipYMin;
    *yMax = clipYMax;
}

void KelCanvasAbstract::pack(Operation op)
{
    if (!streamedFlag)
        return;
    std::deque<Operation>& queue = temporaryMode ? temporaryOperations : operations;
    if (op.code >= 10 && op.code <= 99) {
        // Bounded look-back keeps recording constant-time on long queues.
        const size_t n = queue.size();
        const size_t lowest = n >= 10 ? n - 5 : 0;
        for (size_t i = n; i > lowest; --i) {
            Operation& earlier = queue[i - 1];
            if (earlier.code == op.code) {
                earlier = std::move(op);
                return;
            }
            if (earlier.code >= 100)
                break;
        }
    }
    queue.push_back(std::move(op));
}

void KelCanvasAbstract::insertTemporary(size_t* position)
{
    for (const Operation& t : temporaryOperations) {
        operations.insert(operations.begin() + std::ptrdiff_t(*position + 1), t);
        ++*position;
    }
}

double KelCanvasAbstract::processSpannedWriting(const std::vector<size_t>& subgroup, double shift,
                                                double angle, double spacing, bool write)
{
    if (subgroup.empty())
        return 0;
    const Operation& first = operations[subgroup.front()];
    const double p0x = first.d2, p0y = first.d3;
    const Operation& middle = operations[subgroup[subgroup.size() / 2]];
    const double length = std::hypot(middle.d4, middle.d5);
    const double ux = middle.d4 / length, uy = middle.d5 / length;
    double t = -shift;
    std::vector<double> along{t};
    for (size_t i = 1; i < subgroup.size(); ++i) {
        t += (operations[subgroup[i - 1]].d6 + operations[subgroup[i]].d6) * 0.5 * spacing;
        along.push_back(t);
    }
    const double lastX = p0x + t * ux, lastY = p0y + t * uy;
    if (write) {
        for (size_t i = 0; i < subgroup.size(); ++i) {
            Operation& r = operations[subgroup[i]];
            r.d2 = p0x + along[i] * ux;
            r.d3 = p0y + along[i] * uy;
            r.d4 = ux;
            r.d5 = uy;
            r.d0 = angle;
        }
    }
    return recordDistance(p0x, p0y, lastX, lastY);
}

double KelCanvasAbstract::processSpannedWriting(const std::vector<size_t>& subgroup,
                                                double gapBefore, double gapAfter, double angle)
{
    const Operation& first = operations[subgroup.front()];
    const Operation& last = operations[subgroup.back()];
    const double span = recordDistance(first.d2, first.d3, last.d2, last.d3);
    const double needed = processSpannedWriting(subgroup, 0, angle, 1.2, false);
    // A single label never moves back, but is pushed on when the previous group overran.
    double shift = subgroup.size() == 1 ? std::min(0.0, gapBefore) : gapBefore;
    if (needed > span)
        shift = std::min(shift, (needed - span) / 2);
    processSpannedWriting(subgroup, shift, angle, 1.2, true);
    return shift + span + gapAfter - needed - 2 * operations[subgroup.back()].d6;
}

void KelCanvasAbstract::processSpannedWriting(const std::vector<std::vector<size_t>>& subgroups,
                                              std::vector<double>& gaps,
                                              const std::vector<double>& angles)
{
    for (size_t k = 0; k < subgroups.size(); ++k) {
        const double after = k + 1 < gaps.size() ? gaps[k + 1] : 0;
        const double remaining = processSpannedWriting(subgroups[k], gaps[k], after, angles[k]);
        if (k + 1 < gaps.size())
            gaps[k + 1] = remaining;
    }
}

void KelCanvasAbstract::processSpannedWriting(const std::vector<size_t>& labels,
                                              double referenceX, double referenceY)
{
    if (labels.empty())
        return;
    const Operation& first = operations[labels.front()];
    const double firstGap = referenceX == -999 && referenceY == -999
                                ? 0
                                : recordDistance(referenceX, referenceY, first.d2, first.d3);
    std::vector<std::vector<size_t>> subgroups{{labels.front()}};
    std::vector<double> gaps{firstGap};
    double t = first.d6 * 1.2;
    for (size_t i = 1; i < labels.size(); ++i) {
        const Operation& p = operations[labels[i - 1]];
        const Operation& r = operations[labels[i]];
        const double d = recordDistance(p.d2, p.d3, r.d2, r.d3);
        if (d >= (t + r.d6) * 0.5 * 1.2) {
            subgroups.emplace_back();
            gaps.push_back(d);
        }
        subgroups.back().push_back(labels[i]);
        t = r.d6;
    }
    std::vector<double> angles;
    for (const auto& group : subgroups) {
        double sum = 0;
        for (size_t index : group)
            sum += operations[index].d0;
        angles.push_back(sum / double(group.size()));
    }
    processSpannedWriting(subgroups, gaps, angles);
}

void KelCanvasAbstract::processWriting()
{
    // Pass 1: group layout.
    std::vector<size_t> collected;
    double refX = 0, refY = 0;
    for (size_t i = 0; i < operations.size(); ++i) {
        const Operation& op = operations[i];
        if (op.code == 310) {
            collected.clear();
            if (spannedReferenceAndMargin) {
                refX = op.d0;
                refY = op.d1;
            } else {
                refX = refY = -999;
            }
        } else if (op.code == 330) {
            collected.push_back(i);
        } else if (op.code == 320 && !collected.empty()) {
            processSpannedWriting(collected, refX, refY);
        }
    }

    // Pass 2: every label becomes a text record or strokes, followed by a move to its place.
    for (size_t i = 0; i < operations.size(); ++i) {
        if (operations[i].code != 330)
            continue;
        Operation& label = operations[i];
        double px = label.d2, py = label.d3;
        if (spannedReferenceAndMargin)
            computeMargin(&px, &py, label.d0, label.d1, label.red);
        const double qx = px, qy = py;
        computeAlign(&px, &py, label.d0, label.d6, label.value);
        if (legacyFont) {
            const std::string text = label.text;
            const double size = label.d6, angle = label.d0;
            const int16_t alignment = label.red;
            temporaryOperations.clear();
            useOrigin = false;
            temporaryMode = true;
            writetext(px, py, text, size, angle, alignment);
            insertTemporary(&i);
            useOrigin = true;
            temporaryMode = false;
            temporaryOperations.clear();
        } else {
            const double angle = label.d0;
            label.code = 300;
            label.d0 = px;
            label.d1 = py;
            label.d2 = angle;
        }
        Operation move;
        move.code = 200;
        move.d0 = qx;
        move.d1 = qy;
        operations.insert(operations.begin() + std::ptrdiff_t(i + 1), std::move(move));
        ++i;
    }
}

void KelCanvasAbstract::processClipping(double* xMin, double* xMax, double* yMin, double* yMax)
{
    *xMin = *xMax = *yMin = *yMax = 0;
    auto extend = [&](double x, double y) {
        *xMin = std::min(*xMin, x);
        *xMax = std::max(*xMax, x);
        *yMin = std::min(*yMin, y);
        *yMax = std::max(*yMax, y);
    };
    bool clipping = false;
    double aXMin = 0, aXMax = 0, aYMin = 0, aYMax = 0;
    double a = textSize;
    double curX = 0, curY = 0;

    // The records move one by one into a new queue, so that cutting and dropping records
    // stays linear on long drawings.
    std::deque<Operation> result;
    long previous = -1;  // the previous move or line, in result
    auto keep = [&](Operation&& op) {
        result.push_back(std::move(op));
        return long(result.size()) - 1;
    };
    while (!operations.empty()) {
        Operation op = std::move(operations.front());
        operations.pop_front();
        if (op.code == 180 || op.code == 190) {
            op.d0 += curX;
            op.d1 += curY;
            op.code = op.code == 180 ? 200 : 210;
        }
        if (op.code == 1) {
            clipping = true;
            aXMin = op.d0;
            aXMax = op.d2;
            aYMin = op.d1;
            aYMax = op.d3;
        } else if (op.code == 2) {
            clipping = false;
            aXMin = aXMax = aYMin = aYMax = 0;
        } else if (op.code == 60) {
            a = op.d6;
        } else if (op.code == 200) {
            curX = op.d0;
            curY = op.d1;
            previous = keep(std::move(op));
            continue;
        } else if (op.code == 210 && !clipping) {
            extend(curX, curY);
            extend(op.d0, op.d1);
            curX = op.d0;
            curY = op.d1;
            previous = keep(std::move(op));
            continue;
        } else if (op.code == 210) {
            const double endX = op.d0, endY = op.d1;
            double sx = curX, sy = curY, ex = endX, ey = endY;
            int cut = -1;
            clipLine(&sx, &sy, &ex, &ey, aXMin, aXMax, aYMin, aYMax, &cut);
            curX = endX;
            curY = endY;
            if (cut == -1) {
                op.code = 200;
                previous = keep(std::move(op));
                continue;
            }
            if (cut & 2)
                extend(sx, sy);
            if (cut & 1)
                extend(ex, ey);
            if ((cut == 1 || cut == 0) && previous >= 0) {
                result[size_t(previous)].d0 = sx;
                result[size_t(previous)].d1 = sy;
            }
            if (cut == 0 || cut == 2) {
                op.d0 = ex;
                op.d1 = ey;
                keep(Operation(op));
                // Behind the cut line, a move back to the uncut end point.
                op.code = 200;
                op.d0 = endX;
                op.d1 = endY;
            }
            previous = keep(std::move(op));
            continue;
        } else if (op.code >= 300 && clipping) {
            const double n = double(op.text.size());
            const double r = op.d2 * kAbstractDegToRad;
            const double farX = op.d0 + std::cos(r) * n * a - std::sin(r) * a;
            const double farY = op.d1 + std::sin(r) * n * a + std::cos(r) * a;
            if (clipPoint(op.d0, op.d1, aXMin, aXMax, aYMin, aYMax, nullptr, nullptr) &&
                clipPoint(farX, farY, aXMin, aXMax, aYMin, aYMax, nullptr, nullptr))
                continue;
        }
        keep(std::move(op));
    }
    operations.swap(result);
}

void KelCanvasAbstract::processMoving(double dx, double dy)
{
    for (Operation& op : operations) {
        if (op.code >= 200) {
            op.d0 -= dx;
            op.d1 -= dy;
        } else if (op.code == 1) {
            op.d0 -= dx;
            op.d2 -= dx;
            op.d1 -= dy;
            op.d3 -= dy;
        }
    }
}

void KelCanvasAbstract::draw2D(KelPolyLine& line, bool usePointColours)
{
    const int32_t n = line.getCount();
    int32_t current = 0;
    if (n > 0)
        line.getPoint(0, nullptr, nullptr, nullptr, &current);
    if (usePointColours)
        setPenColor(long(current));
    if (n == 0)
        return;
    double x = 0, y = 0;
    line.getPoint(0, &x, &y, nullptr);
    moveTo(x, y);
    int32_t value = 0;
    for (int32_t i = 0; i < n; ++i) {
        line.getPoint(i, &x, &y, nullptr, &value);
        if (usePointColours && value >= 0 && value != current) {
            current = value;
            setPenColor(long(current));
        }
        if (value < 0)
            moveTo(x, y);
        else
            lineTo(x, y);
    }
}

void KelCanvasAbstract::computeRotationMatrix(double angle, double cx, double cy)
{
    const double c = std::cos(angle), s = std::sin(angle);
    rotationMatrix[0] = c;
    rotationMatrix[1] = s;
    rotationMatrix[2] = -s;
    rotationMatrix[3] = c;
    rotationMatrix[4] = s * cy + (1 - c) * cx;
    rotationMatrix[5] = (1 - c) * cy - s * cx;
}

void KelCanvasAbstract::applyRotationMatrix(double* x, double* y)
{
    const double nx = *x * rotationMatrix[0] + *y * rotationMatrix[2] + rotationMatrix[4];
    const double ny = *x * rotationMatrix[1] + *y * rotationMatrix[3] + rotationMatrix[5];
    *x = nx;
    *y = ny;
}

void KelCanvasAbstract::computeTurtle(double angle, double length, double* x, double* y)
{
    computeRotationMatrix(angle * kAbstractDegToRad, 0, 0);
    *x = length;
    *y = 0;
    applyRotationMatrix(x, y);
}

void KelCanvasAbstract::moveTurtleTo(double angle, double length)
{
    double dx = 0, dy = 0;
    computeTurtle(angle, length, &dx, &dy);
    moveToRel(dx, dy);
}

void KelCanvasAbstract::lineTurtleTo(double angle, double length)
{
    double dx = 0, dy = 0;
    computeTurtle(angle, length, &dx, &dy);
    lineToRel(dx, dy);
}

void KelCanvasAbstract::rectangle(double x, double y, double width, double height, bool filled,
                                  double angle)
{
    const double a = angle * kAbstractPi / 180;
    if (a != 0)
        computeRotationMatrix(a, x + width / 2, y + height / 2);
    double p[4][2] = {{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}};
    if (a != 0)
        for (auto& q : p)
            applyRotationMatrix(&q[0], &q[1]);
    if (filled)
        startPolygon();
    moveTo(p[0][0], p[0][1]);
    lineTo(p[1][0], p[1][1]);
    lineTo(p[2][0], p[2][1]);
    lineTo(p[3][0], p[3][1]);
    lineTo(p[0][0], p[0][1]);
    if (filled)
        fillPolygon();
}

void KelCanvasAbstract::circle(double x, double y, double radius)
{
    ellipse(x, y, radius, radius, 0, 0);
}

void KelCanvasAbstract::ellipse(double cx, double cy, double ry, double rx, double angle,
                                long count)
{
    if (count == 0) {
        const double perimeter =
            kAbstractPi * (3 * (ry + rx) - std::sqrt((3 * rx + ry) * (3 * ry + rx)));
        count = std::max(10L, long(perimeter * 72));
    }
    const double a = angle * kAbstractPi / 180;
    if (a != 0)
        computeRotationMatrix(a, cx, cy);
    double x = cx + rx, y = cy;
    if (a != 0)
        applyRotationMatrix(&x, &y);
    moveTo(x, y);
    const double step = 6.283185307179586 / double(count);
    double theta = 0;
    for (long i = 1; i <= count; ++i) {
        theta += step;
        x = cx + rx * std::cos(theta);
        y = cy + ry * std::sin(theta);
        if (a != 0)
            applyRotationMatrix(&x, &y);
        lineTo(x, y);
    }
    moveTo(cx, cy);
}

double KelCanvasAbstract::computeAngle(double* x, double* y)
{
    const double p[2] = {*x, *y}, origin[2] = {0, 0}, axis[2] = {1, 0};
    double angle = GeometryBasic::anglei_deg_2d(p, origin, axis);
    if (*y < 0)
        angle = 360 - angle;
    const double unit[2] = {1, 0};
    double w[2];
    GeometryBasic::vector_rotate_2d(unit, GeometryBasic::degrees_to_radians(angle), w);
    *x = w[0];
    *y = w[1];
    return angle;
}

void KelCanvasAbstract::getPosition(double* x, double* y)
{
    *x = paperPosition[0];
    *y = paperPosition[1];
}
