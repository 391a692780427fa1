#pragma once
// GoogleTest helpers for code that opens windows; include in tests only.
#include "kelui/CWnd.h"
#include "kelui/HeadlessWindows.h"
#include "kelui/MessageBoxTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace kel::ui::test {

// A window that keeps, for each message of one number it receives, the text its
// wParam points to (ended by a zero byte) and its lParam: what an HTML tip's links send.
class LinkMessageRecorder : public CWnd {
public:
    explicit LinkMessageRecorder(UINT message) : m_message(message) {}
    std::vector<std::pair<std::string, LPARAM>> links;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == m_message) {
            links.emplace_back(reinterpret_cast<const char*>(wParam), lParam);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    UINT m_message;
};

// While it lives, the headless back end reports its failures (an unexpected modal or
// common window, a window left open) as failures of the current test; scripted
// drivers and answers never used fail the test when it dies.
class ScriptedWindows {
public:
    ScriptedWindows()
    {
        setWindowBackend(nullptr);
        headless().reset();
        headless().setFailureHandler([](const std::string& message) { ADD_FAILURE() << message; });
    }
    ~ScriptedWindows()
    {
        if (headless().pendingDrivers() > 0)
            ADD_FAILURE() << headless().pendingDrivers() << " scripted modal window(s) never opened";
        if (headless().pendingPopups() > 0)
            ADD_FAILURE() << headless().pendingPopups() << " scripted pop-up menu(s) never opened";
        headless().reset();
        headless().setFailureHandler(nullptr);
    }
    ScriptedWindows(const ScriptedWindows&) = delete;
    ScriptedWindows& operator=(const ScriptedWindows&) = delete;

    HeadlessWindows& headless() { return headlessWindows(); }
    HeadlessWindows* operator->() { return &headlessWindows(); }
    HeadlessWindows& operator*() { return headlessWindows(); }
};

} // namespace kel::ui::test
