#include "plot/CGPlot.h"

#include "FlatFileTestSupport.h"
#include "PlotFixturePage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using flatfiles::test::TempDir;
using plottest::countKind;
using plottest::fieldsOf;
using plottest::readAll;

const std::string kStart = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
const std::string kEnd = "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";

std::string vertex(const char* x, const char* y, const char* z)
{
    return std::string("  0\r\nVERTEX\r\n  8\r\n0\r\n 70\r\n    32\r\n 10\r\n") + x +
           "\r\n 20\r\n" + y + "\r\n 30\r\n" + z + "\r\n";
}

std::string plotDxf(const std::string& path, const std::function<void(CGPlot&)>& draw)
{
    {
        CGPlot plot;
        plot.PlotAsDxf(true);
        EXPECT_TRUE(plot.Plots(path.c_str()));
        draw(plot);
        plot.Plot(0, 0, 999);
    }
    return readAll(path);
}

TEST(CGPlot, PenDownRunsInFixedWidthColumns)
{
    TempDir dir;
    const std::string bytes = plotDxf(dir / "run.dxf", [](CGPlot& p) {
        p.Plot(1, 2, 3);
        p.Plot(4, 2, 2);
        p.Plot(4, 5, 2);
        p.Plot(0, 0, 3);
    });
    const std::string expected =
        kStart + "  0\r\nPOLYLINE\r\n  8\r\n0\r\n 62\r\n     7\r\n 66\r\n     1\r\n 70\r\n     8\r\n" +
        vertex("       1.000", "       2.000", "       0.000") +
        vertex("       4.000", "       2.000", "       0.000") +
        "  0\r\nVERTEX\r\n  8\r\n0\r\n 62\r\n     7\r\n 70\r\n   32\r\n"
        " 10\r\n       4.000\r\n 20\r\n       5.000\r\n 30\r\n       0.000\r\n"
        "  0\r\nSEQEND\r\n  8\r\n0\r\n 62\r\n     7\r\n" +
        kEnd;
    EXPECT_EQ(bytes, expected);
}

TEST(CGPlot, NegativePenCodesMoveTheOrigin)
{
    TempDir dir;
    const std::string bytes = plotDxf(dir / "origin.dxf", [](CGPlot& p) {
        p.Plot(2, 1, -3);
        p.Plot(1, 0, 2);
    });
    EXPECT_NE(bytes.find(vertex("       2.000", "       1.000", "       0.000") +
                         vertex("       3.000", "       1.000", "       0.000")),
              std::string::npos);
}

TEST(CGPlot, NewOriginKeepsThePen)
{
    TempDir dir;
    const std::string bytes = plotDxf(dir / "setorigin.dxf", [](CGPlot& p) {
        p.Plot(1, 1, 3);
        p.setOrigin(2, 1);
        p.lineTo(1, 0);  // from where the pen was, now relative to (2, 1)
        p.circle(0, 0, 1);
        double x = 9, y = 9;
        p.getPosition(&x, &y);
        EXPECT_EQ(x, 1);
        EXPECT_EQ(y, 0);
    });
    EXPECT_NE(bytes.find(vertex("       1.000", "       1.000", "       0.000") +
                         vertex("       3.000", "       1.000", "       0.000")),
              std::string::npos);
    EXPECT_NE(bytes.find("CIRCLE\r\n  8\r\n0\r\n 62\r\n     7\r\n 10\r\n       2.000\r\n"
                         " 20\r\n       1.000\r\n"),
              std::string::npos);
}

TEST(CGPlot, OnlyPenCode999EndsThePlot)
{
    TempDir dir;
    const std::string bytes = plotDxf(dir / "codes.dxf", [](CGPlot& p) {
        p.Plot(1, 1, 3);
        p.Plot(2, 2, 2);
        p.Plot(3, 3, 20);  // a pen-up move
        p.Plot(4, 4, 2);
    });
    EXPECT_EQ(bytes.find("EOF"), bytes.size() - 5);
    EXPECT_EQ(bytes.substr(bytes.size() - kEnd.size()), kEnd);
    EXPECT_NE(bytes.find(vertex("       3.000", "       3.000", "       0.000") +
                         vertex("       4.000", "       4.000", "       0.000")),
              std::string::npos);
}

