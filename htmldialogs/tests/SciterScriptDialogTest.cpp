#include "ScriptDialogTesting.h"

#include "SciterScriptDialog.h"
#include "ScriptObjectAdapter.h"

#include "kelui/KeyDelivery.h"
#include "objects/KelStampListener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace scriptdialog_test;

namespace {

// Answers a button click with a text made from the property's name and value.
class EchoListener : public KelStampListener {
public:
    std::string onButtonClick(std::string propertyName, std::string value) override
    {
        calls.push_back(propertyName + "=" + value);
        return answer;
    }
    std::vector<std::string> calls;
    std::string answer = "picked";
};

const std::string Filter = "Parameter files (*.par)|*.par|All files (*.*)|*.*||";

} // namespace

// Every kind of property shows its value in the page and takes the user's value back.
TEST_F(ScriptDialogRun, EveryPropertyKindRoundTripsThroughThePage)
{
    EchoListener listener;
    ScriptObjectAdapter sheet;
    sheet.setTitle("All kinds");
    sheet.setID("AllKinds", false);
    sheet.setSerializable(false);
    sheet.addProperty("flag", "Flag", false, true, -1, true);
    sheet.addProperty("pick", "Pick", false, true, 0, true);
    sheet.addToggleProperty("swap", "Swap", false, true, -1, true);
    sheet.addProperty("count", "Count", 5L, "", true, true);
    sheet.addProperty("ratio", "Ratio", 0.5, "", true, true);
    sheet.addProperty("name", "Name", "start", true, false, true);
    sheet.addDateProperty("when", "When", "2024-01-01", true);
    sheet.addOption("Alpha");
    sheet.addOption("Beta");
    sheet.addOption("Gamma");
    sheet.addOptionProperty("method", "Method", 1L, true, true);
    sheet.addOption("granite");
    sheet.addOption("basalt");
    sheet.addOptionLookupProperty("rock", "Rock", "basalt", true, true);
    sheet.addProperty("tint", "Tint", 0x0000FFL, "color", true, true);
    sheet.addSliderProperty("level", "Level", 3L, 1L, 0L, 10L, true, true, "");
    sheet.addProperty("input", "Input", "/data/old.par", Filter.c_str(), false, true, true);
    sheet.addProperty("target", "Target", "first", true, true, true);
    sheet.addListener("target", &listener);

    windows->expectFile(kel::ui::FileChoice{"/data/new <file>.par", 2});
    windows->expectModal([&](CWnd& window) {
        HtmlView& view = HtmlView::of(window);
        // The values reached the controls.
        EXPECT_FALSE(isChecked(byId(window, "flag")));
        EXPECT_FALSE(isChecked(byId(window, "pick")));
        EXPECT_EQ(byId(window, "swap").tag(), "toggle");
        EXPECT_EQ(byId(window, "count").value().toString(), "5");
        EXPECT_EQ(byId(window, "name").value().toString(), "start");
        EXPECT_EQ(byId(window, "method").value().toString(), "Beta");
        EXPECT_EQ(byId(window, "rock").value().toString(), "basalt");
        EXPECT_EQ(byId(window, "tint").value().toString(), "rgb(255,0,0)");
        EXPECT_EQ(byId(window, "level").value().toString(), "3");
        EXPECT_EQ(byId(window, "input").text(), "/data/old.par");
        EXPECT_EQ(byId(window, "input_filterIndex").value().toString(), "0");

        view.setChecked(byId(window, "flag"), true);
        view.setChecked(byId(window, "pick"), true);
        view.click(byId(window, "swap"));
        view.change(byId(window, "count"), HtmlValue::fromString("12"));
        view.change(byId(window, "ratio"), HtmlValue::fromString("2.25"));
        view.change(byId(window, "name"), HtmlValue::fromString("Ore <b>&\"body\""));
        view.change(byId(window, "when"), HtmlValue::fromString("2024-03-15"));
        view.change(byId(window, "method"), HtmlValue::fromString("Gamma"));
        byId(window, "rock").setValue(HtmlValue::fromString("granite"));
        view.change(byId(window, "tint"), HtmlValue::fromString("#00ff00"));
        view.change(byId(window, "level"), HtmlValue::fromString("7"));
        view.click(byId(window, "input_btn"));
        EXPECT_EQ(byId(window, "input").text(), "/data/new <file>.par");
        EXPECT_EQ(byId(window, "input_filterIndex").value().toString(), "2");
        view.click(byId(window, "target_btn"));
        EXPECT_EQ(byId(window, "target").text(), "picked");
        view.click(byId(window, "btnOk"));
    });
    ASSERT_TRUE(sheet.edit());

    ASSERT_EQ(windows->fileRequests().size(), 1u);
    EXPECT_EQ(windows->fileRequests()[0].filter, Filter);
    EXPECT_TRUE(windows->fileRequests()[0].open);
    EXPECT_EQ(listener.calls, std::vector<std::string>{"target=first"});

    bool flag = false, pick = false, swap = false;
    EXPECT_TRUE(sheet.getProperty("flag", &flag));
    EXPECT_TRUE(sheet.getProperty("pick", &pick));
    EXPECT_TRUE(sheet.getProperty("swap", &swap));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(pick);
    EXPECT_TRUE(swap);
    long count = 0, method = 0, tint = 0, level = 0, filterIndex = 0;
    double ratio = 0.0;
    sheet.getProperty("count", &count);
    sheet.getProperty("ratio", &ratio);
    sheet.getProperty("method", &method);
    sheet.getProperty("tint", &tint);
    sheet.getProperty("level", &level);
    sheet.getProperty("input_filterIndex", &filterIndex);
    EXPECT_EQ(count, 12);
    EXPECT_DOUBLE_EQ(ratio, 2.25);
    EXPECT_EQ(method, 2);
    EXPECT_EQ(tint, 0x00FF00);
    EXPECT_EQ(level, 7);
    EXPECT_EQ(filterIndex, 2);
    std::string name, when, methodText, rock, input, target;
    sheet.getProperty("name", &name);
    sheet.getProperty("when", &when);
    sheet.getOptionProperty("method", &methodText);
    sheet.getProperty("rock", &rock);
    sheet.getProperty("input", &input);
    sheet.getProperty("target", &target);
    EXPECT_EQ(name, "Ore <b>&\"body\"");
    EXPECT_EQ(when, "2024-03-15");
    EXPECT_EQ(methodText, "Gamma");
    EXPECT_EQ(rock, "granite");
    EXPECT_EQ(input, "/data/new <file>.par");
    EXPECT_EQ(target, "picked");
}

