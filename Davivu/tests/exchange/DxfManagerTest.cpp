#include "exchange/DxfManager.h"

#include "DistributionPython.h"
#include "exchange/AutocadUtil.h"
#include "exchange/CadDxfObject.h"
#include "polygons/KelPolyLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class DxfExchangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("dxf_exchange_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string file(const std::string& name) const { return (dir / name).string(); }

    std::string writeText(const std::string& name, const std::string& text) const
    {
        std::ofstream(file(name), std::ios::binary) << text;
        return file(name);
    }

    fs::path dir;
};

using Records = std::vector<std::unique_ptr<CadDxfObject>>;

Records own(const std::vector<CadDxfObject*>& raw)
{
    Records r;
    for (CadDxfObject* o : raw)
        r.emplace_back(o);
    return r;
}

std::vector<std::vector<double>> pointsOf(const CadDxfObject& o, std::vector<int32_t>* keys = nullptr)
{
    KelPolyLine line;
    o.getPolyline(&line);
    std::vector<std::vector<double>> out;
    for (int32_t i = 0; i < line.size(); ++i) {
        double x, y, z;
        int32_t key;
        line.getPoint(i, &x, &y, &z, &key);
        out.push_back({x, y, z});
        if (keys)
            keys->push_back(key);
    }
    return out;
}

// Five objects i = 0..4: a line of i + 2 points with keys 100 i + j, one snap entry per
// point (the second point snapped to a target named "edge k" with a blank in it).
Records fiveObjects()
{
    Records out;
    for (int i = 0; i < 5; ++i) {
        KelPolyLine line;
        for (int j = 0; j < i + 2; ++j)
            line.addPoint(1000.5 * i + j, 20.25 * j, -3.0 * i, 100 * i + j);
        auto o = std::make_unique<CadDxfObject>(line, "Layer " + std::to_string(i), "T" + std::to_string(i),
                                                i, 255, 0, 0, "first\nsecond " + std::to_string(i));
        o->setThickness(12345.678, 0.5 * i);
        o->setLink("link" + std::to_string(i), "prev" + std::to_string(i), "next" + std::to_string(i));
        for (int j = 0; j < i + 2; ++j) {
            if (j == 1)
                o->addSnapInformation(true, 7.0 + i, 8.0, 9.0, 3, 4, 5, 6, "edge " + std::to_string(i), "B",
                                      0.25, 0.75);
            else
                o->addSnapInformation(false, 0, 0, 0, -1, -1, -1, -1, "", "", -1, -1);
        }
        out.push_back(std::move(o));
    }
    return out;
}

std::vector<CadDxfObject*> raw(const Records& r)
{
    std::vector<CadDxfObject*> out;
    for (const auto& o : r)
        out.push_back(o.get());
    return out;
}

