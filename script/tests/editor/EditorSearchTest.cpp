#include "editor/EditorTesting.h"

#include "editor/CEditorDlg.h"
#include "editor/CFindDlg.h"
#include "editor/CGotoLineDlg.h"
#include "editor/CReplaceDlg.h"

#include "kelui/CComboBox.h"
#include "kelui/WindowTesting.h"

#include <gtest/gtest.h>

using kel::script::test::paneSend;

namespace {

class EditorSearch : public ::testing::Test {
protected:
    void runEditor(const std::string& text, const std::function<void(CEditorDlg&)>& body)
    {
        CEditorDlg editor;
        editor.scriptText = text;
        windows->expectModal([&](CWnd&) {
            body(editor);
            if (editor.IsWindow() && !editor.isEnded())
                editor.SendMessage(WM_CLOSE);
        });
        editor.DoModal();
    }

    static std::vector<std::string> itemsOf(CComboBox& box)
    {
        std::vector<std::string> items;
        for (int i = 0; i < box.GetCount(); ++i)
            items.push_back(box.GetLBText(i));
        return items;
    }

    kel::ui::test::ScriptedWindows windows;
};

} // namespace

TEST_F(EditorSearch, SearchAndReplaceCases)
{
    runEditor("", [&](CEditorDlg& editor) {
        for (const auto& c : kel::script::test::kSearchCases)
            kel::script::test::runSearchCase(editor, c);
    });
}

TEST_F(EditorSearch, FindDialogTakesOneLineSelectionsAndKeepsAHistory)
{
    runEditor("alpha beta\nAlpha gamma alpha", [&](CEditorDlg& editor) {
        CWnd* pane = editor.editorPane();
        paneSend(pane, SCI_SETSEL, 0, 5);
        editor.editorPane()->SetFocus();
        windows->setKeyDown(VK_CONTROL, true);
        windows->keyPress('F');
        windows->setKeyDown(VK_CONTROL, false);
        CFindDlg* find = editor.findDialog;
        ASSERT_NE(find, nullptr);
        EXPECT_EQ(find->searchBox.GetWindowText(), "alpha");
        EXPECT_EQ(editor.getEditorText(), "alpha beta\nAlpha gamma alpha");

        windows->clickButton(*find, CFindDlg::IDC_NEXT);
        EXPECT_EQ(editor.getSelectionStart(), 11);
        windows->clickButton(*find, CFindDlg::IDC_MATCH_CASE);
        windows->clickButton(*find, CFindDlg::IDC_NEXT);
        EXPECT_EQ(editor.getSelectionStart(), 23);
        EXPECT_EQ(editor.searchFlags, SCFIND_MATCHCASE);
        windows->clickButton(*find, CFindDlg::IDC_PREVIOUS);
        EXPECT_EQ(editor.getSelectionStart(), 0);
        // The same text twice is one entry; a text in other letter case is another.
        find->searchBox.SetWindowText("Alpha");
        windows->clickButton(*find, CFindDlg::IDC_NEXT);
        EXPECT_EQ(editor.searchHistory, (std::vector<std::string>{"alpha", "Alpha"}));
        windows->clickButton(*find, IDOK);
        EXPECT_EQ(editor.findDialog, nullptr);

        // A selection over two lines is not taken; the history shows newest first.
        paneSend(pane, SCI_SETSEL, 6, 16);
        editor.SendMessage(WM_COMMAND, CEditorDlg::ID_EDIT_FIND);
        ASSERT_NE(editor.findDialog, nullptr);
        EXPECT_EQ(editor.findDialog->searchBox.GetWindowText(), "");
        EXPECT_EQ(itemsOf(editor.findDialog->searchBox), (std::vector<std::string>{"Alpha", "alpha"}));
    });
}

