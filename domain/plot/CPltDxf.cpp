#include "plot/CPltDxf.h"

#include "exchange/AutocadUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <utility>

CPltDxf::CPltDxf()
{
    Reset();
}

void CPltDxf::Reset()
{
    plotScale = 1;
    output = nullptr;
    polylineOpen = false;
    headerWritten = false;
    worldSwitch = false;
    metricSwitch = true;
    for (double& v : realArea)
        v = 0;
    const double paper[6] = {1.5, 0, 0, 2.5, 0, 0};
    for (int i = 0; i < 6; ++i)
        paperArea[i] = paper[i];
    const int32_t colours[8] = {7, 1, 2, 3, 4, 5, 6, 7};
    for (int i = 0; i < 8; ++i) {
        layerNames[i] = std::to_string(i);
        layerColours[i] = colours[i];
    }
    currentLayer = "0";
    currentColour = 7;
}

void CPltDxf::Restart()
{
    polylineOpen = false;
    headerWritten = false;
}

void CPltDxf::SetRealArea(double x1, double y1, double z1, double x2, double y2, double z2,
                          double x3, double y3, double z3)
{
    const double v[9] = {x1, x2, x3, y1, y2, y3, z1, z2, z3};
    for (int i = 0; i < 9; ++i)
        realArea[i] = v[i];
}

void CPltDxf::GetRealArea(double* x1, double* y1, double* z1, double* x2, double* y2, double* z2,
                          double* x3, double* y3, double* z3) const
{
    double* out[9] = {x1, x2, x3, y1, y2, y3, z1, z2, z3};
    for (int i = 0; i < 9; ++i)
        if (out[i])
            *out[i] = realArea[i];
}

void CPltDxf::SetPaperArea(double p1, double q1, double p2, double q2, double p3, double q3)
{
    const double v[6] = {p1, p2, p3, q1, q2, q3};
    for (int i = 0; i < 6; ++i)
        paperArea[i] = v[i];
}

void CPltDxf::GetPaperArea(double* p1, double* q1, double* p2, double* q2, double* p3,
                           double* q3) const
{
    double* out[6] = {p1, p2, p3, q1, q2, q3};
    for (int i = 0; i < 6; ++i)
        if (out[i])
            *out[i] = paperArea[i];
}

bool CPltDxf::SetLayer(int16_t slot, std::string name, int32_t colour)
{
    if (slot < 0 || slot > 7)
        return false;
    layerNames[slot] = std::move(name);
    layerColours[slot] = colour;
    return true;
}

void CPltDxf::SetCurrentLayer(std::string name)
{
    // Vertices take the layer of their polyline: a new layer starts a new one.
    if (name != currentLayer)
        Endpline();
    currentLayer = std::move(name);
}

void CPltDxf::Newcolor(int16_t red, int16_t green, int16_t blue)
{
    const int32_t colour =
        int32_t(AutocadUtil::rgbToAutocad(uint16_t(red), uint16_t(green), uint16_t(blue)));
    if (colour != currentColour)
        Endpline();
    currentColour = colour;
}

void CPltDxf::writeInFile(const std::string& text)
{
    if (output)
        *output << text;
}

void CPltDxf::line(const char* text)
{
    writeInFile(text);
    writeInFile("\r\n");
}

void CPltDxf::value(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    buffer.assign(size_t(n > 0 ? n : 0), '\0');
    if (n > 0)
        std::vsnprintf(buffer.data(), buffer.size() + 1, format, again);
    va_end(again);
    writeInFile(buffer);
    writeInFile("\r\n");
}

void CPltDxf::entityStart(const char* kind)
{
    line("  0");
    line(kind);
    line("  8");
    line(currentLayer.c_str());
    line(" 62");
    value("%6ld", long(currentColour));
}

void CPltDxf::point(const char* x, const char* y, const char* z, const double* p)
{
    line(x);
    value("%12.3lf", p[0]);
    line(y);
    value("%12.3lf", p[1]);
    line(z);
    value("%12.3lf", p[2]);
}

