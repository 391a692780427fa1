#include "editor/EditorTesting.h"
#include "host/ScriptFixture.h"

#include "editor/CEditorDlg.h"

#include "kelui/EditComponent.h"
#include "kelui/HeadlessEditEngine.h"
#include "kelui/WindowTesting.h"
#include "objects/PromptTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using kel::script::test::paneSend;

namespace {

class EditorDebug : public ScriptFixture {
protected:
    // Runs the editor on the script; the body plays the user.
    void runEditor(const std::string& script, const std::function<void(CEditorDlg&)>& body)
    {
        CEditorDlg editor;
        editor.engine = engine;
        editor.context = context;
        editor.scriptText = script;
        windows->expectModal([&](CWnd&) {
            editor.editorPane()->SetFocus();
            body(editor);
            if (editor.IsWindow() && !editor.isEnded())
                editor.SendMessage(WM_CLOSE);
        });
        editor.DoModal();
    }

    // Puts the caret on a 1-based line and presses a key.
    void keyOnLine(CEditorDlg& editor, int line, int key)
    {
        paneSend(editor.editorPane(), SCI_GOTOLINE, static_cast<WPARAM>(line - 1));
        windows->keyPress(key);
    }

    // Selects a word of the text, as a double click would, and presses F4.
    void showValue(CEditorDlg& editor, const std::string& word)
    {
        const std::string text = editor.getEditorText();
        const size_t at = text.find(" " + word + " ") + 1;
        paneSend(editor.editorPane(), SCI_SETSEL, at, static_cast<LPARAM>(at + word.size()));
        windows->keyPress(VK_F4);
    }

    static bool hasBreakpointOn(CEditorDlg& editor, int line)
    {
        return (paneSend(editor.editorPane(), SCI_MARKERGET, static_cast<WPARAM>(line - 1)) & 1) != 0;
    }

    kel::ui::test::ScriptedWindows windows;
    kel::ui::test::ScriptedMessageBoxes boxes;
};

const char* const kLoop =
    "int main()\n"                       // 1
    "{\n"                                // 2
    "    int total = 0;\n"               // 3
    "    for (int i = 0; i < 5; i++)\n"  // 4
    "    {\n"                            // 5
    "        total += i;\n"              // 6
    "    }\n"                            // 7
    "    return total;\n"                // 8
    "}\n";

} // namespace

TEST_F(EditorDebug, BuildSaysNoErrorOrMarksTheMessageLinesUntilABreakpointCommand)
{
    runEditor(kLoop, [&](CEditorDlg& editor) {
        keyOnLine(editor, 3, VK_F9);
        windows->keyPress(VK_F7);
        EXPECT_EQ(editor.getOutputText(), "Builded, no error.");
        EXPECT_TRUE(hasBreakpointOn(editor, 3));
        EXPECT_EQ(paneSend(editor.editorPane(), SCI_MARKERSYMBOLDEFINED, 0), 0);

        editor.setEditorText("int main()\n{\n    int x = 1\n    return x;\n}\n");
        paneSend(editor.editorPane(), SCI_MARKERDELETEALL, 0);
        keyOnLine(editor, 3, VK_F9);
        windows->keyPress(VK_F7);
        EXPECT_NE(editor.getOutputText().find(" at line 4 column"), std::string::npos) << editor.getOutputText();
        EXPECT_TRUE(editor.markersReplaced);
        EXPECT_TRUE(hasBreakpointOn(editor, 4));
        EXPECT_FALSE(hasBreakpointOn(editor, 3));
        EXPECT_EQ(paneSend(editor.editorPane(), SCI_MARKERSYMBOLDEFINED, 0), 4);

        // The next breakpoint command brings the breakpoints back.
        paneSend(editor.editorPane(), SCI_GOTOLINE, 0);
        editor.SendMessage(WM_COMMAND, CEditorDlg::ID_DEBUG_NEXT);
        EXPECT_TRUE(hasBreakpointOn(editor, 3));
        EXPECT_FALSE(hasBreakpointOn(editor, 4));
        EXPECT_EQ(paneSend(editor.editorPane(), SCI_LINEFROMPOSITION, static_cast<WPARAM>(paneSend(editor.editorPane(), SCI_GETCURRENTPOS))), 2);
        EXPECT_EQ(paneSend(editor.editorPane(), SCI_MARKERSYMBOLDEFINED, 0), 0);

        // Warnings of a build that succeeds leave the breakpoints in place.
        editor.setEditorText("int main()\n{\n    uint u = -1;\n    return 0;\n}\n");
        paneSend(editor.editorPane(), SCI_MARKERDELETEALL, 0);
        keyOnLine(editor, 3, VK_F9);
        windows->keyPress(VK_F7);
        EXPECT_NE(editor.getOutputText().find("at line 3"), std::string::npos) << editor.getOutputText();
        EXPECT_FALSE(editor.markersReplaced);
        EXPECT_TRUE(hasBreakpointOn(editor, 3));
    });
}

