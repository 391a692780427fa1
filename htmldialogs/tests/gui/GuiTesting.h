#pragma once
// Helpers of the tests that show the HTML dialogs on screen under the X server.
#include "kelui/CDialog.h"
#include "kelui/HtmlView.h"
#include "kelui_wx/WxBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace htmlgui {

// Handles events until the condition holds; false when it never does.
inline bool waitFor(const std::function<bool()>& condition)
{
    for (int round = 0; round < 1000; ++round) {
        if (condition())
            return true;
        kel::ui::wx::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

inline kel::ui::HtmlElement byId(CWnd& window, const std::string& id)
{
    return kel::ui::HtmlView::of(window).root().selectById(id);
}

// The clicks the page has seen so far.
inline std::string pageClicks(CWnd& window)
{
    return kel::ui::wx::runPageScript(window, "if (!window.clicksSeen) { window.clicksSeen = 0; document.addEventListener("
                                              "'click', function () { window.clicksSeen++; }, true); } String(window.clicksSeen)")
        .value_or("");
}

// A real click near the left end of the element, at half its height; back once the
// page has seen it.
inline void clickOn(CWnd& window, const kel::ui::HtmlElement& element)
{
    ASSERT_TRUE(element);
    const std::string before = pageClicks(window);
    const CRect r = kel::ui::wx::screenRectOf(element);
    ASSERT_FALSE(r.IsRectEmpty());
    kel::ui::wx::mouseClick(CPoint(r.left + std::min(8, r.Width() / 2), r.top + r.Height() / 2));
    EXPECT_TRUE(waitFor([&] { return pageClicks(window) != before; }));
}

// A real click into a text input, its old text selected and typed over; back once the
// page shows the text (as a user looks before clicking elsewhere: the web view may
// take a click before keys typed ahead of it).
inline void typeInto(CWnd& window, const kel::ui::HtmlElement& element, const std::string& text)
{
    clickOn(window, element);
    ASSERT_TRUE(waitFor([&] {
        return kel::ui::wx::runPageScript(window, "String(document.hasFocus() && document.activeElement.id)")
               == element.attribute("id");
    }));
    kel::ui::wx::runPageScript(window, "document.activeElement.select && document.activeElement.select(), 'ok'");
    kel::ui::wx::typeText(text);
    EXPECT_TRUE(waitFor([&] { return kel::ui::wx::runPageScript(window, "document.activeElement.value") == text; }))
        << kel::ui::wx::runPageScript(window, "document.activeElement.outerHTML + ' ' + document.activeElement.value").value_or("");
}

inline std::filesystem::path screenshot(const std::string& name)
{
    const auto folder = std::filesystem::path(KEL_BIN_DIR).parent_path() / "gui-screenshots";
    std::filesystem::create_directories(folder);
    const auto shot = folder / name;
    std::filesystem::remove(shot);
    return shot;
}

// Waits until the page has drawn two frames since now and the toolkit has shown them.
inline bool pagePainted(CWnd& window)
{
    static int round = 0;
    const std::string mark = std::to_string(++round);
    kel::ui::wx::runPageScript(window, "requestAnimationFrame(function () { requestAnimationFrame(function () { "
                                       "window.shownFrame = " + mark + "; }); }), 'ok'");
    const bool drawn = waitFor([&] { return kel::ui::wx::runPageScript(window, "String(window.shownFrame)") == mark; });
    for (int i = 0; i < 20; ++i) {
        kel::ui::wx::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return drawn;
}

// The window's client area as the X server shows it, written as a PNG.
inline bool takeScreenshot(CWnd& window, const std::filesystem::path& file)
{
    EXPECT_TRUE(pagePainted(window));
    const CRect area = kel::ui::wx::screenRectOf(window);
    const std::string command = "import -window root -crop " + std::to_string(area.Width()) + "x"
                                + std::to_string(area.Height()) + "+" + std::to_string(std::max(area.left, 0)) + "+"
                                + std::to_string(std::max(area.top, 0)) + " '" + file.string() + "'";
    return std::system(command.c_str()) == 0;
}

} // namespace htmlgui
