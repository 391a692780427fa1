// The HTML view on screen: a small page in a web view under the X server, changed by
// the program and driven by real input.
#include "kelui/CDialog.h"
#include "kelui/HtmlView.h"
#include "kelui_wx/PageScript.h"
#include "kelui_wx/WxBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using kel::ui::HtmlElement;
using kel::ui::HtmlValue;
using kel::ui::HtmlView;
namespace wx = kel::ui::wx;

namespace {

// Handles events until the condition holds; false when it never does.
bool waitFor(const std::function<bool()>& condition)
{
    for (int round = 0; round < 1000; ++round) {
        if (condition())
            return true;
        wx::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

const char* const kPage = R"(<html><head><link rel="stylesheet" href="page.css"><script src="page.js"></script></head>
<body>
<h3>Screen test</h3>
<input id="name" type="text" value="" onChange="nameChanged">
<input id="flag" type="checkbox" onChange="flagChanged">
<select id="pick" onChange="picked"><option>one</option><option>two</option></select>
<textarea id="notes"></textarea>
<div id="area">area</div>
<div id="answer"></div>
<button id="ok" onClick="OnClickedOk">OK</button>
</body></html>)";

const char* const kScript = R"(
function add(a, b) { return a + b; }
function echo(s) { return s; }
function fail() { throw new Error('broken'); }
function askLookup(text) {
  callNative('lookup', text).then(function (r) { document.getElementById('answer').textContent = r; });
}
)";

// A dialog that shows the page, records what the page tells it, and may take Enter
// before the page does.
class PageDialog : public CDialog, public kel::ui::HtmlEventHandler {
public:
    explicit PageDialog(std::string page)
        : CDialog(DialogTemplate{"Screen test", 260, 200, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, "MS Shell Dlg", 8, {}}),
          m_page(std::move(page))
    {
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        LRESULT result = 0;
        if (HtmlView::procND(*this, message, wParam, lParam, &result))
            return result;
        return CDialog::WindowProc(message, wParam, lParam);
    }

    bool OnInitDialog() override
    {
        CDialog::OnInitDialog();
        HtmlView& view = HtmlView::of(*this);
        view.attachEventHandler(this);
        view.loadFile(m_page);
        return true;
    }

    // The dialog's keys first, then the page's.
    bool PreTranslateKey(UINT message, int key) override
    {
        if (message == WM_KEYDOWN && key == VK_RETURN) {
            ++enterDowns;
            if (HtmlView* view = HtmlView::find(this))
                nameAtEnter = view->root().selectById("name").value().toString();
            if (takeEnter)
                return true;
        }
        LRESULT result = 0;
        return HtmlView::procND(*this, message, static_cast<WPARAM>(key), 0, &result);
    }

    void OnOK() override { ++oks; }

    bool handle_event(HtmlElement element, BehaviorEvent& params) override
    {
        events.push_back(params.cmd);
        return HtmlEventHandler::handle_event(element, params);
    }

    bool on_script_call(HtmlElement, const std::string& name, const std::vector<HtmlValue>& args, HtmlValue& result) override
    {
        std::string call = name;
        for (const auto& arg : args)
            call += ":" + arg.toString();
        calls.push_back(call);
        if (name == "lookup")
            result = HtmlValue::fromString("first\nsecond \"quoted\"");
        return true;
    }

    bool called(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }

    std::string m_page;
    bool takeEnter = false;
    int enterDowns = 0;
    int oks = 0;
    std::string nameAtEnter;
    std::vector<int> events;
    std::vector<std::string> calls;
};

class HtmlScreenGui : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY") || !wx::install())
            GTEST_SKIP() << "no display";
        m_folder = std::filesystem::temp_directory_path() / ("kel-screen-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder / "page folder");
        std::ofstream(m_folder / "page folder" / "page.htm") << kPage;
        std::ofstream(m_folder / "page folder" / "page.js") << kScript;
        std::ofstream(m_folder / "page folder" / "page.css") << "body { background: #e8f0e0; } #area { color: #203080; }";
    }

