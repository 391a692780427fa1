#include "plot/DxfDriver2D.h"
#include "plot/DxfDriver3D.h"
#include "plot/DxfPlotDriver.h"

#include "exchange/AutocadUtil.h"

#include "FlatFileTestSupport.h"
#include "PlotFixturePage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using flatfiles::test::TempDir;
using plottest::countKind;
using plottest::fieldsOf;
using plottest::kInchPerMetre;
using plottest::readAll;
using plottest::verticesOf;

std::vector<std::string> entitiesOf(const TempDir& dir, const std::string& path)
{
    std::vector<std::string> entities;
    std::string errors;
    EXPECT_TRUE(plottest::ezdxfEntities(dir.path().string(), path, &entities, &errors))
        << errors;
    return entities;
}

// The checks shared by both 2D writers on the fixture page in paper coordinates.
void expectPaperFixture(const std::vector<std::string>& entities)
{
    EXPECT_EQ(countKind(entities, "POLYLINE"), 9);
    int vertices = 0, solids = 0, texts = 0;
    bool segmentFound = false;
    for (const std::string& e : entities) {
        const auto f = fieldsOf(e);
        if (f[0] == "POLYLINE") {
            vertices += std::stoi(f[4]);
            EXPECT_EQ(f[3], "0") << e;  // 2D
            const auto v = verticesOf(e);
            if (f[2] == "1" && std::abs(v.front()[0] - 50 * kInchPerMetre) < 1e-5) {
                segmentFound = true;
                ASSERT_EQ(v.size(), 2u);
                EXPECT_NEAR(v[0][1], 30 * kInchPerMetre, 1e-5);
                EXPECT_NEAR(v[1][0], 150 * kInchPerMetre, 1e-5);
                EXPECT_NEAR(v[1][1], 70 * kInchPerMetre, 1e-5);
            }
        } else if (f[0] == "SOLID") {
            ++solids;
            EXPECT_EQ(f[2], "5") << e;
        } else if (f[0] == "TEXT") {
            ++texts;
            EXPECT_EQ(f[3], "0.200000");
            EXPECT_EQ(e.substr(e.size() - 7), "Cu 1.25");
        }
    }
    EXPECT_EQ(vertices, 18);
    EXPECT_EQ(solids, 2);
    EXPECT_EQ(texts, 1);
    EXPECT_TRUE(segmentFound);
}

TEST(DxfDrivers, ShortPolylineHelpersKeepTheStreamFormat)
{
    std::ostringstream fixed;
    fixed.setf(std::ios::fixed, std::ios::floatfield);
    AutocadUtil::startPolyline(fixed, "ore", "LINE_DOT", 0.5, 3, true);
    AutocadUtil::addVertex(fixed, "ore", 1.25, -2, 3, true);
    AutocadUtil::addVertex(fixed, "ore", 1.25, -2, 3, false);
    EXPECT_EQ(fixed.str(),
              "  0\nPOLYLINE\n  6\nLINE_DOT\n  8\nore\n 40\n0.500000\n 41\n0.500000\n"
              " 62\n3\n 66\n     1\n 70\n     8\n"
              "  0\nVERTEX\n  8\nore\n 70\n    32\n 10\n1.250000\n 20\n-2.000000\n 30\n3.000000\n"
              "  0\nVERTEX\n  8\nore\n 70\n    0\n 10\n1.250000\n 20\n-2.000000\n");
    std::ostringstream plain;
    AutocadUtil::startPolyline(plain, "0", "LINE_SOLID", 1234567, 7, false);
    EXPECT_NE(plain.str().find(" 40\n1.23457e+06\n"), std::string::npos);
    EXPECT_NE(plain.str().find(" 70\n     0\n"), std::string::npos);
}

