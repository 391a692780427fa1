// Printing on screen: a document's pages shown in the toolkit's print preview, and
// the same pages written to a PDF file. Leaves a screenshot for a person to check.
#include "kelui/CPrintDialog.h"
#include "kelui_wx/WxBackend.h"

#include "GuiShots.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace wx = kel::ui::wx;

namespace {

// Two A4 pages at 72 dpi: a red block and a blue band, then a green block.
void drawTwoPages(CPrinterDC& dc)
{
    ASSERT_GT(dc.StartDoc("Section 12 North"), 0);
    dc.StartPage();
    dc.FillSolidRect(CRect(60, 80, 540, 420), RGB(220, 30, 30));
    dc.FillSolidRect(CRect(60, 500, 540, 560), RGB(30, 60, 200));
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText("Section 12 North", CRect(60, 40, 540, 70), DT_LEFT | DT_SINGLELINE);
    dc.EndPage();
    dc.StartPage();
    dc.FillSolidRect(CRect(60, 80, 540, 420), RGB(30, 170, 60));
    dc.EndPage();
}

kel::ui::PrinterChoice a4At72(const std::string& file)
{
    kel::ui::PrinterChoice choice;
    choice.file = file;
    choice.dotsPerInch = 72;
    return choice;
}

} // namespace

TEST(PrintPreviewGui, PagesInThePreviewAndInAPdfFile)
{
    if (!std::getenv("DISPLAY") || !wx::install())
        GTEST_SKIP() << "no display";
    {
        CWnd frame;
        ASSERT_TRUE(frame.CreateEx(0, "KelTestFrame", "Moravel", WS_POPUP | WS_CAPTION | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
        wx::test::settle();

        const auto pdf = std::filesystem::temp_directory_path() / ("kelui-wx-print-" + std::to_string(::getpid()) + ".pdf");
        CPrinterDC file(a4At72(pdf.string()));
        drawTwoPages(file);
        ASSERT_GT(file.EndDoc(), 0);
        std::ifstream in(pdf, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str().rfind("%PDF", 0), 0u);
        std::filesystem::remove(pdf);

        CPrinterDC preview(a4At72(""));
        drawTwoPages(preview);
        ASSERT_TRUE(preview.previewDoc(&frame));
        wx::test::settle(80);
        const wx::test::ShotPixels seen(wx::test::screenshotOfScreen("print-preview"));
        ASSERT_TRUE(seen.read());
        int red = 0, blue = 0;
        for (int y = 0; y < seen.height(); y += 2)
            for (int x = 0; x < seen.width(); x += 2) {
                const COLORREF c = seen.at(x, y);
                red += GetRValue(c) > 190 && GetGValue(c) < 70 && GetBValue(c) < 70;
                blue += GetBValue(c) > 170 && GetRValue(c) < 70 && GetGValue(c) < 100;
            }
        EXPECT_GT(red, 1000) << "the first page's red block shows in the preview";
        EXPECT_GT(blue, 100);
        wx::pressKey(VK_ESCAPE);
        wx::test::settle();
        frame.DestroyWindow();
    }
    wx::uninstall();
}