// A value typed into an integer input counts only when it is a plain number.
TEST_F(ScriptDialogRun, IntegerInputsTakeOnlyPlainNumbers)
{
    struct Case {
        const char* typed;
        long expected;
    };
    const std::vector<Case> cases = {{"12", 12}, {"2.5", 2}, {"12abc", 7}, {"5 ", 7},
                                     {"abc", 7}, {"0", 0},   {"-0", 7},     {"99999999999", 7}};
    for (const Case& c : cases) {
        ScriptObjectAdapter sheet;
        sheet.setSerializable(false);
        sheet.addProperty("n", "N", 7L, "", true, true);
        windows->expectModal([&](CWnd& window) {
            HtmlView::of(window).change(byId(window, "n"), HtmlValue::fromString(c.typed));
            HtmlView::of(window).click(byId(window, "btnOk"));
        });
        ASSERT_TRUE(sheet.edit());
        long n = -1;
        sheet.getProperty("n", &n);
        EXPECT_EQ(n, c.expected) << "typed \"" << c.typed << "\"";
    }
}

// The conditions a > 0 (error on a) and b (enable on c).
TEST_F(ScriptDialogRun, AFailingErrorConditionBlocksOkAndMarksTheField)
{
    ScriptObjectAdapter sheet;
    sheet.setSerializable(false);
    sheet.addProperty("a", "A", 0L, "", true, true);
    sheet.addProperty("b", "B", 0L, "", true, true);
    sheet.addProperty("c", "C", 0L, "", true, true);
    sheet.addErrorConstraint("a", "a > 0", "A must be > 0 & <b>bold</b>");
    sheet.addEnableConstraint("c", "b");

    windows->expectModal([&](CWnd& window) {
        HtmlView& view = HtmlView::of(window);
        // The sheet opens with the condition failing.
        EXPECT_TRUE(isDisabled(byId(window, "btnOk")));
        EXPECT_EQ(classOf(byId(window, "a")), "error");
        EXPECT_EQ(byId(window, "a").attribute("titleid").value_or(""), "info_a");
        EXPECT_TRUE(isDisabled(byId(window, "c")));
        // The popup carries the message as text.
        const HtmlElement popup = byId(window, "info_a");
        ASSERT_TRUE(popup);
        EXPECT_NE(popup.text().find("A must be > 0 & <b>bold</b>"), std::string::npos);
        EXPECT_FALSE(popup.select("b p b"));

        // Neither OK nor Enter ends the dialog meanwhile.
        view.callNative("sendMessage", {HtmlValue::fromString("onBtnOk")});
        window.SetFocus();
        windows->keyPress(VK_RETURN);
        EXPECT_FALSE(static_cast<CDialog&>(window).isEnded());

        view.change(byId(window, "a"), HtmlValue::fromString("1"));
        view.change(byId(window, "b"), HtmlValue::fromString("2"));
        EXPECT_FALSE(isDisabled(byId(window, "btnOk")));
        EXPECT_FALSE(byId(window, "a").attribute("class"));
        EXPECT_FALSE(byId(window, "a").attribute("titleid"));
        EXPECT_FALSE(isDisabled(byId(window, "c")));

        view.change(byId(window, "b"), HtmlValue::fromString("0"));
        EXPECT_TRUE(isDisabled(byId(window, "c")));
        view.click(byId(window, "btnOk"));
    });
    EXPECT_TRUE(sheet.edit());
}

