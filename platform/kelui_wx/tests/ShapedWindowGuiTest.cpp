// A topmost pop-up cut to a region over a picture, as a splash window is: the cut
// corners show what lies beneath. Leaves a screenshot for a person to check.
#include "kelui/CDC.h"
#include "kelui/CRgn.h"
#include "kelui_wx/WxBackend.h"

#include "GuiShots.h"

#include "kelcanvas/Image.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace wx = kel::ui::wx;

namespace {

// Paints its bitmap, as a splash window does.
class PictureWindow : public CWnd {
public:
    CBitmap picture;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAINT) {
            CPaintDC dc(this);
            CDC memory;
            memory.CreateCompatibleDC(&dc);
            memory.SelectObject(&picture);
            BITMAP info;
            picture.GetBitmap(&info);
            dc.BitBlt(0, 0, info.bmWidth, info.bmHeight, &memory, 0, 0, SRCCOPY);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

} // namespace

TEST(ShapedWindowGui, TopmostPopupCutToItsRegion)
{
    if (!std::getenv("DISPLAY") || !wx::install())
        GTEST_SKIP() << "no display";
    {
        CWnd below;
        ASSERT_TRUE(below.CreateEx(0, "KelTestFrame", "Below", WS_POPUP | WS_CAPTION | WS_VISIBLE, CRect(100, 100, 500, 400), nullptr, 0));
        wx::test::settle();
        const CRect area = wx::screenRectOf(below);

        // A 160 x 100 picture: orange with a blue band; its four 20-pixel corners are
        // magenta, the colour the region leaves out.
        const int width = 160, height = 100;
        PictureWindow splash;
        ASSERT_TRUE(splash.picture.CreateCompatibleBitmap(nullptr, width, height));
        kel::canvas::Image& image = *splash.picture.image();
        CRgn shape, run;
        shape.CreateRectRgn(0, 0, 0, 0);
        for (int y = 0; y < height; ++y) {
            const bool cornerRow = y < 20 || y >= height - 20;
            for (int x = 0; x < width; ++x) {
                const bool corner = cornerRow && (x < 20 || x >= width - 20);
                image.setPixel(x, y, corner ? RGB(255, 0, 255) : (y >= 40 && y < 60) ? RGB(30, 60, 200) : RGB(240, 150, 20));
            }
            run.CreateRectRgn(cornerRow ? 20 : 0, y, cornerRow ? width - 20 : width, y + 1);
            shape.CombineRgn(&shape, &run, RGN_OR);
        }
        const CRect place(area.left + 60, area.top + 60, area.left + 60 + width, area.top + 60 + height);
        ASSERT_TRUE(splash.CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "SplashScreenExClass", "", WS_POPUP, place, &below, 0));
        ASSERT_NE(splash.SetWindowRgn(&shape, true), 0);
        ASSERT_TRUE(splash.AnimateWindow(300, AW_BLEND));
        wx::test::settle(40);

        const auto shot = wx::test::screenshot(splash, "shaped-topmost-popup");
        ASSERT_TRUE(std::filesystem::exists(shot));
        const wx::test::ShotPixels seen(shot);
        ASSERT_TRUE(seen.read());
        EXPECT_EQ(seen.at(80, 10), RGB(240, 150, 20));
        EXPECT_EQ(seen.at(80, 50), RGB(30, 60, 200));
        for (const CPoint corner : {CPoint(3, 3), CPoint(width - 4, 3), CPoint(3, height - 4), CPoint(width - 4, height - 4)})
            EXPECT_NE(seen.at(corner.x, corner.y), RGB(255, 0, 255)) << "corner " << corner.x << "," << corner.y << " is cut away";

        ASSERT_TRUE(splash.AnimateWindow(200, AW_HIDE | AW_BLEND));
        wx::test::settle();
        EXPECT_FALSE(splash.IsWindowVisible());
        splash.DestroyWindow();
        below.DestroyWindow();
    }
    wx::uninstall();
}