TEST_F(DxfExchangeTest, RoundTripKeepsObjectData)
{
    const Records written = fiveObjects();
    int32_t progress = -1;
    DxfManager().writeDxfLine(raw(written), file("five.dxf"), true, false, &progress);
    EXPECT_EQ(progress, 800);

    bool twoPoints = false;
    const Records read = own(DxfManager().readDxfLine(file("five.dxf"), &twoPoints));
    ASSERT_EQ(read.size(), 5u);
    EXPECT_FALSE(twoPoints);
    for (int i = 0; i < 5; ++i) {
        const CadDxfObject& o = *read[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(o.getName(), "Layer " + std::to_string(i));
        EXPECT_EQ(o.getTag(), "T" + std::to_string(i));
        // The line break travels as a blank.
        EXPECT_EQ(o.getComment(), "first second " + std::to_string(i));
        EXPECT_EQ(o.getLineType(), i);
        EXPECT_EQ(o.getLinkName(), "link" + std::to_string(i));
        EXPECT_EQ(o.getLinkPrevious(), "prev" + std::to_string(i));
        EXPECT_EQ(o.getLinkNext(), "next" + std::to_string(i));
        EXPECT_DOUBLE_EQ(o.getThickBack(), 12345.7);
        EXPECT_DOUBLE_EQ(o.getThickFront(), 0.5 * i);
        int r, g, b;
        o.getColor(&r, &g, &b);
        EXPECT_EQ(r * 65536 + g * 256 + b, 0xFF0000);
        std::vector<int32_t> keys;
        const auto pts = pointsOf(o, &keys);
        ASSERT_EQ(pts.size(), static_cast<size_t>(i + 2));
        for (int j = 0; j < i + 2; ++j) {
            EXPECT_DOUBLE_EQ(pts[j][0], 1000.5 * i + j);
            EXPECT_DOUBLE_EQ(pts[j][1], 20.25 * j);
            EXPECT_DOUBLE_EQ(pts[j][2], -3.0 * i);
            EXPECT_EQ(keys[j], 100 * i + j);
        }
        ASSERT_EQ(o.snapCount(), i + 2);
        EXPECT_FALSE(o.isSnapped(0));
        ASSERT_TRUE(o.isSnapped(1));
        bool exact;
        double x, y, z, posA, posB;
        int32_t ta, tb, ca, cb;
        std::string oa, ob;
        o.getSnapInformation(1, &exact, &x, &y, &z, &ta, &tb, &ca, &cb, &oa, &ob, &posA, &posB);
        EXPECT_TRUE(exact);
        EXPECT_EQ(x, 7.0 + i);
        EXPECT_EQ(y + z, 17.0);
        EXPECT_EQ(ta, 3);
        EXPECT_EQ(tb, 4);
        EXPECT_EQ(ca, 5);
        EXPECT_EQ(cb, 6);
        EXPECT_EQ(oa, "edge"); // first word only
        EXPECT_EQ(ob, "B");
        EXPECT_EQ(posA, 0.25);
        EXPECT_EQ(posB, 0.75);
    }
}

TEST_F(DxfExchangeTest, ProgressIsTheShareOfRecordsBeforeTheLast)
{
    for (int n : {1, 2, 3, 4}) {
        const Records all = fiveObjects();
        std::vector<CadDxfObject*> some = raw(all);
        some.resize(static_cast<size_t>(n));
        int32_t progress = -1;
        DxfManager().writeDxfLine(some, file("p.dxf"), false, false, &progress);
        EXPECT_EQ(progress, 1000 * (n - 1) / n) << n;
    }
}

TEST_F(DxfExchangeTest, ValuesWithLineBreaksKeepTheGroupPairs)
{
    KelPolyLine line;
    line.addPoint(0.0, 0.0, 0.0);
    line.addPoint(1.0, 1.0, 1.0);
    CadDxfObject o(line, "L", "tag\r\nwith break", 0, 0, 0, 0, "a\nb");
    o.setLink("x\ny", "", "");
    DxfManager().writeDxfLine({&o}, file("b.dxf"), false, false, nullptr);
    std::ifstream in(file("b.dxf"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    // Every line ends in CR LF and every marked line sits under a 999 group code.
    std::vector<std::string> lines;
    for (size_t at = 0; at < s.size();) {
        const size_t end = s.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        lines.push_back(s.substr(at, end - at));
        at = end + 2;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].find('\n'), std::string::npos);
        if (lines[i].rfind("<Moravel Object>", 0) == 0) {
            ASSERT_GT(i, 0u);
            EXPECT_EQ(lines[i - 1], "999") << i;
        }
    }
    const Records read = own(DxfManager().readDxfLine(file("b.dxf"), nullptr));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->getTag(), "tag  with break");
    EXPECT_EQ(read[0]->getComment(), "a b");
    EXPECT_EQ(read[0]->getLinkName(), "x y");
    EXPECT_EQ(pointsOf(*read[0]).size(), 2u);
}

TEST_F(DxfExchangeTest, SnappedExportKeepsTheObjectsOwnPoints)
{
    KelPolyLine line;
    line.addPoint(1, 2, 3, 11);
    line.addPoint(4, 5, 6, 12);
    CadDxfObject o(line, "S", "", 1, 0, 255, 0, "");
    o.addSnapInformation(false, 0, 0, 0, -1, -1, -1, -1, "", "", -1, -1);
    o.addSnapInformation(true, 40, 50, 60, 2, 2, 2, 2, "t", "u", 1, 2);
    const std::string path = file("s.dxf");
    DxfManager().writeDxfLine({&o}, path, false, true, nullptr);

    // The vertices themselves (as any DXF reader sees them) sit at the snap position.
    std::ifstream in(path);
    std::string kind;
    ASSERT_TRUE(AutocadUtil::getNextPolyline(in, &kind));
    std::string layer, lt, comment;
    int colour = 0;
    double elevation = 0;
    AutocadUtil::getPolylineProperties(in, &layer, &lt, &colour, &comment, &elevation);
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(AutocadUtil::getVertex(in, &x, &y, &z, &comment, &kind));
    EXPECT_EQ(x + y + z, 6);
    ASSERT_TRUE(AutocadUtil::getVertex(in, &x, &y, &z, &comment, &kind));
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 50);
    EXPECT_EQ(z, 60);

    const Records read = own(DxfManager().readDxfLine(path, nullptr));
    ASSERT_EQ(read.size(), 1u);
    std::vector<int32_t> keys;
    EXPECT_EQ(pointsOf(*read[0], &keys), (std::vector<std::vector<double>>{{1, 2, 3}, {4, 5, 6}}));
    EXPECT_EQ(keys, (std::vector<int32_t>{11, 12}));
    EXPECT_TRUE(read[0]->isSnapped(1));
    EXPECT_EQ(read[0]->getLineType(), 1);
}

