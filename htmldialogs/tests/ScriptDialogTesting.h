#pragma once
// Helpers for tests that play the parameter page headless.
#include "kelui/HtmlView.h"
#include "kelui/WindowTesting.h"
#include "objects/ScriptParameters.h"

#include <gtest/gtest.h>

#include <string>

namespace scriptdialog_test {

using kel::ui::HtmlElement;
using kel::ui::HtmlValue;
using kel::ui::HtmlView;

inline HtmlElement byId(CWnd& window, const std::string& id)
{
    return HtmlView::of(window).root().selectById(id);
}

inline bool isDisabled(const HtmlElement& element)
{
    return (element.state() & kel::ui::HTML_STATE_DISABLED) != 0;
}

inline bool isChecked(const HtmlElement& element)
{
    return (element.state() & kel::ui::HTML_STATE_CHECKED) != 0;
}

inline std::string classOf(const HtmlElement& element)
{
    return element.attribute("class").value_or("<none>");
}

// Each test starts and ends with an empty parameter store and checks its windows.
class ScriptDialogRun : public ::testing::Test {
protected:
    void SetUp() override { ScriptParameters::clear(); }
    void TearDown() override { ScriptParameters::clear(); }

    // The text of the set used last under id; empty when none.
    static std::string lastSet(const std::string& id)
    {
        std::string name;
        return ScriptParameters(id, "").getLast(&name).str();
    }

    kel::ui::test::ScriptedWindows windows;
};

} // namespace scriptdialog_test