// The warning is evaluated after the error and decides the look.
TEST_F(ScriptDialogRun, TheWarningDecidesTheLookOfAFieldWithBothConditions)
{
    struct Case {
        const char* value;
        bool okDisabled;
        const char* cls;
    };
    // error: x > 0; warning: x > 5
    const std::vector<Case> cases = {{"0", true, "warning"}, {"9", false, "<none>"}, {"3", false, "warning"}};
    for (const Case& c : cases) {
        ScriptObjectAdapter sheet;
        sheet.setSerializable(false);
        sheet.addProperty("x", "X", 1L, "", true, true);
        sheet.addErrorConstraint("x", "x > 0", "positive");
        sheet.addWarningConstraint("x", "x > 5", "small");
        windows->expectModal([&](CWnd& window) {
            HtmlView::of(window).change(byId(window, "x"), HtmlValue::fromString(c.value));
            EXPECT_EQ(isDisabled(byId(window, "btnOk")), c.okDisabled) << c.value;
            EXPECT_EQ(classOf(byId(window, "x")), c.cls) << c.value;
            window.SendMessage(WM_CLOSE);
        });
        EXPECT_FALSE(sheet.edit());
    }
}

// An Enter whose key went down in another window does not accept this one.
TEST_F(ScriptDialogRun, OnlyAnEnterPressedInTheDialogAcceptsIt)
{
    class NestedWindow : public KelStampListener {
    public:
        std::string onButtonClick(std::string, std::string value) override
        {
            DialogTemplate plain;
            plain.caption = "Nested";
            plain.cx = 100;
            plain.cy = 50;
            CDialog nested(plain);
            result = nested.DoModal();
            return value;
        }
        intptr_t result = 0;
    } nested;

    ScriptObjectAdapter sheet;
    sheet.setSerializable(false);
    sheet.addProperty("choose", "Choose", "x", true, true, true);
    sheet.addListener("choose", &nested);
    CWnd* outer = nullptr;
    windows->expectModal([&](CWnd& window) {
        outer = &window;
        HtmlView::of(window).click(byId(window, "choose_btn"));
        EXPECT_EQ(nested.result, IDOK);
        // The rest of the key stroke that ended the nested window arrives here.
        kel::ui::deliverMessage(window, WM_CHAR, VK_RETURN, 0);
        kel::ui::deliverMessage(window, WM_KEYUP, VK_RETURN, 0);
        EXPECT_FALSE(static_cast<CDialog&>(window).isEnded());
        window.SetFocus();
        windows->keyPress(VK_RETURN);
        EXPECT_TRUE(static_cast<CDialog&>(window).isEnded());
    });
    windows->expectModal([&](CWnd& window) {
        EXPECT_NE(&window, outer);
        window.SetFocus();
        windows->keyPress(VK_RETURN);
    });
    EXPECT_TRUE(sheet.edit());
}

// A second edit of the same sheet shows its form once, tabs and list items included.
TEST_F(ScriptDialogRun, ASecondRunShowsTheFormOnce)
{
    ScriptObjectAdapter sheet;
    sheet.setSerializable(false);
    sheet.addClass("First");
    sheet.addProperty("a", "A", 1L, "", true, true);
    sheet.addClass("Second");
    sheet.addProperty("b", "B", "text", true, false, true);
    sheet.addMultiProperty("cut", "Cut", {KelValue(1.0), KelValue(2.0)});

    std::vector<std::string> pages;
    for (int run = 0; run < 2; ++run) {
        windows->expectModal([&](CWnd& window) {
            HtmlView& view = HtmlView::of(window);
            const HtmlElement main = byId(window, "main");
            EXPECT_EQ(main.selectAll("tabs").size(), 1u);
            EXPECT_EQ(main.selectAll("section").size(), 2u);
            EXPECT_EQ(main.selectAll("[id='a']").size(), 1u);
            pages.push_back(main.html());
            // A list change in the first run does not leave its text in the form.
            view.click(byId(window, "cut_AddBtn"));
            view.click(byId(window, "cut_2_RemoveBtn"));
            view.click(byId(window, "btnCancel"));
        });
        EXPECT_FALSE(sheet.edit());
    }
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0], pages[1]);
}

