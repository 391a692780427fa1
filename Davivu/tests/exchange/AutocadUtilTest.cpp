#include "exchange/AutocadUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

class DxfProbe : public AutocadUtil {
public:
    using AutocadUtil::getLineCode;
};

// The lines of DXF text; every line must end in CR LF.
std::vector<std::string> dxfLines(const std::string& text)
{
    std::vector<std::string> out;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find("\r\n", at);
        EXPECT_NE(end, std::string::npos) << "line without CR LF at " << at;
        if (end == std::string::npos)
            break;
        out.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

std::string joinCrLf(const std::vector<std::string>& lines)
{
    std::string s;
    for (const auto& l : lines)
        s += l + "\r\n";
    return s;
}

TEST(AutocadColours, RgbToIndex)
{
    struct Case {
        int r, g, b;
        long index;
    };
    for (const Case c : {Case{0, 0, 0, 7}, Case{255, 255, 255, 7}, Case{255, 0, 0, 1},
                         Case{128, 128, 128, 251}, Case{1, 1, 1, 250}, Case{10, 0, 0, 7},
                         Case{0, 0, 128, 174}, Case{100, 150, 200, 143}, Case{254, 255, 255, 7}})
        EXPECT_EQ(AutocadUtil::rgbToAutocad(c.r, c.g, c.b), c.index) << c.r << "," << c.g << "," << c.b;
}

TEST(AutocadColours, IndexToRgb)
{
    struct Case {
        long index, packed;
    };
    for (const Case c : {Case{1, 16711680}, Case{5, 255}, Case{7, 0}, Case{30, 16744448},
                         Case{256, 256}, Case{-1, -1}, Case{10, 0xFF0000}, Case{11, 0xFF8080},
                         Case{12, 0xA60000}, Case{21, 0xFF9F80}, Case{249, 0x261318},
                         Case{250, 0x545454}, Case{255, 0xFFFFFF}})
        EXPECT_EQ(AutocadUtil::autocadToColorRef(c.index), c.packed) << c.index;
    int r = 9, g = 9, b = 9;
    AutocadUtil::autocadToRGB(7, &r, &g, &b);
    EXPECT_EQ(r + g + b, 0);
    r = g = b = 9;
    AutocadUtil::autocadToRGB(-3, &r, &g, &b);
    AutocadUtil::autocadToRGB(300, &r, &g, &b);
    EXPECT_EQ(r + g + b, 27);
}

TEST(AutocadWriting, HeaderTablesAndFooter)
{
    std::ostringstream out;
    AutocadUtil::createHeader(out);
    AutocadUtil::createFooter(out);
    const std::vector<std::string> lines = dxfLines(out.str());
    const std::vector<std::string> start = {"  0", "SECTION", "  2", "HEADER", "  0", "ENDSEC", "  0",
                                            "SECTION", "  2", "TABLES", "  0", "TABLE", "  2", "LTYPE",
                                            "  0", "LTYPE", "  2", "LINE_SOLID", " 70", "  0", "  3",
                                            "Solid line", " 72", " 65", " 73", "  0", " 40", "0.000000",
                                            "  0", "LTYPE", "  2", "LINE_DOT"};
    ASSERT_GT(lines.size(), start.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + start.size()), start);
    const std::string text = out.str();
    EXPECT_NE(text.find(joinCrLf({"LINE_LONG_DASH", " 70", "  0", "  3", "Just long dashs (.5x)__ __",
                                  " 72", " 65", " 73", "  2", " 40", "0.500000", " 49", "-0.250000",
                                  " 49", "0.250000", "  0", "ENDTAB"})),
              std::string::npos);
    EXPECT_NE(text.find(joinCrLf({"  0", "STYLE", "  2", "TimesBoldItalic", "  3", "TIMES.TTF", " 70",
                                  "  0", " 71", "  0", " 40", "0.000000", " 41", "1.000000", " 42",
                                  "0.300000", " 50", "0.000000", "  0", "ENDTAB", "  0", "TABLE", "  2",
                                  "DIMSTYLE", "  0", "ENDTAB", "  0", "ENDSEC", "  0", "SECTION", "  2",
                                  "ENTITIES", "  0", "ENDSEC", "  0", "EOF"})),
              std::string::npos);
    size_t styles = 0;
    for (const auto& l : lines)
        styles += l == "STYLE";
    EXPECT_EQ(styles, 13u); // the table and its twelve entries
}

