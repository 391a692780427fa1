#include "kelui/CCmdUI.h"
#include "kelui/CFrameWndEx.h"
#include "kelui/CMFCToolBar.h"
#include "kelui/WindowTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

enum : UINT { ID_PANE_REFRESH = 0x8401, ID_PANE_FILTER = 0x8402, ID_PANE_ORPHAN = 0x8403 };

// A pane that handles its own tool bar's commands when they do not go via the frame.
class ListPane : public CDockablePane {
public:
    std::vector<std::string> ran;
    bool filtering = true;
    ListPane()
    {
        onCommand(ID_PANE_REFRESH, [this] { ran.push_back("pane refresh"); });
        onUpdateCommandUI(ID_PANE_FILTER, [this](CCmdUI* ui) { ui->SetCheck(filtering ? 1 : 0); });
        onCommand(ID_PANE_FILTER, [this] { filtering = !filtering; });
    }
};

class ToolFrame : public CFrameWndEx {
public:
    std::vector<std::string> ran;
    ToolFrame() { onCommand(ID_PANE_REFRESH, [this] { ran.push_back("frame refresh"); }); }
};

struct ToolSetup {
    ToolFrame frame;
    ListPane pane;
    CMFCToolBar bar;
    ToolSetup()
    {
        EXPECT_TRUE(frame.LoadFrame("Moravel", CRect(0, 0, 600, 400)));
        frame.ShowWindow(SW_SHOW);
        frame.EnableDocking(CBRS_ALIGN_ANY);
        EXPECT_TRUE(pane.Create("Holes", &frame, CRect(0, 0, 200, 200), true, 501, WS_CHILD | WS_VISIBLE));
        pane.EnableDocking(CBRS_ALIGN_ANY);
        EXPECT_TRUE(frame.DockPane(&pane, AFX_IDW_DOCKBAR_LEFT));
        EXPECT_TRUE(bar.Create(&pane));
        bar.SetOwner(&pane);
        const UINT ids[] = {ID_PANE_REFRESH, 0, ID_PANE_FILTER, ID_PANE_ORPHAN};
        EXPECT_TRUE(bar.SetButtons(ids, 4));
    }
};

TEST(CMFCToolBar, PaneToolBarCommandsGoViaTheFrameOrToThePane)
{
    kel::ui::test::ScriptedWindows windows;
    ToolSetup s;
    EXPECT_TRUE(s.bar.clickButton(0));
    EXPECT_EQ(s.frame.ran, (std::vector<std::string>{"frame refresh"})) << "via the frame by default; the frame does not ask its panes";
    EXPECT_TRUE(s.pane.ran.empty());
    s.bar.SetRouteCommandsViaFrame(false);
    EXPECT_TRUE(s.bar.clickButton(0));
    EXPECT_EQ(s.pane.ran, (std::vector<std::string>{"pane refresh"}));
    EXPECT_FALSE(s.bar.clickButton(1)) << "a separator";
    EXPECT_FALSE(s.bar.clickButton(9));
}

TEST(CMFCToolBar, IdleUpdatesCheckAndDisableButtonsThroughTheirTarget)
{
    kel::ui::test::ScriptedWindows windows;
    ToolSetup s;
    s.bar.SetRouteCommandsViaFrame(false);
    kel::ui::sendIdleUpdates();
    EXPECT_TRUE(s.bar.IsButtonChecked(2));
    EXPECT_FALSE(s.bar.IsButtonEnabled(3)) << "no handler anywhere";
    EXPECT_TRUE(s.bar.IsButtonEnabled(0));
    EXPECT_FALSE(s.bar.clickButton(3));
    const CPoint onFilter = s.bar.buttonRect(2).CenterPoint();
    s.bar.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(onFilter.x, onFilter.y));
    EXPECT_FALSE(s.pane.filtering) << "a click on the button ran its command";
    kel::ui::sendIdleUpdates();
    EXPECT_FALSE(s.bar.IsButtonChecked(2));
    EXPECT_EQ(s.bar.CommandToIndex(ID_PANE_FILTER), 2);
    EXPECT_EQ(s.bar.CommandToIndex(0), -1);
    EXPECT_LT(s.bar.buttonRect(1).Width(), s.bar.buttonRect(0).Width());
}

} // namespace
