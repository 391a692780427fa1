#include "plot/PostScriptDriver2D.h"
#include "plot/PostScriptPlotDriver.h"

#include "FlatFileTestSupport.h"
#include "PlotFixturePage.h"
#include "kelplat/ChildProcess.h"

#include <gtest/gtest.h>
#include <png.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using flatfiles::test::TempDir;
using plottest::readAll;
namespace fs = std::filesystem;

const std::string kPrologue = "/inch {72 mul} def\n"
                              "<< /PageSize [%W inch %H inch] >> setpagedevice\n"
                              "0 setlinecap\n"
                              "1 setlinejoin\n"
                              "[ ] 0 setdash\n"
                              "1 setlinewidth\n"
                              "0 0 0 setrgbcolor\n";

std::string prologue(const std::string& width, const std::string& height)
{
    std::string p = kPrologue;
    p.replace(p.find("%W"), 2, width);
    p.replace(p.find("%H"), 2, height);
    return p;
}

// Draws the same thing on a writer of either family and returns the file.
struct Family {
    const char* name;
    std::function<std::string(const std::string& path,
                              const std::function<void(KelCanvasAbstract*, KelCanvas2D*)>& draw)>
        run;
};

std::string runNew(const std::string& path,
                   const std::function<void(KelCanvasAbstract*, KelCanvas2D*)>& draw)
{
    {
        PostScriptDriver2D driver;
        KelCanvasAbstract& k = driver;
        EXPECT_TRUE(k.open(path));
        draw(&k, nullptr);
        k.close();
    }
    return readAll(path);
}

std::string runOld(const std::string& path,
                   const std::function<void(KelCanvasAbstract*, KelCanvas2D*)>& draw)
{
    {
        PostScriptPlotDriver driver;
        EXPECT_TRUE(driver.open(path));
        draw(nullptr, &driver);
        driver.close();
    }
    return readAll(path);
}

const Family kFamilies[] = {{"PostScriptDriver2D", runNew}, {"PostScriptPlotDriver", runOld}};

// Calls the same drawing operation on whichever canvas is given.
#define ON_CANVAS(a, b, call) \
    do {                      \
        if (a)                \
            (a)->call;        \
        else                  \
            (b)->call;        \
    } while (0)

TEST(PostScriptDrivers, EmptyPageIsThePrologueAndShowpage)
{
    TempDir dir;
    for (const Family& f : kFamilies) {
        const std::string bytes = f.run(dir / "empty.ps", [](KelCanvasAbstract*, KelCanvas2D*) {});
        EXPECT_EQ(bytes, prologue("0.000000", "0.000000") + "showpage\n") << f.name;
    }
}

TEST(PostScriptDrivers, ConsecutiveLinesShareOnePath)
{
    TempDir dir;
    for (const Family& f : kFamilies) {
        const std::string bytes = f.run(dir / "path.ps", [](KelCanvasAbstract* a, KelCanvas2D* b) {
            ON_CANVAS(a, b, moveTo(1.0, 1.0));
            ON_CANVAS(a, b, lineTo(2.0, 1.5));
            ON_CANVAS(a, b, lineTo(3.0, 1.0));
            ON_CANVAS(a, b, setPenColor(int16_t(255), int16_t(0), int16_t(0)));
            ON_CANVAS(a, b, lineTo(3.0, 0.0));
        });
        EXPECT_EQ(bytes, prologue("3.000000", "1.500000") +
                             "newpath\n"
                             "1.000000 inch 1.000000 inch moveto\n"
                             "2.000000 inch 1.500000 inch lineto\n"
                             "3.000000 inch 1.000000 inch lineto\n"
                             "stroke\n"
                             "1.000000 0.000000 0.000000 setrgbcolor\n"
                             "newpath\n"
                             "3.000000 inch 1.000000 inch moveto\n"
                             "3.000000 inch 0.000000 inch lineto\n"
                             "stroke\n"
                             "showpage\n")
            << f.name;
    }
}