TEST_F(ScriptDialogRun, MessagesCallTheirHandlersByTheArgumentInParentheses)
{
    EchoListener listener;
    ScriptObjectAdapter sheet;
    sheet.setSerializable(false);
    sheet.addProperty("a", "A", "one", true, true, true);
    sheet.addListener("a", &listener);
    windows->expectModal([&](CWnd& window) {
        HtmlView& view = HtmlView::of(window);
        const auto send = [&](const std::string& text) {
            return view.callNative("sendMessage", {HtmlValue::fromString(text)});
        };
        EXPECT_TRUE(send("onButtonClick()"));
        EXPECT_TRUE(listener.calls.empty());
        EXPECT_TRUE(send("onButtonClick(a"));
        EXPECT_TRUE(send("x)onButtonClick(a"));
        EXPECT_TRUE(send("unknown message"));
        EXPECT_FALSE(view.callNative("sendMessage", {HtmlValue::fromString("onBtnOk"), HtmlValue::fromString("")}));
        EXPECT_FALSE(view.callNative("sendmessage", {HtmlValue::fromString("onBtnOk")}));
        EXPECT_FALSE(static_cast<CDialog&>(window).isEnded());
        EXPECT_TRUE(send("onBtnCancel"));
    });
    EXPECT_FALSE(sheet.edit());
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"a=one", "a=picked"}));
}

TEST_F(ScriptDialogRun, LookupSuggestionsMatchTheTypedTextInAnyCase)
{
    ScriptObjectAdapter sheet;
    sheet.setSerializable(false);
    for (const char* option : {"xaby", "ABC", "b"})
        sheet.addOption(option);
    sheet.addOptionLookupProperty("code", "Code", "", true, true);
    for (int i = 0; i < 600; ++i)
        sheet.addOption("item" + std::to_string(i));
    sheet.addOptionLookupProperty("many", "Many", "", true, true);

    windows->expectModal([&](CWnd& window) {
        HtmlView& view = HtmlView::of(window);
        const auto suggest = [&](const std::string& id, const std::string& typed) {
            HtmlValue result;
            EXPECT_TRUE(view.callNative("editLookupSuggestor",
                                        {HtmlValue::fromString(id), HtmlValue::fromString(typed)}, &result));
            return result.toString();
        };
        EXPECT_EQ(suggest("code", "AB"), "xaby\nABC");
        EXPECT_EQ(suggest("code", "zz"), "");
        EXPECT_EQ(suggest("nothing", ""), "");
        const std::string all = suggest("many", "");
        EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 499);
        EXPECT_EQ(all.substr(0, 12), "item0\nitem1\n");
        EXPECT_EQ(suggest("many", "ITEM59"), "item59\nitem590\nitem591\nitem592\nitem593\nitem594\nitem595\nitem596\n"
                                             "item597\nitem598\nitem599");
        window.SendMessage(WM_CLOSE);
    });
    EXPECT_FALSE(sheet.edit());
}

// Width 600 with a text value, 500 with a select, colour or slider, else 400; the
// height follows the form and stops at 80 % of the screen.
TEST_F(ScriptDialogRun, TheWindowTakesTheSizeTheFormNeeds)
{
    struct Case {
        const char* what;
        int properties;
        long width;
    };
    const std::vector<Case> cases = {{"text", 1, 600}, {"numbers", 2, 400}, {"select", 2, 500},
                                     {"many numbers", 40, 400}};
    const long screen = kel::ui::windowBackend().screenRect().Height();
    for (const Case& c : cases) {
        // The size stored at the close of the previous case is not used.
        ScriptParameters::clear();
        ScriptObjectAdapter sheet;
        sheet.setSerializable(false);
        const std::string what = c.what;
        for (int i = 0; i < c.properties; ++i)
            sheet.addProperty("n" + std::to_string(i), "N", long{i}, "", true, true);
        if (what == "text")
            sheet.addProperty("t", "T", "x", true, false, true);
        if (what == "select") {
            sheet.addOption("one");
            sheet.addOptionProperty("s", "S", 0L, true, true);
        }
        if (what == "numbers")
            sheet.addProperty("f", "F", true, true, -1, true);
        const int rows = c.properties + (what == "many numbers" ? 0 : 1);
        windows->expectModal([&](CWnd& window) {
            CRect rect;
            window.GetWindowRect(&rect);
            EXPECT_EQ(rect.Width(), c.width) << what;
            EXPECT_EQ(rect.Height(), std::min(rows * SciterHtmlGenerator::PROPERTY_HEIGHT + 225L,
                                              static_cast<long>(0.8 * screen)))
                << what;
            window.SendMessage(WM_CLOSE);
        });
        sheet.edit();
    }
}