TEST(AutocadWriting, VertexChangesTheNumberFormatForGood)
{
    std::ostringstream out;
    for (int p = 0; p < 2; ++p) {
        AutocadUtil::startPolyline(out, "L1", "LINE_DASH", 1.0, 3, p == 1, "", p == 1);
        AutocadUtil::addVertex(out, "L1", 1.5, -2, 3, p == 1, "");
        AutocadUtil::endPolyline(out);
    }
    const std::string zeros = "1.000000000000000";
    const std::vector<std::string> expected = {
        "  0", "POLYLINE", "  6", "LINE_DASH", "  8", "L1", " 40", "1", " 41", "1", " 62", "3", " 66",
        "     1", " 70", "     0", "  0", "VERTEX", "  8", "L1", " 70", "    0", " 10",
        "1.500000000000000", " 20", "-2.000000000000000", "  0", "SEQEND",
        "  0", "POLYLINE", "  6", "LINE_DASH", "  8", "L1", " 40", zeros, " 41", zeros, " 62", "3", " 66",
        "     1", " 70", "     9", "  0", "VERTEX", "  8", "L1", " 70", "    32", " 10",
        "1.500000000000000", " 20", "-2.000000000000000", " 30", "3.000000000000000", "  0", "SEQEND"};
    EXPECT_EQ(dxfLines(out.str()), expected);

    // Extra texts: the polyline's gets a line end, the vertex's carries its own.
    std::ostringstream extra;
    AutocadUtil::startPolyline(extra, "A", "LINE_SOLID", 0, 1, true, "999\r\nnote", false);
    AutocadUtil::addVertex(extra, "A", 0, 0, 0, false, "999\r\nv\r\n");
    const std::vector<std::string> lines = dxfLines(extra.str());
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 15, lines.begin() + 22),
              (std::vector<std::string>{"     8", "999", "note", "  0", "VERTEX", "999", "v"}));
}

TEST(AutocadWriting, TextAndTriangle)
{
    for (double rotation : {0.0, 30.0, std::numeric_limits<double>::quiet_NaN()}) {
        std::ostringstream out;
        AutocadUtil::writeText(out, "T", 1, 2, 3, rotation, 2.5, 4, "", 1, 2, "Hi");
        const std::vector<std::string> lines = dxfLines(out.str());
        std::vector<std::string> expected = {"  0", "TEXT", "  1", "Hi", "  8", "T", " 10", "1", " 20", "2",
                                             " 30", "3", " 11", "1", " 21", "2", " 31", "3", " 40", "2.5"};
        if (rotation != 0) {
            std::ostringstream r;
            r << rotation;
            expected.insert(expected.end(), {" 50", r.str()});
        }
        expected.insert(expected.end(), {" 62", "4", " 72", "1", " 73", "2"});
        EXPECT_EQ(lines, expected);
    }
    std::ostringstream face;
    AutocadUtil::header3DFace(face, "F", 2);
    AutocadUtil::addTriangle(face, 1, 2, 3, 4, 5, 6, 7, 8, 9);
    EXPECT_EQ(dxfLines(face.str()),
              (std::vector<std::string>{"  0", "3DFACE", "  8", "F", " 62", "2", " 10", "1", " 20", "2",
                                        " 30", "3", " 11", "4", " 21", "5", " 31", "6", " 12", "7",
                                        " 22", "8", " 32", "9", " 13", "7", " 23", "8", " 33", "9"}));
}

