#include "kelui/CDC.h"
#include "kelui/CRgn.h"
#include "kelui/WindowTesting.h"

#include "kelcanvas/Image.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

std::filesystem::path shapeTempPath(const std::string& name)
{
    return std::filesystem::temp_directory_path() / ("kelui-shape-" + std::to_string(::getpid()) + "-" + name);
}

// A 24-bit BMP of the pixels (rows top first), stored bottom-up or top-down.
void writeBmp24(const std::filesystem::path& path, const std::vector<std::vector<COLORREF>>& rows, bool topDown)
{
    const int height = static_cast<int>(rows.size());
    const int width = static_cast<int>(rows.front().size());
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    std::vector<unsigned char> out(54 + static_cast<size_t>(rowBytes * height), 0);
    auto put32 = [&out](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out[at + static_cast<size_t>(i)] = static_cast<unsigned char>(v >> (8 * i));
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, static_cast<uint32_t>(out.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(topDown ? -height : height));
    out[26] = 1;
    out[28] = 24;
    for (int y = 0; y < height; ++y) {
        const int row = topDown ? y : height - 1 - y;
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &out[54 + static_cast<size_t>(row * rowBytes + x * 3)];
            const COLORREF c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
}

// Records the fades asked of the toolkit.
class FadingWindows : public kel::ui::HeadlessWindows {
public:
    struct Fade {
        CWnd* window;
        unsigned ms;
        bool in;
        bool visibleThen;
    };
    std::vector<Fade> fades;
    void fade(CWnd& window, unsigned milliseconds, bool in) override
    {
        fades.push_back({&window, milliseconds, in, window.IsWindowVisible()});
    }
};

} // namespace

TEST(CRgn, UnionsIntersectionsAndCopiesOfRectangles)
{
    CRgn a, b, out;
    ASSERT_TRUE(a.CreateRectRgn(0, 0, 10, 10));
    ASSERT_TRUE(b.CreateRectRgn(20, 5, 8, 15));   // corners in any order
    ASSERT_TRUE(out.CreateRectRgn(0, 0, 0, 0));
    EXPECT_EQ(out.GetRgnBox(nullptr), NULLREGION);

    struct Case { int mode; int kind; std::vector<CPoint> inside; std::vector<CPoint> outside; CRect box; };
    const Case cases[] = {
        {RGN_OR, COMPLEXREGION, {{1, 1}, {19, 14}, {9, 9}}, {{15, 2}, {7, 12}, {5, 15}}, CRect(0, 0, 20, 15)},
        {RGN_AND, SIMPLEREGION, {{8, 5}, {9, 9}}, {{7, 5}, {1, 1}, {12, 12}}, CRect(8, 5, 10, 10)},
        {RGN_COPY, SIMPLEREGION, {{0, 0}, {9, 9}}, {{10, 0}, {12, 12}}, CRect(0, 0, 10, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_EQ(out.CombineRgn(&a, &b, c.mode), c.kind);
        for (const CPoint& p : c.inside)
            EXPECT_TRUE(out.PtInRegion(p.x, p.y)) << p.x << "," << p.y;
        for (const CPoint& p : c.outside)
            EXPECT_FALSE(out.PtInRegion(p.x, p.y)) << p.x << "," << p.y;
        CRect box;
        out.GetRgnBox(&box);
        EXPECT_EQ(box, c.box);
    }
    // Modes it does not know leave the region as it was.
    EXPECT_EQ(out.CombineRgn(&a, &b, RGN_DIFF), 0);
    EXPECT_EQ(out.CombineRgn(&a, &b, RGN_XOR), 0);
    EXPECT_EQ(out.rects().size(), 1u);
    CRgn never;
    EXPECT_EQ(out.CombineRgn(&a, &never, RGN_OR), 0);
    EXPECT_EQ(never.CombineRgn(&a, &b, RGN_OR), 0) << "a region not created takes nothing";
}

TEST(CBitmap, ReadsBmpAndPngFilesAndKeepsItsPictureOnAFailure)
{
    const COLORREF k = RGB(255, 0, 255), r = RGB(200, 10, 20), g = RGB(5, 180, 60);
    const std::vector<std::vector<COLORREF>> rows = {{k, r, r}, {g, k, r}};
    const auto bottomUp = shapeTempPath("up.bmp"), topDown = shapeTempPath("down.bmp"), png = shapeTempPath("p.png"),
               broken = shapeTempPath("broken.bmp");
    writeBmp24(bottomUp, rows, false);
    writeBmp24(topDown, rows, true);
    {
        kel::canvas::Image picture(3, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                picture.setPixel(x, y, rows[static_cast<size_t>(y)][static_cast<size_t>(x)]);
        ASSERT_TRUE(picture.writePng(png.string()));
    }
    std::ofstream(broken, std::ios::binary) << "BM not a bitmap";
    for (const auto& file : {bottomUp, topDown, png}) {
        SCOPED_TRACE(file.filename().string());
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.loadFile(file.string()));
        BITMAP info;
        ASSERT_TRUE(bitmap.GetBitmap(&info));
        EXPECT_EQ(info.bmWidth, 3);
        EXPECT_EQ(info.bmHeight, 2);
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(&bitmap);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(dc.GetPixel(x, y), rows[static_cast<size_t>(y)][static_cast<size_t>(x)]) << x << "," << y;
        EXPECT_EQ(dc.GetPixel(3, 0), CDC::CLR_INVALID);
        EXPECT_EQ(dc.GetPixel(0, -1), CDC::CLR_INVALID);

        EXPECT_FALSE(bitmap.loadFile(broken.string()));
        EXPECT_FALSE(bitmap.loadFile(shapeTempPath("missing.bmp").string()));
        ASSERT_TRUE(bitmap.GetBitmap(&info)) << "the picture stays";
        EXPECT_EQ(info.bmWidth, 3);
    }
    for (const auto& file : {bottomUp, topDown, png, broken})
        std::filesystem::remove(file);
}

TEST(CWnd, AWindowTakesItsRegionAsItsShape)
{
    kel::ui::test::ScriptedWindows windows;
    CWnd splash;
    ASSERT_TRUE(splash.CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "Splash", "", WS_POPUP, CRect(0, 0, 40, 30), nullptr, 0));
    EXPECT_FALSE(splash.windowShape().has_value());
    CRgn shape, row;
    shape.CreateRectRgn(0, 0, 0, 0);
    row.CreateRectRgn(2, 0, 38, 1);
    shape.CombineRgn(&shape, &row, RGN_OR);
    row.CreateRectRgn(0, 1, 40, 30);
    shape.CombineRgn(&shape, &row, RGN_OR);
    EXPECT_NE(splash.SetWindowRgn(&shape, true), 0);
    ASSERT_TRUE(splash.windowShape().has_value());
    EXPECT_EQ(*splash.windowShape(), (std::vector<CRect>{CRect(2, 0, 38, 1), CRect(0, 1, 40, 30)}));
    EXPECT_FALSE(shape.exists()) << "the region belongs to the window";
    EXPECT_EQ(splash.SetWindowRgn(&shape, true), 0) << "a region given away cannot be given again";
    EXPECT_NE(splash.SetWindowRgn(nullptr, true), 0);
    EXPECT_FALSE(splash.windowShape().has_value());
    splash.DestroyWindow();
}

TEST(CWnd, AnimateWindowShowsBlendsAndHides)
{
    kel::ui::test::ScriptedWindows windows;
    auto fading = std::make_shared<FadingWindows>();
    kel::ui::setWindowBackend(fading);
    {
        CWnd splash;
        ASSERT_TRUE(splash.CreateEx(WS_EX_TOPMOST, "Splash", "", WS_POPUP, CRect(0, 0, 40, 30), nullptr, 0));
        EXPECT_TRUE(splash.AnimateWindow(500, AW_BLEND));
        EXPECT_TRUE(splash.IsWindowVisible());
        EXPECT_FALSE(splash.AnimateWindow(500, AW_BLEND)) << "already shown";
        EXPECT_TRUE(splash.AnimateWindow(200, AW_HIDE | AW_BLEND));
        EXPECT_FALSE(splash.IsWindowVisible());
        EXPECT_TRUE(splash.AnimateWindow(0, 0));
        EXPECT_TRUE(splash.IsWindowVisible());
        ASSERT_EQ(fading->fades.size(), 2u) << "no blend, no fade";
        EXPECT_EQ(fading->fades[0].ms, 500u);
        EXPECT_TRUE(fading->fades[0].in);
        EXPECT_TRUE(fading->fades[0].visibleThen) << "shown, then blended in";
        EXPECT_EQ(fading->fades[1].ms, 200u);
        EXPECT_FALSE(fading->fades[1].in);
        EXPECT_TRUE(fading->fades[1].visibleThen) << "blended out, then hidden";
        splash.DestroyWindow();
    }
    kel::ui::setWindowBackend(nullptr);
}

TEST(CWnd, FullScreenMetricsAreTheScreenLessACaption)
{
    kel::ui::test::ScriptedWindows windows;
    const CRect screen = kel::ui::windowBackend().screenRect();
    EXPECT_EQ(GetSystemMetrics(SM_CXFULLSCREEN), screen.Width());
    EXPECT_EQ(GetSystemMetrics(SM_CYFULLSCREEN), screen.Height() - GetSystemMetrics(SM_CYCAPTION));
}
