#include "kelui/CToolTipCtrl.h"
#include "kelui/WindowTesting.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// An owner with two buttons and a canvas whose halves are two rect tools.
struct TipSetup {
    CWnd owner;
    CWnd okButton, canvas;
    CToolTipCtrl tip;
    TipSetup()
    {
        EXPECT_TRUE(owner.CreateEx(0, "TipOwner", "Tips", WS_POPUP | WS_VISIBLE, CRect(100, 100, 500, 400), nullptr, 0));
        EXPECT_TRUE(okButton.Create("BUTTON", "OK", WS_CHILD | WS_VISIBLE, CRect(10, 10, 90, 40), &owner, 1));
        EXPECT_TRUE(canvas.Create("Canvas", "", WS_CHILD | WS_VISIBLE, CRect(10, 60, 210, 160), &owner, 2));
        EXPECT_TRUE(tip.Create(&owner));
        EXPECT_TRUE(tip.AddTool(&okButton, "Accept the grades"));
        const CRect left(0, 0, 100, 100), right(100, 0, 200, 100);
        EXPECT_TRUE(tip.AddTool(&canvas, "West half", &left, 11));
        EXPECT_TRUE(tip.AddTool(&canvas, "East half", &right, 12));
        tip.SetDelayTime(TTDT_INITIAL, 400);
        tip.SetDelayTime(TTDT_AUTOPOP, 3000);
        tip.SetDelayTime(TTDT_RESHOW, 50);
    }
    void move(CWnd& window, int x, int y) { relay(window, WM_MOUSEMOVE, x, y); }
    void relay(CWnd& window, UINT message, int x, int y)
    {
        MSG msg{&window, message, 0, MAKELPARAM(x, y)};
        tip.RelayEvent(&msg);
    }
};

TEST(CToolTipCtrl, RestingOnAToolShowsItsTextBelowThePointerAfterTheDelayUntilItPops)
{
    kel::ui::test::ScriptedWindows windows;
    TipSetup s;
    s.move(s.okButton, 20, 15);
    windows->advanceClock(399);
    EXPECT_EQ(s.tip.shownText(), "");
    EXPECT_FALSE(s.tip.IsWindowVisible());
    windows->advanceClock(1);
    EXPECT_EQ(s.tip.shownText(), "Accept the grades");
    CRect shown;
    s.tip.GetWindowRect(&shown);
    CPoint pointer(20, 15);
    s.okButton.ClientToScreen(&pointer);
    EXPECT_EQ(shown.left, pointer.x);
    EXPECT_GT(shown.top, pointer.y) << "below the pointer";
    EXPECT_GT(shown.Width(), 0);
    s.move(s.okButton, 22, 16);
    windows->advanceClock(2999);
    EXPECT_TRUE(s.tip.IsWindowVisible()) << "moving within the tool keeps the tip";
    windows->advanceClock(1);
    EXPECT_FALSE(s.tip.IsWindowVisible()) << "auto-pop";
}

TEST(CToolTipCtrl, LeavingClickingOrAnInactiveTipShowNothing)
{
    kel::ui::test::ScriptedWindows windows;
    TipSetup s;
    s.move(s.okButton, 20, 15);
    windows->advanceClock(500);
    ASSERT_TRUE(s.tip.IsWindowVisible());
    s.relay(s.okButton, WM_LBUTTONDOWN, 20, 15);
    EXPECT_FALSE(s.tip.IsWindowVisible());
    windows->advanceClock(1000);
    EXPECT_FALSE(s.tip.IsWindowVisible()) << "a click cancels the wait as well";

    s.move(s.owner, 300, 300);   // no tool there
    s.move(s.okButton, 20, 15);
    windows->advanceClock(200);
    s.move(s.owner, 300, 300);
    windows->advanceClock(1000);
    EXPECT_FALSE(s.tip.IsWindowVisible()) << "left before the delay";

    s.tip.Activate(false);
    s.move(s.okButton, 20, 15);
    windows->advanceClock(1000);
    EXPECT_FALSE(s.tip.IsWindowVisible());
    s.tip.Activate(true);
    s.move(s.owner, 300, 300);
    s.move(s.okButton, 20, 15);
    windows->advanceClock(400);
    EXPECT_TRUE(s.tip.IsWindowVisible());
}

TEST(CToolTipCtrl, RectToolsOfOneWindowShowTheirOwnTextAndSwitchAfterTheReshowDelay)
{
    kel::ui::test::ScriptedWindows windows;
    TipSetup s;
    s.move(s.canvas, 20, 20);
    windows->advanceClock(400);
    EXPECT_EQ(s.tip.shownText(), "West half");
    s.move(s.canvas, 150, 20);
    EXPECT_EQ(s.tip.shownText(), "");
    windows->advanceClock(50);
    EXPECT_EQ(s.tip.shownText(), "East half") << "a tip already up comes back after the short delay";
    s.tip.UpdateTipText("East, 12 holes", &s.canvas, 12);
    EXPECT_EQ(s.tip.shownText(), "East, 12 holes");
    EXPECT_EQ(s.tip.GetWindowText(), "East, 12 holes");
    s.tip.DelTool(&s.canvas, 12);
    EXPECT_FALSE(s.tip.IsWindowVisible());
    EXPECT_EQ(s.tip.GetToolCount(), 2);
    s.move(s.canvas, 160, 20);
    windows->advanceClock(1000);
    EXPECT_FALSE(s.tip.IsWindowVisible()) << "the deleted tool's area has no tip";
}

TEST(CToolTipCtrl, AToolWindowThatDiesTakesItsTipWithIt)
{
    kel::ui::test::ScriptedWindows windows;
    TipSetup s;
    auto doomed = std::make_unique<CWnd>();
    ASSERT_TRUE(doomed->Create("BUTTON", "Delete", WS_CHILD | WS_VISIBLE, CRect(100, 10, 180, 40), &s.owner, 3));
    ASSERT_TRUE(s.tip.AddTool(doomed.get(), "Delete the holes"));
    s.move(*doomed, 5, 5);
    windows->advanceClock(400);
    ASSERT_EQ(s.tip.shownText(), "Delete the holes");
    doomed.reset();
    windows->advanceClock(10);
    s.move(s.owner, 300, 300);
    EXPECT_FALSE(s.tip.IsWindowVisible());
    EXPECT_EQ(s.tip.GetToolCount(), 3);
    EXPECT_FALSE(s.tip.AddTool(nullptr, "x"));
}

TEST(CToolTipCtrl, DelayTimesAndTheirAutomaticSetting)
{
    kel::ui::test::ScriptedWindows windows;
    TipSetup s;
    EXPECT_EQ(s.tip.GetDelayTime(TTDT_INITIAL), 400);
    EXPECT_EQ(s.tip.GetDelayTime(TTDT_AUTOPOP), 3000);
    s.tip.SetDelayTime(TTDT_AUTOMATIC, 200);
    EXPECT_EQ(s.tip.GetDelayTime(TTDT_INITIAL), 200);
    EXPECT_EQ(s.tip.GetDelayTime(TTDT_AUTOPOP), 2000);
    EXPECT_EQ(s.tip.GetDelayTime(TTDT_RESHOW), 40);
    s.tip.SetDelayTime(TTDT_INITIAL, -5);
    EXPECT_EQ(s.tip.GetDelayTime(TTDT_INITIAL), 0);
}

} // namespace