TEST(PostScriptDrivers, NegativeDrawingIsShiftedToTheCorner)
{
    TempDir dir;
    for (const Family& f : kFamilies) {
        const std::string bytes = f.run(dir / "shift.ps", [](KelCanvasAbstract* a, KelCanvas2D* b) {
            ON_CANVAS(a, b, moveTo(-2.0, -1.0));
            ON_CANVAS(a, b, lineTo(1.0, 1.0));
        });
        EXPECT_EQ(bytes, prologue("3.000000", "2.000000") +
                             "newpath\n"
                             "0.000000 inch 0.000000 inch moveto\n"
                             "3.000000 inch 2.000000 inch lineto\n"
                             "stroke\n"
                             "showpage\n")
            << f.name;
    }
}

TEST(PostScriptDrivers, TextLinesEscapeAndAlign)
{
    struct Case {
        int16_t alignment;
        double angle;
        const char* text;
        std::string lines;
    };
    const Case cases[] = {
        {KelCanvas3D::ALIGN_LEFT, 0, "a(b)c\\",
         "newpath\n1.000000 inch 2.000000 inch moveto\n(a\\(b\\)c\\\\) show\n"},
        {KelCanvas3D::ALIGN_RIGHT, 0, "x)",
         "newpath\n1.000000 inch 2.000000 inch moveto\n"
         "(x\\)) stringwidth pop 1 div neg 0 rmoveto\n(x\\)) show\n"},
        {KelCanvas3D::ALIGN_CENTER, 0, "(",
         "newpath\n1.000000 inch 2.000000 inch moveto\n"
         "(\\() stringwidth pop 2 div neg 0 rmoveto\n(\\() show\n"},
        {KelCanvas3D::ALIGN_LEFT, 30, "Au",
         "1.000000 inch 2.000000 inch translate\n30.000000 rotate\nnewpath\n"
         "0 inch 0 inch moveto\n(Au) show\n-30.000000 rotate\n"
         "-1.000000 inch -2.000000 inch translate\n"},
        {KelCanvas3D::ALIGN_LEFT, 0, "255\nAB\n65280\nC",
         "newpath\n1.000000 inch 2.000000 inch moveto\n"
         "1.000000 0.000000 0.000000 setrgbcolor\n(AB) show\n"
         "0.000000 1.000000 0.000000 setrgbcolor\n(C) show\n"},
        {KelCanvas3D::ALIGN_RIGHT, 0, "",
         "newpath\n1.000000 inch 2.000000 inch moveto\n() stringwidth pop 1 div neg 0 rmoveto\n"}};
    TempDir dir;
    for (const Family& f : kFamilies)
        for (const Case& k : cases) {
            const std::string bytes =
                f.run(dir / "text.ps", [&](KelCanvasAbstract* a, KelCanvas2D* b) {
                    ON_CANVAS(a, b, setTextFormat(0.2, k.alignment, "Arial"));
                    ON_CANVAS(a, b, write(1.0, 2.0, std::string(k.text), k.angle,
                                          KelCanvas3D::ALIGN_BOTTOM));
                });
            const std::string font = "/Arial findfont\n0.272360 inch scalefont\nsetfont\n";
            EXPECT_EQ(bytes, prologue("0.000000", "0.000000") + font + k.lines + "showpage\n")
                << f.name << " " << k.text;
        }
}