const char* kLineHeader = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";

TEST_F(DxfExchangeTest, R12LineGivesBothEnds)
{
    struct Case {
        std::string start;
        std::vector<double> first;
    };
    for (const Case& c : {Case{"0.0", {0, 0, 0}}, Case{"2.5", {2.5, 0, 0}}}) {
        const std::string path =
            writeText("line.dxf", std::string(kLineHeader) + "  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n" + c.start +
                                      "\r\n 20\r\n0.0\r\n 30\r\n0.0\r\n 11\r\n1.0\r\n 21\r\n0.0\r\n 31\r\n0.0\r\n  0\r\nENDSEC\r\n");
        bool two = false;
        const Records read = own(DxfManager().readDxfLine(path, &two));
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(pointsOf(*read[0]), (std::vector<std::vector<double>>{c.first, {1, 0, 0}})) << c.start;
        EXPECT_TRUE(two);
        EXPECT_EQ(read[0]->getName(), "0");
    }
}

TEST_F(DxfExchangeTest, ForeignPolylinesTakeLayersAndCarryColours)
{
    const std::string path = writeText(
        "foreign.dxf",
        std::string(kLineHeader) +
            "  0\r\nPOLYLINE\r\n  8\r\nRoads\r\n  6\r\nLINE_DASH\r\n 62\r\n1\r\n 66\r\n1\r\n 70\r\n8\r\n"
            "  0\r\nVERTEX\r\n  8\r\nRoads\r\n 10\r\n1\r\n 20\r\n2\r\n 30\r\n3\r\n"
            "  0\r\nVERTEX\r\n  8\r\nRoads\r\n 10\r\n4\r\n 20\r\n5\r\n 30\r\n6\r\n  0\r\nSEQEND\r\n"
            "  0\r\nPOLYLINE\r\n  8\r\nRivers\r\n 66\r\n1\r\n 70\r\n8\r\n"
            "  0\r\nVERTEX\r\n  8\r\nRivers\r\n 10\r\n7\r\n 20\r\n8\r\n 30\r\n9\r\n  0\r\nSEQEND\r\n"
            "  0\r\nPOLYLINE\r\n  8\r\nWells\r\n 62\r\n256\r\n 66\r\n1\r\n 70\r\n8\r\n"
            "  0\r\nVERTEX\r\n  8\r\nWells\r\n 10\r\n0\r\n 20\r\n0\r\n 30\r\n0\r\n  0\r\nSEQEND\r\n"
            "  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
    bool two = true;
    const Records read = own(DxfManager().readDxfLine(path, &two));
    ASSERT_EQ(read.size(), 3u);
    EXPECT_FALSE(two);
    const char* names[3] = {"Roads", "Rivers", "Wells"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(read[i]->getName(), names[i]);
        EXPECT_EQ(read[i]->getTag(), "");
        EXPECT_EQ(read[i]->getThickBack() + read[i]->getThickFront(), 0);
        EXPECT_EQ(read[i]->getLinkName() + read[i]->getLinkPrevious() + read[i]->getLinkNext(), "");
        EXPECT_EQ(read[i]->snapCount(), 0);
        EXPECT_EQ(read[i]->getLineType(), 2); // carried from the first
        int r, g, b;
        read[i]->getColor(&r, &g, &b);
        EXPECT_EQ(r * 65536 + g * 256 + b, 0xFF0000) << i; // colour 1 carried on
    }
    EXPECT_EQ(pointsOf(*read[0]), (std::vector<std::vector<double>>{{1, 2, 3}, {4, 5, 6}}));
    EXPECT_EQ(pointsOf(*read[1]), (std::vector<std::vector<double>>{{7, 8, 9}}));
}

TEST_F(DxfExchangeTest, MissingFilesGiveNothing)
{
    const std::string missing = file("none/missing.dxf");
    EXPECT_TRUE(DxfManager().readDxfLine(missing, nullptr).empty());
    EXPECT_TRUE(DxfManager().readDxfPoint(missing).empty());
    std::vector<std::vector<double>> c(1);
    std::vector<std::vector<int32_t>> i(1);
    DxfManager().readDxfPolyFace(missing, c, i);
    DxfManager().readDxfPolyFaceLines(writeText("empty.dxf", ""), c, i);
    EXPECT_EQ(c.size(), 1u); // not emptied, nothing appended
    EXPECT_EQ(i.size(), 1u);
    KelPolyLine line;
    line.addPoint(0.0, 0.0, 0.0);
    CadDxfObject o(line, "L", "", 0, 0, 0, 0, "");
    DxfManager().writeDxfLine({&o}, missing, false, false, nullptr);
    EXPECT_FALSE(fs::exists(missing));
}

// Our file read by ezdxf: five 3D polylines on their layers with their vertices.
TEST_F(DxfExchangeTest, EzdxfReadsTheExportedPolylines)
{
    const Records written = fiveObjects();
    const std::string path = file("five.dxf");
    DxfManager().writeDxfLine(raw(written), path, false, false, nullptr);
    const std::string script = writeText("read.py", R"(import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace():
    print(e.dxftype(), e.dxf.layer, e.is_3d_polyline if e.dxftype() == "POLYLINE" else "-",
          ";".join("%.6f,%.6f,%.6f" % tuple(v.dxf.location) for v in e.vertices))
)");
    std::string out, errors;
    ASSERT_TRUE(kel::test::runPythonScript(script, {path}, out, errors)) << errors;
    std::istringstream lines(out);
    std::string line;
    int i = 0;
    while (std::getline(lines, line)) {
        ASSERT_LT(i, 5) << line;
        std::string expected = "POLYLINE Layer " + std::to_string(i) + " True ";
        for (int j = 0; j < i + 2; ++j) {
            char buf[128];
            std::snprintf(buf, sizeof buf, "%s%.6f,%.6f,%.6f", j ? ";" : "", 1000.5 * i + j, 20.25 * j, -3.0 * i);
            expected += buf;
        }
        EXPECT_EQ(line, expected);
        ++i;
    }
    EXPECT_EQ(i, 5);
}

// A file written by ezdxf: every entity kind the readers take.
TEST_F(DxfExchangeTest, ReadsWhatEzdxfWrites)
{
    const std::string path = file("ez.dxf");
    const std::string script = writeText("write.py", R"(import sys, ezdxf
doc = ezdxf.new("R2010")
msp = doc.modelspace()
msp.add_lwpolyline([(1, 2), (3, 4), (5, -6)], dxfattribs={"layer": "lw", "elevation": 7, "extrusion": (0, 0, -1)})
msp.add_polyline3d([(1, 1, 1), (2, 3, 4), (-5, 6, 7.5)], dxfattribs={"layer": "p3"})
msp.add_line((10, 20, 30), (40, 50, 60), dxfattribs={"layer": "ln"})
msp.add_point((1.5, 2.5, 3.5))
msp.add_point((-4, 0, 8))
mesh = msp.add_polyface()
mesh.append_face([(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)])
mesh.append_face([(0, 0, 0), (1, 0, 0), (0, 0, 1)])
mesh.optimize()
for v in mesh.vertices:
    if v.is_poly_face_mesh_vertex:
        print("%g %g %g" % tuple(v.dxf.location))
doc.saveas(sys.argv[1])
)");
    std::string out, errors;
    ASSERT_TRUE(kel::test::runPythonScript(script, {path}, out, errors)) << errors;

    const Records read = own(DxfManager().readDxfLine(path, nullptr));
    std::vector<std::vector<std::vector<double>>> byLayer;
    std::vector<std::string> layers;
    for (const auto& r : read)
        if (r->getName() == "lw" || r->getName() == "p3" || r->getName() == "ln") {
            layers.push_back(r->getName());
            byLayer.push_back(pointsOf(*r));
        }
    ASSERT_EQ(layers, (std::vector<std::string>{"lw", "p3", "ln"}));
    // (px, py, pz) in the frame of (0, 0, -1) is (-px, py, -pz).
    EXPECT_EQ(byLayer[0], (std::vector<std::vector<double>>{{-1, 2, -7}, {-3, 4, -7}, {-5, -6, -7}}));
    EXPECT_EQ(byLayer[1], (std::vector<std::vector<double>>{{1, 1, 1}, {2, 3, 4}, {-5, 6, 7.5}}));
    EXPECT_EQ(byLayer[2], (std::vector<std::vector<double>>{{10, 20, 30}, {40, 50, 60}}));

    EXPECT_EQ(DxfManager().readDxfPoint(path), (std::vector<double>{1.5, 2.5, 3.5, -4, 0, 8}));

    std::vector<std::vector<double>> coords;
    std::vector<std::vector<int32_t>> indices;
    DxfManager().readDxfPolyFace(path, coords, indices);
    ASSERT_EQ(coords.size(), 1u);
    std::vector<double> expected;
    std::istringstream vs(out);
    for (double v; vs >> v;)
        expected.push_back(v);
    ASSERT_EQ(expected.size(), 15u); // five corners, the origin among them
    EXPECT_EQ(coords[0], expected);
    // The quad gives two triangles, the triangle one; all indices name corners.
    ASSERT_EQ(indices[0].size(), 9u);
    for (int32_t ix : indices[0]) {
        EXPECT_GE(std::abs(ix), 1);
        EXPECT_LE(std::abs(ix), 5);
    }
}

} // namespace
