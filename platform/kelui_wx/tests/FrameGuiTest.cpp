// The main frame on screen: docked, tabbed and folded panes and the status bar, a tab
// switched by a real click; leaves a screenshot for a person to check.
#include "kelui/CCmdUI.h"
#include "kelui/CFrameWndEx.h"
#include "kelui/CMFCToolBar.h"
#include "kelui/CWinAppEx.h"
#include "kelui_wx/WxBackend.h"

#include "GuiShots.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace wx = kel::ui::wx;

namespace {

enum : UINT { ID_IND_POSITION = 0x8310, ID_HOLES_REFRESH = 0x8311, ID_HOLES_EXPORT = 0x8312 };

class HolesFrame : public CFrameWndEx {
public:
    std::vector<std::string> ran;
    HolesFrame()
    {
        onCommand(ID_HOLES_REFRESH, [this] { ran.push_back("refresh"); });
        onUpdateCommandUI(ID_HOLES_EXPORT, [](CCmdUI* ui) { ui->Enable(false); });
    }
};

class PositionFrame : public CFrameWndEx {
public:
    PositionFrame() { onUpdateCommandUI(ID_IND_POSITION, [](CCmdUI* ui) { ui->SetText("Ln 12, Col 4"); }); }
};

} // namespace

TEST(FrameGui, DockedTabbedAndFoldedPanesWithAStatusBar)
{
    if (!std::getenv("DISPLAY") || !wx::install())
        GTEST_SKIP() << "no display";
    {
        CWinAppEx app;
        PositionFrame frame;
        ASSERT_TRUE(frame.LoadFrame("Moravel", CRect(0, 0, 760, 480), WS_POPUP | WS_CAPTION));
        frame.ShowWindow(SW_SHOW);
        CWnd view;
        ASSERT_TRUE(view.Create("EDIT", "Drill holes of the Kelso deposit", WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 10, 10), &frame,
                                0xE900));
        CMFCStatusBar bar;
        ASSERT_TRUE(bar.Create(&frame));
        const UINT indicators[] = {0, ID_IND_POSITION};
        bar.SetIndicators(indicators, 2);
        bar.SetPaneText(0, "Ready");
        frame.SetStatusBar(&bar);
        frame.SetActiveView(&view, nullptr);
        frame.EnableDocking(CBRS_ALIGN_ANY);
        CDockablePane files, props, output, log;
        struct Setup { CDockablePane* pane; const char* caption; UINT id; UINT side; };
        for (const Setup& s : {Setup{&files, "Files", 301, AFX_IDW_DOCKBAR_LEFT}, Setup{&props, "Properties", 302, AFX_IDW_DOCKBAR_LEFT},
                               Setup{&output, "Output", 303, AFX_IDW_DOCKBAR_BOTTOM}, Setup{&log, "Log", 304, AFX_IDW_DOCKBAR_RIGHT}}) {
            ASSERT_TRUE(s.pane->Create(s.caption, &frame, CRect(0, 0, 200, 200), true, s.id, WS_CHILD | WS_VISIBLE));
            s.pane->EnableDocking(CBRS_ALIGN_ANY);
            ASSERT_TRUE(frame.DockPane(s.pane, s.side));
        }
        props.AttachToTabWnd(&files, DM_SHOW, false);
        log.SetAutoHideMode(true, CBRS_ALIGN_RIGHT);
        app.OnIdle(0);
        wx::test::settle();
        EXPECT_EQ(bar.GetPaneText(1), "Ln 12, Col 4");
        ASSERT_TRUE(files.IsVisible());

        // A real click on the second tab brings the properties forward.
        const CRect tab = wx::tabScreenRect(files, 1);
        const CRect shown = wx::screenRectOf(files);
        ASSERT_FALSE(shown.IsRectEmpty());
        ASSERT_FALSE(tab.IsRectEmpty()) << "the group shows its tabs";
        wx::mouseClick(tab.CenterPoint());
        wx::test::settle();
        EXPECT_TRUE(props.IsVisible());
        EXPECT_FALSE(files.IsVisible());
        EXPECT_TRUE(wx::screenRectOf(props) == shown) << "the tab shows in the group's place";
        const auto shot = wx::test::screenshot(frame, "frame-docked-tabbed-panes");
        EXPECT_TRUE(std::filesystem::exists(shot));
        // The arrangement survives a save and load on screen as well.
        ASSERT_TRUE(app.SaveState(&frame));
        frame.ShowPane(&output, false, false, false);
        ASSERT_TRUE(app.LoadState(&frame));
        wx::test::settle();
        EXPECT_TRUE(output.IsWindowVisible());
        EXPECT_TRUE(props.IsVisible());
    }
    wx::uninstall();
}