void CPltDxf::normal(const char* format)
{
    line("210");
    value(format, normalVector[0]);
    line("220");
    value(format, normalVector[1]);
    line("230");
    value(format, normalVector[2]);
}

void CPltDxf::Endpline()
{
    if (!polylineOpen)
        return;
    entityStart("SEQEND");
    polylineOpen = false;
}

void CPltDxf::DSwap(double* a, double* b)
{
    std::swap(*a, *b);
}

bool CPltDxf::Linear_Equa(double a[][4], double b[][4], int32_t n, int32_t m)
{
    double largest = 0;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            largest = std::max(largest, std::fabs(a[i][j]));
    const double tolerance = 1e-9 * largest;
    bool loss = false;
    int column[4] = {0, 0, 0, 0};
    for (int k = 1; k <= n; ++k) {
        int pr = k, pc = k;
        double pivot = 0;
        for (int i = k; i <= n; ++i)
            for (int j = k; j <= n; ++j)
                if (std::fabs(a[i][j]) > std::fabs(pivot)) {
                    pivot = a[i][j];
                    pr = i;
                    pc = j;
                }
        if (pivot == 0)
            return false;
        if (std::fabs(pivot) <= tolerance)
            loss = true;
        if (pr != k) {
            for (int j = 1; j <= n; ++j)
                DSwap(&a[pr][j], &a[k][j]);
            for (int j = 1; j <= m; ++j)
                DSwap(&b[pr][j], &b[k][j]);
        }
        if (pc != k)
            for (int i = 1; i <= n; ++i)
                DSwap(&a[i][pc], &a[i][k]);
        column[k] = pc;
        for (int j = k; j <= n; ++j)
            a[k][j] /= pivot;
        for (int j = 1; j <= m; ++j)
            b[k][j] /= pivot;
        for (int i = k + 1; i <= n; ++i) {
            const double f = a[i][k];
            if (f == 0)
                continue;
            for (int j = k; j <= n; ++j)
                a[i][j] -= f * a[k][j];
            for (int j = 1; j <= m; ++j)
                b[i][j] -= f * b[k][j];
        }
    }
    for (int k = n - 1; k >= 1; --k)
        for (int j = k + 1; j <= n; ++j)
            for (int c = 1; c <= m; ++c)
                b[k][c] -= a[k][j] * b[j][c];
    for (int k = n; k >= 1; --k)
        if (column[k] != k)
            for (int c = 1; c <= m; ++c)
                DSwap(&b[k][c], &b[column[k]][c]);
    return !loss;
}