TEST(PostScriptDrivers, HiddenPenAndFilledPolygons)
{
    TempDir dir;
    for (const Family& f : kFamilies) {
        const std::string bytes = f.run(dir / "fill.ps", [](KelCanvasAbstract* a, KelCanvas2D* b) {
            ON_CANVAS(a, b, setBrushColor(int16_t(0), int16_t(0), int16_t(255)));
            ON_CANVAS(a, b, rectangle(0, 0, 1, 1, true, 0));
            ON_CANVAS(a, b, lineTo(2.0, 2.0));
            ON_CANVAS(a, b, setPenStyle(KelCanvas3D::LINE_NONE));
            ON_CANVAS(a, b, rectangle(0, 0, 1, 1, true, 0));
            ON_CANVAS(a, b, write(1.0, 1.0, std::string("hidden"), 0.0, KelCanvas3D::ALIGN_BOTTOM));
        });
        const std::string square = "0.000000 inch 0.000000 inch moveto\n"
                                   "1.000000 inch 0.000000 inch lineto\n"
                                   "1.000000 inch 1.000000 inch lineto\n"
                                   "0.000000 inch 1.000000 inch lineto\n"
                                   "0.000000 inch 0.000000 inch lineto\n";
        EXPECT_EQ(bytes, prologue("2.000000", "2.000000") +
                             "0.000000 0.000000 1.000000 setrgbcolor\n"
                             "newpath\n" + square +
                             " fill\n"
                             "0.000000 0.000000 0.000000 setrgbcolor\n"
                             // the fill took the path: the line starts a new one
                             "newpath\n0.000000 inch 0.000000 inch moveto\n"
                             "2.000000 inch 2.000000 inch lineto\n"
                             "stroke\n"
                             "0.000000 0.000000 1.000000 setrgbcolor\n"
                             "0.000000 inch 0.000000 inch moveto\n"
                             "0.000000 0.000000 0.000000 setrgbcolor\n"
                             "showpage\n")
            << f.name;
    }
}

TEST(PostScriptDrivers, ClippingAreasAndDashes)
{
    struct Case {
        int16_t style;
        const char* dash;
    };
    const Case cases[] = {{1, "[] 0 setdash\n"},          {2, "[1 1] 0 setdash\n"},
                          {3, "[3 3] 0 setdash\n"},       {4, "[3 3 1 3] 0 setdash\n"},
                          {5, "[3 3 1 3 1 3] 0 setdash\n"}, {6, "[3 3 1 3 1 3 1 3] 0 setdash\n"},
                          {7, "[6 6] 0 setdash\n"},       {8, "[] 0 setdash\n"},
                          {9, ""}};
    TempDir dir;
    for (const Family& f : kFamilies)
        for (const Case& k : cases) {
            const std::string bytes =
                f.run(dir / "dash.ps", [&](KelCanvasAbstract* a, KelCanvas2D* b) {
                    ON_CANVAS(a, b, setClippingArea(0, 2, 0, 2));
                    ON_CANVAS(a, b, setPenStyle(k.style));
                    ON_CANVAS(a, b, setPenThickness(3));
                    ON_CANVAS(a, b, moveTo(0.0, 0.0));
                    ON_CANVAS(a, b, lineTo(2.0, 2.0));
                    ON_CANVAS(a, b, clearClippingArea());
                });
            EXPECT_EQ(bytes, prologue("2.000000", "2.000000") +
                                 "initclip\n"
                                 "0.000000 inch 0.000000 inch 2.000000 inch 2.000000 inch rectclip\n" +
                                 k.dash +
                                 "3 setlinewidth\n"
                                 "newpath\n0.000000 inch 0.000000 inch moveto\n"
                                 "2.000000 inch 2.000000 inch lineto\n"
                                 "initclip\nstroke\nshowpage\n")
                << f.name << " " << k.style;
        }
}

// --- Rendering with ghostscript ---------------------------------------------------------

bool runGhostscript(const std::vector<std::string>& args, std::string* messages)
{
    using namespace std::chrono_literals;
    kel::ChildProcess gs;
    if (!gs.start("/usr/bin/gs", args)) {
        *messages = gs.lastError();
        return false;
    }
    gs.closeInput();
    std::string out, err;
    while (gs.readOutput(out, 60s) == kel::ChildProcess::Read::Data) {
    }
    gs.readError(err, 1s);
    gs.wait(60s);
    *messages = out + err;
    return gs.exitCode() == 0;
}

