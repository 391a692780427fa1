#include "SciterDialogProbe.h"

#include <gtest/gtest.h>

namespace {

using kel::ui::HtmlView;

struct PageCase {
    const char* name;
    const char* body;
    const char* structured;
};

class BuildMainText : public ::testing::TestWithParam<PageCase> {};

TEST_P(BuildMainText, WritesTheMainElementAsText)
{
    HtmlView view;
    ASSERT_TRUE(view.loadHtml(std::string("<html><body>") + GetParam().body + "</body></html>"));
    SciterDialogProbe dialog;
    EXPECT_EQ(dialog.buildMainText(view.root(), true), GetParam().structured);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, BuildMainText,
    ::testing::Values(
        PageCase{"HeadingAndParagraph", "<div id='main'><h1>Title</h1><p>Text</p></div>", "Title\r\nText\r\n\r\n"},
        PageCase{"Table", "<table id='main'><tr><td>a</td><td>b</td></tr><tr><td>c</td><td></td></tr></table>",
                 "a\tb\r\nc\t\r\n\r\n"},
        // Text beside child elements is not visited.
        PageCase{"MixedParagraph", "<p id='main'>Hello <b>world</b></p>", "world \r\n"},
        PageCase{"ScriptAndStyle",
                 "<div id='main'><style>p{color:red}</style><p>Shown</p><script>var x = 1;</script></div>",
                 "Shown\r\n\r\n"},
        PageCase{"CellsTrimmedAndTableInBody",
                 "<div id='main'><table><thead><tr><th> A </th><th>\tB\r\n</th></tr></thead>"
                 "<tbody><tr><td>1</td><td>2</td></tr></tbody></table></div>",
                 "A\tB\r\n1\t2\r\n\r\n\r\n"},
        // Rows of a table inside a cell belong to that cell's text.
        PageCase{"NestedTable",
                 "<table id='main'><tr><td>x</td><td><table><tr><td>in</td></tr></table></td></tr></table>",
                 "x\tin\r\n\r\n"},
        PageCase{"SpansAndBreaks", "<div id='main'><span>one</span><br><span>two</span></div>",
                 "\tone \r\n\ttwo \r\n"},
        PageCase{"BlockAfterText", "<div id='main'><b>lead</b><div><i>inner</i></div></div>",
                 "lead \r\ninner \r\n\r\n"},
        PageCase{"ListItems", "<ul id='main'><li>one</li><li> two </li><li>  </li></ul>", "one\r\ntwo\r\n"}),
    [](const ::testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

TEST(BuildMainTextRoot, ReadsFromTheRootWithoutMainAndPlainTextWithoutStructure)
{
    HtmlView view;
    ASSERT_TRUE(view.loadHtml("<html><body><h2>Head</h2><p>Body</p></body></html>"));
    SciterDialogProbe dialog;
    EXPECT_EQ(dialog.buildMainText(view.root(), true), "Head\r\nBody\r\n");

    HtmlView withMain;
    ASSERT_TRUE(withMain.loadHtml("<html><body><p>outside</p><div id='main'><p>in</p><p>side</p></div></body></html>"));
    // Not structured: the main element's whole text.
    EXPECT_EQ(dialog.buildMainText(withMain.root(), false), withMain.root().selectById("main").text());
    EXPECT_EQ(dialog.buildMainText(withMain.root(), false).find("outside"), std::string::npos);
}

struct LogCase {
    const char* name;
    const char* log;
    const char* html;
};

class ConvertLogToHtml : public ::testing::TestWithParam<LogCase> {};

TEST_P(ConvertLogToHtml, WritesEscapedSpans)
{
    SciterDialogProbe dialog;
    EXPECT_EQ(dialog.convertLogToHtml(GetParam().log), GetParam().html);
}

INSTANTIATE_TEST_SUITE_P(
    Logs, ConvertLogToHtml,
    ::testing::Values(
        LogCase{"TwoLines", "a\nb", "<div class='log-entrylegacy'><span>a</span><br><span>b</span><br></div>"},
        LogCase{"Empty", "", "<div class='log-entrylegacy'></div>"},
        LogCase{"TrailingLineFeed", "a\n", "<div class='log-entrylegacy'><span>a</span><br></div>"},
        LogCase{"EmptyLines", "\n\nx", "<div class='log-entrylegacy'><span></span><br><span></span><br><span>x</span><br></div>"},
        LogCase{"CarriageReturnStays", "a\r\nb", "<div class='log-entrylegacy'><span>a\r</span><br><span>b</span><br></div>"},
        // Markup in a log is shown, never run.
        LogCase{"Script", "<script>alert(1)</script>",
                "<div class='log-entrylegacy'><span>&lt;script&gt;alert(1)&lt;/script&gt;</span><br></div>"},
        LogCase{"Ampersand", "a & b <= c", "<div class='log-entrylegacy'><span>a &amp; b &lt;= c</span><br></div>"},
        // A log that carries divisions gets no wrapping division.
        LogCase{"WithDivision", "x\n<div>y</div>", "<span>x</span><br><span>&lt;div&gt;y&lt;/div&gt;</span><br>"}),
    [](const ::testing::TestParamInfo<LogCase>& info) { return std::string(info.param.name); });

// What the page shows of a converted log: its lines as text, one span each.
TEST(ConvertLogToHtmlPage, ShowsTheLinesAsText)
{
    SciterDialogProbe dialog;
    HtmlView view;
    ASSERT_TRUE(view.loadHtml("<html><body><div id='log'></div></body></html>"));
    const std::string html = dialog.convertLogToHtml("<img src=x onerror=alert(1)>\n<b>bold</b>");
    view.root().selectById("log").setHtml(html);
    EXPECT_FALSE(view.root().select("img"));
    EXPECT_FALSE(view.root().select("b"));
    const auto spans = view.root().selectAll("span");
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[0].text(), "<img src=x onerror=alert(1)>");
    EXPECT_EQ(spans[1].text(), "<b>bold</b>");
}

} // namespace
