// The parameter dialog on screen: its page in a web view under the X server, filled
// in with real input and accepted with OK or Enter.
#include "gui/GuiTesting.h"

#include "ScriptObjectAdapter.h"

#include "objects/ScriptParameters.h"

#include <gtest/gtest.h>

#include <string>

using kel::ui::HtmlElement;
using kel::ui::HtmlView;
using namespace htmlgui;
namespace wx = kel::ui::wx;

namespace {

class ScriptDialogGui : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY") || !wx::install())
            GTEST_SKIP() << "no display";
        ScriptParameters::clear();
        sheet.setTitle("Pit shell");
        sheet.setID("PitShellGui", true);
        sheet.setSerializable(false);
        sheet.addProperty("passes", "Passes", 3L, "", true, true);
        sheet.addProperty("label", "Shell name", std::string("old"), true, false, true);
        sheet.addProperty("smooth", "Smooth the shell", false, true, -1, true);
        sheet.addErrorConstraint("passes", "passes > 0", "At least one pass");
    }

    void TearDown() override
    {
        wx::setModalShownHook(nullptr);
        wx::uninstall();
        ScriptParameters::clear();
    }

    // Runs the sheet; the scenario plays the shown page, and a window it leaves open
    // is cancelled.
    bool edit(const std::function<void(CWnd&)>& scenario)
    {
        bool shown = false;
        wx::setModalShownHook([&](CWnd& window) {
            if (shown)
                return;
            shown = true;
            if (waitFor([&] { return wx::htmlSettled(window) && byId(window, "passes"); }))
                scenario(window);
            else
                ADD_FAILURE() << "the page never showed";
            if (auto* dialog = dynamic_cast<CDialog*>(&window); dialog && !dialog->isEnded())
                dialog->EndDialog(IDCANCEL);
        });
        const bool accepted = sheet.edit();
        EXPECT_TRUE(shown);
        return accepted;
    }

    ScriptObjectAdapter sheet;
};

} // namespace

TEST_F(ScriptDialogGui, TypedValuesComeBackOnOk)
{
    const auto shot = screenshot("script-parameter-dialog.png");
    const bool accepted = edit([&](CWnd& window) {
        // The values are in the page as the program wrote them.
        EXPECT_EQ(wx::runPageScript(window, "document.getElementById('label').value"), "old");
        typeInto(window, byId(window, "passes"), "0");
        // The error condition fails: the field is marked and OK is disabled on screen.
        HtmlElement ok = byId(window, "btnOk");
        ASSERT_TRUE(waitFor([&] {
            return (ok.state() & kel::ui::HTML_STATE_DISABLED) && wx::htmlSettled(window)
                   && wx::runPageScript(window, "String(document.getElementById('btnOk').disabled)") == "true";
        }));
        typeInto(window, byId(window, "passes"), "12");
        typeInto(window, byId(window, "label"), "shell B");
        clickOn(window, byId(window, "smooth"));
        ASSERT_TRUE(waitFor([&] {
            return byId(window, "passes").value().toString() == "12" && byId(window, "label").value().toString() == "shell B"
                   && (byId(window, "smooth").state() & kel::ui::HTML_STATE_CHECKED) && wx::htmlSettled(window)
                   && wx::runPageScript(window, "String(document.getElementById('btnOk').disabled)") == "false";
        }));
        EXPECT_TRUE(takeScreenshot(window, shot));
        clickOn(window, byId(window, "btnOk"));
        waitFor([&] { return dynamic_cast<CDialog&>(window).isEnded(); });
    });
    EXPECT_TRUE(accepted);
    long passes = 0;
    std::string label;
    bool smooth = false;
    EXPECT_TRUE(sheet.getProperty("passes", &passes));
    EXPECT_TRUE(sheet.getProperty("label", &label));
    EXPECT_TRUE(sheet.getProperty("smooth", &smooth));
    EXPECT_EQ(passes, 12);
    EXPECT_EQ(label, "shell B");
    EXPECT_TRUE(smooth);
    EXPECT_TRUE(std::filesystem::exists(shot));
}

TEST_F(ScriptDialogGui, EnterTypedRightAfterTheTextAcceptsIt)
{
    const bool accepted = edit([&](CWnd& window) {
        typeInto(window, byId(window, "label"), "typed fast");
        wx::pressKey(VK_RETURN);
        waitFor([&] { return dynamic_cast<CDialog&>(window).isEnded(); });
    });
    EXPECT_TRUE(accepted);
    std::string label;
    EXPECT_TRUE(sheet.getProperty("label", &label));
    EXPECT_EQ(label, "typed fast");
}

TEST_F(ScriptDialogGui, EscapeCancels)
{
    const bool accepted = edit([&](CWnd& window) {
        typeInto(window, byId(window, "label"), "dropped");
        wx::pressKey(VK_ESCAPE);
        waitFor([&] { return dynamic_cast<CDialog&>(window).isEnded(); });
        EXPECT_EQ(dynamic_cast<CDialog&>(window).result(), IDCANCEL);
    });
    EXPECT_FALSE(accepted);
}