TEST(FrameGui, PaneToolBarAndPaneSizesKeptInTheProfile)
{
    if (!std::getenv("DISPLAY") || !wx::install())
        GTEST_SKIP() << "no display";
    {
        CWinAppEx app;
        HolesFrame frame;
        ASSERT_TRUE(frame.LoadFrame("Moravel", CRect(0, 0, 760, 480), WS_POPUP | WS_CAPTION));
        frame.ShowWindow(SW_SHOW);
        CWnd view;
        ASSERT_TRUE(view.Create("EDIT", "Section 12 North", WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 10, 10), &frame, 0xE900));
        frame.SetActiveView(&view, nullptr);
        frame.EnableDocking(CBRS_ALIGN_ANY);
        CDockablePane holes, log;
        ASSERT_TRUE(holes.Create("Holes", &frame, CRect(0, 0, 200, 200), true, 33201, WS_CHILD | WS_VISIBLE));
        ASSERT_TRUE(log.Create("Log", &frame, CRect(0, 0, 300, 150), true, 149, WS_CHILD | WS_VISIBLE));
        for (CDockablePane* pane : {&holes, &log})
            pane->EnableDocking(CBRS_ALIGN_ANY);
        ASSERT_TRUE(frame.DockPane(&holes, AFX_IDW_DOCKBAR_LEFT));
        ASSERT_TRUE(frame.DockPane(&log, AFX_IDW_DOCKBAR_BOTTOM));
        CMFCToolBar tools;
        ASSERT_TRUE(tools.Create(&holes));
        const UINT ids[] = {ID_HOLES_REFRESH, 0, ID_HOLES_EXPORT};
        ASSERT_TRUE(tools.SetButtons(ids, 3));
        tools.SetButtonText(0, "Refresh");
        tools.SetButtonText(2, "Export");
        tools.MoveWindow(CRect(0, 0, 200, 30));
        app.OnIdle(0);
        wx::test::settle();
        EXPECT_FALSE(tools.IsButtonEnabled(2)) << "the update handler greys Export";

        // A real click on the tool runs the frame's command.
        const CRect bar = wx::screenRectOf(tools);
        ASSERT_FALSE(bar.IsRectEmpty());
        wx::mouseClick(CPoint(bar.left + 20, bar.CenterPoint().y));
        wx::test::settle();
        EXPECT_EQ(frame.ran, std::vector<std::string>{"refresh"});

        // The user widens the pane by its sash; the profile keeps the width.
        const CRect before = wx::screenRectOf(holes);
        const CRect middle = wx::screenRectOf(view);
        ASSERT_GT(middle.left, before.right);
        const int sashX = (before.right + middle.left) / 2;
        wx::dragPointer(CPoint(sashX, middle.CenterPoint().y), CPoint(sashX + 90, middle.CenterPoint().y));
        const CRect widened = wx::screenRectOf(holes);
        ASSERT_GT(widened.Width(), before.Width() + 40) << "the drag moved the sash";
        const auto shot = wx::test::screenshot(frame, "frame-pane-toolbar-widened");
        EXPECT_TRUE(std::filesystem::exists(shot));
        ASSERT_TRUE(app.SaveState(&frame));

        wx::dragPointer(CPoint((widened.right + wx::screenRectOf(view).left) / 2, middle.CenterPoint().y),
                    CPoint(sashX - 30, middle.CenterPoint().y));
        frame.ShowPane(&log, false, false, false);
        wx::test::settle();
        ASSERT_LT(wx::screenRectOf(holes).Width(), widened.Width() - 40);
        EXPECT_FALSE(log.IsVisible());

        ASSERT_TRUE(app.LoadState(&frame));
        wx::test::settle();
        EXPECT_TRUE(log.IsVisible());
        EXPECT_EQ(wx::screenRectOf(holes).Width(), widened.Width()) << "the saved width came back";
        EXPECT_FALSE(wx::screenRectOf(log).IsRectEmpty());
    }
    wx::uninstall();
}
