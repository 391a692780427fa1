#include "plot/DxfPageWriter.h"

#include "exchange/AutocadUtil.h"
#include "polygons/KelPolygon.h"

#include <cmath>
#include <utility>

double DxfPageWriter::computeLength(const std::string& text, double height)
{
    double length = 0;
    for (char c : text)
        length += c == ' ' ? 0.7 * height : height;
    return length;
}

bool DxfPageWriter::lineTypeOfStyle(int16_t style, std::string* lineType, bool* visible)
{
    *visible = true;
    switch (style) {
    case 0:
        *visible = false;
        return false;
    case 1:
    case 8:
        *lineType = "LINE_SOLID";
        return true;
    case 2:
        *lineType = "LINE_DOT";
        return true;
    case 3:
        *lineType = "LINE_DASH";
        return true;
    case 4:
        *lineType = "LINE_DASH_DOT";
        return true;
    case 5:
        *lineType = "LINE_DASH_2DOT";
        return true;
    case 6:
        *lineType = "LINE_DASH_3DOT";
        return true;
    case 7:
        *lineType = "LINE_LONG_DASH";
        return true;
    default:
        return false;
    }
}

void DxfPageWriter::write(std::ostream& out, std::deque<Operation>& queue, double boxXMin,
                          double boxXMax, double boxYMin, double boxYMax)
{
    std::string layer = "LAYER0";
    std::string lineType = "LINE_SOLID";
    bool visible = true;
    long penColour = 7, brushColour = 7;
    double width = 0;
    std::string style = "txt";
    double height = 0.1;
    int16_t alignment = 1;
    bool polygonMode = false;
    bool polylineOpen = false;
    double curX = 0, curY = 0;
    double bx0 = boxXMin, bx1 = boxXMax, by0 = boxYMin, by1 = boxYMax;
    std::vector<std::vector<double>> polygon;

    auto endPolyline = [&] {
        if (polylineOpen) {
            AutocadUtil::endPolyline(out);
            polylineOpen = false;
        }
    };
    auto point = [&](double px, double py, double* x, double* y, double* z) {
        if (world) {
            toWorld(px, py, x, y, z);
        } else {
            *x = px;
            *y = py;
            *z = 0;
        }
    };
    auto inBox = [&](double x, double y) { return bx0 <= x && x <= bx1 && by0 <= y && y <= by1; };
    auto changeLayer = [&](std::string name) {
        // Vertices take the layer of their polyline: a new layer starts a new one.
        if (name != layer)
            endPolyline();
        layer = std::move(name);
    };
    auto text = [&](const std::string& content, double px, double py, double angle, long colour) {
        double x = 0, y = 0, z = 0;
        point(px, py, &x, &y, &z);
        AutocadUtil::writeText(out, layer, x, y, z, angle, height, colour, style, alignment - 1, 0,
                               content);
    };

    while (!queue.empty()) {
        const Operation op = std::move(queue.front());
        queue.pop_front();
        switch (op.code) {
        case 0:
            endPolyline();
            break;
        case 1:
            bx0 = op.d0;
            by0 = op.d1;
            bx1 = op.d2;
            by1 = op.d3;
            break;
        case 2:
            bx0 = by0 = -1e61;
            bx1 = by1 = 1e61;
            break;
        case 3:
            if (layersBinding)
                changeLayer(op.text);
            break;
        case 4:
            if (!layersBinding)
                changeLayer(op.text);
            break;
        case 20:
            endPolyline();
            brushColour = AutocadUtil::rgbToAutocad(uint16_t(op.red), uint16_t(op.green),
                                                    uint16_t(op.blue));
            break;
        case 30:
            endPolyline();
            width = op.value / 72.0;
            if (width == 0)
                width = 0.0001;
            break;
        case 40:
            endPolyline();
            lineTypeOfStyle(op.value, &lineType, &visible);
            break;
        case 50:
            endPolyline();
            penColour = AutocadUtil::rgbToAutocad(uint16_t(op.red), uint16_t(op.green),
                                                  uint16_t(op.blue));
            break;
        case 60:
            style = op.text;
            alignment = op.value;
            height = op.d6;
            break;
        case 100:
            endPolyline();
            polygonMode = true;
            polygon.clear();
            break;
        case 110:
            polygonMode = false;
            if (visible && !world && polygon.size() >= 3) {
                std::vector<double> coordinates;
                std::vector<int32_t> indices;
                KelPolygon::triangulate(&coordinates, &indices, polygon);
                for (size_t t = 0; t + 5 < coordinates.size(); t += 6) {
                    AutocadUtil::headerSolid(out, layer, brushColour);
                    AutocadUtil::addTriangle(out, coordinates[t], coordinates[t + 1], 0,
                                             coordinates[t + 2], coordinates[t + 3], 0,
                                             coordinates[t + 4], coordinates[t + 5], 0);
                }
            }
            break;
        case 200:
            endPolyline();
            curX = op.d0;
            curY = op.d1;
            break;
        case 210:
            if (visible && polygonMode) {
                polygon.push_back({curX, curY, 0});
            } else if (visible) {
                double x = 0, y = 0, z = 0;
                if (!polylineOpen) {
                    AutocadUtil::startPolyline(out, layer, lineType, width, int32_t(penColour),
                                               world);
                    polylineOpen = true;
                    point(curX, curY, &x, &y, &z);
                    AutocadUtil::addVertex(out, layer, x, y, z, world);
                }
                point(op.d0, op.d1, &x, &y, &z);
                AutocadUtil::addVertex(out, layer, x, y, z, world);
            }
            curX = op.d0;
            curY = op.d1;
            break;
        case 300: {
            endPolyline();
            if (!visible)
                break;
            std::vector<std::string> pieces;
            std::vector<long> colours;
            split(op.text, &pieces, &colours);
            if (pieces.empty()) {
                if (inBox(op.d0, op.d1))
                    text(op.text, op.d0, op.d1, op.d2, penColour);
                break;
            }
            double length = 0.7 * height;
            for (size_t i = 0; i + 1 < pieces.size(); ++i)
                length += computeLength(pieces[i], height);
            double vx = 0, vy = 0;
            turtle(op.d2, length, &vx, &vy);
            double sx = op.d0, sy = op.d1;
            if (alignment == 3) {
                sx -= vx;
                sy -= vy;
            } else if (alignment == 2) {
                sx -= vx / 2;
                sy -= vy / 2;
            }
            for (size_t i = 0; i < pieces.size(); ++i) {
                const long c = colours[i];
                const long colour = AutocadUtil::rgbToAutocad(
                    uint16_t(c & 0xFF), uint16_t((c >> 8) & 0xFF), uint16_t((c >> 16) & 0xFF));
                if (inBox(sx, sy))
                    text(pieces[i], sx, sy, op.d2, colour);
                double ax = 0, ay = 0;
                turtle(op.d2, double(pieces[i].size()) * height, &ax, &ay);
                sx += ax;
                sy += ay;
            }
            break;
        }
        default:
            break;
        }
    }
    endPolyline();
}