TEST(DxfDrivers, FixturePageInPaperCoordinatesReadsBack)
{
    TempDir dir;
    const std::string a = dir / "driver2d.dxf", b = dir / "plotdriver.dxf";
    {
        DxfDriver2D driver;
        ASSERT_TRUE(driver.open(a));
        plottest::drawFixturePage(driver);
        driver.close();
    }
    {
        DxfPlotDriver driver;
        ASSERT_TRUE(driver.open(b));
        plottest::drawFixturePage(driver);
        driver.close();
    }
    for (const std::string& path : {a, b}) {
        SCOPED_TRACE(path);
        const std::string bytes = readAll(path);
        EXPECT_EQ(bytes.find('\r'), std::string::npos);
        EXPECT_EQ(bytes.substr(bytes.size() - 19), "  0\nENDSEC\n  0\nEOF\n");
        expectPaperFixture(entitiesOf(dir, path));
    }
}

TEST(DxfDrivers, WorldCoordinatesWithStrokeFontGiveThreeDimensionalPolylinesOnly)
{
    TempDir dir;
    const std::string path = dir / "world.dxf";
    {
        DxfDriver2D driver;
        KelCanvasAbstract& c = driver;
        c.plotInWorldCoordinate(true);
        c.useLegacyFont(true);
        ASSERT_TRUE(c.open(path));
        plottest::drawFixturePage(c);
        c.close();
    }
    const auto entities = entitiesOf(dir, path);
    ASSERT_FALSE(entities.empty());
    EXPECT_GT(countKind(entities, "POLYLINE"), 9);  // the text became strokes
    for (const std::string& e : entities) {
        const auto f = fieldsOf(e);
        EXPECT_EQ(f[0], "POLYLINE") << e;
        EXPECT_EQ(f[3], "1") << e;
    }
    const auto segment = verticesOf(entities.front());
    ASSERT_EQ(segment.size(), 2u);
    const double ends[2][3] = {{-50, 0, -20}, {50, 0, 20}};
    for (int i = 0; i < 2; ++i)
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(segment[size_t(i)][size_t(a)], ends[i][a], 1e-5) << i << a;
}

TEST(DxfDrivers, ThreeDimensionalWireFrameAndSolid)
{
    struct Case {
        bool wire;
        int polylines;
        int faces;
    };
    TempDir dir;
    for (const Case& k : {Case{true, 3, 0}, Case{false, 1, 12}}) {
        const std::string path = dir / (k.wire ? "wire.dxf" : "solid.dxf");
        {
            DxfDriver3D driver;
            driver.setWireFrame(k.wire);
            ASSERT_TRUE(driver.open(path));
            plottest::drawFixturePage(driver);
            driver.close();
        }
        const auto entities = entitiesOf(dir, path);
        EXPECT_EQ(countKind(entities, "POLYLINE"), k.polylines);
        EXPECT_EQ(countKind(entities, "3DFACE"), k.faces);
        EXPECT_EQ(countKind(entities, "TEXT"), 0);
        std::vector<int> counts;
        for (const std::string& e : entities) {
            const auto f = fieldsOf(e);
            if (f[0] != "POLYLINE")
                continue;
            EXPECT_EQ(f[3], "1");
            EXPECT_EQ(f[2], "1");  // red
            counts.push_back(std::stoi(f[4]));
        }
        const std::vector<int> expected =
            k.wire ? std::vector<int>{2, 19, 19} : std::vector<int>{2};
        EXPECT_EQ(counts, expected);
    }
}

TEST(DxfDrivers, PiecesJoinWithinOneHundredth)
{
    struct Case {
        double startX;
        int polylines;
        int seqends;
    };
    TempDir dir;
    for (const Case& k : {Case{1.005, 1, 1}, Case{1.02, 2, 2}}) {
        const std::string path = dir / "join.dxf";
        {
            DxfDriver3D driver;
            ASSERT_TRUE(driver.open(path));
            driver.drawLine(0, 0, 0, 1, 0, 0);
            driver.drawLine(k.startX, 0, 0, 2, 0, 0);
            driver.close();
        }
        const std::string bytes = readAll(path);
        size_t seqends = 0;
        for (size_t p = bytes.find("SEQEND"); p != std::string::npos; p = bytes.find("SEQEND", p + 1))
            ++seqends;
        EXPECT_EQ(int(seqends), k.seqends) << k.startX;
        const auto entities = entitiesOf(dir, path);
        ASSERT_EQ(countKind(entities, "POLYLINE"), k.polylines);
        if (k.polylines == 1) {
            EXPECT_EQ(fieldsOf(entities[0])[4], "3");
        }
    }
}