struct Rgb {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
    const unsigned char* at(int x, int y) const { return &pixels[size_t(3 * (y * width + x))]; }
};

bool readPng(const std::string& path, Rgb* image)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        return false;
    png.format = PNG_FORMAT_RGB;
    image->width = int(png.width);
    image->height = int(png.height);
    image->pixels.resize(PNG_IMAGE_SIZE(png));
    return png_image_finish_read(&png, nullptr, image->pixels.data(), 0, nullptr) != 0;
}

// True when a pixel of the given pure colour lies within two pixels of paper (px, py) inches.
bool colourNear(const Rgb& image, int dpi, double px, double py, int r, int g, int b)
{
    const int cx = int(px * dpi), cy = image.height - 1 - int(py * dpi);
    for (int y = cy - 2; y <= cy + 2; ++y)
        for (int x = cx - 2; x <= cx + 2; ++x) {
            if (x < 0 || y < 0 || x >= image.width || y >= image.height)
                continue;
            const unsigned char* p = image.at(x, y);
            if (std::abs(p[0] - r) < 40 && std::abs(p[1] - g) < 40 && std::abs(p[2] - b) < 40)
                return true;
        }
    return false;
}

// Kept beside the test programs for whoever reviews the rendering.
fs::path reviewFolder()
{
    const fs::path folder = fs::read_symlink("/proc/self/exe").parent_path().parent_path() /
                            "plot-review";
    fs::create_directories(folder);
    return folder;
}

TEST(PostScriptDrivers, GhostscriptRendersTheFixturePage)
{
    TempDir dir;
    constexpr int kDpi = 100;
    const double k = plottest::kInchPerMetre;
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.name);
        const std::string ps = dir / (std::string(f.name) + ".ps");
        f.run(ps, [](KelCanvasAbstract* a, KelCanvas2D* b) {
            if (a)
                plottest::drawFixturePage(*a);
            else
                plottest::drawFixturePage(*b);
        });
        const std::string png = (reviewFolder() / (std::string(f.name) + "-fixture.png")).string();
        std::string messages;
        ASSERT_TRUE(runGhostscript({"-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m",
                                    "-r" + std::to_string(kDpi), "-sOutputFile=" + png, ps},
                                   &messages))
            << messages;
        EXPECT_EQ(messages.find("Error"), std::string::npos) << messages;
        Rgb image;
        ASSERT_TRUE(readPng(png, &image));
        // The page is the drawing's extent: up to the segment's far end.
        EXPECT_NEAR(image.width, 150 * k * kDpi, 2);
        EXPECT_NEAR(image.height, 70 * k * kDpi, 2);
        // Red along the segment, away from the block and the text.
        for (double t : {0.1, 0.3, 0.7, 0.9}) {
            const double px = (50 + 100 * t) * k, py = (30 + 40 * t) * k;
            EXPECT_TRUE(colourNear(image, kDpi, px, py, 255, 0, 0)) << t;
        }
        // Blue inside the filled rectangle; white outside of everything.
        EXPECT_TRUE(colourNear(image, kDpi, 1.0, 0.75, 0, 0, 255));
        EXPECT_TRUE(colourNear(image, kDpi, 0.8, 0.6, 0, 0, 255));
        EXPECT_TRUE(colourNear(image, kDpi, 5.0, 0.5, 255, 255, 255));
        EXPECT_FALSE(colourNear(image, kDpi, 5.0, 0.5, 255, 0, 0));
    }
}