bool CPltDxf::Plots(std::ostream* out)
{
    factor = 1;
    for (int i = 0; i < 3; ++i)
        current[i] = previous[i] = 0;
    origin[0] = origin[1] = 0;
    polylineOpen = false;
    if (headerWritten) {
        output = out;
        return true;
    }
    if (!worldSwitch) {
        unitScale = 1;
        normalVector[0] = normalVector[1] = 0;
        normalVector[2] = 1;
        normalVector[3] = 0;
    } else {
        const double s = metricSwitch ? plotScale * 2.54 / 100 : plotScale / 12;
        unitScale = s;
        const double* xs = realArea;
        const double* ys = realArea + 3;
        const double* zs = realArea + 6;
        double a[4][4] = {}, b[4][4] = {};
        const bool threePoints = xs[1] + ys[1] + zs[1] + xs[2] + ys[2] + zs[2] != 0;
        if (threePoints) {
            for (int i = 0; i < 3; ++i) {
                a[i + 1][1] = paperArea[i] * s;
                a[i + 1][2] = paperArea[3 + i] * s;
                a[i + 1][3] = 1;
                b[i + 1][1] = xs[i];
                b[i + 1][2] = ys[i];
                b[i + 1][3] = zs[i];
            }
        } else {
            const double p1 = paperArea[0], q1 = paperArea[3];
            const double paper[3][2] = {{p1, q1}, {p1 + 1, q1}, {p1, q1 + 1}};
            const double world[3][3] = {{xs[0], ys[0], zs[0]},
                                        {xs[0] + s, ys[0], zs[0]},
                                        {xs[0], ys[0] + s, zs[0]}};
            for (int i = 0; i < 3; ++i) {
                a[i + 1][1] = paper[i][0] * s;
                a[i + 1][2] = paper[i][1] * s;
                a[i + 1][3] = 1;
                for (int c = 0; c < 3; ++c)
                    b[i + 1][c + 1] = world[i][c];
            }
        }
        // Coincident or collinear paper points leave the world plane undetermined.
        if (!Linear_Equa(a, b, 3, 3)) {
            output = nullptr;
            return false;
        }
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 3; ++c)
                transform[r][c] = b[r][c];
        if (threePoints) {
            const double u[3] = {xs[1] - xs[0], ys[1] - ys[0], zs[1] - zs[0]};
            const double v[3] = {xs[2] - xs[0], ys[2] - ys[0], zs[2] - zs[0]};
            double nrm[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                             u[0] * v[1] - u[1] * v[0]};
            const double len = std::sqrt(nrm[0] * nrm[0] + nrm[1] * nrm[1] + nrm[2] * nrm[2]);
            for (int i = 0; i < 3; ++i)
                normalVector[i] = len > 0 ? nrm[i] / len : 0;
            normalVector[3] =
                normalVector[0] * xs[0] + normalVector[1] * ys[0] + normalVector[2] * zs[0];
        } else {
            normalVector[0] = normalVector[1] = 0;
            normalVector[2] = 1;
            normalVector[3] = zs[0];
        }
    }
    output = out;
    line("  0");
    line("SECTION");
    line("  2");
    line("ENTITIES");
    headerWritten = true;
    return true;
}

void CPltDxf::Get_Coord(double x, double y)
{
    const double s = unitScale;
    const double X = (x * factor + origin[0]) * s;
    const double Y = (y * factor + origin[1]) * s;
    if (worldSwitch) {
        for (int c = 0; c < 3; ++c)
            current[c] = X * transform[1][c + 1] + Y * transform[2][c + 1] + transform[3][c + 1];
    } else {
        current[0] = X;
        current[1] = Y;
        current[2] = 0;
    }
    const double nx = normalVector[0], ny = normalVector[1], nz = normalVector[2];
    const double* p = current;
    if (std::fabs(nx) < 1.0 / 64 && std::fabs(ny) < 1.0 / 64) {
        planePoint[0] = p[0];
        planePoint[1] = p[1];
        planePoint[2] = p[2];
        return;
    }
    const double q = nx * nx + ny * ny;
    planePoint[0] = (nx * p[1] - ny * p[0]) / std::sqrt(q);
    planePoint[1] = (q * p[2] - nz * nx * p[0] - nz * ny * p[1]) / std::sqrt(q * (q + nz * nz));
    planePoint[2] = nx * p[0] + ny * p[1] + nz * p[2];
}

void CPltDxf::Plot(float x, float y, int16_t pen)
{
    if (pen == 999) {
        Endpline();
        line("  0");
        line("ENDSEC");
        line("  0");
        line("EOF");
        return;
    }
    Get_Coord(x, y);
    if (pen == 2 || pen == -2) {
        if (polylineOpen) {
            line("  0");
            line("VERTEX");
            line("  8");
            line(currentLayer.c_str());
            line(" 62");
            value("%6ld", long(currentColour));
            line(" 70");
            line("   32");
            point(" 10", " 20", " 30", current);
        } else {
            entityStart("POLYLINE");
            line(" 66");
            line("     1");
            line(" 70");
            line("     8");
            for (const double* v : {static_cast<const double*>(previous),
                                    static_cast<const double*>(current)}) {
                line("  0");
                line("VERTEX");
                line("  8");
                line(currentLayer.c_str());
                line(" 70");
                line("    32");
                point(" 10", " 20", " 30", v);
            }
            polylineOpen = true;
        }
    } else {
        Endpline();
    }
    for (int i = 0; i < 3; ++i)
        previous[i] = current[i];
    if (pen <= 0) {
        origin[0] += x * factor;
        origin[1] += y * factor;
    }
}

