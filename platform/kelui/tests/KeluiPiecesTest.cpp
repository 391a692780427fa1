#include "kelui/CDynDialogEx.h"
#include "kelui/CFileDialog.h"
#include "kelui/CPPToolTip.h"
#include "kelui/CRichEditCtrl.h"
#include "kelui/CXColourPopup.h"
#include "kelui/WindowTesting.h"

#include <gtest/gtest.h>

TEST(CPPToolTip, ReadsTheMarkupOfTheSystemsTexts)
{
    const auto lines = CPPToolTip::parse("<center><h2>Depth</h2></center><br><hr color=blue><br>Help\r\ntext<br><b>There are errors</b><br>");
    // heading, rule, "Help", "text", bold line, empty last line
    ASSERT_GE(lines.size(), 5u);
    EXPECT_TRUE(lines[0].centred);
    ASSERT_EQ(lines[0].runs.size(), 1u);
    EXPECT_TRUE(lines[0].runs[0].heading);
    bool rule = false;
    for (const auto& line : lines)
        if (line.rule) {
            rule = true;
            EXPECT_EQ(line.ruleColour, RGB(0, 0, 255));
        }
    EXPECT_TRUE(rule);
    CWnd owner;
    owner.CreateEx(0, "#32770", "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
    CPPToolTip tip;
    tip.Create(&owner);
    const CPoint at(300, 200);
    tip.ShowHelpTooltip(&at, "<b>There are errors</b><br>");
    EXPECT_TRUE(tip.isShown());
    EXPECT_EQ(tip.plainText(), "There are errors\n");
    CRect r;
    tip.GetWindowRect(&r);
    EXPECT_EQ(r.left, 300);
    tip.HideTooltip();
    EXPECT_FALSE(tip.isShown());
}

TEST(CFileDialog, AddsTheDefaultExtensionAndKeepsTheFilterChosen)
{
    kel::ui::test::ScriptedWindows windows;
    windows->expectFile(kel::ui::FileChoice{"/tmp/params", 2});
    CFileDialog dialog(false, "par", "", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "Parameters Files (*.par)|*.par||");
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPathName(), "/tmp/params.par");
    EXPECT_EQ(dialog.m_ofn.nFilterIndex, 2);
    ASSERT_EQ(windows->fileRequests().size(), 1u);
    EXPECT_FALSE(windows->fileRequests()[0].open);
    windows->expectFile(std::nullopt);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST(CDynDialogEx, ShowsBoundValuesAndWritesThemBackOnlyOnOk)
{
    kel::ui::test::ScriptedWindows windows;
    std::string text = "a\r\nb";
    double date = 45000.25;
    for (const int button : {IDOK, IDCANCEL}) {
        CDynDialogEx dialog;
        dialog.SetWindowTitle("Caption");
        dialog.AddDlgControl("EDIT", "", 0x503110C4, 0x200, CRect(7, 7, 200, 100), &text, 1000);
        dialog.AddDlgControl("SysDateTimePick32", "", 0x50010020, 0, CRect(7, 13, 60, 26), &date, 1001);
        dialog.AddDlgControl("BUTTON", "OK", 0x50010000, 0, CRect(56, 106, 106, 120), nullptr, IDOK);
        dialog.AddDlgControl("BUTTON", "Cancel", 0x50010000, 0, CRect(110, 106, 160, 120), nullptr, IDCANCEL);
        windows->expectModal([&](CWnd& window) {
            EXPECT_EQ(window.GetWindowText(), "Caption");
            EXPECT_EQ(window.GetDlgItemText(1000), button == IDOK ? "a\r\nb" : "changed");
            EXPECT_DOUBLE_EQ(window.GetDlgItem(1001)->control().date, button == IDOK ? 45000.25 : 45001.0);
            window.SetDlgItemText(1000, button == IDOK ? "changed" : "dropped");
            window.GetDlgItem(1001)->control().date = button == IDOK ? 45001.0 : 1.0;
            windows->clickButton(window, button);
        });
        EXPECT_EQ(dialog.DoModal(), button);
        if (button == IDCANCEL) {
            EXPECT_EQ(text, "changed");   // from the first, confirmed run
            EXPECT_DOUBLE_EQ(date, 45001.0);
        }
    }
}

TEST(CXColourPopup, ReportsTheChosenCellAndCancelsWithTheInitialColour)
{
    struct Owner : CWnd {
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message >= CPN_SELCHANGE && message <= CPN_SELENDCANCEL)
                received.push_back({message, static_cast<COLORREF>(wParam), lParam});
            return CWnd::WindowProc(message, wParam, lParam);
        }
        struct Message {
            UINT message;
            COLORREF colour;
            LPARAM cell;
        };
        std::vector<Message> received;
    };
    kel::ui::test::ScriptedWindows windows;
    Owner owner;
    owner.CreateEx(0, "#32770", "", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0);
    COLORREF custom[16] = {};
    custom[3] = RGB(1, 2, 3);
    auto* popup = new CXColourPopup(CPoint(50, 60), RGB(0, 0, 255), &owner, custom);
    EXPECT_EQ(popup->selectedRow(), 1);   // blue is a standard colour
    EXPECT_EQ(popup->selectedColumn(), 5);
    const CRect cell = CXColourPopup::cellRect(5, 3);
    windows->click(*popup, cell.CenterPoint());
    ASSERT_FALSE(owner.received.empty());
    EXPECT_EQ(owner.received.back().message, CPN_SELENDOK);
    EXPECT_EQ(owner.received.back().colour, RGB(1, 2, 3));
    EXPECT_EQ(owner.received.back().cell, MAKELPARAM(5, 3));
    owner.received.clear();
    popup = new CXColourPopup(CPoint(50, 60), RGB(9, 9, 9), &owner, custom);
    windows->keyPress(VK_ESCAPE);
    ASSERT_EQ(owner.received.size(), 1u);
    EXPECT_EQ(owner.received[0].message, CPN_SELENDCANCEL);
    EXPECT_EQ(owner.received[0].colour, RGB(9, 9, 9));
}

TEST(CRichEditCtrl, ShowsThePlainTextOfRtf)
{
    EXPECT_EQ(CRichEditCtrl::rtfToText("{\\rtf1\\ansi{\\fonttbl{\\f0 Courier;}}\\f0 Grade\\tab 1.5\\par caf\\'e9 \\u8364?}"),
              "Grade\t1.5\r\ncafé €");
}
