// The ribbon and the status bar on screen: an update handler greys a button, a real
// click on another runs its command; leaves a screenshot for a person to check.
#include "kelui/CCmdUI.h"
#include "kelui/CFrameWndEx.h"
#include "kelui/CMFCRibbonBar.h"
#include "kelui/CWinAppEx.h"
#include "kelui_wx/WxBackend.h"

#include "GuiShots.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace wx = kel::ui::wx;

namespace {

enum : UINT { ID_GRID_ON = 32792, ID_SURFACE_ON = 32784, ID_ENVELOPE_ON = 32774, ID_STATUS_MODE = 0x8320 };

const char* const kRibbonScreenDefinition = R"(<AFX_RIBBON><HEADER><VERSION>1</VERSION></HEADER><RIBBON_BAR><CATEGORIES>
<CATEGORY><NAME>Home</NAME><KEYS>H</KEYS><PANELS>
  <PANEL><NAME>Display</NAME><ELEMENTS>
    <ELEMENT><ELEMENT_NAME>Button</ELEMENT_NAME><ID><NAME>ID_SHOW_GRID</NAME><VALUE>32792</VALUE></ID><TEXT>Grid</TEXT></ELEMENT>
    <ELEMENT><ELEMENT_NAME>CheckBox</ELEMENT_NAME><ID><NAME>ID_SHOW_SURFACE</NAME><VALUE>32784</VALUE></ID><TEXT>Surface</TEXT></ELEMENT>
    <ELEMENT><ELEMENT_NAME>Button</ELEMENT_NAME><ID><NAME>ID_SHOW_ENVELOPE</NAME><VALUE>32774</VALUE></ID><TEXT>Envelope</TEXT></ELEMENT>
  </ELEMENTS></PANEL>
</PANELS></CATEGORY>
<CATEGORY><NAME>View</NAME><KEYS>V</KEYS><PANELS/></CATEGORY>
</CATEGORIES></RIBBON_BAR></AFX_RIBBON>)";

class RibbonScreenFrame : public CFrameWndEx {
public:
    std::vector<UINT> ran;
    RibbonScreenFrame()
    {
        for (UINT id : {ID_GRID_ON, ID_SURFACE_ON, ID_ENVELOPE_ON})
            onCommand(id, [this, id] { ran.push_back(id); });
        onUpdateCommandUI(ID_GRID_ON, [](CCmdUI* ui) { ui->Enable(false); });
        onUpdateCommandUI(ID_SURFACE_ON, [](CCmdUI* ui) { ui->SetCheck(1); });
        onUpdateCommandUI(ID_STATUS_MODE, [](CCmdUI* ui) { ui->SetText("Select: Holes"); });
    }
};

} // namespace

TEST(RibbonGui, RibbonWithADisabledButtonAndAStatusBar)
{
    if (!std::getenv("DISPLAY") || !wx::install())
        GTEST_SKIP() << "no display";
    {
        CWinAppEx app;
        RibbonScreenFrame frame;
        ASSERT_TRUE(frame.LoadFrame("Moravel", CRect(0, 0, 640, 360), WS_POPUP | WS_CAPTION));
        frame.ShowWindow(SW_SHOW);
        CMFCRibbonBar ribbon;
        ASSERT_TRUE(ribbon.Create(&frame));
        std::string error;
        ASSERT_TRUE(ribbon.LoadFromXML(kRibbonScreenDefinition, &error)) << error;
        frame.SetRibbonBar(&ribbon);
        CMFCStatusBar bar;
        ASSERT_TRUE(bar.Create(&frame));
        const UINT indicators[] = {0, ID_STATUS_MODE};
        bar.SetIndicators(indicators, 2);
        bar.SetPaneText(0, "Ready");
        frame.SetStatusBar(&bar);
        CWnd view;
        ASSERT_TRUE(view.Create("EDIT", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 10, 10), &frame, 0xE900));
        frame.SetActiveView(&view, nullptr);
        app.OnIdle(0);
        wx::test::settle(30);
        EXPECT_TRUE(ribbon.FindByID(ID_GRID_ON)->IsDisabled());
        EXPECT_EQ(bar.GetPaneText(1), "Select: Holes");

        const auto shot = wx::test::screenshot(frame, "ribbon-status-bar");
        EXPECT_TRUE(std::filesystem::exists(shot));

        // Real clicks along the button row: the greyed grid button sends nothing,
        // the envelope button sends its command.
        const CRect shown = wx::screenRectOf(ribbon);
        ASSERT_FALSE(shown.IsRectEmpty());
        for (int x = shown.left + 8; x < shown.left + 260 && frame.ran.empty(); x += 12) {
            wx::mouseClick(CPoint(x, shown.top + 60));
            wx::test::settle(30);
        }
        ASSERT_FALSE(frame.ran.empty()) << "no ribbon button took a click";
        for (UINT id : frame.ran)
            EXPECT_NE(id, ID_GRID_ON);
    }
    wx::uninstall();
}