TEST_F(EditorDebug, ConditionalBreakpointStopsOnlyWhenItsConditionHolds)
{
    kel::script::test::ScriptedPrompts prompts;
    prompts.answer("Condition:", "i == 3");
    runEditor(kLoop, [&](CEditorDlg& editor) {
        paneSend(editor.editorPane(), SCI_GOTOLINE, 5);
        editor.SendMessage(WM_COMMAND, CEditorDlg::ID_DEBUG_CONDITION);
        EXPECT_EQ(editor.conditions[6], "i == 3");
        windows->keyPress(VK_F5);
        EXPECT_EQ(editor.getOutputText(), "Conditional breakpoint reached at line 6 (i == 3)\n");
        EXPECT_TRUE(editor.debugging);
        EXPECT_EQ(editor.menu().GetMenuState(CEditorDlg::ID_PROGRAM_STEP_OVER, MF_BYCOMMAND) & MF_GRAYED, 0u);
        EXPECT_EQ(paneSend(editor.editorPane(), SCI_MARKERSYMBOLDEFINED, 0), 2);
        showValue(editor, "total");
        EXPECT_EQ(editor.getOutputText().substr(0, 14), "int total = 3\n");
        // i is 4 at the next stop: the condition fails and the run ends.
        windows->keyPress(VK_F5);
        EXPECT_EQ(editor.getOutputText(), "Application finished normaly.\n");
        EXPECT_FALSE(editor.debugging);
        EXPECT_EQ(editor.menu().GetMenuState(CEditorDlg::ID_PROGRAM_STEP_OVER, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
        EXPECT_TRUE(hasBreakpointOn(editor, 6));
        EXPECT_EQ(ScriptHost::instance().suspendedLine, 0);
    });
}

TEST_F(EditorDebug, ConditionsThatCannotBeEvaluatedOrAreFalseNeverStop)
{
    for (const char* condition : {"nosuchvariable > 1", "total > 100", "i +* 2"}) {
        SCOPED_TRACE(condition);
        kel::script::test::ScriptedPrompts prompts;
        prompts.answer("Condition:", condition);
        runEditor(kLoop, [&](CEditorDlg& editor) {
            paneSend(editor.editorPane(), SCI_GOTOLINE, 5);
            editor.SendMessage(WM_COMMAND, CEditorDlg::ID_DEBUG_CONDITION);
            windows->keyPress(VK_F5);
            EXPECT_EQ(editor.getOutputText(), "Application finished normaly.\n");
            EXPECT_FALSE(editor.debugging);
        });
    }
}

TEST_F(EditorDebug, StepsPrintEveryLineAndValuesShowWhileDebugging)
{
    const char* script =
        "int main()\n"                             // 1
        "{\n"                                      // 2
        "    int x = 5;\n"                         // 3
        "    int[] a = {1, 2, 3};\n"               // 4
        "    int[][] m = {{1, 2}, {3}};\n"         // 5
        "    string s = \"ore\";\n"                // 6
        "    double d = 2.5;\n"                    // 7
        "    bool b = true;\n"                     // 8
        "    return x;\n"                          // 9
        "}\n";
    runEditor(script, [&](CEditorDlg& editor) {
        keyOnLine(editor, 3, VK_F9);
        windows->keyPress(VK_F5);
        EXPECT_EQ(editor.getOutputText(), "Breakpoint reached at line 3\n");
        // Step Over and Step Into alike stop at every line of a function without calls.
        for (int line = 4; line <= 9; ++line) {
            windows->keyPress(line % 2 ? VK_F12 : VK_F11);
            EXPECT_EQ(editor.getOutputText(), "Breakpoint reached at line " + std::to_string(line) + "\n");
        }
        struct Case {
            const char* word;
            const char* line;
        };
        const Case cases[] = {
            {"x", "int x = 5"},
            {"a", "int[] a = {[0] = 1, [1] = 2, [2] = 3}"},
            {"m", "int[][] m = {\n[0] = {[0] = 1, [1] = 2}, \n[1] = {[0] = 3}}"},
            {"s", "string s = \"ore\""},
            {"d", "double d = 2.5"},
            {"b", "bool b = true"},
        };
        for (const Case& c : cases) {
            const std::string before = editor.getOutputText();
            showValue(editor, c.word);
            EXPECT_EQ(editor.getOutputText(), std::string(c.line) + "\n" + before);
            auto& model = dynamic_cast<kel::ui::HeadlessEditEngine&>(kel::ui::editEngineOf(*editor.editorPane()));
            EXPECT_TRUE(model.callTipShown());
            EXPECT_EQ(model.callTipText(), c.line);
        }
        // A double click selects the word under the pointer and shows its value.
        auto& model = dynamic_cast<kel::ui::HeadlessEditEngine&>(kel::ui::editEngineOf(*editor.editorPane()));
        const std::string text = editor.getEditorText();
        model.doubleClickAt(static_cast<intptr_t>(text.find(" x = 5") + 1));
        EXPECT_EQ(editor.getOutputText().substr(0, 10), "int x = 5\n");
        editor.SendMessage(WM_COMMAND, CEditorDlg::ID_PROGRAM_STOP);
        EXPECT_FALSE(editor.debugging);
        EXPECT_TRUE(hasBreakpointOn(editor, 3));
        const std::string before = editor.getOutputText();
        showValue(editor, "x");
        EXPECT_EQ(editor.getOutputText(), "int x\n" + before);
    });
}

TEST_F(EditorDebug, NarrowIntegersAreReadAtTheirOwnWidth)
{
    struct Case {
        const char* declaration;
        std::vector<unsigned char> bytes;
        double value;
    };
    const Case cases[] = {
        {"int8 a", {0xFD}, -3},
        {"uint8 a", {0xFD}, 253},
        {"int16 a", {0xD4, 0xFE}, -300},
        {"uint16 a", {0xD4, 0xFE}, 65236},
        {"int a", {0xD4, 0xFE, 0xFF, 0xFF}, -300},
        {"int32 a", {0xD4, 0xFE, 0xFF, 0xFF}, -300},
        {"uint a", {0xD4, 0xFE, 0xFF, 0xFF}, 4294966996.0},
        {"int64 a", {0xD4, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, -300},
    };
    for (const Case& c : cases) {
        // The value's bytes, then bytes of whatever follows it, which must not be read.
        unsigned char memory[16];
        std::memset(memory, 0x7F, sizeof memory);
        std::memcpy(memory, c.bytes.data(), c.bytes.size());
        double read = 0;
        ASSERT_TRUE(kel::script::editor::declarationToNumber(c.declaration, memory, read)) << c.declaration;
        EXPECT_EQ(read, c.value) << c.declaration;
        EXPECT_EQ(kel::script::editor::formatValue(c.declaration, memory), std::to_string(static_cast<long long>(c.value)))
            << c.declaration;
    }
    double read = 0;
    EXPECT_FALSE(kel::script::editor::declarationToNumber("string s", "x", read));
    EXPECT_FALSE(kel::script::editor::declarationToNumber("intervalSet s", "xxxxxxxx", read));

    kel::script::test::ScriptedPrompts prompts;
    prompts.answer("Condition:", "small == -3 && wide == -300");
    runEditor("int main()\n{\n    int8 small = -3;\n    int16 wide = -300;\n    return 0;\n}\n",
              [&](CEditorDlg& editor) {
                  paneSend(editor.editorPane(), SCI_GOTOLINE, 4);
                  editor.SendMessage(WM_COMMAND, CEditorDlg::ID_DEBUG_CONDITION);
                  windows->keyPress(VK_F5);
                  EXPECT_EQ(editor.getOutputText(), "Conditional breakpoint reached at line 5 (small == -3 && wide == -300)\n");
                  showValue(editor, "small");
                  EXPECT_EQ(editor.getOutputText().substr(0, 16), "int8 small = -3\n");
              });
}

TEST_F(EditorDebug, FailedExecuteMarksAndScrollsToTheFirstMessageLine)
{
    std::string script;
    for (int i = 1; i <= 6; ++i)
        script += "int f" + std::to_string(i) + "() { return " + std::to_string(i) + "; }\n";
    script += "int main()\n{\n    return nothing;\n}\n";   // lines 7 to 10
    runEditor(script, [&](CEditorDlg& editor) {
        keyOnLine(editor, 2, VK_F9);
        windows->keyPress(VK_F5);
        EXPECT_NE(editor.getOutputText().find("at line 9"), std::string::npos) << editor.getOutputText();
        EXPECT_FALSE(editor.debugging);
        // The engine's first message names the function being compiled, at line 7.
        EXPECT_TRUE(hasBreakpointOn(editor, 7));
        EXPECT_TRUE(hasBreakpointOn(editor, 9));
        EXPECT_FALSE(hasBreakpointOn(editor, 2));
        EXPECT_EQ(paneSend(editor.editorPane(), SCI_GETFIRSTVISIBLELINE), 6);
        EXPECT_EQ(editor.getSelectionStart(), paneSend(editor.editorPane(), SCI_POSITIONFROMLINE, 6));
        editor.SendMessage(WM_COMMAND, CEditorDlg::ID_DEBUG_PREVIOUS);
        EXPECT_TRUE(hasBreakpointOn(editor, 2));
        EXPECT_FALSE(hasBreakpointOn(editor, 9));
        EXPECT_FALSE(hasBreakpointOn(editor, 7));
    });
}

TEST_F(EditorDebug, RunTimeErrorsAreReportedAfterTheHostsBox)
{
    boxes.expect("The script ended with an exception.", IDOK);
    runEditor("int main()\n{\n    int zero = 0;\n    return 1 / zero;\n}\n", [&](CEditorDlg& editor) {
        windows->keyPress(VK_F5);
        EXPECT_EQ(editor.getOutputText(), "Application terminated in run time error.\n");
    });
}

TEST_F(EditorDebug, BreakpointsKeepConditionsByNumberAndMarkersFollowTheirLines)
{
    kel::script::test::ScriptedPrompts prompts;
    prompts.answer("Condition:", "i > 1");
    runEditor(kLoop, [&](CEditorDlg& editor) {
        CWnd* pane = editor.editorPane();
        paneSend(pane, SCI_GOTOLINE, 5);
        editor.SendMessage(WM_COMMAND, CEditorDlg::ID_DEBUG_CONDITION);
        // Set, removed and set again: no condition.
        keyOnLine(editor, 6, VK_F9);
        EXPECT_FALSE(hasBreakpointOn(editor, 6));
        keyOnLine(editor, 6, VK_F9);
        EXPECT_TRUE(hasBreakpointOn(editor, 6));
        EXPECT_EQ(editor.conditions[6], "");

        prompts.answer("Condition:", "i > 1");
        editor.SendMessage(WM_COMMAND, CEditorDlg::ID_DEBUG_CONDITION);
        paneSend(pane, SCI_GOTOLINE, 0);
        windows->type("\n");
        EXPECT_TRUE(hasBreakpointOn(editor, 7));
        EXPECT_FALSE(hasBreakpointOn(editor, 6));
        EXPECT_EQ(editor.conditions[6], "i > 1");
        EXPECT_EQ(editor.conditions.count(7), 0u);

        editor.SendMessage(WM_COMMAND, CEditorDlg::ID_DEBUG_DELETE_ALL);
        EXPECT_FALSE(hasBreakpointOn(editor, 7));
        EXPECT_TRUE(editor.conditions.empty());
    });
}