TEST(DxfDrivers, ThreeDimensionalLayerChangeStartsANewPolyline)
{
    TempDir dir;
    const std::string path = dir / "layers3d.dxf";
    {
        DxfDriver3D driver;
        ASSERT_TRUE(driver.open(path));
        driver.setClass("ore");
        driver.drawLine(0, 0, 0, 1, 0, 0);
        driver.setClass("waste");
        driver.drawLine(1, 0, 0, 2, 0, 0);
        driver.setLayersBinding(false);
        driver.setClass("ignored");  // names by object now
        driver.drawLine(2, 0, 0, 3, 0, 0);
        driver.close();
    }
    const auto entities = entitiesOf(dir, path);
    ASSERT_EQ(countKind(entities, "POLYLINE"), 2);
    EXPECT_EQ(fieldsOf(entities[0])[1], "ore");
    EXPECT_EQ(fieldsOf(entities[1])[1], "waste");
    EXPECT_EQ(fieldsOf(entities[1])[4], "3");
    for (const std::string& e : entities)
        EXPECT_EQ(fieldsOf(e).back(), "1") << e;
}

TEST(DxfDrivers, OpensUtf8NamesAsTheyAre)
{
    TempDir dir;
    const std::string path = dir / "coupe \xc3\xa9t\xc3\xa9.dxf";
    {
        DxfDriver3D driver;
        ASSERT_TRUE(driver.open(path));
        driver.close();
    }
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST(DxfDrivers, NumberFormatsOfTheTwoFamilies)
{
    TempDir dir;
    const std::string a = dir / "a.dxf", b = dir / "b.dxf", c = dir / "c.dxf";
    {
        DxfDriver2D driver;
        KelCanvasAbstract& k = driver;
        ASSERT_TRUE(k.open(a));
        k.moveTo(0.0, 0.0);
        k.lineTo(1234567.0, 0.0);
        k.close();
    }
    {
        DxfDriver3D driver;
        ASSERT_TRUE(driver.open(b));
        driver.drawLine(0, 0, 0, 1234567, 0, 0);
        driver.close();
    }
    {
        DxfPlotDriver driver;
        ASSERT_TRUE(driver.open(c));
        driver.moveTo(0, 0);
        driver.lineTo(1234567, 0);
        driver.close();
    }
    EXPECT_NE(readAll(a).find(" 10\n1234567.000000\n"), std::string::npos);
    EXPECT_NE(readAll(b).find(" 10\n1234567.000000\n"), std::string::npos);
    EXPECT_NE(readAll(c).find(" 10\n1.23457e+06\n"), std::string::npos);
}

TEST(DxfDrivers, EmptyFilesOfBothWritersAreTheSame)
{
    TempDir dir;
    const std::string a = dir / "a.dxf", b = dir / "b.dxf";
    {
        DxfDriver2D driver;
        KelCanvasAbstract& k = driver;
        ASSERT_TRUE(k.open(a));
        k.close();
    }
    {
        DxfPlotDriver driver;
        ASSERT_TRUE(driver.open(b));
        driver.close();
    }
    const std::string bytes = readAll(a);
    EXPECT_EQ(bytes, readAll(b));
    const std::string entities = "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n";
    ASSERT_GT(bytes.size(), entities.size());
    EXPECT_EQ(bytes.substr(bytes.size() - entities.size()), entities);
    EXPECT_EQ(bytes.substr(0, 28), "  0\nSECTION\n  2\nHEADER\n  0\nE");
}

TEST(DxfDrivers, PenWidthStyleAndLayerPerPolyline)
{
    TempDir dir;
    const std::string path = dir / "pens.dxf";
    {
        DxfDriver2D driver;
        KelCanvasAbstract& k = driver;
        ASSERT_TRUE(k.open(path));
        k.setClass("first");
        k.moveTo(0.0, 0.0);
        k.lineTo(1.0, 0.0);
        k.setClass("second");  // inside the polyline: a new one starts
        k.lineTo(2.0, 0.0);
        k.setPenThickness(9);
        k.lineTo(3.0, 0.0);
        k.setPenStyle(KelCanvas3D::LINE_NONE);
        k.lineTo(4.0, 0.0);
        k.setPenStyle(KelCanvas3D::LINE_DASH);
        k.lineTo(5.0, 1.0);
        k.close();
    }
    const std::string bytes = readAll(path);
    // Widths: nothing recorded gives 0, a thickness of 9 gives 9/72 inch.
    EXPECT_NE(bytes.find(" 40\n0.000000\n 41\n0.000000\n"), std::string::npos);
    EXPECT_NE(bytes.find(" 40\n0.125000\n 41\n0.125000\n"), std::string::npos);
    const auto entities = entitiesOf(dir, path);
    ASSERT_EQ(countKind(entities, "POLYLINE"), 4);
    const auto f0 = fieldsOf(entities[0]), f1 = fieldsOf(entities[1]), f3 = fieldsOf(entities[3]);
    EXPECT_EQ(f0[1], "first");
    EXPECT_EQ(f1[1], "second");
    for (const std::string& e : entities)
        EXPECT_EQ(fieldsOf(e).back(), "1") << e;  // every vertex on its polyline's layer
    // The hidden line moved the point: the dashed line starts at (4, 0).
    const auto last = verticesOf(entities[3]);
    EXPECT_NEAR(last[0][0], 4, 1e-9);
    EXPECT_NEAR(last[1][1], 1, 1e-9);
    EXPECT_NE(bytes.find("  6\nLINE_DASH\n"), std::string::npos);
}

TEST(DxfDrivers, ColouredRightAlignedTextStartsBeforeItsPoint)
{
    TempDir dir;
    const std::string path = dir / "coloured.dxf";
    {
        DxfDriver2D driver;
        KelCanvasAbstract& k = driver;
        ASSERT_TRUE(k.open(path));
        k.setTextFormat(0.5, KelCanvas3D::ALIGN_RIGHT, "Arial");
        k.moveTo(0.0, 0.0);
        k.lineTo(10.0, 10.0);
        k.write(6.0, 5.0, "255\nAB\n65280\nC", 0.0, KelCanvas3D::ALIGN_BOTTOM);
        k.close();
    }
    const std::string bytes = readAll(path);
    // 0.7 height plus the two characters of the first piece: 1.35 before the point.
    EXPECT_NE(bytes.find("  1\nAB\n  7\nArial\n  8\nLAYER0\n 10\n4.650000\n"), std::string::npos);
    EXPECT_NE(bytes.find("  1\nC\n  7\nArial\n  8\nLAYER0\n 10\n5.650000\n"), std::string::npos);
    EXPECT_NE(bytes.find(" 62\n1\n 72\n2\n"), std::string::npos);
    EXPECT_NE(bytes.find(" 62\n3\n 72\n2\n"), std::string::npos);
}

TEST(DxfDrivers, TextsOutsideTheTextBoxAreDropped)
{
    TempDir dir;
    const std::string path = dir / "box.dxf";
    {
        DxfDriver2D driver;
        KelCanvasAbstract& k = driver;
        ASSERT_TRUE(k.open(path));
        k.setClippingArea(0, 5, 0, 5);
        k.moveTo(0.0, 0.0);
        k.lineTo(5.0, 5.0);
        // Reaches into the area, so the clipping keeps it, but its point lies outside.
        k.write(-0.2, 1.0, "abc", 0.0, KelCanvas3D::ALIGN_BOTTOM);
        k.write(1.0, 1.0, "in", 0.0, KelCanvas3D::ALIGN_BOTTOM);
        k.clearClippingArea();
        k.write(-0.2, 2.0, "free", 0.0, KelCanvas3D::ALIGN_BOTTOM);
        k.close();
    }
    const std::string bytes = readAll(path);
    EXPECT_EQ(bytes.find("  1\nabc\n"), std::string::npos);
    EXPECT_NE(bytes.find("  1\nin\n"), std::string::npos);
    EXPECT_NE(bytes.find("  1\nfree\n"), std::string::npos);
}

TEST(DxfDrivers, PagesInOneFileOrOneFileEach)
{
    TempDir dir;
    {
        DxfDriver2D driver;
        KelCanvasAbstract& k = driver;
        ASSERT_TRUE(k.open(dir / "page1.dxf"));
        for (int page = 1; page <= 3; ++page) {
            k.moveTo(0.0, 0.0);
            k.lineTo(double(page), 1.0);
            if (page < 3)
                k.newPage(dir / ("page" + std::to_string(page + 1) + ".dxf"));
        }
        k.close();
    }
    for (int page = 1; page <= 3; ++page) {
        const auto entities = entitiesOf(dir, dir / ("page" + std::to_string(page) + ".dxf"));
        ASSERT_EQ(entities.size(), 1u);
        EXPECT_NEAR(verticesOf(entities[0])[1][0], page, 1e-9);
    }
    {
        DxfDriver3D driver;
        driver.plotPagesInOneFile(true);
        ASSERT_TRUE(driver.open(dir / "one.dxf"));
        driver.drawLine(0, 0, 0, 1, 0, 0);
        driver.newPage(dir / "unused.dxf");
        driver.drawLine(1, 0, 0, 2, 0, 0);
        driver.close();
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "unused.dxf"));
    EXPECT_EQ(countKind(entitiesOf(dir, dir / "one.dxf"), "POLYLINE"), 2);
}

