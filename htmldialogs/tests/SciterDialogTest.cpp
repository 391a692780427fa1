#include "SciterDialogProbe.h"
#include "TestPaths.h"

#include "SciterHtmlGenerator.h"

#include "objects/ScriptParameters.h"
#include "util/Util.h"

#include "kelui/WindowTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

namespace {

using kel::ui::HtmlElement;
using kel::ui::HtmlValue;
using kel::ui::HtmlView;
using kel::ui::test::ScriptedWindows;

constexpr UINT WM_SETICON = 0x0080;
constexpr WPARAM SIZE_MINIMIZED = 1;

// Records the messages that reach the engine's screen.
class MessageScreen : public kel::ui::HtmlScreen {
public:
    explicit MessageScreen(std::vector<UINT>* messages) : m_messages(messages) {}
    void changed(HtmlView&, const HtmlElement&, int) override {}
    void scrollToView(HtmlView&, const HtmlElement&) override {}
    std::optional<HtmlValue> callFunction(HtmlView&, const std::string&, const std::vector<HtmlValue>&) override
    {
        return std::nullopt;
    }
    bool message(HtmlView&, UINT message, WPARAM, LPARAM, LRESULT*) override
    {
        m_messages->push_back(message);
        return false;
    }

private:
    std::vector<UINT>* m_messages;
};

class SciterDialogRun : public ::testing::Test {
protected:
    void SetUp() override { ScriptParameters::clear(); }
    void TearDown() override
    {
        kel::ui::setHtmlScreenFactory(nullptr);
        ScriptParameters::clear();
    }
    ScriptedWindows windows;
};

TEST(SciterDialogTemplate, IsTheEmptySizablePopup)
{
    DialogTemplate t;
    ASSERT_TRUE(sciterDialogTemplate(IDD_SCITER_DIALOG, &t));
    EXPECT_EQ(t.caption, "Dialog");
    EXPECT_EQ(t.cx, 727);
    EXPECT_EQ(t.cy, 367);
    EXPECT_TRUE(t.items.empty());
    EXPECT_EQ(t.fontFace, "MS Shell Dlg");
    EXPECT_EQ(t.fontPoints, 8);
    const DWORD wanted = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    EXPECT_EQ(t.style & wanted, wanted);
    EXPECT_FALSE(sciterDialogTemplate(101, &t));

    SciterDialog unknown(101);
    EXPECT_EQ(unknown.DoModal(), -1);
}

TEST_F(SciterDialogRun, LoadsThePageBeforeInitializeAndHandlesItsEvents)
{
    SciterDialogProbe dialog;
    dialog.setHtmlFile(fixturePage("controls.htm"));
    windows->expectModal([&](CWnd& window) {
        EXPECT_EQ(&window, &dialog);
        EXPECT_EQ(dialog.initializeCalls, 1);
        EXPECT_NE(dialog.pageAtInitialize.find("Ore body"), std::string::npos);
        HtmlView* view = HtmlView::find(&window);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->eventHandler(), static_cast<kel::ui::HtmlEventHandler*>(&dialog));
        window.SendMessage(WM_CLOSE);
        // The close request detaches the dialog from its page.
        EXPECT_EQ(view->eventHandler(), nullptr);
        EXPECT_TRUE(dialog.m_eventsDetached);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.closeCalls, 1);
}

TEST_F(SciterDialogRun, AMissingPageLeavesTheWindowEmpty)
{
    SciterDialogProbe dialog;
    dialog.setHtmlFile(fixturePage("no-such-page.htm"));
    windows->expectModal([&](CWnd& window) {
        EXPECT_EQ(dialog.initializeCalls, 1);
        EXPECT_EQ(dialog.getValueFromElement(std::string("name")), "");
        window.SendMessage(WM_CLOSE);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// Closing by WM_CLOSE or by the system menu cancels; Enter ends no HTML dialog, while
// the same key ends a plain dialog of the same template.
TEST_F(SciterDialogRun, ClosingCancelsAndEnterDoesNotClose)
{
    const std::vector<std::pair<UINT, WPARAM>> closers = {{WM_CLOSE, 0}, {WM_SYSCOMMAND, SC_CLOSE}, {WM_SYSCOMMAND, SC_CLOSE | 2}};
    for (const auto& [message, wParam] : closers) {
        SciterDialogProbe dialog;
        dialog.setHtmlFile(fixturePage("controls.htm"));
        windows->expectModal([&, message = message, wParam = wParam](CWnd& window) {
            windows->keyPress(VK_RETURN);
            EXPECT_FALSE(dialog.isEnded());
            window.SendMessage(WM_COMMAND, IDOK, 0);
            EXPECT_FALSE(dialog.isEnded());
            window.SendMessage(message, wParam, 0);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL) << message << " " << wParam;
        EXPECT_EQ(dialog.closeCalls, 1);
        // The key reached the dialog's key handler, as key down and as character.
        ASSERT_EQ(dialog.keys.size(), 2u);
        EXPECT_EQ(dialog.keys[0].message, static_cast<UINT>(WM_KEYDOWN));
        EXPECT_EQ(dialog.keys[0].key, static_cast<WPARAM>(VK_RETURN));
        EXPECT_EQ(dialog.keys[1].message, static_cast<UINT>(WM_CHAR));
    }

    DialogTemplate t;
    ASSERT_TRUE(sciterDialogTemplate(IDD_SCITER_DIALOG, &t));
    CDialog plain(t);
    windows->expectModal([&](CWnd& window) {
        window.SetFocus();
        windows->keyPress(VK_RETURN);
    });
    EXPECT_EQ(plain.DoModal(), IDOK);
}

TEST_F(SciterDialogRun, KeysReachTheEngineOnlyThroughPreTranslation)
{
    std::vector<UINT> messages;
    kel::ui::setHtmlScreenFactory([&](HtmlView&) { return std::make_unique<MessageScreen>(&messages); });
    const auto count = [&](UINT message) { return std::count(messages.begin(), messages.end(), message); };
    SciterDialogProbe dialog;
    dialog.setHtmlFile(fixturePage("controls.htm"));
    windows->expectModal([&](CWnd& window) {
        // Sent straight to the window procedure, a key never reaches the engine.
        window.SendMessage(WM_KEYDOWN, 'A', 0);
        window.SendMessage(WM_CHAR, 'A', 0);
        EXPECT_EQ(count(WM_KEYDOWN), 0);
        EXPECT_EQ(count(WM_CHAR), 0);
        // Typed by the user, it passes the key handler and then the engine, once.
        windows->keyPress('B');
        EXPECT_EQ(count(WM_KEYDOWN), 1);
        // A key handler that consumes the key keeps it from the engine.
        dialog.consumeKeys = true;
        windows->keyPress('C');
        EXPECT_EQ(count(WM_KEYDOWN), 1);
        dialog.consumeKeys = false;
        // Other messages go to the engine until the close request.
        window.SendMessage(WM_USER + 7, 0, 0);
        EXPECT_EQ(count(WM_USER + 7), 1);
        window.SendMessage(WM_CLOSE);
        const size_t seen = messages.size();
        window.SendMessage(WM_USER + 7, 0, 0);
        window.SendMessage(WM_SIZE, 0, 0);
        windows->keyPress('D');
        EXPECT_EQ(messages.size(), seen);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(dialog.keys.size(), 3u);
    EXPECT_EQ(dialog.keys[0].key, static_cast<WPARAM>('B'));
    EXPECT_EQ(dialog.keys[1].key, static_cast<WPARAM>('C'));
    // Keys after the close request still reach the dialog's key handler.
    EXPECT_EQ(dialog.keys[2].key, static_cast<WPARAM>('D'));
    EXPECT_EQ(count(WM_CLOSE), 0);
}

TEST_F(SciterDialogRun, SetsTheProgramIconWhenItsFileIsThere)
{
    const auto iconFile = std::filesystem::path(Util::getCurrentPath()) / "images" / "Moravel.ico";
    ASSERT_TRUE(std::filesystem::exists(iconFile)) << "the build copies the icon beside the program";
    SciterDialogProbe dialog;
    windows->expectModal([&](CWnd& window) { window.SendMessage(WM_CLOSE); });
    dialog.DoModal();
    ASSERT_EQ(dialog.iconMessages.size(), 1u);
    EXPECT_EQ(dialog.iconMessages[0].first, 0u);  // ICON_SMALL
    const auto* icon = reinterpret_cast<const SciterDialog::Icon*>(dialog.iconMessages[0].second);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(std::filesystem::path(icon->path), iconFile);
    EXPECT_EQ(icon->width, 32);
    EXPECT_EQ(icon->height, 32);
}

// ---- Window size -----------------------------------------------------------------------

TEST_F(SciterDialogRun, AWindowSizeNeverSavedComesBackAsPassedIn)
{
    SciterDialogProbe dialog;
    dialog.m_dialogName = "NeverSaved";
    long width = 321;
    long height = 123;
    dialog.getOrUpdateWindowSize(&width, &height, false);
    EXPECT_EQ(width, 321);
    EXPECT_EQ(height, 123);
}

TEST_F(SciterDialogRun, WindowSizesAreKeptPerDialogName)
{
    SciterDialogProbe first;
    first.m_dialogName = "Import";
    long width = 900;
    long height = 640;
    first.getOrUpdateWindowSize(&width, &height, true);

    SciterDialogProbe second;
    second.m_dialogName = "Import";
    long w = 1;
    long h = 2;
    second.getOrUpdateWindowSize(&w, &h, false);
    EXPECT_EQ(w, 900);
    EXPECT_EQ(h, 640);

    second.m_dialogName = "Export";
    w = 1;
    h = 2;
    second.getOrUpdateWindowSize(&w, &h, false);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 2);
    // Stored as the set used last under the name followed by "_WindowSize".
    std::string lastName;
    ScriptParameters("Import_WindowSize", "Import_WindowSize").getLast(&lastName);
    EXPECT_FALSE(lastName.empty());
}

// A size followed while the window is resized is saved at close and comes back at
// the next run.
TEST_F(SciterDialogRun, SavesTheOuterSizeAtCloseAndRestoresItNextTime)
{
    {
        SciterDialogProbe dialog;
        dialog.m_dialogName = "Sized";
        dialog.restoreSize = true;
        dialog.setHtmlFile(fixturePage("controls.htm"));
        windows->expectModal([&](CWnd& window) {
            window.MoveWindow(10, 20, 700, 500);
            EXPECT_EQ(dialog.m_windowWidth, 700);
            EXPECT_EQ(dialog.m_windowHeight, 500);
            window.MoveWindow(10, 20, 710, 520);
            window.SendMessage(WM_CLOSE);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(dialog.sizeAtClose, (std::pair<long, long>{710, 520}));
    }
    SciterDialogProbe again;
    again.m_dialogName = "Sized";
    again.restoreSize = true;
    windows->expectModal([&](CWnd& window) {
        EXPECT_EQ(again.m_windowWidth, 710);
        EXPECT_EQ(again.m_windowHeight, 520);
        window.SendMessage(WM_CLOSE);
    });
    again.DoModal();
}

struct ResizeCase {
    const char* name;
    bool track;
    long width;        // the size members before the resize
    long height;
    WPARAM kind;       // WM_SIZE's wParam
    long expectWidth;  // the size members after it
    long expectHeight;
};

class SciterDialogResize : public SciterDialogRun, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(SciterDialogResize, FollowsResizesOnlyWhenTrackedAndNotMinimised)
{
    const ResizeCase c = GetParam();
    SciterDialogProbe dialog;
    dialog.m_dialogName = "Resize";
    windows->expectModal([&](CWnd& window) {
        // Moved while not tracked, then the size message arrives.
        window.MoveWindow(0, 0, 640, 480);
        dialog.m_windowWidth = c.width;
        dialog.m_windowHeight = c.height;
        dialog.m_trackWindowSize = c.track;
        window.SendMessage(WM_SIZE, c.kind, 0);
        EXPECT_EQ(dialog.m_windowWidth, c.expectWidth);
        EXPECT_EQ(dialog.m_windowHeight, c.expectHeight);
        window.SendMessage(WM_CLOSE);
    });
    dialog.DoModal();
    // Whatever the tracking, the close saves the window's outer size.
    long width = 0;
    long height = 0;
    dialog.getOrUpdateWindowSize(&width, &height, false);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SciterDialogResize,
    ::testing::Values(ResizeCase{"Tracked", true, 600, 800, 0, 640, 480},
                      ResizeCase{"Minimised", true, 600, 800, SIZE_MINIMIZED, 600, 800},
                      ResizeCase{"NotTracked", false, 600, 800, 0, 600, 800},
                      ResizeCase{"HeightOff", true, 600, -1, 0, 600, -1},
                      ResizeCase{"WidthOff", true, -1, 800, 0, -1, 800}),
    [](const ::testing::TestParamInfo<ResizeCase>& info) { return std::string(info.param.name); });

// ---- Controls ----------------------------------------------------------------------------

TEST_F(SciterDialogRun, ReadsAndWritesControlsById)
{
    SciterDialogProbe dialog;
    dialog.setHtmlFile(fixturePage("controls.htm"));
    windows->expectModal([&](CWnd& window) {
        HtmlElement root = HtmlView::of(window).root();
        EXPECT_EQ(dialog.getValueFromElement(std::string("name")), "Ore body");
        EXPECT_EQ(dialog.getValueFromElement(std::wstring(L"name")), L"Ore body");
        EXPECT_EQ(dialog.getValueFromElement(std::string("count")), "12");
        EXPECT_EQ(dialog.getValueFromElement(std::string("it's")), "quoted");
        EXPECT_EQ(dialog.getValueFromElement(std::string("missing")), "");
        EXPECT_EQ(dialog.getValueFromElement(std::wstring(L"missing")), L"");

        dialog.setElementValue("name", std::string("Größe"));
        EXPECT_EQ(root.selectById("name").value(), HtmlValue::fromString("Größe"));
        dialog.setElementValue("name", std::wstring(L"Wide \u00e9\U0001F600"));
        EXPECT_EQ(dialog.getValueFromElement(std::wstring(L"name")), L"Wide \u00e9\U0001F600");

        EXPECT_TRUE(dialog.getCheckBoxValue("flag"));
        EXPECT_FALSE(dialog.getCheckBoxValue("unset"));
        EXPECT_FALSE(dialog.getCheckBoxValue("missing"));
        dialog.setCheckBoxValue("flag", false);
        dialog.setCheckBoxValue("unset", true);
        EXPECT_FALSE(dialog.getCheckBoxValue("flag"));
        EXPECT_TRUE(dialog.getCheckBoxValue("unset"));

        dialog.setDivValue("box", "<b>new</b> text");
        ASSERT_TRUE(root.selectById("box").select("b"));
        EXPECT_EQ(root.selectById("box").text(), "new text");
        dialog.setDivValue("box", "");
        EXPECT_EQ(root.selectById("box").childrenCount(), 0);
        EXPECT_EQ(root.selectById("box").text(), "");

        // Nothing happens for ids the page does not hold.
        const std::string before = root.html();
        dialog.setElementValue("missing", std::string("x"));
        dialog.setCheckBoxValue("missing", true);
        dialog.setDivValue("missing", "<p>x</p>");
        dialog.setElementValue("name'] , [id='count", std::string("x"));
        EXPECT_EQ(root.html(), before);
        window.SendMessage(WM_CLOSE);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(SciterDialogRun, AppliesHtmlToElementsAndToIdsBelowTheRoot)
{
    SciterDialogProbe dialog;
    dialog.setHtmlFile(fixturePage("controls.htm"));
    windows->expectModal([&](CWnd& window) {
        HtmlElement root = HtmlView::of(window).root();
        HtmlElement target = root.selectById("target");
        // Without m_root the id form finds nothing.
        dialog.applyHtml(std::string("<p>lost</p>"), std::string("target"));
        EXPECT_EQ(target.text(), "first");

        dialog.m_root = root;
        dialog.applyHtml(std::string("<p>second</p>"), target, kel::ui::HTML_APPEND_AFTER_LAST);
        EXPECT_EQ(target.childrenCount(), 2);
        EXPECT_EQ(target.child(1).text(), "second");
        dialog.applyHtml(std::string("<p>only</p>"), std::string("target"));
        EXPECT_EQ(target.childrenCount(), 1);
        EXPECT_EQ(target.text(), "only");
        dialog.applyHtml(std::string(), target, kel::ui::HTML_REPLACE_CONTENT);
        EXPECT_EQ(target.childrenCount(), 0);
        EXPECT_EQ(target.text(), "");

        // A generator's page is finished as getHtml finishes it, once.
        SciterHtmlGenerator generator;
        generator.addButton("btnOk", "Ok", "onBtnOk");
        SciterHtmlGenerator twin = generator;
        const std::string finished = twin.getHtml();
        dialog.applyHtml(generator, target, kel::ui::HTML_REPLACE_CONTENT);
        ASSERT_TRUE(target.selectById("btnOk"));
        HtmlElement box = root.selectById("box");
        box.setHtml(finished);
        EXPECT_EQ(target.html(), box.html());
        EXPECT_EQ(generator.getHtml(), twin.getHtml());
        window.SendMessage(WM_CLOSE);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// ---- Numbers -----------------------------------------------------------------------------

struct NumberCase {
    const char* text;
    bool previousIsDouble;
    int type;           // KelValue type of the result: 2 long, 3 double
    double value;
    const char* shown;  // the input's text afterwards
};

class ValidateNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ValidateNumber, KeepsPlainNumbersAndRepairsTheRest)
{
    const NumberCase c = GetParam();
    HtmlView view;
    ASSERT_TRUE(view.loadHtml("<html><body><input type='text' id='n'></body></html>"));
    HtmlElement input = view.root().selectById("n");
    input.setValue(HtmlValue::fromString(c.text));
    const KelValue previous = c.previousIsDouble ? KelValue(2.5) : KelValue(int32_t{7});
    SciterDialogProbe dialog;
    std::string text = "stale";
    const KelValue result = dialog.validateNumber(text, input, previous);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(result.getType(), c.type);
    EXPECT_DOUBLE_EQ(result.getNumber(), c.value);
    EXPECT_EQ(input.value().toString(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ValidateNumber,
    ::testing::Values(
        // A long previous value.
        NumberCase{"42", false, 2, 42, "42"}, NumberCase{"2.5", false, 2, 2, "2.5"},
        NumberCase{"12abc", false, 3, 12, "12"}, NumberCase{"5 ", false, 3, 5, "5"},
        NumberCase{"abc", false, 2, 7, "7"}, NumberCase{"", false, 2, 7, "7"}, NumberCase{"0", false, 2, 0, "0"},
        NumberCase{"-3", false, 2, -3, "-3"}, NumberCase{"0.0", false, 2, 0, "0.0"},
        NumberCase{" 0", false, 3, 0, "0"}, NumberCase{"x-1.5e2y", false, 3, -150, "-150"},
        // The first number found in the text, as the expression [+-]?\d*\.?\d+(e[+-]?\d+)? reads it.
        NumberCase{"a+.5e-2b", false, 3, 0.005, "0.005"}, NumberCase{"v1.e5", false, 3, 1, "1"},
        NumberCase{"--5", false, 3, -5, "-5"}, NumberCase{"e5", false, 3, 5, "5"},
        NumberCase{"x3e+", false, 3, 3, "3"}, NumberCase{"1.2.3", false, 3, 1.2, "1.2"},
        NumberCase{"+-", false, 2, 7, "7"}, NumberCase{"..", false, 2, 7, "7"},
        // Plain numbers that a 32-bit long cannot take keep the previous value.
        NumberCase{".5", false, 2, 7, "7"}, NumberCase{"3000000000", false, 2, 7, "7"},
        // A double previous value.
        NumberCase{"1e3", true, 3, 1000, "1e3"}, NumberCase{"x1E3", true, 3, 1000, "1000"},
        NumberCase{".5", true, 3, 0.5, ".5"}, NumberCase{"none", true, 3, 2.5, "2.5"},
        NumberCase{"1e999", true, 3, 2.5, "2.5"}));

} // namespace