void CPltDxf::text(const std::string& content, float height, float angle)
{
    entityStart("TEXT");
    point(" 10", " 20", " 30", planePoint);
    line(" 40");
    value("%7.3f", double(float(std::fabs(height) * float(unitScale) * float(factor))));
    normal("%9.6lf");
    line("  1");
    line(content.c_str());
    line(" 50");
    value("%10.3lf", std::fmod(double(angle) + 360, 360));
    line(" 41");
    value("%10.6lf", 1.0);
}

void CPltDxf::Symbol(float x, float y, float height, float angle, int16_t count,
                     const std::string& content)
{
    Endpline();
    Get_Coord(x, y);
    text(count == 0 ? std::string(" ") : content, height, angle);
    for (int i = 0; i < 3; ++i)
        previous[i] = current[i];
}

void CPltDxf::Number(float x, float y, float height, float angle, int16_t decimals, float number)
{
    Endpline();
    Get_Coord(x, y);
    char probe[1];
    std::string formatted;
    if (decimals < 0 && std::fabs(number) < 2147483648.0f) {
        const int n = std::snprintf(probe, 0, "%d", int(number));
        formatted.assign(size_t(n), '\0');
        std::snprintf(formatted.data(), formatted.size() + 1, "%d", int(number));
    } else if (decimals < 0) {
        // Beyond the integer range: the truncated value in full.
        const double whole = std::trunc(double(number));
        const int n = std::snprintf(probe, 0, "%.0f", whole);
        formatted.assign(size_t(n), '\0');
        std::snprintf(formatted.data(), formatted.size() + 1, "%.0f", whole);
    } else {
        const int n = std::snprintf(probe, 0, "%.*f", int(decimals), double(number));
        formatted.assign(size_t(n), '\0');
        std::snprintf(formatted.data(), formatted.size() + 1, "%.*f", int(decimals), double(number));
    }
    text(formatted, height, angle);
    for (int i = 0; i < 3; ++i)
        previous[i] = current[i];
}

void CPltDxf::Spcsym(float x, float y, float height, float angle, int16_t pen, int16_t symbol)
{
    if (symbol < 0 || symbol > 13)
        return;
    Endpline();
    Get_Coord(x, y);
    const double centre[3] = {current[0], current[1], current[2]};
    auto lineEntity = [&](const double* from, const double* to) {
        entityStart("LINE");
        point(" 10", " 20", " 30", from);
        point(" 11", " 21", " 31", to);
    };
    if (pen == 2 || pen == -2)
        lineEntity(previous, centre);
    for (int i = 0; i < 3; ++i)
        previous[i] = centre[i];
    double last[3] = {centre[0], centre[1], centre[2]};
    const double a = double(angle) * 0.017453293;
    const double c = std::cos(a), s = std::sin(a);
    const int code = symbol + 1;
    for (int32_t i = font.first(code); i <= font.last(code) && i > 0; ++i) {
        const StrokeFont::Point& pt = font.point(i);
        const double u = pt.x * double(height) / 100, v = pt.y * double(height) / 100;
        Get_Coord(double(x) + u * c - v * s, double(y) + u * s + v * c);
        if (pt.pen == 'D')
            lineEntity(last, current);
        for (int k = 0; k < 3; ++k)
            last[k] = current[k];
    }
}

void CPltDxf::Circle(float x, float y, float radius)
{
    Get_Coord(x, y);
    Endpline();
    entityStart("CIRCLE");
    point(" 10", " 20", " 30", planePoint);
    line(" 40");
    value("%7.3lf", double(radius) * factor * unitScale);
    normal("%9.6lf");
    for (int i = 0; i < 3; ++i)
        previous[i] = current[i];
}