TEST(DxfDrivers, FileInAMissingFolderIsRefused)
{
    TempDir dir;
    const std::string path = dir / "missing/page.dxf";
    {
        DxfDriver2D driver;
        KelCanvasAbstract& k = driver;
        EXPECT_FALSE(k.open(path));
        plottest::drawFixturePage(k);
        k.newPage(path);
        k.close();
        EXPECT_TRUE(driver.getOperations().empty());
    }
    {
        DxfDriver3D driver;
        EXPECT_FALSE(driver.open(path));
        plottest::drawFixturePage(driver);
        driver.close();
    }
    {
        DxfPlotDriver driver;
        EXPECT_FALSE(driver.open(path));
        plottest::drawFixturePage(driver);
        driver.close();
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

TEST(DxfDrivers, DestroyedWriterFinishesItsFile)
{
    TempDir dir;
    const std::string a = dir / "a.dxf", b = dir / "b.dxf", c = dir / "c.dxf";
    {
        DxfDriver2D driver;
        KelCanvasAbstract& k = driver;
        ASSERT_TRUE(k.open(a));
        k.moveTo(0.0, 0.0);
        k.lineTo(1.0, 1.0);
    }
    {
        DxfDriver3D driver;
        ASSERT_TRUE(driver.open(b));
        driver.drawLine(0, 0, 0, 1, 1, 1);
    }
    {
        DxfPlotDriver driver;
        ASSERT_TRUE(driver.open(c));
        driver.moveTo(0, 0);
        driver.lineTo(1, 1);
    }
    for (const std::string& path : {a, b, c}) {
        const std::string bytes = readAll(path);
        ASSERT_GT(bytes.size(), 20u) << path;
        EXPECT_EQ(bytes.substr(bytes.size() - 19), "  0\nENDSEC\n  0\nEOF\n") << path;
        EXPECT_EQ(countKind(entitiesOf(dir, path), "POLYLINE"), 1) << path;
    }
}

}  // namespace