TEST(AutocadReading, LineCodes)
{
    struct Case {
        const char* line;
        int32_t code;
    };
    for (const Case c : {Case{" 10", 10}, Case{"62.7", 62}, Case{"0.0", 0}, Case{"  0", 0},
                         Case{"0.5", -1}, Case{"AcDbLine", -1}, Case{"00", -1}, Case{"", -1},
                         Case{"330", 330}})
        EXPECT_EQ(DxfProbe::getLineCode(c.line), c.code) << c.line;
}

TEST(AutocadReading, LineEnds)
{
    std::istringstream in(joinCrLf({" 10", "0.0", " 20", "0.0", " 30", "0.0", " 11", "1.0", " 21", "2.0",
                                    " 31", "3.0", "  0", "LINE"}));
    double x = 9, y = 9, z = 9;
    std::string comment = "old";
    ASSERT_TRUE(AutocadUtil::getVertexLine(in, &x, &y, &z, &comment));
    EXPECT_EQ(x + y + z, 0);
    EXPECT_TRUE(comment.empty());
    ASSERT_TRUE(AutocadUtil::getVertexLine(in, &x, &y, &z, &comment));
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);
    EXPECT_EQ(z, 3);
    EXPECT_FALSE(AutocadUtil::getVertexLine(in, &x, &y, &z, &comment));

    std::istringstream layered(joinCrLf({"  8", "0", " 10", "5.0"}));
    x = 9;
    EXPECT_FALSE(AutocadUtil::getVertexLine(layered, &x, &y, &z, &comment));
    EXPECT_EQ(x, 9);
}