TEST(CGPlot, TextsNumbersAndAngles)
{
    struct Case {
        const char* name;
        std::function<void(CGPlot&)> draw;
        const char* text;
        const char* angle;
    };
    const Case cases[] = {
        {"number truncated", [](CGPlot& p) { p.Number(0, 0, 0.1, 12.7, 0, -1); }, "12",
         "     0.000"},
        {"number with decimals", [](CGPlot& p) { p.Number(0, 0, 0.1, 12.7, 0, 2); }, "12.70",
         "     0.000"},
        {"number beyond 32 bits", [](CGPlot& p) { p.Number(0, 0, 0.1, 1e10, 0, -1); },
         "10000000000", "     0.000"},
        {"angle below zero", [](CGPlot& p) { p.Symbol(0, 0, 0.1, "Fe", 0, -90, 2); }, "Fe",
         "   270.000"},
        {"angle above a turn", [](CGPlot& p) { p.Symbol(0, 0, 0.1, "Fe", 0, 450, 2); }, "Fe",
         "    90.000"},
        {"no count", [](CGPlot& p) { p.Symbol(0, 0, 0.1, "Fe", 0, 0, 0); }, " ", "     0.000"}};
    TempDir dir;
    for (const Case& k : cases) {
        const std::string bytes = plotDxf(dir / "text.dxf", k.draw);
        EXPECT_NE(bytes.find(std::string("  1\r\n") + k.text + "\r\n 50\r\n" + k.angle + "\r\n"),
                  std::string::npos)
            << k.name;
        EXPECT_NE(bytes.find(" 40\r\n  0.100\r\n"), std::string::npos) << k.name;
        EXPECT_NE(bytes.find("210\r\n 0.000000\r\n220\r\n 0.000000\r\n230\r\n 1.000000\r\n"),
                  std::string::npos)
            << k.name;
    }
}

TEST(CGPlot, LongNumbersAreWrittenWhole)
{
    TempDir dir;
    const std::string bytes = plotDxf(dir / "long.dxf", [](CGPlot& p) {
        p.Number(0, 0, 0.1, 1.5, 0, 120);
    });
    EXPECT_NE(bytes.find("  1\r\n1.5" + std::string(119, '0') + "\r\n 50\r\n"),
              std::string::npos);
}

TEST(CGPlot, NearestPaletteColours)
{
    struct Case {
        int16_t r, g, b;
        int32_t number;
    };
    for (const Case& k : {Case{255, 0, 0, 1}, Case{0, 0, 0, 7}, Case{128, 128, 128, 251},
                          Case{255, 255, 255, 7}, Case{0, 0, 255, 5}, Case{38, 0, 10, 248}}) {
        CPltDxf writer;
        writer.Newcolor(k.r, k.g, k.b);
        EXPECT_EQ(writer.currentColourNumber(), k.number) << k.r << " " << k.g << " " << k.b;
    }
}

TEST(CGPlot, MarkerSymbolsAreLines)
{
    struct Case {
        int32_t pen;
        int lines;
    };
    // Symbol 0 is the square with its centre stroke: six pen-down points.
    for (const Case& k : {Case{-1, 6}, Case{-2, 7}}) {
        TempDir dir;
        const std::string path = dir / "symbol.dxf";
        plotDxf(path, [&](CGPlot& p) {
            p.Plot(5, 5, 3);
            p.Symbol(1, 1, 0.2, "", 0, 0, k.pen);
            p.Symbol(1, 1, 0.2, "", 14, 0, k.pen);  // no such symbol: nothing
        });
        std::vector<std::string> entities;
        std::string errors;
        ASSERT_TRUE(plottest::ezdxfEntities(dir.path().string(), path, &entities, &errors))
            << errors;
        EXPECT_EQ(countKind(entities, "LINE"), k.lines) << k.pen;
        EXPECT_EQ(int(entities.size()), k.lines) << k.pen;
    }
}

TEST(CGPlot, WorldCoordinatesFromTheFirstPointAlone)
{
    TempDir dir;
    const std::string path = dir / "world.dxf";
    {
        CGPlot plot;
        plot.TraceInWorldCoordinates(true);
        plot.TraceInMetric(true);
        plot.SetPlotScale(1000);
        plot.SetRealArea(100, 200, 300, 0, 0, 0, 0, 0, 0);
        ASSERT_TRUE(plot.Plots(path.c_str()));
        plot.Plot(1.5, 2.5, 3);
        plot.Plot(2.5, 2.5, 2);
        plot.write(1.5, 2.5, 0.1, 0, std::string("Cu"));
        plot.Plot(0, 0, 999);
    }
    const std::string bytes = readAll(path);
    // One plot inch is 25.4 m at 1:1000; the default paper point lands on the world point.
    EXPECT_NE(bytes.find(vertex("     100.000", "     200.000", "     300.000") +
                         vertex("     125.400", "     200.000", "     300.000")),
              std::string::npos);
    EXPECT_NE(bytes.find(" 40\r\n  2.540\r\n"), std::string::npos);
}

TEST(CGPlot, UndeterminedWorldPlaneRefusesThePlot)
{
    TempDir dir;
    const std::string path = dir / "flat.dxf";
    CGPlot plot;
    plot.TraceInWorldCoordinates(true);
    plot.SetRealArea(0, 0, 0, 10, 0, 0, 0, 10, 0);
    plot.SetPaperArea(1, 1, 2, 2, 3, 3);  // collinear paper points
    EXPECT_FALSE(plot.Plots(path.c_str()));
    plot.Plot(1, 1, 2);
    plot.Plot(0, 0, 999);
    EXPECT_EQ(readAll(path), "");

    CGPlot good;
    good.TraceInWorldCoordinates(true);
    good.SetRealArea(0, 0, 0, 10, 0, 0, 0, 10, 0);
    good.SetPaperArea(0, 0, 1, 0, 0, 1);
    EXPECT_TRUE(good.Plots((dir / "tilted.dxf").c_str()));
}

