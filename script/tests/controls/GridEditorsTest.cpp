#include "GridTesting.h"

#include "controls/CPropertyGridMonthCalCtrl.h"
#include "controls/OleDate.h"

#include "kelui/CXColourPopup.h"

#include <cmath>

#include <gtest/gtest.h>

using kel::ui::test::ScriptedWindows;

TEST(OleDate, FieldsGoBothWays)
{
    const OleDate date = OleDate::fromFields(2024, 2, 29, 13, 45, 10);
    ASSERT_EQ(date.status, OleDate::Valid);
    EXPECT_DOUBLE_EQ(std::floor(date.value), 45351.0);
    std::tm tm{};
    ASSERT_TRUE(date.toTm(&tm));
    EXPECT_EQ(tm.tm_year + 1900, 2024);
    EXPECT_EQ(tm.tm_mon + 1, 2);
    EXPECT_EQ(tm.tm_mday, 29);
    EXPECT_EQ(tm.tm_hour, 13);
    EXPECT_EQ(tm.tm_min, 45);
    EXPECT_EQ(tm.tm_sec, 10);
    EXPECT_EQ(OleDate::fromFields(2023, 2, 29, 0, 0, 0).status, OleDate::Invalid);
    EXPECT_EQ(date.text(true), "2/29/2024 13:45:10");
    const OleDate invalid{0, OleDate::Invalid};
    const OleDate null{0, OleDate::Null};
    EXPECT_EQ(invalid.text(false), "Invalid DateTime");
    EXPECT_EQ(null.text(false), "");
}

TEST(GridEditors, ClickingADayStoresItAtOnce)
{
    ScriptedWindows windows;
    GridHost host;
    CPropertyGrid& grid = host.grid;
    const int s = grid.addSection("General");
    const int day = grid.addDateItem(s, "d", "Day", OleDate::fromFields(2024, 1, 10, 0, 0, 0));
    windows->click(grid, host.valuePoint(day));
    auto* calendar = dynamic_cast<CPropertyGridMonthCalCtrl*>(grid.editor());
    ASSERT_NE(calendar, nullptr);
    calendar->chooseDay(OleDate::fromFields(2024, 1, 20, 0, 0, 0).value);
    OleDate value;
    ASSERT_TRUE(grid.getItemDate(day, value));
    EXPECT_EQ(value.text(false), "1/20/2024");
    EXPECT_EQ(host.received, (std::vector<GridHost::Message>{{CPropertyGrid::WM_PG_ITEMCHANGED, day}}));
    EXPECT_EQ(grid.editor(), nullptr);
}

TEST(GridEditors, DateAndTimeEditorCombinesBothPickersAndCancelKeepsTheValue)
{
    ScriptedWindows windows;
    GridHost host;
    CPropertyGrid& grid = host.grid;
    const int s = grid.addSection("General");
    const int when = grid.addDateTimeItem(s, "w", "When", OleDate::fromFields(2024, 5, 1, 8, 0, 0));
    const int old = grid.addDateTimeItem(s, "o", "Old", OleDate::fromFields(1960, 5, 1, 8, 0, 0));
    windows->click(grid, host.valuePoint(when));
    windows->expectModal([&](CWnd& dialog) {
        EXPECT_EQ(dialog.GetWindowText(), "When");
        EXPECT_EQ(dialog.GetDlgItemText(0xFFFF), "Date");
        dialog.GetDlgItem(1000)->control().date = OleDate::fromFields(2025, 12, 24, 0, 0, 0).value;
        dialog.GetDlgItem(1001)->control().date = OleDate::fromFields(2000, 1, 1, 18, 30, 5).value;
        windows->clickButton(dialog, IDOK);
    });
    windows->click(grid, grid.buttonRect().CenterPoint());
    OleDate value;
    ASSERT_TRUE(grid.getItemDate(when, value));
    EXPECT_EQ(value.text(true), "12/24/2025 18:30:05");
    windows->expectModal([&](CWnd& dialog) {
        dialog.GetDlgItem(1000)->control().date = 1.0;
        windows->clickButton(dialog, IDCANCEL);
    });
    windows->click(grid, grid.buttonRect().CenterPoint());
    ASSERT_TRUE(grid.getItemDate(when, value));
    EXPECT_EQ(value.text(true), "12/24/2025 18:30:05");
    EXPECT_EQ(host.received.size(), 1u);
    // Before 1970 the editor does not open.
    windows->click(grid, host.valuePoint(old));
    windows->click(grid, grid.buttonRect().CenterPoint());
    EXPECT_EQ(host.received.size(), 1u);
}

TEST(GridEditors, TextEditorStoresLineBreaksShownAsPilcrows)
{
    ScriptedWindows windows;
    GridHost host;
    CPropertyGrid& grid = host.grid;
    const int s = grid.addSection("General");
    const int text = grid.addTextItem(s, "t", "Notes", "one");
    windows->click(grid, host.valuePoint(text));
    windows->expectModal([&](CWnd& dialog) {
        EXPECT_EQ(dialog.GetDlgItemText(1000), "one");
        dialog.SetDlgItemText(1000, "one\r\ntwo");
        windows->clickButton(dialog, IDOK);
    });
    windows->click(grid, grid.buttonRect().CenterPoint());
    std::string value;
    ASSERT_TRUE(grid.getItemString(text, value));
    EXPECT_EQ(value, "one\r\ntwo");
    EXPECT_EQ(grid.valueText(*grid.item(text), nullptr, 100), "one\xC2\xB6two");
}

TEST(GridEditors, ColourPopUpStoresTheChosenColourAndEscapeKeepsIt)
{
    ScriptedWindows windows;
    GridHost host;
    CPropertyGrid& grid = host.grid;
    const int s = grid.addSection("General");
    const int colour = grid.addColorItem(s, "c", "Colour", RGB(255, 128, 0));
    windows->click(grid, host.valuePoint(colour));
    windows->click(grid, grid.buttonRect().CenterPoint());
    windows->keyPress(VK_ESCAPE);
    COLORREF value = 0;
    ASSERT_TRUE(grid.getItemColor(colour, value));
    EXPECT_EQ(value, RGB(255, 128, 0));
    EXPECT_TRUE(host.received.empty());
    windows->click(grid, grid.buttonRect().CenterPoint());
    CWnd* popup = CWnd::GetFocus();
    ASSERT_NE(popup, nullptr);
    windows->click(*popup, CXColourPopup::cellRect(1, 5).CenterPoint());
    ASSERT_TRUE(grid.getItemColor(colour, value));
    EXPECT_EQ(value, RGB(0, 0, 255));
    EXPECT_EQ(host.received, (std::vector<GridHost::Message>{{CPropertyGrid::WM_PG_ITEMCHANGED, colour}}));
}

TEST(GridEditors, FontDialogKeepsTheFaceAndSizeChosen)
{
    ScriptedWindows windows;
    GridHost host;
    CPropertyGrid& grid = host.grid;
    const int s = grid.addSection("General");
    LOGFONTW font;
    font.lfFaceName = "Tahoma";
    font.lfHeight = -12;
    const int id = grid.addFontItem(s, "f", "Font", font);
    LOGFONTW chosen = font;
    chosen.lfFaceName = "DejaVu Sans";
    chosen.lfHeight = -16;
    windows->expectFont(chosen);
    windows->click(grid, host.valuePoint(id));
    windows->click(grid, grid.buttonRect().CenterPoint());
    EXPECT_EQ(grid.valueText(*grid.item(id), nullptr, 100), "DejaVu Sans; 12pt");
}