TEST(PostScriptDrivers, ThreeSectionsAsThreeFilesOrThreePages)
{
    TempDir dir;
    auto section = [](auto& canvas, int i) {
        canvas.moveTo(0.0, 0.0);
        canvas.lineTo(1.0 + i, 1.0);
    };
    {
        PostScriptDriver2D separate;
        KelCanvasAbstract& c = separate;
        ASSERT_TRUE(c.open(dir / "s1.ps"));
        for (int i = 1; i <= 3; ++i) {
            section(c, i);
            if (i < 3)
                c.newPage(dir / ("s" + std::to_string(i + 1) + ".ps"));
        }
        c.close();
    }
    for (int i = 1; i <= 3; ++i) {
        const std::string bytes = readAll(dir / ("s" + std::to_string(i) + ".ps"));
        EXPECT_EQ(bytes.substr(0, 19), "/inch {72 mul} def\n") << i;
        EXPECT_NE(bytes.find(std::to_string(1 + i) + ".000000 inch 1.000000 inch lineto"),
                  std::string::npos)
            << i;
    }
    std::vector<std::string> oneFiles;
    {
        PostScriptDriver2D one;
        KelCanvasAbstract& c = one;
        c.plotPagesInOneFile(true);
        ASSERT_TRUE(c.open(dir / "one.ps"));
        for (int i = 1; i <= 3; ++i) {
            section(c, i);
            if (i < 3)
                c.newPage(dir / "ignored.ps");
        }
        c.close();
        oneFiles.push_back(dir / "one.ps");
    }
    {
        PostScriptPlotDriver one;
        ASSERT_TRUE(one.open(dir / "plot.ps"));
        for (int i = 1; i <= 3; ++i) {
            section(one, i);
            if (i < 3)
                one.newPage(dir / "ignored.ps");
        }
        one.close();
        oneFiles.push_back(dir / "plot.ps");
    }
    EXPECT_FALSE(fs::exists(dir / "ignored.ps"));
    for (const std::string& ps : oneFiles) {
        const std::string pattern = dir / "page%d.png";
        std::string messages;
        ASSERT_TRUE(runGhostscript({"-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", "-r20",
                                    "-sOutputFile=" + pattern, ps},
                                   &messages))
            << messages;
        for (int i = 1; i <= 3; ++i) {
            Rgb image;
            ASSERT_TRUE(readPng(dir / ("page" + std::to_string(i) + ".png"), &image)) << ps << i;
            EXPECT_NEAR(image.width, (1 + i) * 20, 1) << ps << i;  // each page its own size
        }
        EXPECT_FALSE(fs::exists(dir / "page4.png")) << ps;
        for (int i = 1; i <= 3; ++i)
            fs::remove(dir / ("page" + std::to_string(i) + ".png"));
    }
}

TEST(PostScriptDrivers, FileInAMissingFolderIsRefused)
{
    TempDir dir;
    const std::string path = dir / "missing/page.ps";
    {
        PostScriptDriver2D driver;
        KelCanvasAbstract& k = driver;
        EXPECT_FALSE(k.open(path));
        plottest::drawFixturePage(k);
        k.newPage(path);
        k.close();
    }
    {
        PostScriptPlotDriver driver;
        EXPECT_FALSE(driver.open(path));
        plottest::drawFixturePage(driver);
        driver.newPage(path);
        driver.close();
    }
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST(PostScriptDrivers, DestroyedWriterFinishesItsPage)
{
    TempDir dir;
    for (int family = 0; family < 2; ++family) {
        const std::string path = dir / ("unclosed" + std::to_string(family) + ".ps");
        if (family == 0) {
            PostScriptDriver2D driver;
            KelCanvasAbstract& k = driver;
            ASSERT_TRUE(k.open(path));
            k.moveTo(0.0, 0.0);
            k.lineTo(1.0, 1.0);
        } else {
            PostScriptPlotDriver driver;
            ASSERT_TRUE(driver.open(path));
            driver.moveTo(0, 0);
            driver.lineTo(1, 1);
        }
        const std::string bytes = readAll(path);
        EXPECT_EQ(bytes, prologue("1.000000", "1.000000") +
                             "newpath\n0.000000 inch 0.000000 inch moveto\n"
                             "1.000000 inch 1.000000 inch lineto\nstroke\nshowpage\n")
            << family;
    }
}

}  // namespace
