#include "editor/EditorTesting.h"

#include "editor/CEditorDlg.h"
#include "host/ScriptEngine.h"
#include "host/ScriptHost.h"

#include "kelplat/CrtRand.h"
#include "kelui/EditComponent.h"
#include "kelui/HeadlessEditEngine.h"
#include "kelui/WindowTesting.h"
#include "objects/PromptTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using kel::script::test::paneSend;
namespace fs = std::filesystem;

namespace {

// A folder of its own for the files of one test.
class EditorFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = fs::temp_directory_path()
                   / ("script-editor-" + std::to_string(getpid()) + "-"
                      + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    fs::path file(const std::string& name) const { return m_folder / name; }

    static std::string bytesOf(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void writeBytes(const fs::path& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // Runs the editor modally on the text; the body plays the user, then the window is
    // closed with its close button unless the body ended the dialog.
    void runEditor(CEditorDlg& editor, const std::function<void()>& body)
    {
        windows->expectModal([&](CWnd&) {
            body();
            if (CWnd::isLive(&editor) && editor.IsWindow() && !editor.isEnded())
                editor.SendMessage(WM_CLOSE);
        });
        editor.DoModal();
    }

    kel::ui::test::ScriptedWindows windows;
    kel::ui::test::ScriptedMessageBoxes boxes;

private:
    fs::path m_folder;
};

kel::ui::HeadlessEditEngine& engineOf(CWnd* pane)
{
    return dynamic_cast<kel::ui::HeadlessEditEngine&>(kel::ui::editEngineOf(*pane));
}

std::string linesText(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "int v" + std::to_string(i) + " = " + std::to_string(i) + ";\n";
    text.pop_back();
    return text;
}

} // namespace

using ScriptEditor = EditorFiles;

TEST_F(ScriptEditor, SetsUpThePanesWithTheLexerKeywordsMarkersAndLightColours)
{
    CEditorDlg editor;
    editor.scriptText = "int main()\n{\n  return 0;\n}";
    runEditor(editor, [&] {
        CWnd* pane = editor.editorPane();
        ASSERT_NE(pane, nullptr);
        ASSERT_NE(editor.outputPane(), nullptr);
        auto& model = engineOf(pane);
        EXPECT_EQ(model.lexer(), "cpp");
        EXPECT_EQ(model.keywords(0).substr(0, 25), "bits bits8 bits16 bits32 ");
        EXPECT_NE(model.keywords(1).find(" GetAddedObjectNames"), std::string::npos);
        EXPECT_EQ(model.style(0).font, "Courrier");
        EXPECT_EQ(model.style(0).size, 11);
        EXPECT_TRUE(model.style(16).bold && model.style(16).italic);
        EXPECT_EQ(paneSend(pane, SCI_GETTABWIDTH), 4);
        EXPECT_EQ(paneSend(pane, SCI_GETEOLMODE), 2);
        EXPECT_EQ(paneSend(pane, SCI_GETMARGINMASKN, 2), static_cast<intptr_t>(0xFE000000u));
        EXPECT_EQ(paneSend(pane, SCI_GETMARGINSENSITIVEN, 2), 1);
        EXPECT_EQ(paneSend(pane, SCI_MARKERSYMBOLDEFINED, 31), 7);
        EXPECT_EQ(paneSend(pane, SCI_MARKERSYMBOLDEFINED, 30), 8);
        EXPECT_EQ(paneSend(pane, SCI_MARKERSYMBOLDEFINED, 26), 5);
        EXPECT_EQ(paneSend(pane, SCI_GETMARGINWIDTHN, 1), 16);
        EXPECT_EQ(paneSend(pane, SCI_GETMARGINWIDTHN, 2), 16);
        // The 144-pixel output strip below the editing pane.
        CRect client;
        editor.GetClientRect(&client);
        EXPECT_EQ(pane->placement(), CRect(0, 0, client.right, client.bottom - 144));
        EXPECT_EQ(editor.outputPane()->placement(), CRect(0, client.bottom - 144, client.right, client.bottom));
        EXPECT_EQ(editor.GetWindowText(), "Script Editor");
        ASSERT_EQ(editor.menu().GetMenuItemCount(), 6);
        std::string title;
        editor.menu().GetMenuString(4, title, MF_BYPOSITION);
        EXPECT_EQ(title, "&Program");
        EXPECT_EQ(editor.menu().GetSubMenu(4)->GetMenuItemCount(), 9);
        ASSERT_NE(editor.menu().findCommand(CEditorDlg::ID_PROGRAM_STEP_INTO), nullptr);
        EXPECT_EQ(editor.menu().findCommand(CEditorDlg::ID_PROGRAM_STEP_INTO)->text, "Step &Into\tF12");
        EXPECT_EQ(editor.menu().GetMenuState(CEditorDlg::ID_VIEW_BLACK, MF_BYCOMMAND), 0u);
        EXPECT_EQ(editor.menu().GetMenuState(CEditorDlg::ID_VIEW_FOLDING, MF_BYCOMMAND), MF_CHECKED);
        EXPECT_EQ(editor.menu().GetMenuState(CEditorDlg::ID_PROGRAM_STEP_OVER, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
        EXPECT_EQ(editor.menu().GetMenuState(CEditorDlg::ID_PROGRAM_STOP, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
        EXPECT_FALSE(editor.modified);
    });
}

TEST_F(ScriptEditor, ColourSchemesFollowTheBlackBackgroundToggle)
{
    struct Expect {
        int style;
        COLORREF light;
        COLORREF dark;
    };
    const Expect foregrounds[] = {
        {0, 0x006400, 0x00FF00}, {3, 0x006400, 0x00FF00}, {4, 0x0000FF, 0x9696FF}, {5, 0xFF0000, 0xFFC8C8},
        {8, 0x0000FF, 0x9696FF}, {9, 0x000000, 0xFFFFFF}, {10, 0xFF0000, 0xFFC8C8}, {16, 0x000000, 0xFFFFFF},
        {32, 0x000000, 0x969696}, {34, 0xFFC8C8, 0xFFFFFF},
    };
    CEditorDlg editor;
    runEditor(editor, [&] {
        auto& model = engineOf(editor.editorPane());
        auto& out = engineOf(editor.outputPane());
        for (const bool dark : {false, true, false}) {
            SCOPED_TRACE(dark ? "dark" : "light");
            for (const Expect& e : foregrounds)
                EXPECT_EQ(model.style(e.style).fore, dark ? e.dark : e.light) << "style " << e.style;
            EXPECT_EQ(model.style(11).back, dark ? 0x000000u : 0xFFFFFFu);
            EXPECT_EQ(model.setting(SCI_SETCARETFORE), dark ? 0xFFFFFF : 0x000000);
            EXPECT_EQ(model.setting(SCI_SETSELBACK, 1), dark ? 0xFFC8C8 : 0xFF0000);
            EXPECT_EQ(model.setting(SCI_SETCARETLINEBACK), dark ? 0x505050 : 0xFFE8E8);
            EXPECT_EQ(out.style(32).fore, dark ? 0xFFFFFFu : 0x000000u);
            // The output pane's clear-all gives every style its default colours.
            EXPECT_EQ(out.style(5).back, dark ? 0x000000u : 0xFFFFFFu);
            // The editing pane's own fonts stay.
            EXPECT_EQ(model.style(0).font, "Courrier");
            EXPECT_EQ((editor.menu().GetMenuState(CEditorDlg::ID_VIEW_BLACK, MF_BYCOMMAND) & MF_CHECKED) != 0, dark);
            if (!dark || editor.darkBackground)
                editor.SendMessage(WM_COMMAND, CEditorDlg::ID_VIEW_BLACK);
        }
    });
}

TEST_F(ScriptEditor, LineNumberMarginIsComputedWhenShownAndTogglesWork)
{
    struct Case {
        int lines;
        int width;
    };
    CEditorDlg editor;
    editor.scriptText = linesText(10);
    runEditor(editor, [&] {
        CWnd* pane = editor.editorPane();
        // Set up before the text came: the width of a one-line text.
        EXPECT_EQ(paneSend(pane, SCI_GETMARGINWIDTHN, 0), 28);
        for (const Case c : {Case{1, 28}, Case{9, 28}, Case{10, 36}, Case{99, 36}, Case{100, 44}}) {
            editor.setEditorText(linesText(c.lines));
            editor.SendMessage(WM_COMMAND, CEditorDlg::ID_VIEW_LINE_NUMBERS);
            EXPECT_EQ(paneSend(pane, SCI_GETMARGINWIDTHN, 0), 0);
            EXPECT_EQ(editor.menu().GetMenuState(CEditorDlg::ID_VIEW_LINE_NUMBERS, MF_BYCOMMAND) & MF_CHECKED, 0u);
            editor.SendMessage(WM_COMMAND, CEditorDlg::ID_VIEW_LINE_NUMBERS);
            EXPECT_EQ(paneSend(pane, SCI_GETMARGINWIDTHN, 0), c.width) << c.lines << " lines";
            EXPECT_EQ(editor.menu().GetMenuState(CEditorDlg::ID_VIEW_LINE_NUMBERS, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
        }
        // Growth of the text does not widen the margin until it is shown again.
        editor.setEditorText(linesText(1000));
        EXPECT_EQ(paneSend(pane, SCI_GETMARGINWIDTHN, 0), 44);
        editor.SendMessage(WM_COMMAND, CEditorDlg::ID_VIEW_BOOKMARK);
        editor.SendMessage(WM_COMMAND, CEditorDlg::ID_VIEW_FOLDING);
        EXPECT_EQ(paneSend(pane, SCI_GETMARGINWIDTHN, 1), 0);
        EXPECT_EQ(paneSend(pane, SCI_GETMARGINWIDTHN, 2), 0);
        editor.SendMessage(WM_COMMAND, CEditorDlg::ID_VIEW_FOLDING);
        EXPECT_EQ(paneSend(pane, SCI_GETMARGINWIDTHN, 2), 16);
        editor.SendMessage(WM_COMMAND, CEditorDlg::ID_VIEW_AUTO_SCROLL);
        EXPECT_FALSE(editor.autoScroll);
        EXPECT_EQ(editor.menu().GetMenuState(CEditorDlg::ID_VIEW_AUTO_SCROLL, MF_BYCOMMAND) & MF_CHECKED, 0u);
    });
}

TEST_F(ScriptEditor, OpenKeepsTheBytesAndSaveWritesThemBackUnchanged)
{
    // Line ends, tabs and bytes from 128 up are the file's own.
    const std::string bytes = "int main()\r\n{\r\n\treturn 0; // caf\xc3\xa9 \xff\r\n}\r\n";
    writeBytes(file("x.as"), bytes);
    CEditorDlg editor;
    runEditor(editor, [&] {
        windows->expectFile(kel::ui::FileChoice{file("x.as").string(), 1});
        editor.SendMessage(WM_COMMAND, CEditorDlg::ID_FILE_OPEN);
        EXPECT_EQ(editor.getEditorText(), bytes);
        EXPECT_EQ(editor.GetWindowText(), "Script Editor - x.as");
        EXPECT_EQ(editor.filePath, file("x.as").string());
        ASSERT_FALSE(windows->fileRequests().empty());
        EXPECT_TRUE(windows->fileRequests().back().open);
        EXPECT_EQ(windows->fileRequests().back().filter, "Source Files (*.as)|*.as|All Files (*.*)|*.*||");

        // Typing marks the text as changed in the caption.
        editor.editorPane()->SetFocus();
        windows->type("x");
        EXPECT_EQ(editor.GetWindowText(), "Script Editor - x.as*");
        EXPECT_EQ(editor.getEditorText(), "x" + bytes);

        // Ctrl+S saves, the pane never sees the key, and the mark goes.
        windows->setKeyDown(VK_CONTROL, true);
        windows->keyPress('S');
        windows->setKeyDown(VK_CONTROL, false);
        EXPECT_EQ(bytesOf(file("x.as")), "x" + bytes);
        EXPECT_EQ(editor.GetWindowText(), "Script Editor - x.as");
    });
}

TEST_F(ScriptEditor, FailedOpensReportAndKeepTheTextThatWasThere)
{
    writeBytes(file("empty.as"), "");
    struct Case {
        std::string path;
        const char* message;
    };
    const Case cases[] = {
        {file("missing.as").string(), "File does not exist"},
        {file("empty.as").string(), "File of zero length"},
        {file("").string(), "Error opening file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        CEditorDlg editor;
        editor.scriptText = "int main() { return 1; }";
        runEditor(editor, [&] {
            paneSend(editor.editorPane(), SCI_GOTOPOS, 4);
            editor.conditions[1] = "x > 1";
            windows->expectFile(kel::ui::FileChoice{c.path, 1});
            editor.SendMessage(WM_COMMAND, CEditorDlg::ID_FILE_OPEN);
            EXPECT_EQ(editor.getOutputText(), c.message);
            EXPECT_EQ(editor.getEditorText(), "int main() { return 1; }");
            EXPECT_EQ(editor.conditions.size(), 1u);
            EXPECT_EQ(editor.filePath, "");
            // A cancelled open changes nothing either.
            windows->expectFile(std::nullopt);
            editor.SendMessage(WM_COMMAND, CEditorDlg::ID_FILE_OPEN);
            EXPECT_EQ(editor.getEditorText(), "int main() { return 1; }");
        });
    }
}

TEST_F(ScriptEditor, SaveAfterNewAsksForAFileInsteadOfWritingUntitled)
{
    const fs::path before = fs::current_path();
    fs::current_path(file(""));
    CEditorDlg editor;
    editor.scriptText = "old";
    runEditor(editor, [&] {
        editor.SendMessage(WM_COMMAND, CEditorDlg::ID_FILE_NEW);
        EXPECT_EQ(editor.GetWindowText(), "Script Editor - Untitled");
        EXPECT_EQ(editor.getEditorText(), "");
        editor.editorPane()->SetFocus();
        windows->type("void f() {}");
        // New with changes asks; Yes saves, which asks for a name.
        boxes.expect("Do You Want to Save Your Changes?", 6);
        windows->expectFile(kel::ui::FileChoice{file("named.as").string(), 1});
        editor.SendMessage(WM_COMMAND, CEditorDlg::ID_FILE_NEW);
        EXPECT_EQ(bytesOf(file("named.as")), "void f() {}");
        EXPECT_FALSE(fs::exists(file("Untitled")));

        windows->type("int g;");
        windows->expectFile(kel::ui::FileChoice{file("second.as").string(), 1});
        editor.SendMessage(WM_COMMAND, CEditorDlg::ID_FILE_SAVE);
        EXPECT_EQ(bytesOf(file("second.as")), "int g;");
        EXPECT_EQ(editor.GetWindowText(), "Script Editor - second.as");
        EXPECT_FALSE(fs::exists(file("Untitled")));
        ASSERT_FALSE(windows->fileRequests().empty());
        EXPECT_FALSE(windows->fileRequests().back().open);
    });
    fs::current_path(before);
}

TEST_F(ScriptEditor, SavingAnEmptyTextTruncatesTheFileAndLeavesTheCaption)
{
    writeBytes(file("full.as"), "something");
    CEditorDlg editor;
    runEditor(editor, [&] {
        windows->expectFile(kel::ui::FileChoice{file("full.as").string(), 1});
        editor.SendMessage(WM_COMMAND, CEditorDlg::ID_FILE_SAVE_AS);
        EXPECT_EQ(bytesOf(file("full.as")), "");
        EXPECT_EQ(editor.GetWindowText(), "Script Editor");
        EXPECT_EQ(editor.filePath, "");
        // A folder that does not exist cannot take a file.
        editor.setEditorText("x");
        windows->expectFile(kel::ui::FileChoice{file("no/such/folder.as").string(), 1});
        editor.SendMessage(WM_COMMAND, CEditorDlg::ID_FILE_SAVE_AS);
        EXPECT_EQ(editor.getOutputText(), "Error creating file");
    });
}

TEST_F(ScriptEditor, ScrambleTwiceWithTheSameKeyRestoresTheText)
{
    const std::string text = "int main()\n{\n\tPrint(\"Grade ~ 1.5\");\xc3\xa9\n}";
    kel::script::test::ScriptedPrompts prompts;
    prompts.answer("Key:", "4711").answer("Key:", "4711").cancel("Key:");
    CEditorDlg editor;
    editor.scriptText = text;
    runEditor(editor, [&] {
        editor.SendMessage(WM_COMMAND, CEditorDlg::ID_EDIT_CRYPT);
        const std::string scrambled = editor.getEditorText();
        EXPECT_NE(scrambled, text);
        ASSERT_EQ(scrambled.size(), text.size());
        // Reference: the generator seeded with the key, one value per byte 32 to 127.
        kel::crt::srand(4711);
        for (size_t i = 0; i < text.size(); ++i) {
            const auto byte = static_cast<unsigned char>(text[i]);
            if (byte < 32 || byte > 127) {
                EXPECT_EQ(scrambled[i], text[i]) << i;
            } else {
                const int expected = byte ^ (kel::crt::rand() % 31);
                EXPECT_EQ(static_cast<unsigned char>(scrambled[i]), expected) << i;
                EXPECT_GE(expected, 32);
                EXPECT_LE(expected, 127);
            }
        }
        editor.SendMessage(WM_COMMAND, CEditorDlg::ID_EDIT_CRYPT);
        EXPECT_EQ(editor.getEditorText(), text);
        // Cancel still uses the key shown, which is the last one.
        editor.SendMessage(WM_COMMAND, CEditorDlg::ID_EDIT_CRYPT);
        EXPECT_EQ(editor.getEditorText(), scrambled);
        EXPECT_EQ(CEditorDlg::lastKey, 4711);
    });
    ASSERT_EQ(prompts.shown().size(), 3u);
    EXPECT_EQ(prompts.shown()[1].field, "4711");
}

TEST_F(ScriptEditor, CloseButtonHandsTheTextBackAndExitHandsBackWhatWasGiven)
{
    for (const bool exit : {false, true}) {
        std::string script = "int main() { return 0; }";
        windows->expectModal([&](CWnd& window) {
            auto* editor = dynamic_cast<CEditorDlg*>(&window);
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(editor->getEditorText(), "int main() { return 0; }");
            EXPECT_EQ(editor->extraNames, "GetCookie,SetCookie");
            editor->setEditorText("int main() { return 7; }");
            if (exit)
                editor->SendMessage(WM_COMMAND, CEditorDlg::ID_FILE_EXIT);
            else
                editor->SendMessage(WM_CLOSE);
        });
        RunScriptEditor(nullptr, nullptr, &script, "GetCookie,SetCookie");
        EXPECT_EQ(script, exit ? "int main() { return 0; }" : "int main() { return 7; }");
    }
}

TEST_F(ScriptEditor, FoldMarginClicksFoldAndBreakpointMarginClicksDoNothing)
{
    CEditorDlg editor;
    editor.scriptText = "int main()\n{\n  return 0;\n}";
    runEditor(editor, [&] {
        CWnd* pane = editor.editorPane();
        auto& model = engineOf(pane);
        const intptr_t secondLine = paneSend(pane, SCI_POSITIONFROMLINE, 1);
        model.clickMargin(2, secondLine + 1);
        EXPECT_EQ(paneSend(pane, SCI_GETFOLDEXPANDED, 1), 0);
        model.clickMargin(2, secondLine);
        EXPECT_EQ(paneSend(pane, SCI_GETFOLDEXPANDED, 1), 1);
        model.clickMargin(1, secondLine);
        EXPECT_EQ(paneSend(pane, SCI_MARKERGET, 1), 0);
        EXPECT_EQ(paneSend(pane, SCI_GETFOLDEXPANDED, 1), 1);
    });
}

TEST_F(ScriptEditor, MissingComponentLibrariesAreReportedOrLeaveThePaneWithoutLexer)
{
    kel::ui::setComponentLibraryMissing("Lexilla.dll", true);
    {
        CEditorDlg editor;
        EXPECT_EQ(editor.lexillaModule, nullptr);
        runEditor(editor, [&] {
            ASSERT_NE(editor.editorPane(), nullptr);
            EXPECT_EQ(engineOf(editor.editorPane()).lexer(), "");
        });
    }
    kel::ui::setComponentLibraryMissing("Lexilla.dll", false);
    kel::ui::setComponentLibraryMissing("Scintilla.dll", true);
    {
        std::string script = "kept";
        boxes.expect("Unable to create editor window.", IDOK);
        windows->expectModal([&](CWnd& window) {
            auto* editor = dynamic_cast<CEditorDlg*>(&window);
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(editor->editorPane(), nullptr);
            EXPECT_EQ(editor->outputPane(), nullptr);
            editor->printOutput("lost");
            window.SendMessage(WM_CLOSE);
        });
        RunScriptEditor(nullptr, nullptr, &script, "");
        EXPECT_EQ(script, "kept");
    }
    kel::ui::setComponentLibraryMissing("Scintilla.dll", false);
}

TEST_F(ScriptEditor, HelpWithoutTheManualSaysSo)
{
    CEditorDlg editor;
    runEditor(editor, [&] {
        editor.programFolder = file("").string();
        boxes.expect("Documentation files not found.", IDOK);
        editor.editorPane()->SetFocus();
        windows->keyPress(VK_F1);
    });
}
