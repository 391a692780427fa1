#include "exchange/AutocadUtil.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ios>

namespace {

// One line of the file.
void dxfLine(std::ostream& out, const std::string& text)
{
    out << text << "\r\n";
}

template <class T>
void dxfValue(std::ostream& out, T value)
{
    out << value << "\r\n";
}

struct DxfRgb {
    int r, g, b;
};

const std::array<DxfRgb, 256>& dxfPalette()
{
    static const std::array<DxfRgb, 256> palette = [] {
        std::array<DxfRgb, 256> p{};
        const DxfRgb first[10] = {{0, 0, 0},   {255, 0, 0},   {255, 255, 0}, {0, 255, 0}, {0, 255, 255},
                                  {0, 0, 255}, {255, 0, 255}, {0, 0, 0},     {0, 0, 0},   {0, 0, 0}};
        for (int n = 0; n < 10; ++n)
            p[n] = first[n];
        const double levels[5] = {1, 0.65, 0.5, 0.3, 0.15};
        for (int n = 10; n < 250; ++n) {
            const int h = (n - 10) / 10, s = (n - 10) % 10;
            const int k = h / 4;
            const double f = (h % 4) / 4.0;
            double c[3] = {0, 0, 0};
            switch (k) {
            case 0: c[0] = 1; c[1] = f; c[2] = 0; break;
            case 1: c[0] = 1 - f; c[1] = 1; c[2] = 0; break;
            case 2: c[0] = 0; c[1] = 1; c[2] = f; break;
            case 3: c[0] = 0; c[1] = 1 - f; c[2] = 1; break;
            case 4: c[0] = f; c[1] = 0; c[2] = 1; break;
            default: c[0] = 1; c[1] = 0; c[2] = 1 - f; break;
            }
            const double level = levels[s / 2];
            int out[3];
            for (int a = 0; a < 3; ++a) {
                const double v = s % 2 == 0 ? 255 * level * c[a] : 255 * level * (1 + c[a]) / 2;
                out[a] = static_cast<int>(std::floor(v + 0.5));
            }
            p[n] = {out[0], out[1], out[2]};
        }
        const int greys[6] = {84, 118, 152, 187, 221, 255};
        for (int n = 0; n < 6; ++n)
            p[250 + n] = {greys[n], greys[n], greys[n]};
        return p;
    }();
    return palette;
}

struct LineTypeRow {
    const char* name;
    const char* description;
    const char* count;
    const char* total;
    std::vector<const char*> elements;
};

const std::vector<LineTypeRow>& dxfLineTypeRows()
{
    static const std::vector<LineTypeRow> rows = {
        {"LINE_SOLID", "Solid line", "  0", "0.000000", {}},
        {"LINE_DOT", "Just dots (.5x). .", "  4", "0.05000", {"-0.02500", "0.000000", "-0.02500", "0.000000"}},
        {"LINE_DASH", "Just dashs (.5x)_ _", "  4", "0.500000",
         {"-0.125000", "0.125000", "-0.125000", "0.125000"}},
        {"LINE_DASH_DOT", "Dash dot(.5x) _._.", "  4", "0.500000",
         {"0.250000", "-0.125000", "0.000000", "-0.125000"}},
        {"LINE_DASH_2DOT", "Dash dot dot(.5x) _.._..", "  6", "0.500000",
         {"0.125000", "-0.125000", "0.000000", "-0.125000", "0.000000", "-0.125000"}},
        {"LINE_DASH_3DOT", "Dash dot dot dot(.5x) _..._...", "  8", "0.625000",
         {"0.125000", "-0.125000", "0.000000", "-0.125000", "0.000000", "-0.125000", "0.000000",
          "-0.125000"}},
        {"LINE_LONG_DASH", "Just long dashs (.5x)__ __", "  2", "0.500000", {"-0.250000", "0.250000"}},
    };
    return rows;
}

// A line without its CR; false at the end of the input.
bool dxfRead(std::istream& in, std::string* line)
{
    if (!std::getline(in, *line))
        return false;
    if (!line->empty() && line->back() == '\r')
        line->pop_back();
    return true;
}

std::string dxfTrim(const std::string& s)
{
    const char* blanks = " \t\r\n";
    const size_t a = s.find_first_not_of(blanks);
    if (a == std::string::npos)
        return {};
    const size_t b = s.find_last_not_of(blanks);
    return s.substr(a, b - a + 1);
}

// The real number at the start of the next line (0 when none); false at the end.
bool dxfReadReal(std::istream& in, double* value)
{
    std::string line;
    if (!dxfRead(in, &line))
        return false;
    *value = std::strtod(line.c_str(), nullptr);
    return true;
}

// Strict conversions of mesh values: the trimmed line must be one number.
bool dxfStrictReal(const std::string& line, double* value)
{
    const std::string t = dxfTrim(line);
    if (t.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(t.c_str(), &end);
    if (*end != '\0' || errno == ERANGE || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

bool dxfStrictInt(const std::string& line, int32_t* value)
{
    const std::string t = dxfTrim(line);
    if (t.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(t.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
        return false;
    *value = static_cast<int32_t>(v);
    return true;
}

// The group code a line reads as: its leading whole number when not 0; 0 only for the
// lines "0" and "0.0" (trimmed); -1 otherwise.
int32_t dxfLineCode(const std::string& line)
{
    errno = 0;
    const long long v = std::strtoll(line.c_str(), nullptr, 10);
    if (errno != ERANGE && v != 0 && v >= INT32_MIN && v <= INT32_MAX)
        return static_cast<int32_t>(v);
    if (v != 0)
        return -1;
    const std::string t = dxfTrim(line);
    return t == "0" || t == "0.0" ? 0 : -1;
}

// Reads groups up to a group 0 (false) or until onReal, given the real value of a group
// that wants names, returns true. With a comment, the values of groups 999 gather there;
// without, 999 is a group like any other.
template <class Wants, class OnReal>
bool dxfScanReals(std::istream& in, std::string* comment, Wants wants, OnReal onReal)
{
    std::string line;
    while (dxfRead(in, &line)) {
        const int32_t code = dxfLineCode(line);
        if (code == 0)
            return false;
        if (code == 999 && comment) {
            if (!dxfRead(in, &line))
                return false;
            *comment += line + "\n";
            continue;
        }
        if (!wants(code))
            continue;
        double v = 0;
        if (!dxfReadReal(in, &v))
            return false;
        if (onReal(code, v))
            return true;
    }
    return false;
}

// Reads up to and including the line that is exactly marker; false at the end.
bool dxfSkipPast(std::istream& in, const char* marker)
{
    std::string line;
    while (dxfRead(in, &line))
        if (line == marker)
            return true;
    return false;
}

bool dxfIntegerLooking(const std::string& line)
{
    const std::string t = dxfTrim(line);
    if (t.empty())
        return false;
    for (char c : t)
        if (!(c == '-' || (c >= '0' && c <= '9')))
            return false;
    return true;
}

bool isLightKind(const std::string& kind)
{
    return kind == "LWPOLYLINE" || kind == "AcDbPolyline";
}

double& rememberedElevation()
{
    static double elevation = 0.0;
    return elevation;
}

// The groups of one mesh record, from the line after its entity or subclass marker up
// to its group 0 (consumed).
struct DxfMeshRecord {
    double xyz[3] = {0, 0, 0};
    int32_t corner[4] = {0, 0, 0, 0};
    int32_t flags = 0;
    int corners = 0;
    bool four = false;
};

enum class DxfRecordRead { Complete, Ended, NotANumber };

DxfRecordRead dxfReadMeshRecord(std::istream& in, DxfMeshRecord* record)
{
    std::string line, value;
    for (;;) {
        if (!dxfRead(in, &line))
            return DxfRecordRead::Ended;
        const int32_t code = line.empty() ? -1 : std::atoi(line.c_str());
        if (dxfTrim(line) == "0")
            return DxfRecordRead::Complete;
        if (!dxfRead(in, &value))
            return DxfRecordRead::Ended;
        bool ok = true;
        if (code == 10 || code == 20 || code == 30)
            ok = dxfStrictReal(value, &record->xyz[code / 10 - 1]);
        else if (code == 70)
            ok = dxfStrictInt(value, &record->flags);
        else if (code >= 71 && code <= 74) {
            ok = dxfStrictInt(value, &record->corner[code - 71]);
            ++record->corners;
            record->four = record->four || code == 74;
        }
        if (!ok)
            return DxfRecordRead::NotANumber;
    }
}

// Appends a face: one triangle, or two for four corners.
void dxfAddFace(std::vector<int32_t>* indices, const DxfMeshRecord& r)
{
    indices->insert(indices->end(), {r.corner[0], r.corner[1], r.corner[2]});
    if (r.four && r.corner[3] != 0)
        indices->insert(indices->end(), {r.corner[0], r.corner[2], r.corner[3]});
}

} // namespace

// ---------------------------------------------------------------- writing

void AutocadUtil::addFontInHeader(std::ostream& out, std::string style, std::string font)
{
    for (const std::string& s : {std::string("  0"), std::string("STYLE"), std::string("  2"), style,
                                 std::string("  3"), font})
        dxfLine(out, s);
    for (const char* s : {" 70", "  0", " 71", "  0", " 40", "0.000000", " 41", "1.000000", " 42",
                          "0.300000", " 50", "0.000000"})
        dxfLine(out, s);
}

void AutocadUtil::createHeader(std::ostream& out)
{
    for (const char* s : {"  0", "SECTION", "  2", "HEADER", "  0", "ENDSEC", "  0", "SECTION", "  2",
                          "TABLES", "  0", "TABLE", "  2", "LTYPE"})
        dxfLine(out, s);
    const std::vector<LineTypeRow>& rows = dxfLineTypeRows();
    for (const LineTypeRow& r : rows) {
        for (const char* s : {"  0", "LTYPE", "  2", r.name, " 70", "  0", "  3", r.description, " 72",
                              " 65", " 73", r.count, " 40", r.total})
            dxfLine(out, s);
        for (const char* e : r.elements) {
            dxfLine(out, " 49");
            dxfLine(out, e);
        }
    }
    for (const char* s : {"  0", "ENDTAB", "  0", "TABLE", "  2", "STYLE"})
        dxfLine(out, s);
    for (const char* family : {"Courrier", "Arial", "Times"}) {
        const std::string font = std::string(family) == "Courrier" ? "COUR.TTF"
                                 : std::string(family) == "Arial"  ? "ARIAL.TTF"
                                                                    : "TIMES.TTF";
        for (const char* variant : {"", "Bold", "Italic", "BoldItalic"})
            addFontInHeader(out, std::string(family) + variant, font);
    }
    for (const char* s : {"  0", "ENDTAB", "  0", "TABLE", "  2", "DIMSTYLE", "  0", "ENDTAB", "  0",
                          "ENDSEC", "  0", "SECTION", "  2", "ENTITIES"})
        dxfLine(out, s);
}

void AutocadUtil::createFooter(std::ostream& out)
{
    for (const char* s : {"  0", "ENDSEC", "  0", "EOF"})
        dxfLine(out, s);
}

void AutocadUtil::startPolyline(std::ostream& out, std::string layer, std::string lineType,
                                double width, long colour, bool is3D, std::string extra,
                                bool closed)
{
    for (const std::string& s : {std::string("  0"), std::string("POLYLINE"), std::string("  6"),
                                 lineType, std::string("  8"), layer, std::string(" 40")})
        dxfLine(out, s);
    dxfValue(out, width);
    dxfLine(out, " 41");
    dxfValue(out, width);
    dxfLine(out, " 62");
    dxfValue(out, colour);
    dxfLine(out, " 66");
    dxfLine(out, "     1");
    dxfLine(out, " 70");
    dxfLine(out, is3D ? (closed ? "     9" : "     8") : (closed ? "     1" : "     0"));
    if (!extra.empty())
        dxfLine(out, extra);
}

void AutocadUtil::addVertex(std::ostream& out, std::string layer, double x, double y, double z,
                            bool is3D, std::string extra)
{
    out.setf(std::ios::fixed, std::ios::floatfield);
    out.setf(std::ios::showpoint);
    out.precision(15);
    dxfLine(out, "  0");
    dxfLine(out, "VERTEX");
    if (!extra.empty())
        out << extra;
    dxfLine(out, "  8");
    dxfLine(out, layer);
    dxfLine(out, " 70");
    dxfLine(out, is3D ? "    32" : "    0");
    dxfLine(out, " 10");
    dxfValue(out, x);
    dxfLine(out, " 20");
    dxfValue(out, y);
    if (is3D) {
        dxfLine(out, " 30");
        dxfValue(out, z);
    }
}

void AutocadUtil::startPolyline(std::ostream& out, const std::string& layer,
                                const std::string& lineType, double width, int32_t colour,
                                bool is3D)
{
    out << "  0\nPOLYLINE\n  6\n" << lineType << "\n  8\n" << layer << "\n 40\n" << width
        << "\n 41\n" << width << "\n 62\n" << colour << "\n 66\n     1\n 70\n"
        << (is3D ? "     8\n" : "     0\n");
}

void AutocadUtil::addVertex(std::ostream& out, const std::string& layer, double x, double y,
                            double z, bool is3D)
{
    out << "  0\nVERTEX\n  8\n" << layer << "\n 70\n" << (is3D ? "    32\n" : "    0\n")
        << " 10\n" << x << "\n 20\n" << y << '\n';
    if (is3D)
        out << " 30\n" << z << '\n';
}

void AutocadUtil::endPolyline(std::ostream& out)
{
    dxfLine(out, "  0");
    dxfLine(out, "SEQEND");
}

void AutocadUtil::writeText(std::ostream& out, std::string layer, double x, double y, double z,
                            double rotation, double height, long colour, std::string style,
                            long horizontal, long vertical, std::string text)
{
    dxfLine(out, "  0");
    dxfLine(out, "TEXT");
    dxfLine(out, "  1");
    dxfLine(out, text);
    if (!style.empty()) {
        dxfLine(out, "  7");
        dxfLine(out, style);
    }
    dxfLine(out, "  8");
    dxfLine(out, layer);
    // Each point whole (10, 20, 30, then 11, 21, 31): readers take a point's codes in a row.
    const std::pair<const char*, double> place[] = {{" 10", x}, {" 20", y}, {" 30", z},
                                                    {" 11", x}, {" 21", y}, {" 31", z},
                                                    {" 40", height}};
    for (const auto& [code, v] : place) {
        dxfLine(out, code);
        dxfValue(out, v);
    }
    if (rotation != 0) {
        dxfLine(out, " 50");
        dxfValue(out, rotation);
    }
    dxfLine(out, " 62");
    dxfValue(out, colour);
    dxfLine(out, " 72");
    dxfValue(out, horizontal);
    dxfLine(out, " 73");
    dxfValue(out, vertical);
}

void AutocadUtil::header3DFace(std::ostream& out, std::string layer, long colour)
{
    for (const std::string& s : {std::string("  0"), std::string("3DFACE"), std::string("  8"), layer,
                                 std::string(" 62")})
        dxfLine(out, s);
    dxfValue(out, colour);
}

void AutocadUtil::headerSolid(std::ostream& out, std::string layer, long colour)
{
    for (const std::string& s : {std::string("  0"), std::string("SOLID"), std::string("  8"), layer,
                                 std::string(" 62")})
        dxfLine(out, s);
    dxfValue(out, colour);
}

void AutocadUtil::addTriangle(std::ostream& out, double x0, double y0, double z0, double x1,
                              double y1, double z1, double x2, double y2, double z2)
{
    const double corners[4][3] = {{x0, y0, z0}, {x1, y1, z1}, {x2, y2, z2}, {x2, y2, z2}};
    for (int c = 0; c < 4; ++c)
        for (int a = 0; a < 3; ++a) {
            dxfLine(out, " " + std::to_string((a + 1) * 10 + c));
            dxfValue(out, corners[c][a]);
        }
}

// ---------------------------------------------------------------- colours

long AutocadUtil::autocadToColorRef(long colour)
{
    if (static_cast<uint32_t>(colour) > 255u)
        return colour;
    const DxfRgb& c = dxfPalette()[static_cast<size_t>(colour)];
    return c.r * 65536L + c.g * 256L + c.b;
}

void AutocadUtil::autocadToRGB(long colour, int* red, int* green, int* blue)
{
    if (colour < 0 || colour > 255)
        return;
    const DxfRgb& c = dxfPalette()[static_cast<size_t>(colour)];
    *red = c.r;
    *green = c.g;
    *blue = c.b;
}

long AutocadUtil::rgbToAutocad(uint16_t red, uint16_t green, uint16_t blue)
{
    if (red == 0 && green == 0 && blue == 0)
        return 7;
    const int start = red == green && green == blue ? 250 : 1;
    int32_t best = 1000000000;
    long result = start;
    for (int n = start; n <= 255; ++n) {
        const DxfRgb& c = dxfPalette()[static_cast<size_t>(n)];
        const int32_t dr = c.r - red, dg = c.g - green, db = c.b - blue;
        const int32_t d = dr * dr + dg * dg + db * db;
        if (d == 0) {
            result = n;
            break;
        }
        if (d < best) {
            best = d;
            result = n;
        }
    }
    return result == 255 ? 7 : result;
}

std::string AutocadUtil::lineTypeName(int code)
{
    const auto& rows = dxfLineTypeRows();
    return code >= 0 && code < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(code)].name
                                                             : "";
}

int AutocadUtil::lineTypeCode(const std::string& name)
{
    const auto& rows = dxfLineTypeRows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (name == rows[i].name)
            return static_cast<int>(i);
    return -1;
}

// ---------------------------------------------------------------- reading

int32_t AutocadUtil::getLineCode(const std::string& line)
{
    return dxfLineCode(line);
}

bool AutocadUtil::getNextPolyline(std::istream& in, std::string* kind)
{
    std::string line;
    while (dxfRead(in, &line)) {
        for (const char* k : {"POLYLINE", "LWPOLYLINE", "LINE", "AcDb3dPolyline", "AcDbLine",
                              "AcDbPolyline"})
            if (line == k) {
                if (kind)
                    *kind = line;
                return true;
            }
    }
    return false;
}

bool AutocadUtil::getNextPoint(std::istream& in)
{
    return dxfSkipPast(in, "AcDbPoint");
}

bool AutocadUtil::getNextPolyfaceMesh(std::istream& in)
{
    return dxfSkipPast(in, "AcDbPolyFaceMesh");
}

bool AutocadUtil::getNextPolyfaceLineMesh(std::istream& in)
{
    std::string line;
    bool armed = false;
    while (dxfRead(in, &line)) {
        if (line == "POLYLINE")
            armed = true;
        if (armed && dxfTrim(line) == "70") {
            if (!dxfRead(in, &line))
                return false;
            if (dxfTrim(line) == "64")
                return true;
        }
    }
    return false;
}

void AutocadUtil::getPolylineProperties(std::istream& in, std::string* layer, std::string* lineType,
                                        int* colour, std::string* comment, double* elevation)
{
    comment->clear();
    std::string line;
    for (;;) {
        const std::istream::pos_type lineStart = in.tellg();
        if (!dxfRead(in, &line))
            return;
        const int32_t code = getLineCode(line);
        if (code >= 10 && code <= 39) {
            // A coordinate group belongs to the vertex readers: leave it to them, so a
            // LINE's start point is not mistaken for header values.
            in.clear();
            in.seekg(lineStart);
            return;
        }
        switch (code) {
        case 6:
            if (!dxfRead(in, lineType))
                return;
            break;
        case 8:
            if (!dxfRead(in, layer))
                return;
            break;
        case 62:
            if (!dxfRead(in, &line))
                return;
            *colour = static_cast<int>(std::strtol(line.c_str(), nullptr, 10));
            break;
        case 70:
        case 90:
            if (!dxfRead(in, &line))
                return;
            break;
        case 999:
            if (!dxfRead(in, &line))
                return;
            *comment += line + "\n";
            break;
        case 38:
            if (dxfRead(in, &line))
                *elevation = std::strtod(line.c_str(), nullptr);
            return;
        case 0:
            return;
        default:
            // Any other group: its value line is no group code.
            if (!dxfRead(in, &line))
                return;
            break;
        }
    }
}

bool AutocadUtil::getVertex(std::istream& in, double* x, double* y, double* z, std::string* comment,
                            std::string* kind)
{
    if (*kind == "POLYLINE" || *kind == "LWPOLYLINE" || *kind == "AcDb3dPolyline" ||
        *kind == "AcDbPolyline")
        return getVertexPolyline(in, x, y, z, comment, kind);
    if (*kind == "LINE" || *kind == "AcDbLine")
        return getVertexLine(in, x, y, z, comment);
    return false;
}

bool AutocadUtil::getVertexPolyline(std::istream& in, double* x, double* y, double* z,
                                    std::string* comment, std::string* kind)
{
    comment->clear();
    bool inVertex = false, haveValue = false;
    std::string line;
    while (dxfRead(in, &line)) {
        if (line == "SEQEND")
            return inVertex;
        if (line == "AcDb3dPolyline")
            *kind = "AcDb3dPolyline";
        if (line == "LWPOLYLINE" || *kind == "LWPOLYLINE") {
            *kind = "LWPOLYLINE";
            inVertex = true;
        }
        if (line == "AcDbPolyline" || *kind == "AcDbPolyline") {
            *kind = "AcDbPolyline";
            inVertex = true;
        }
        if ((line == "VERTEX" && *kind == "POLYLINE") ||
            (line == "AcDb3dPolylineVertex" && *kind == "AcDb3dPolyline"))
            inVertex = true;
        if (!inVertex || !dxfIntegerLooking(line))
            continue;
        const bool light = isLightKind(*kind);
        double v = 0;
        switch (getLineCode(line)) {
        case 0:
            if (light)
                return false;
            if (haveValue)
                return true;
            haveValue = true;
            break;
        case 10:
            if (!dxfReadReal(in, &v))
                return inVertex;
            *x = v;
            haveValue = true;
            break;
        case 20:
            if (!dxfReadReal(in, &v))
                return inVertex;
            *y = v;
            haveValue = true;
            if (light)
                return true;
            break;
        case 30:
            if (!dxfReadReal(in, &v))
                return inVertex;
            *z = v;
            haveValue = true;
            break;
        case 38:
            if (*kind == "LWPOLYLINE") {
                if (!dxfReadReal(in, &v))
                    return inVertex;
                *z = v;
            }
            break;
        case 210:
        case 220:
        case 230: {
            const int32_t code = getLineCode(line);
            if (!dxfReadReal(in, &v))
                return inVertex;
            *(code == 210 ? x : code == 220 ? y : z) = v;
            break;
        }
        case 999:
            if (!dxfRead(in, &line))
                return inVertex;
            *comment += line + "\n";
            break;
        default:
            break;
        }
    }
    return inVertex;
}

bool AutocadUtil::getVertexLWPolyline(std::istream& in, double* x, double* y, double* z,
                                      std::string* comment)
{
    *z = rememberedElevation();
    comment->clear();
    return dxfScanReals(
        in, comment, [](int32_t code) { return code == 10 || code == 20 || code == 38; },
        [&](int32_t code, double v) {
            if (code == 10) {
                *x = v;
            } else if (code == 20) {
                *y = v;
                return true;
            } else {
                *z = v;
                rememberedElevation() = v;
            }
            return false;
        });
}

bool AutocadUtil::getVertexLine(std::istream& in, double* x, double* y, double* z,
                                std::string* comment)
{
    comment->clear();
    return dxfScanReals(
        in, comment, [](int32_t code) { return code >= 10 && code <= 31 && code % 10 <= 1; },
        [&](int32_t code, double v) {
            *(code < 20 ? x : code < 30 ? y : z) = v;
            return code >= 30;
        });
}

bool AutocadUtil::getVertexPoint(std::istream& in, double* x, double* y, double* z)
{
    return dxfScanReals(
        in, nullptr, [](int32_t code) { return code == 10 || code == 20 || code == 30; },
        [&](int32_t code, double v) {
            *(code == 10 ? x : code == 20 ? y : z) = v;
            return code == 30;
        });
}

bool AutocadUtil::getPolyFaceMesh(std::istream& in, std::vector<double>* coordinates,
                                  std::vector<int32_t>* indices)
{
    std::string line;
    // Corners: three pairs right after each vertex marker.
    while (line != "AcDbFaceRecord") {
        if (!dxfRead(in, &line))
            return true;
        if (line != "AcDbPolyFaceMeshVertex")
            continue;
        double xyz[3];
        for (double& c : xyz) {
            std::string value;
            if (!dxfRead(in, &line) || !dxfRead(in, &value))
                return true;
            if (!dxfStrictReal(value, &c))
                return false;
        }
        coordinates->insert(coordinates->end(), xyz, xyz + 3);
    }
    // Faces: the groups 71 to 74 of each record, up to its group 0.
    for (;;) {
        if (line == "SEQEND")
            return true;
        if (line != "AcDbFaceRecord") {
            if (!dxfRead(in, &line))
                return true;
            continue;
        }
        DxfMeshRecord record;
        const DxfRecordRead read = dxfReadMeshRecord(in, &record);
        if (read == DxfRecordRead::NotANumber)
            return false;
        if (read == DxfRecordRead::Ended)
            return true; // a record cut short appends nothing
        if (record.corners >= 3)
            dxfAddFace(indices, record);
        if (!dxfRead(in, &line))
            return true;
    }
}

bool AutocadUtil::getPolyFaceLineMesh(std::istream& in, std::vector<double>* coordinates,
                                      std::vector<int32_t>* indices)
{
    // Records from VERTEX to the next group 0: corners carry flag 64, faces flag 128
    // without 64, so a corner at the origin is still a corner.
    std::string line;
    if (!dxfRead(in, &line))
        return true;
    for (;;) {
        if (line == "SEQEND")
            return true;
        if (dxfTrim(line) != "VERTEX") {
            if (!dxfRead(in, &line))
                return true;
            continue;
        }
        DxfMeshRecord record;
        const DxfRecordRead read = dxfReadMeshRecord(in, &record);
        if (read == DxfRecordRead::NotANumber)
            return false;
        if (read == DxfRecordRead::Ended)
            return true;
        if (record.flags & 64)
            coordinates->insert(coordinates->end(), record.xyz, record.xyz + 3);
        else if (record.flags & 128)
            dxfAddFace(indices, record);
        if (!dxfRead(in, &line))
            return true;
    }
}