TEST_F(EditorSearch, ReplaceDialogReplacesStepsAndWorksInTheSelection)
{
    runEditor("cat cat cat cat", [&](CEditorDlg& editor) {
        CWnd* pane = editor.editorPane();
        paneSend(pane, SCI_SETSEL, 0, 3);
        editor.SendMessage(WM_COMMAND, CEditorDlg::ID_EDIT_REPLACE);
        CReplaceDlg* replace = editor.replaceDialog;
        ASSERT_NE(replace, nullptr);
        EXPECT_EQ(replace->searchBox.GetWindowText(), "cat");
        EXPECT_EQ(replace->replacementBox.GetWindowText(), "cat");
        replace->replacementBox.SetWindowText("dog");
        // Replace changes the selection and goes on to the next match.
        windows->clickButton(*replace, CReplaceDlg::IDC_REPLACE);
        EXPECT_EQ(editor.getEditorText(), "dog cat cat cat");
        EXPECT_EQ(editor.getSelectionStart(), 4);
        EXPECT_EQ(editor.getSelectionEnd(), 7);
        EXPECT_EQ(editor.replaceHistory, (std::vector<std::string>{"dog"}));

        paneSend(pane, SCI_SETSEL, 4, 11);
        windows->clickButton(*replace, CReplaceDlg::IDC_IN_SELECTION);
        for (const int id : {CReplaceDlg::IDC_NEXT, CReplaceDlg::IDC_PREVIOUS, CReplaceDlg::IDC_REPLACE})
            EXPECT_FALSE(replace->GetDlgItem(id)->IsWindowEnabled()) << id;
        windows->clickButton(*replace, CReplaceDlg::IDC_REPLACE_ALL);
        EXPECT_EQ(editor.getEditorText(), "dog dog dog cat");
        windows->clickButton(*replace, CReplaceDlg::IDC_IN_SELECTION);
        EXPECT_TRUE(replace->GetDlgItem(CReplaceDlg::IDC_REPLACE)->IsWindowEnabled());

        // An empty selection replaces nothing.
        paneSend(pane, SCI_GOTOPOS, 2);
        windows->clickButton(*replace, CReplaceDlg::IDC_REPLACE);
        EXPECT_EQ(editor.getEditorText(), "dog dog dog cat");
        windows->clickButton(*replace, CReplaceDlg::IDC_REPLACE_ALL);
        EXPECT_EQ(editor.getEditorText(), "dog dog dog dog");
    });
    EXPECT_TRUE(CWnd::topLevelWindows().empty() || std::none_of(CWnd::topLevelWindows().begin(), CWnd::topLevelWindows().end(),
                                                                 [](CWnd* w) { return dynamic_cast<CReplaceDlg*>(w) != nullptr; }));
}

TEST_F(EditorSearch, GotoLineMovesTheCaretToTheLineGiven)
{
    runEditor("a\nb\nc\nd", [&](CEditorDlg& editor) {
        CWnd* pane = editor.editorPane();
        paneSend(pane, SCI_GOTOPOS, 2);
        windows->expectModal([&](CWnd& window) {
            auto* dialog = dynamic_cast<CGotoLineDlg*>(&window);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(window.GetDlgItemText(CGotoLineDlg::IDC_LINE), "2");
            window.SetDlgItemText(CGotoLineDlg::IDC_LINE, "4");
            windows->clickButton(window, IDOK);
        });
        editor.editorPane()->SetFocus();
        windows->setKeyDown(VK_CONTROL, true);
        windows->keyPress('G');
        windows->setKeyDown(VK_CONTROL, false);
        EXPECT_EQ(paneSend(pane, SCI_GETCURRENTPOS), 6);
        windows->expectModal([&](CWnd& window) {
            window.SetDlgItemText(CGotoLineDlg::IDC_LINE, "1");
            windows->clickButton(window, IDCANCEL);
        });
        editor.SendMessage(WM_COMMAND, CEditorDlg::ID_EDIT_GOTO_LINE);
        EXPECT_EQ(paneSend(pane, SCI_GETCURRENTPOS), 6);
    });
}
