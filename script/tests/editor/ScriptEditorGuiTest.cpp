// The script editor in real windows: the toolkit's styled-text control under the X
// server, driven by real keys.
#include "editor/EditorTesting.h"
#include "host/ScriptFixture.h"

#include "../../../platform/kelui_wx/tests/GuiShots.h"

#include "editor/CEditorDlg.h"
#include "editor/CFindDlg.h"

#include "kelui/EditComponent.h"
#include "kelui/HeadlessEditEngine.h"
#include "kelui/MessageBoxTesting.h"
#include "kelui_wx/WxBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

using kel::script::test::paneSend;

namespace {

bool waitUntil(const std::function<bool()>& condition)
{
    for (int round = 0; round < 300; ++round) {
        if (condition())
            return true;
        kel::ui::wx::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

class ScriptEditorGui : public ScriptFixture {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY") || !kel::ui::wx::install())
            GTEST_SKIP() << "no display";
        ScriptFixture::SetUp();
    }
    void TearDown() override
    {
        kel::ui::wx::setModalShownHook(nullptr);
        kel::ui::wx::uninstall();
        if (engine)
            ScriptFixture::TearDown();
    }

    void runEditor(const std::string& script, const std::function<void(CEditorDlg&)>& body)
    {
        CEditorDlg editor;
        editor.engine = engine;
        editor.context = context;
        editor.scriptText = script;
        kel::ui::wx::setModalShownHook([&](CWnd& window) {
            if (&window != &editor)
                return;
            kel::ui::wx::setModalShownHook(nullptr);
            kel::ui::wx::test::settle();
            body(editor);
            if (editor.IsWindow() && !editor.isEnded())
                editor.SendMessage(WM_CLOSE);
        });
        editor.DoModal();
    }
};

} // namespace

TEST_F(ScriptEditorGui, SearchAndReplaceCasesOnTheToolkitControl)
{
    runEditor("", [&](CEditorDlg& editor) {
        ASSERT_NE(editor.editorPane(), nullptr);
        EXPECT_EQ(dynamic_cast<kel::ui::HeadlessEditEngine*>(&kel::ui::editEngineOf(*editor.editorPane())), nullptr);
        for (const auto& c : kel::script::test::kSearchCases)
            kel::script::test::runSearchCase(editor, c);
    });
}

TEST_F(ScriptEditorGui, TypingBreakpointAndRunWithKeys)
{
    const std::string script =
        "int main()\n"
        "{\n"
        "    int x = 5;\n"
        "    return x;\n"
        "}\n";
    runEditor(script, [&](CEditorDlg& editor) {
        CWnd* pane = editor.editorPane();
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(editor.getEditorText(), script);
        // A margin for up to nine lines, as the pane was empty when it was set up.
        EXPECT_EQ(paneSend(pane, SCI_GETMARGINWIDTHN, 0), 28);

        pane->SetFocus();
        kel::ui::wx::test::settle();
        paneSend(pane, SCI_GOTOPOS, 0);
        kel::ui::wx::typeText("// ore");
        kel::ui::wx::pressKey(VK_RETURN);
        EXPECT_TRUE(waitUntil([&] { return editor.getEditorText().rfind("// ore\n", 0) == 0; })) << editor.getEditorText();
        EXPECT_EQ(editor.GetWindowText(), "Script Editor");
        EXPECT_TRUE(editor.modified);

        // F9 on the line of "int x = 5;", now line 4; F5 runs to it.
        paneSend(pane, SCI_GOTOLINE, 3);
        kel::ui::wx::pressKey(VK_F9);
        EXPECT_TRUE(waitUntil([&] { return (paneSend(pane, SCI_MARKERGET, 3) & 1) != 0; }));
        kel::ui::wx::pressKey(VK_F5);
        EXPECT_TRUE(waitUntil([&] { return editor.debugging; }));
        EXPECT_EQ(editor.getOutputText(), "Breakpoint reached at line 4\n");
        kel::ui::wx::pressKey(VK_F11);
        EXPECT_TRUE(waitUntil([&] { return editor.getOutputText() == "Breakpoint reached at line 5\n"; }))
            << editor.getOutputText();
        const auto x = static_cast<WPARAM>(editor.getEditorText().find(" x ") + 1);
        paneSend(pane, SCI_SETSEL, x, static_cast<LPARAM>(x + 1));
        EXPECT_EQ(editor.getSelectedText(), "x");
        kel::ui::wx::pressKey(VK_F4);
        EXPECT_TRUE(waitUntil([&] { return editor.getOutputText().rfind("int x = 5\n", 0) == 0; })) << editor.getOutputText();
        kel::ui::wx::test::settle();
        const auto shot = kel::ui::wx::test::screenshot(editor, "script-editor");
        EXPECT_TRUE(std::filesystem::exists(shot));
        kel::ui::wx::pressKey(VK_F5);
        EXPECT_TRUE(waitUntil([&] { return !editor.debugging; }));

        // The search window opens beside the editor and searches its pane.
        editor.SendMessage(WM_COMMAND, CEditorDlg::ID_EDIT_FIND);
        CFindDlg* find = editor.findDialog;
        ASSERT_NE(find, nullptr);
        EXPECT_TRUE(waitUntil([&] { return kel::ui::wx::takesInput(*find) && !kel::ui::wx::screenRectOf(*find).IsRectEmpty(); }));
        kel::ui::wx::test::settle();
        kel::ui::wx::test::screenshot(*find, "script-editor-find");
        paneSend(pane, SCI_GOTOPOS, 0);
        find->searchBox.SetWindowText("return");
        find->SendMessage(WM_COMMAND, MAKEWPARAM(CFindDlg::IDC_NEXT, BN_CLICKED), 0);
        EXPECT_EQ(editor.getSelectedText(), "return");
        find->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        EXPECT_EQ(editor.findDialog, nullptr);
        EXPECT_EQ(editor.getOutputText(), "Application finished normaly.\n");
        EXPECT_TRUE((paneSend(pane, SCI_MARKERGET, 3) & 1) != 0);
    });
}