    void TearDown() override
    {
        wx::setModalShownHook(nullptr);
        wx::uninstall();
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder);
    }

    // Runs the dialog; the scenario runs once the page shows, and the dialog is
    // cancelled after it unless the scenario ended it.
    intptr_t run(PageDialog& dialog, const std::function<void(PageDialog&)>& scenario)
    {
        bool ran = false;
        wx::setModalShownHook([&](CWnd& window) {
            if (&window != &dialog || ran)
                return;
            ran = true;
            if (waitFor([&] { return wx::htmlSettled(dialog); }))
                scenario(dialog);
            else
                ADD_FAILURE() << "the page never showed";
            if (!dialog.isEnded())
                dialog.EndDialog(IDCANCEL);
        });
        const intptr_t result = dialog.DoModal();
        EXPECT_TRUE(ran);
        return result;
    }

    std::string pageFile() const { return (m_folder / "page folder" / "page.htm").string(); }

    static std::string page(PageDialog& dialog, const std::string& script)
    {
        return wx::runPageScript(dialog, script).value_or("<no answer>");
    }

    static HtmlElement byId(PageDialog& dialog, const std::string& id)
    {
        return HtmlView::of(dialog).root().selectById(id);
    }

    // A real click on the element; back once the page has seen it.
    static void clickOn(const HtmlElement& element)
    {
        auto* window = element.view() ? element.view()->window() : nullptr;
        ASSERT_NE(window, nullptr);
        const auto clicks = [&] {
            return wx::runPageScript(*window, "if (!window.clicksSeen) { window.clicksSeen = 0; document.addEventListener("
                                              "'click', function () { window.clicksSeen++; }, true); } String(window.clicksSeen)");
        };
        const auto before = clicks();
        const CRect r = wx::screenRectOf(element);
        ASSERT_FALSE(r.IsRectEmpty());
        wx::mouseClick(CPoint(r.left + 5, r.top + r.Height() / 2));
        EXPECT_TRUE(waitFor([&] { return clicks() != before; }));
    }

    std::filesystem::path m_folder;
};

} // namespace

TEST_F(HtmlScreenGui, TheProgramsChangesReachThePageAsText)
{
    PageDialog dialog(pageFile());
    run(dialog, [&](PageDialog& d) {
        HtmlView& view = HtmlView::of(d);
        // The page's folder is its base: its style sheet and script were loaded.
        EXPECT_EQ(page(d, "getComputedStyle(document.body).backgroundColor"), "rgb(232, 240, 224)");
        // Texts reach the page as they are, whatever they hold.
        // (A one-line input drops line breaks, as inputs do.)
        const std::string hostile = "a\"b'c\\d</script><b>e</b>\n${f}'); document.title = 'hit'; ('";
        const std::string oneLine = "a\"b'c\\d</script><b>e</b>${f}'); document.title = 'hit'; ('\u2028";
        byId(d, "name").setValue(HtmlValue::fromString(oneLine));
        byId(d, "area").setText(hostile);
        byId(d, "flag").setState(kel::ui::HTML_STATE_CHECKED, 0);
        byId(d, "pick").setValue(HtmlValue::fromString("two"));
        byId(d, "ok").setState(kel::ui::HTML_STATE_DISABLED, 0);
        byId(d, "answer").setAttribute("class", "warn \" onclick=\"x");
        // Markup the program inserts runs nothing.
        byId(d, "notes").setAttribute("title", "t");
        HtmlView::of(d).root().selectById("answer").setHtml(
            "<img id=\"pic\" src=\"nothing.png\" onerror=\"document.title='img'\"><script>document.title='script'</script><i>ok</i>");
        ASSERT_TRUE(waitFor([&] { return wx::htmlSettled(d); }));
        EXPECT_EQ(page(d, "document.getElementById('name').value"), oneLine);
        EXPECT_EQ(page(d, "document.getElementById('area').textContent"), hostile);
        EXPECT_EQ(page(d, "String(document.getElementById('flag').checked)"), "true");
        EXPECT_EQ(page(d, "document.getElementById('pick').value"), "two");
        EXPECT_EQ(page(d, "String(document.getElementById('ok').disabled)"), "true");
        EXPECT_EQ(page(d, "document.getElementById('answer').className"), "warn \" onclick=\"x");
        EXPECT_EQ(page(d, "document.querySelector('#answer i').textContent"), "ok");
        EXPECT_EQ(page(d, "String(!!document.getElementById('pic'))"), "true");
        EXPECT_EQ(page(d, "String(document.querySelectorAll('#answer script').length)"), "0");
        // Give a failed image its chance to run a handler before looking at the title.
        page(d, "kel.ping()");
        EXPECT_EQ(page(d, "document.title"), "");

        // Page functions: results back as values, errors as error strings.
        EXPECT_EQ(view.callFunction("add", {HtmlValue::fromInt(2), HtmlValue::fromInt(3)}), HtmlValue::fromInt(5));
        EXPECT_EQ(view.callFunction("add", {HtmlValue::fromFloat(0.5), HtmlValue::fromInt(2)}), HtmlValue::fromFloat(2.5));
        EXPECT_EQ(view.callFunction("echo", {HtmlValue::fromString(hostile)}), HtmlValue::fromString(hostile));
        EXPECT_TRUE(view.callFunction("fail").isErrorString());
        EXPECT_TRUE(view.callFunction("noSuchFunction").isErrorString());
        // A change made just before a call is in the page when the call runs.
        byId(d, "name").setValue(HtmlValue::fromString("fresh"));
        EXPECT_EQ(view.callFunction("eval", {HtmlValue::fromString("document.getElementById('name').value")}),
                  HtmlValue::fromString("fresh"));
        // Elements removed by the program leave the page.
        byId(d, "notes").detach();
        ASSERT_TRUE(waitFor([&] { return wx::htmlSettled(d); }));
        EXPECT_EQ(page(d, "String(!!document.getElementById('notes'))"), "false");
    });
}