TEST(CGPlot, BinaryRecordsAreLittleEndian)
{
    TempDir dir;
    const std::string path = dir / "plot.bin";
    {
        CGPlot plot;
        ASSERT_TRUE(plot.Plots(path.c_str()));
        plot.Plot(1, 2, 3);
        plot.Symbol(0, 0, 1, "abc", 0, 0, 3);
        plot.Symbol(0, 0, 1, "abcd", 0, 0, 4);
        plot.Plot(0, 0, 999);
    }
    const std::string f1 = std::string("\x00\x00\x80\x3f", 4), f2 = std::string("\x00\x00\x00\x40", 4);
    const std::string f0(4, '\0');
    const std::string head = std::string("\xff\xff\x00\x00\x00\x00", 6);
    const std::string plot = std::string("\xfc\xff", 2) + f1 + f2 + std::string("\x03\x00", 2);
    const std::string symbolHead = std::string("\xf7\xff", 2) + f0 + f0 + f1 + f0;
    const std::string expected = head + plot + symbolHead + std::string("\x03\x00", 2) + "abc " +
                                 symbolHead + std::string("\x04\x00", 2) + "abcd" +
                                 std::string("\xfc\xff", 2) + f0 + f0 +
                                 std::string("\xe7\x03", 2);
    EXPECT_EQ(readAll(path), expected);
}

TEST(CGPlot, LayersAndSlots)
{
    TempDir dir;
    const std::string path = dir / "layers.dxf";
    plotDxf(path, [](CGPlot& p) {
        EXPECT_TRUE(p.SetLayer(7, "top", 3));
        EXPECT_FALSE(p.SetLayer(8, "none", 3));
        p.SetCurrentLayer("A");
        p.Plot(0, 0, 3);
        p.Plot(1, 0, 2);
        p.SetCurrentLayer("B");  // inside the run: a new polyline on the new layer
        p.Plot(2, 0, 2);
    });
    std::vector<std::string> entities;
    std::string errors;
    ASSERT_TRUE(plottest::ezdxfEntities(dir.path().string(), path, &entities, &errors)) << errors;
    ASSERT_EQ(countKind(entities, "POLYLINE"), 2);
    EXPECT_EQ(fieldsOf(entities[0])[1], "A");
    EXPECT_EQ(fieldsOf(entities[1])[1], "B");
    for (const std::string& e : entities)
        EXPECT_EQ(fieldsOf(e).back(), "1") << e;
}

TEST(CGPlot, OtherProgramsReadThePlotterDxf)
{
    TempDir dir;
    const std::string path = dir / "all.dxf";
    plotDxf(path, [](CGPlot& p) {
        p.NewColor(0x0000FF);
        p.Plot(0, 0, 3);
        p.Plot(1, 0, 2);
        p.Plot(1, 1, 2);
        p.Symbol(2, 2, 0.2, "Au 3", 0, 30, 4);
        p.Number(3, 3, 0.2, 1.25, 0, 2);
        p.Circle(4, 4, 0.5);
    });
    std::vector<std::string> entities;
    std::string errors;
    ASSERT_TRUE(plottest::ezdxfEntities(dir.path().string(), path, &entities, &errors)) << errors;
    ASSERT_EQ(entities.size(), 4u);
    EXPECT_EQ(fieldsOf(entities[0])[0], "POLYLINE");
    EXPECT_EQ(fieldsOf(entities[0])[2], "1");
    EXPECT_EQ(fieldsOf(entities[0])[4], "3");
    EXPECT_EQ(entities[1].substr(entities[1].size() - 4), "Au 3");
    EXPECT_EQ(fieldsOf(entities[2]).back(), "1.25");
    EXPECT_EQ(fieldsOf(entities[3])[0], "CIRCLE");
    EXPECT_EQ(fieldsOf(entities[3])[3], "0.500000");
}

TEST(CGPlot, FileInAMissingFolderIsRefused)
{
    TempDir dir;
    for (bool asDxf : {false, true}) {
        CGPlot plot;
        plot.PlotAsDxf(asDxf);
        EXPECT_FALSE(plot.Plots((dir / "missing/plot.dxf").c_str()));
        plot.Plot(1, 1, 2);
        plot.Symbol(0, 0, 1, "x", 0, 0, 1);
        plot.Circle(0, 0, 1);
        plot.Plot(0, 0, 999);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

TEST(CGPlot, DestroyedPlotterEndsItsPlot)
{
    TempDir dir;
    const std::string path = dir / "unended.dxf";
    {
        CGPlot plot;
        plot.PlotAsDxf(true);
        ASSERT_TRUE(plot.Plots(path.c_str()));
        plot.Plot(0, 0, 3);
        plot.Plot(1, 1, 2);
    }
    const std::string bytes = readAll(path);
    EXPECT_EQ(bytes.substr(bytes.size() - kEnd.size()), kEnd);
    EXPECT_NE(bytes.find("SEQEND"), std::string::npos);
}

}  // namespace
