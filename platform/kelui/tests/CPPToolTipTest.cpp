#include "kelui/CPPToolTip.h"

#include "kelui/CDC.h"
#include "kelui/WindowTesting.h"

#include "kelcanvas/Image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT kTipLinkMessage = 0x8100;

struct HtmlTipSetup {
    kel::ui::test::LinkMessageRecorder owner{kTipLinkMessage};
    CPPToolTip tip;
    HtmlTipSetup()
    {
        EXPECT_TRUE(owner.CreateEx(0, "#32770", "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
        EXPECT_TRUE(tip.Create(&owner, true));
    }
};

bool tipReddish(COLORREF c)
{
    return GetRValue(c) > 170 && GetGValue(c) < 90 && GetBValue(c) < 90;
}

bool tipGreenish(COLORREF c)
{
    return GetGValue(c) > 170 && GetRValue(c) < 90 && GetBValue(c) < 170;
}

} // namespace

TEST(CPPToolTip, ColoursAreNamesOrSixHexDigits)
{
    struct Case { const char* value; COLORREF colour; };
    const Case cases[] = {
        {"red", RGB(255, 0, 0)},   {"Green", RGB(0, 128, 0)},  {"BLUE", RGB(0, 0, 255)}, {"#1E90FF", RGB(0x1E, 0x90, 0xFF)},
        {"#a0b1c2", RGB(0xA0, 0xB1, 0xC2)}, {"#12345", RGB(0, 0, 0)}, {"#12345G", RGB(0, 0, 0)}, {"chartreuse-ish", RGB(0, 0, 0)},
        {"", RGB(0, 0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPPToolTip::colourOf(c.value), c.colour) << c.value;
}

TEST(CPPToolTip, ReadsTablesFontColoursUnderlinesAndLinks)
{
    const auto lines = CPPToolTip::parse(
        "<b>Hole</b> DDH-7<table border=1><tr><td align=right><font color=red>Depth</font></td><td><font color='#00FF80'>12.5</font> m</td></tr>"
        "<tr><td align=center><u>Au</u></td><td><a msg=\"10303\">Prop&amp;erties</a><br>second</td></tr></table>"
        "<a href=/tmp/help.html>Help</a>");
    ASSERT_EQ(lines.size(), 4u);
    ASSERT_EQ(lines[0].runs.size(), 2u);
    EXPECT_TRUE(lines[0].runs[0].bold);
    EXPECT_FALSE(lines[0].runs[1].bold);

    const auto& first = lines[1];
    EXPECT_EQ(first.table, 0);
    EXPECT_TRUE(first.border);
    ASSERT_EQ(first.cells.size(), 2u);
    EXPECT_EQ(first.cells[0].align, static_cast<UINT>(DT_RIGHT));
    ASSERT_EQ(first.cells[0].lines[0].size(), 1u);
    EXPECT_EQ(first.cells[0].lines[0][0].text, "Depth");
    EXPECT_EQ(first.cells[0].lines[0][0].colour, RGB(255, 0, 0));
    ASSERT_EQ(first.cells[1].lines[0].size(), 2u);
    EXPECT_EQ(first.cells[1].lines[0][0].colour, RGB(0, 255, 128));
    EXPECT_EQ(first.cells[1].lines[0][1].text, " m");
    EXPECT_EQ(first.cells[1].lines[0][1].colour, RGB(0, 0, 0)) << "the colour ends with its font";

    const auto& second = lines[2];
    EXPECT_EQ(second.table, 0);
    ASSERT_EQ(second.cells.size(), 2u);
    EXPECT_EQ(second.cells[0].align, static_cast<UINT>(DT_CENTER));
    EXPECT_TRUE(second.cells[0].lines[0][0].underline);
    ASSERT_EQ(second.cells[1].lines.size(), 2u) << "a line break inside a cell";
    EXPECT_EQ(second.cells[1].lines[0][0].text, "Prop&erties");
    EXPECT_EQ(second.cells[1].lines[0][0].linkMsg, "10303");
    EXPECT_EQ(second.cells[1].lines[1][0].linkMsg, "") << "the link ended";

    ASSERT_EQ(lines[3].runs.size(), 1u);
    EXPECT_EQ(lines[3].table, -1);
    EXPECT_EQ(lines[3].runs[0].linkHref, "/tmp/help.html");
    EXPECT_EQ(lines[3].runs[0].linkMsg, "");

    // A table without border draws no frames; a second table counts on.
    const auto two = CPPToolTip::parse("<table><tr><td>a</td></tr></table><table border=0><tr><td>b</td></tr></table>");
    std::vector<int> tables;
    for (const auto& line : two)
        if (line.table >= 0) {
            tables.push_back(line.table);
            EXPECT_FALSE(line.border);
        }
    EXPECT_EQ(tables, (std::vector<int>{0, 1}));
}

TEST(CPPToolTip, AClickOnAMessageLinkSendsItsTextToTheRegisteredWindow)
{
    kel::ui::test::ScriptedWindows windows;
    HtmlTipSetup s;
    s.tip.setLinkNotification(&s.owner, kTipLinkMessage, 7);
    s.tip.enableNotify(true);
    s.tip.showAt(CPoint(300, 200), "Next:<br><a msg=\"10629\">Create Border</a> or <a msg=\"x1\">Move</a>");
    windows->paintAll();
    ASSERT_TRUE(s.tip.isShown());
    ASSERT_EQ(s.tip.links().size(), 2u);
    EXPECT_LT(s.tip.links()[0].rect.right, s.tip.links()[1].rect.left + 1);

    windows->click(s.tip, s.tip.links()[1].rect.CenterPoint());
    windows->click(s.tip, s.tip.links()[0].rect.CenterPoint());
    using Sent = std::vector<std::pair<std::string, LPARAM>>;
    EXPECT_EQ(s.owner.links, (Sent{{"x1", 7}, {"10629", 7}}));
    EXPECT_TRUE(s.tip.isShown()) << "the receiver decides whether the tip goes";

    s.tip.enableNotify(false);
    windows->click(s.tip, s.tip.links()[0].rect.CenterPoint());
    EXPECT_EQ(s.owner.links.size(), 2u) << "notifications off";

    // A click beside the links hides the tip.
    CRect client;
    s.tip.GetClientRect(&client);
    windows->click(s.tip, CPoint(client.right - 2, client.bottom - 2));
    EXPECT_FALSE(s.tip.isShown());
    EXPECT_EQ(s.owner.links.size(), 2u);
}

TEST(CPPToolTip, ShowAtMovesAShownTipAndWrapsAnIcon)
{
    kel::ui::test::ScriptedWindows windows;
    HtmlTipSetup s;
    s.tip.showAt(CPoint(100, 100), "first");
    s.tip.showAt(CPoint(400, 250), "<b>second</b>");
    EXPECT_TRUE(s.tip.isShown());
    CRect r;
    s.tip.GetWindowRect(&r);
    EXPECT_EQ(r.left, 400);
    EXPECT_GE(r.top, 250);
    EXPECT_EQ(s.tip.plainText(), "second");

    s.tip.showAt(CPoint(10, 10), "Dip 45", 0xBEEF);
    EXPECT_EQ(s.tip.text(), "<table><tr><td><icon handle=0xBEEF></td><td>Dip 45</td></tr></table>");
    const auto lines = CPPToolTip::parse(s.tip.text());
    ASSERT_GE(lines.size(), 1u);
    ASSERT_EQ(lines[0].cells.size(), 2u);
    EXPECT_TRUE(lines[0].cells[0].lines[0][0].icon);
    s.tip.hide();
    EXPECT_FALSE(s.tip.isShown());
}

TEST(CPPToolTip, CellColoursAlignmentAndUnderlinesReachThePicture)
{
    kel::ui::test::ScriptedWindows windows;
    HtmlTipSetup s;
    s.tip.showAt(CPoint(50, 50),
                 "<table border=1><tr><td align=right><a msg=1>R</a></td><td><font color=red>HHHH</font></td></tr>"
                 "<tr><td>Much longer text</td><td><font color=#00C000>HHHH</font></td></tr>"
                 "<tr><td><a msg=2>L</a></td><td><u><a msg=3>Underlined</a></u></td></tr></table>");
    windows->paintAll();
    const kel::canvas::Image* picture = windows->picture(s.tip);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(s.tip.links().size(), 3u);
    const CRect right = s.tip.links()[0].rect, left = s.tip.links()[1].rect, under = s.tip.links()[2].rect;
    // Both links sit in the first column: one at its left edge, one at its right.
    EXPECT_EQ(left.left, 8 + 3);
    EXPECT_GT(right.left, left.right + 20);
    EXPECT_EQ(right.right + 3, under.left - 3) << "the right-aligned cell ends at its column's edge";

    // The red text lies in the second column's first row, the green one below it.
    int red = 0, green = 0, redOutside = 0;
    for (int y = 0; y < picture->height(); ++y)
        for (int x = 0; x < picture->width(); ++x) {
            const COLORREF c = picture->pixel(x, y);
            const bool firstRow = y >= right.top && y < right.bottom;
            if (tipReddish(c))
                (firstRow && x >= under.left ? red : redOutside)++;
            if (tipGreenish(c) && !firstRow && y < left.top && x >= under.left)
                ++green;
        }
    EXPECT_GT(red, 5);
    EXPECT_EQ(redOutside, 0);
    EXPECT_GT(green, 5);

    // The underline: a run of dark pixels under the underlined link's text.
    int longest = 0;
    for (int y = under.top + under.Height() / 2; y < under.bottom + 2 && y < picture->height(); ++y) {
        int run = 0;
        for (int x = under.left; x < under.right; ++x) {
            const COLORREF c = picture->pixel(x, y);
            run = GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    EXPECT_GE(longest, under.Width() - 1);
}