TEST_F(HtmlScreenGui, TypedInputAndClicksReachTheProgram)
{
    PageDialog dialog(pageFile());
    const auto folder = std::filesystem::path(KEL_BIN_DIR).parent_path() / "gui-screenshots";
    std::filesystem::create_directories(folder);
    const auto shot = folder / "html-screen.png";
    std::filesystem::remove(shot);
    run(dialog, [&](PageDialog& d) {
        HtmlElement name = byId(d, "name");
        clickOn(name);
        wx::typeText("abc 12");
        ASSERT_TRUE(waitFor([&] { return name.value() == HtmlValue::fromString("abc 12") && wx::htmlSettled(d); }));
        EXPECT_TRUE(d.called("sendMessage:nameChanged"));
        EXPECT_NE(std::find(d.events.begin(), d.events.end(), kel::ui::HTML_EDIT_VALUE_CHANGED), d.events.end());
        // A check box changes once and reports its change.
        HtmlElement flag = byId(d, "flag");
        clickOn(flag);
        ASSERT_TRUE(waitFor([&] { return (flag.state() & kel::ui::HTML_STATE_CHECKED) != 0 && d.called("sendMessage:flagChanged"); }));
        ASSERT_TRUE(waitFor([&] { return wx::htmlSettled(d); }));
        EXPECT_EQ(page(d, "String(document.getElementById('flag').checked)"), "true");
        clickOn(flag);
        ASSERT_TRUE(waitFor([&] { return (flag.state() & kel::ui::HTML_STATE_CHECKED) == 0 && wx::htmlSettled(d); }));
        EXPECT_EQ(page(d, "String(document.getElementById('flag').checked)"), "false");
        // A native call answered asynchronously.
        page(d, "askLookup('ab')");
        ASSERT_TRUE(waitFor([&] { return page(d, "document.getElementById('answer').textContent") == "first\nsecond \"quoted\""; }));
        EXPECT_TRUE(d.called("lookup:ab"));
        // The picture of the page as the X server shows it, once two frames were drawn.
        page(d, "requestAnimationFrame(function () { requestAnimationFrame(function () { window.shownFrame = 1; }); }), 'ok'");
        ASSERT_TRUE(waitFor([&] { return page(d, "String(window.shownFrame)") == "1"; }));
        for (int i = 0; i < 20; ++i) {
            wx::yield();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const CRect area = wx::screenRectOf(d);
        const std::string command = "import -window root -crop " + std::to_string(area.Width()) + "x" + std::to_string(area.Height())
                                    + "+" + std::to_string(area.left) + "+" + std::to_string(area.top) + " '" + shot.string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        // The button's click: the event, then its handler text.
        const size_t before = d.events.size();
        clickOn(byId(d, "ok"));
        ASSERT_TRUE(waitFor([&] { return d.called("sendMessage:OnClickedOk"); }));
        EXPECT_NE(std::find(d.events.begin() + static_cast<long>(before), d.events.end(), kel::ui::HTML_BUTTON_CLICK), d.events.end());
    });
    EXPECT_TRUE(std::filesystem::exists(shot));
}

TEST_F(HtmlScreenGui, EnterAndEscapeGoToTheDialogFirstAndThenThePage)
{
    PageDialog dialog(pageFile());
    const intptr_t result = run(dialog, [&](PageDialog& d) {
        HtmlElement name = byId(d, "name");
        clickOn(name);
        // Enter typed right after text: the dialog sees it after the text arrived.
        wx::typeText("xyz");
        wx::pressKey(VK_RETURN);
        ASSERT_TRUE(waitFor([&] { return d.oks == 1 && wx::htmlSettled(d); }));
        EXPECT_EQ(d.enterDowns, 1);
        EXPECT_EQ(d.nameAtEnter, "xyz") << name.value().toString();
        // A dialog that takes Enter keeps it from the page and the dialog manager.
        d.takeEnter = true;
        wx::pressKey(VK_RETURN);
        ASSERT_TRUE(waitFor([&] { return d.enterDowns == 2 && wx::htmlSettled(d); }));
        EXPECT_EQ(d.oks, 1);
        d.takeEnter = false;
        // In a text area Enter is the page's: a new line, no OK.
        HtmlElement notes = byId(d, "notes");
        clickOn(notes);
        wx::typeText("a");
        wx::pressKey(VK_RETURN);
        wx::typeText("b");
        ASSERT_TRUE(waitFor([&] { return notes.value() == HtmlValue::fromString("a\nb") && wx::htmlSettled(d); }))
            << notes.value().toString();
        EXPECT_EQ(d.oks, 1);
        // Escape the page does not use cancels the dialog.
        clickOn(name);
        wx::pressKey(VK_ESCAPE);
        waitFor([&] { return d.isEnded(); });
        EXPECT_TRUE(d.isEnded());
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(dialog.calls.size() >= 1u);
}
