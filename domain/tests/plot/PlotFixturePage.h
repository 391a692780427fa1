#pragma once
// The page every plot writer is checked on: 1:1000 metric, azimuth 0, dip 0, a window of
// 200 x 100 m, a corridor of 10 m on each side, centred at the origin.
#include "../../../Davivu/tests/DistributionPython.h"
#include "plot/KelCanvas2D.h"
#include "plot/KelCanvasAbstract.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace plottest {

// Paper inches per metre at 1:1000.
constexpr double kInchPerMetre = 0.03937007874015748;

// The corners of a cube: c0, its neighbours c1 (x), c3 (y), c5 (z), the face opposites c2,
// c4, c6, and c7 opposite c0.
inline std::vector<double> cubeCorners(double cx, double cy, double cz, double half)
{
    const double signs[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                {-1, 1, 1},   {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}};
    std::vector<double> c;
    for (const auto& s : signs)
        for (int a = 0; a < 3; ++a)
            c.push_back((a == 0 ? cx : a == 1 ? cy : cz) + s[a] * half);
    return c;
}

// Red segment (-50, 0, -20)-(50, 0, 20); the 10 m block at the centre; a blue filled
// 1 x 0.5 rectangle at (0.5, 0.5); "Cu 1.25" at (1, 1) in Arial 0.2 left-aligned.
template <class Canvas>
void drawFixturePageOn(Canvas& c)
{
    c.setPlotScale(1000, 0, true);
    c.setSectionView(0, 0, 200, 100, 0, 0, 0, 10, 10);
    c.setPenColor(int16_t(255), int16_t(0), int16_t(0));
    c.moveTo(-50.0, 0.0, -20.0);
    c.lineTo(50.0, 0.0, 20.0);
    c.boxTo(cubeCorners(0, 0, 0, 5), true);
    c.setBrushColor(int16_t(0), int16_t(0), int16_t(255));
    c.rectangle(0.5, 0.5, 1, 0.5, true, 0);
    c.setTextFormat(0.2, KelCanvas3D::ALIGN_LEFT, "Arial");
    c.write(1.0, 1.0, std::string("Cu 1.25"), 0.0, KelCanvas3D::ALIGN_BOTTOM);
}

inline void drawFixturePage(KelCanvasAbstract& c)
{
    drawFixturePageOn(c);
}

inline void drawFixturePage(KelCanvas2D& c)
{
    drawFixturePageOn(c);
}

inline std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// One line per entity as ezdxf reads the file:
//   POLYLINE layer colour is3d vertices x,y,z;... sameLayer
//   SOLID|3DFACE|LINE layer colour, TEXT layer colour height text, CIRCLE layer colour radius
inline bool ezdxfEntities(const std::string& dir, const std::string& path,
                          std::vector<std::string>* entities, std::string* errors)
{
    const std::string script = dir + "/entities.py";
    std::ofstream(script) << R"(import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace():
    t = e.dxftype()
    if t == "POLYLINE":
        pts = ";".join("%.6f,%.6f,%.6f" % tuple(v.dxf.location) for v in e.vertices)
        same = all(v.dxf.layer == e.dxf.layer for v in e.vertices)
        print(t, e.dxf.layer, e.dxf.color, int(e.is_3d_polyline), len(e.vertices), pts, int(same))
    elif t == "TEXT":
        print(t, e.dxf.layer, e.dxf.color, "%.6f" % e.dxf.height, e.dxf.text)
    elif t == "CIRCLE":
        print(t, e.dxf.layer, e.dxf.color, "%.6f" % e.dxf.radius)
    else:
        print(t, e.dxf.layer, e.dxf.color)
)";
    std::string out;
    if (!kel::test::runPythonScript(script, {path}, out, *errors))
        return false;
    *entities = linesOf(out);
    return true;
}

inline std::vector<std::string> fieldsOf(const std::string& line)
{
    std::vector<std::string> fields;
    std::istringstream in(line);
    std::string f;
    while (in >> f)
        fields.push_back(f);
    return fields;
}

inline int countKind(const std::vector<std::string>& entities, const std::string& kind)
{
    int n = 0;
    for (const std::string& e : entities)
        n += fieldsOf(e).at(0) == kind ? 1 : 0;
    return n;
}

// Vertices of a POLYLINE line as x, y, z triples.
inline std::vector<std::vector<double>> verticesOf(const std::string& entity)
{
    std::vector<std::vector<double>> points;
    std::istringstream in(fieldsOf(entity).at(5));
    std::string triple;
    while (std::getline(in, triple, ';')) {
        double x = 0, y = 0, z = 0;
        std::sscanf(triple.c_str(), "%lf,%lf,%lf", &x, &y, &z);
        points.push_back({x, y, z});
    }
    return points;
}

}  // namespace plottest
