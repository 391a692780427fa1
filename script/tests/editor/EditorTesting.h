#pragma once
// Helpers of the script editor's tests: a running editor, its panes, and the table of
// search and replace cases that both the headless model and the toolkit's control
// must pass.
#include "editor/CEditorDlg.h"

#include "kelui/SciMessages.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace kel::script::test {

// Sends a message to a pane of the editor.
inline intptr_t paneSend(CWnd* pane, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return pane ? static_cast<intptr_t>(pane->SendMessage(message, wParam, lParam)) : -1;
}

inline intptr_t paneSend(CWnd* pane, UINT message, WPARAM wParam, const char* text)
{
    return paneSend(pane, message, wParam, reinterpret_cast<LPARAM>(text));
}

enum class SearchOp { Next, Previous, ReplaceAll, ReplaceAllInSelection, ReplaceSelection };

struct SearchCase {
    const char* name;
    const char* text;
    intptr_t anchor;
    intptr_t caret;
    int flags;
    SearchOp op;
    const char* search;
    const char* replacement;
    int result;              // found (1/0) or the number of replacements
    intptr_t selStart;       // the selection afterwards
    intptr_t selEnd;
    const char* textAfter;
};

// Cases worked out from the component's search rules: a forward search starts one
// past the caret, a backward one ends before the selection start.
inline const SearchCase kSearchCases[] = {
    {"next a from 0 selects 1", "aaa", 0, 0, 0, SearchOp::Next, "a", "", 1, 1, 2, "aaa"},
    {"next a from 2 finds none", "aaa", 2, 2, 0, SearchOp::Next, "a", "", 0, 2, 2, "aaa"},
    {"ignoring case", "xAlpha alpha", 0, 0, 0, SearchOp::Next, "alpha", "", 1, 1, 6, "xAlpha alpha"},
    {"matching case", "xAlpha alpha", 0, 0, SCFIND_MATCHCASE, SearchOp::Next, "alpha", "", 1, 7, 12, "xAlpha alpha"},
    {"part of a word", "cat concat cat", 0, 0, 0, SearchOp::Next, "cat", "", 1, 7, 10, "cat concat cat"},
    {"whole word", "cat concat cat", 0, 0, SCFIND_WHOLEWORD, SearchOp::Next, "cat", "", 1, 11, 14, "cat concat cat"},
    {"regular expression", "x1 y22 z333", 0, 0, SCFIND_REGEXP, SearchOp::Next, "[0-9][0-9]+", "", 1, 4, 6, "x1 y22 z333"},
    {"previous before the selection", "ab ab ab", 6, 8, 0, SearchOp::Previous, "ab", "", 1, 3, 5, "ab ab ab"},
    {"previous finds none at the start", "ab ab", 0, 2, 0, SearchOp::Previous, "ab", "", 0, 0, 2, "ab ab"},
    {"replace all", "one two one", 0, 0, 0, SearchOp::ReplaceAll, "one", "three", 2, 0, 0, "three two three"},
    {"replace all ignoring case", "Cat cat CAT", 0, 0, 0, SearchOp::ReplaceAll, "cat", "dog", 3, 0, 0, "dog dog dog"},
    {"replace all matching case", "Cat cat CAT", 0, 0, SCFIND_MATCHCASE, SearchOp::ReplaceAll, "cat", "dog", 1, 0, 0, "Cat dog CAT"},
    {"replace all whole words", "cat concat cat", 0, 0, SCFIND_WHOLEWORD, SearchOp::ReplaceAll, "cat", "dog", 2, 0, 0, "dog concat dog"},
    {"replace all with groups", "a=1; b=2", 0, 0, SCFIND_REGEXP, SearchOp::ReplaceAll, "\\([a-z]\\)=\\([0-9]\\)", "\\2:\\1", 2, 0, 0, "1:a; 2:b"},
    // Text put in at the caret leaves the caret before it, so the selection ends before
    // a replacement that ends it.
    {"replace in the selection only", "aa aa aa", 3, 8, 0, SearchOp::ReplaceAllInSelection, "aa", "b", 2, 3, 5, "aa b b"},
    {"selection grows with the replacements", "a a a a", 2, 7, 0, SearchOp::ReplaceAllInSelection, "a", "xyz", 3, 2, 10, "a xyz xyz xyz"},
    {"replace the selection", "hello world", 6, 11, 0, SearchOp::ReplaceSelection, "", "there", 1, 11, 11, "hello there"},
};

inline void runSearchCase(CEditorDlg& editor, const SearchCase& c)
{
    SCOPED_TRACE(c.name);
    CWnd* pane = editor.editorPane();
    ASSERT_NE(pane, nullptr);
    editor.setEditorText(c.text);
    paneSend(pane, SCI_SETSEL, static_cast<WPARAM>(c.anchor), c.caret);
    editor.SetSearchFlags(c.flags);
    switch (c.op) {
    case SearchOp::Next:
        EXPECT_EQ(editor.findNext(c.search) ? 1 : 0, c.result);
        break;
    case SearchOp::Previous:
        EXPECT_EQ(editor.findPrevious(c.search) ? 1 : 0, c.result);
        break;
    case SearchOp::ReplaceAll:
        EXPECT_EQ(editor.replaceAllMatches(c.search, c.replacement, false), c.result);
        break;
    case SearchOp::ReplaceAllInSelection:
        EXPECT_EQ(editor.replaceAllMatches(c.search, c.replacement, true), c.result);
        break;
    case SearchOp::ReplaceSelection:
        editor.replaceSelection(c.replacement);
        break;
    }
    EXPECT_EQ(editor.getEditorText(), c.textAfter);
    if (c.op != SearchOp::ReplaceAll && c.op != SearchOp::ReplaceSelection) {
        EXPECT_EQ(editor.getSelectionStart(), c.selStart);
        EXPECT_EQ(editor.getSelectionEnd(), c.selEnd);
    }
}

} // namespace kel::script::test
