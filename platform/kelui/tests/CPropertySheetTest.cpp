#include "kelui/CPropertyPage.h"
#include "kelui/CPropertySheet.h"
#include "kelui/KeyDelivery.h"
#include "kelui/WindowTesting.h"

#include <gtest/gtest.h>

namespace {

class CountingPage : public CPropertyPage {
public:
    explicit CountingPage(const std::string& title, bool mayLeave = true)
        : CPropertyPage(DialogTemplate{title, 150, 80, WS_CHILD, "MS Shell Dlg", 8, {}}), leave(mayLeave)
    {
    }
    bool OnSetActive() override { ++activated; return true; }
    bool OnKillActive() override { ++left; return leave; }
    int activated = 0;
    int left = 0;
    bool leave;
};

void clickTab(kel::ui::HeadlessWindows& windows, CPropertySheet& sheet, int index)
{
    CTabCtrl* tab = sheet.GetTabControl();
    windows.click(*tab, kel::ui::tabRect(*tab, index).CenterPoint());
}

} // namespace

TEST(CPropertySheet, ShowsOneTabPerPageAndSwitchesPages)
{
    kel::ui::test::ScriptedWindows windows;
    CountingPage first("First");
    CountingPage second("Second");
    CPropertySheet sheet("Sheet");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    windows->expectModal([&](CWnd& window) {
        EXPECT_EQ(window.GetWindowText(), "Sheet");
        EXPECT_EQ(sheet.GetTabControl()->GetItemCount(), 2);
        EXPECT_EQ(sheet.GetTabControl()->GetItemText(1), "Second");
        EXPECT_TRUE(first.IsWindowVisible());
        EXPECT_FALSE(second.IsWindow());
        clickTab(windows.headless(), sheet, 1);
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        EXPECT_TRUE(second.IsWindowVisible());
        EXPECT_FALSE(first.IsWindowVisible());
        windows->clickButton(window, IDOK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(first.activated, 1);
    EXPECT_EQ(first.left, 1);
    EXPECT_EQ(second.left, 1);   // left by OK
    EXPECT_FALSE(first.IsWindow());
}

TEST(CPropertySheet, PageThatMayNotBeLeftKeepsTheTabAndRefusesOk)
{
    kel::ui::test::ScriptedWindows windows;
    CountingPage first("First", false);
    CountingPage second("Second");
    CPropertySheet sheet("Sheet");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    windows->expectModal([&](CWnd& window) {
        clickTab(windows.headless(), sheet, 1);
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        EXPECT_EQ(sheet.GetTabControl()->GetCurSel(), 0);
        windows->clickButton(window, IDOK);
        EXPECT_FALSE(sheet.isEnded());
        windows->clickButton(window, IDCANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(second.activated, 0);
}
