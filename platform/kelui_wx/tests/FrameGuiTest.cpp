// The main frame on screen: docked, tabbed and folded panes and the status bar, a tab
// switched by a real click; leaves a screenshot for a person to check.
#include "kelui/CCmdUI.h"
#include "kelui/CFrameWndEx.h"
#include "kelui/CWinAppEx.h"
#include "kelui_wx/WxBackend.h"

#include "GuiShots.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace wx = kel::ui::wx;

namespace {

enum : UINT { ID_IND_POSITION = 0x8310 };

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
        CRect tab = files.tabRect(1);
        const CRect shown = wx::screenRectOf(files);
        ASSERT_FALSE(shown.IsRectEmpty());
        wx::mouseClick(CPoint(shown.left + tab.CenterPoint().x, shown.top + tab.CenterPoint().y));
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