TEST(AutocadReading, ClassicPolylineVertexOnLayerZero)
{
    std::istringstream in(joinCrLf({"POLYLINE", "  8", "0", " 66", "1", " 70", "8", "  0", "VERTEX", "  8",
                                    "0", " 10", "1.0", " 20", "2.0", " 30", "3.0", " 70", "32", "  0",
                                    "VERTEX", "  8", "0", " 999", "note", " 10", "4.0", " 20", "5.0",
                                    " 30", "6.0", "  0", "SEQEND", "  0", "EOF"}));
    std::string kind;
    ASSERT_TRUE(AutocadUtil::getNextPolyline(in, &kind));
    EXPECT_EQ(kind, "POLYLINE");
    double x = 0, y = 0, z = 0;
    std::string comment;
    std::vector<double> got;
    while (AutocadUtil::getVertex(in, &x, &y, &z, &comment, &kind))
        got.insert(got.end(), {x, y, z});
    EXPECT_EQ(got, (std::vector<double>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(comment, "");
}

TEST(AutocadReading, LightPolylineKeepsTheExtrusionAfterItsLastVertex)
{
    // A flags value "0" would read as group 0 and end the polyline: none here.
    std::istringstream in(joinCrLf({"  0", "LWPOLYLINE", "  8", "walls", " 90", "2", " 10",
                                    "1.0", " 20", "2.0", " 10", "3.0", " 20", "4.0", "210", "0.0", "220",
                                    "0.0", "230", "-1.0", "  0", "EOF"}));
    std::string kind;
    ASSERT_TRUE(AutocadUtil::getNextPolyline(in, &kind));
    double x = 0, y = 0, z = 0;
    std::string comment;
    std::vector<double> got;
    while (AutocadUtil::getVertex(in, &x, &y, &z, &comment, &kind))
        got.insert(got.end(), {x, y});
    EXPECT_EQ(got, (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(z, -1);
}

// A polyface mesh of four corners, one at the origin, and one four-cornered face.
std::vector<std::string> polyfaceByFlags(const std::string& badCorner)
{
    std::vector<std::string> lines = {"  0", "POLYLINE", "  8", "0", " 66", "1", " 70", "64", " 71", "4",
                                      " 72", "1"};
    const double corners[4][3] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 5}};
    for (int c = 0; c < 4; ++c) {
        lines.insert(lines.end(), {"  0", "VERTEX", "  8", "0"});
        for (int a = 0; a < 3; ++a) {
            std::ostringstream v;
            v << corners[c][a];
            lines.insert(lines.end(), {" " + std::to_string((a + 1) * 10), c == 2 && a == 0 && !badCorner.empty()
                                                                              ? badCorner
                                                                              : v.str()});
        }
        lines.insert(lines.end(), {" 70", "192"});
    }
    lines.insert(lines.end(), {"  0", "VERTEX", "  8", "0", " 10", "0", " 20", "0", " 30", "0", " 70",
                               "128", " 71", "1", " 72", "2", " 73", "3", " 74", "-4", "  0", "SEQEND",
                               "  0", "EOF"});
    return lines;
}

TEST(AutocadReading, PolyfaceByFlagsKeepsTheOriginAndSplitsQuads)
{
    std::istringstream in(joinCrLf(polyfaceByFlags("")));
    ASSERT_TRUE(AutocadUtil::getNextPolyfaceLineMesh(in));
    std::vector<double> xyz;
    std::vector<int32_t> faces;
    EXPECT_TRUE(AutocadUtil::getPolyFaceLineMesh(in, &xyz, &faces));
    EXPECT_EQ(xyz, (std::vector<double>{0, 0, 0, 10, 0, 0, 10, 10, 0, 0, 10, 5}));
    EXPECT_EQ(faces, (std::vector<int32_t>{1, 2, 3, 1, 3, -4}));
    EXPECT_FALSE(AutocadUtil::getNextPolyfaceLineMesh(in));
}

TEST(AutocadReading, PolyfaceValueThatIsNoNumberEndsTheMesh)
{
    std::istringstream in(joinCrLf(polyfaceByFlags("ten")));
    ASSERT_TRUE(AutocadUtil::getNextPolyfaceLineMesh(in));
    std::vector<double> xyz;
    std::vector<int32_t> faces;
    EXPECT_FALSE(AutocadUtil::getPolyFaceLineMesh(in, &xyz, &faces));
    EXPECT_EQ(xyz, (std::vector<double>{0, 0, 0, 10, 0, 0}));
    EXPECT_TRUE(faces.empty());
}

TEST(AutocadReading, PolyfaceBySubclassMarkers)
{
    std::vector<std::string> lines = {"  0", "POLYLINE", "100", "AcDbPolyFaceMesh", " 70", "64"};
    const double corners[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (const auto& c : corners) {
        lines.insert(lines.end(), {"  0", "VERTEX", "  8", "0", "100", "AcDbVertex", "100",
                                   "AcDbPolyFaceMeshVertex"});
        for (int a = 0; a < 3; ++a) {
            std::ostringstream v;
            v << c[a];
            lines.insert(lines.end(), {" " + std::to_string((a + 1) * 10), v.str()});
        }
        lines.insert(lines.end(), {" 70", "192"});
    }
    lines.insert(lines.end(), {"  0", "VERTEX", "  8", "0", "100", "AcDbFaceRecord", " 10", "0", " 20",
                               "0", " 30", "0", " 70", "128", " 71", "1", " 72", "2", " 73", "3", " 74",
                               "4", "  0", "SEQEND", "  0", "EOF"});
    std::istringstream in(joinCrLf(lines));
    ASSERT_TRUE(AutocadUtil::getNextPolyfaceMesh(in));
    std::vector<double> xyz;
    std::vector<int32_t> faces;
    EXPECT_TRUE(AutocadUtil::getPolyFaceMesh(in, &xyz, &faces));
    EXPECT_EQ(xyz.size(), 12u);
    EXPECT_EQ(faces, (std::vector<int32_t>{1, 2, 3, 1, 3, 4}));

    // A face record cut short by the end of the input appends nothing.
    lines.resize(lines.size() - 8);
    std::istringstream cut(joinCrLf(lines));
    ASSERT_TRUE(AutocadUtil::getNextPolyfaceMesh(cut));
    xyz.clear();
    faces.clear();
    AutocadUtil::getPolyFaceMesh(cut, &xyz, &faces);
    EXPECT_EQ(xyz.size(), 12u);
    EXPECT_TRUE(faces.empty());
}

} // namespace
