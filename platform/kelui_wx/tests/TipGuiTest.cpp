// The HTML tip on screen: a table with coloured, aligned cells, an underline and
// message links; a real click on a link reaches the registered window with the link's
// text, one beside the links hides the tip. Leaves a screenshot for a person to check.
#include "kelui/CPPToolTip.h"
#include "kelui/WindowTesting.h"
#include "kelui_wx/WxBackend.h"

#include "GuiShots.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace wx = kel::ui::wx;

namespace {

constexpr UINT kViewLinkMessage = 0x8100;

} // namespace

TEST(TipGui, HtmlTipWithATableAndMessageLinks)
{
    if (!std::getenv("DISPLAY") || !wx::install())
        GTEST_SKIP() << "no display";
    {
        kel::ui::test::LinkMessageRecorder view(kViewLinkMessage);
        ASSERT_TRUE(view.CreateEx(0, "KelTestFrame", "View", WS_POPUP | WS_CAPTION | WS_VISIBLE, CRect(60, 60, 560, 400), nullptr, 0));
        CPPToolTip tip;
        ASSERT_TRUE(tip.Create(&view, true));
        tip.setLinkNotification(&view, kViewLinkMessage, 5);
        tip.enableNotify(true);
        wx::test::settle();
        const CRect area = wx::screenRectOf(view);
        tip.showAt(CPoint(area.left + 40, area.top + 30),
                   "<b>DDH-007</b> at 125.0 m<br><table border=1><tr><td align=right><font color=red>Au</font></td><td>2.31 g/t</td></tr>"
                   "<tr><td align=right><font color=#0060C0>Cu</font></td><td>0.45 %</td></tr></table>"
                   "<u>Actions</u>: <a msg=\"10629\">Create Border</a> | <a msg='10910'>Move Interval</a>");
        wx::test::settle();
        ASSERT_TRUE(tip.isShown());
        const CRect shown = wx::screenRectOf(tip);
        ASSERT_FALSE(shown.IsRectEmpty());
        CRect model;
        tip.GetWindowRect(&model);
        EXPECT_EQ(model.Width(), shown.Width()) << "the model knows the size the page needs";
        const auto shot = wx::test::screenshot(tip, "html-tip-table-links");
        EXPECT_TRUE(std::filesystem::exists(shot));

        const CRect first = wx::linkScreenRect(tip, 0), second = wx::linkScreenRect(tip, 1);
        ASSERT_FALSE(second.IsRectEmpty());
        EXPECT_GT(second.left, first.right);
        EXPECT_TRUE(wx::linkScreenRect(tip, 2).IsRectEmpty());
        wx::mouseClick(second.CenterPoint());
        wx::test::settle();
        using Sent = std::vector<std::pair<std::string, LPARAM>>;
        EXPECT_EQ(view.links, (Sent{{"10910", 5}}));
        wx::mouseClick(first.CenterPoint());
        wx::test::settle();
        EXPECT_EQ(view.links, (Sent{{"10910", 5}, {"10629", 5}}));
        EXPECT_TRUE(tip.isShown());

        // A click on the plain text hides the tip.
        wx::mouseClick(CPoint(shown.left + 14, shown.top + 12));
        wx::test::settle();
        EXPECT_FALSE(tip.isShown());
        EXPECT_EQ(view.links.size(), 2u);
    }
    wx::uninstall();
}
