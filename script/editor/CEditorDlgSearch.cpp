// Searching, replacing and going to a line in the script editor.
#include "editor/CEditorDlg.h"

#include "editor/CFindDlg.h"
#include "editor/CGotoLineDlg.h"
#include "editor/CReplaceDlg.h"

#include <algorithm>

void CEditorDlg::addSearchText(const std::string& text)
{
    if (std::find(searchHistory.begin(), searchHistory.end(), text) == searchHistory.end())
        searchHistory.push_back(text);
}

void CEditorDlg::addReplaceText(const std::string& text)
{
    if (std::find(replaceHistory.begin(), replaceHistory.end(), text) == replaceHistory.end())
        replaceHistory.push_back(text);
}

bool CEditorDlg::findInRange(const std::string& text, intptr_t from, intptr_t to)
{
    Sci_TextToFind request;
    request.chrg.cpMin = from;
    request.chrg.cpMax = to;
    request.lpstrText = text.c_str();
    const intptr_t found = editor(SCI_FINDTEXT, static_cast<WPARAM>(searchFlags), reinterpret_cast<LPARAM>(&request));
    if (found < 0)
        return false;
    activate();
    editor(SCI_GOTOPOS, static_cast<WPARAM>(found));
    editor(SCI_SETSEL, static_cast<WPARAM>(request.chrgText.cpMin), request.chrgText.cpMax);
    return true;
}

bool CEditorDlg::findNext(const std::string& text)
{
    return findInRange(text, editor(SCI_GETCURRENTPOS) + 1, editor(SCI_GETLENGTH));
}

bool CEditorDlg::findPrevious(const std::string& text)
{
    intptr_t start = editor(SCI_GETSELECTIONSTART);
    if (start < 0)
        start = editor(SCI_GETCURRENTPOS) - 1;
    return findInRange(text, start - 1, 0);
}

void CEditorDlg::replaceSelection(const std::string& text)
{
    editor(SCI_TARGETFROMSELECTION);
    editor((searchFlags & SCFIND_REGEXP) ? SCI_REPLACETARGETRE : SCI_REPLACETARGET, text.size(),
           reinterpret_cast<LPARAM>(text.c_str()));
}

int CEditorDlg::replaceAllMatches(const std::string& search, const std::string& replacement, bool inSelection)
{
    editor(SCI_SETSEARCHFLAGS, static_cast<WPARAM>(searchFlags));
    const UINT replace = (searchFlags & SCFIND_REGEXP) ? SCI_REPLACETARGETRE : SCI_REPLACETARGET;
    const auto searchText = [&] {
        return editor(SCI_SEARCHINTARGET, search.size(), reinterpret_cast<LPARAM>(search.c_str()));
    };
    const auto replaceTarget = [&] {
        return editor(replace, replacement.size(), reinterpret_cast<LPARAM>(replacement.c_str()));
    };
    int count = 0;
    if (inSelection) {
        const intptr_t start = editor(SCI_GETSELECTIONSTART);
        intptr_t end = editor(SCI_GETSELECTIONEND);
        editor(SCI_SETTARGETSTART, static_cast<WPARAM>(start));
        editor(SCI_SETTARGETEND, static_cast<WPARAM>(end));
        intptr_t r = searchText();
        if (r >= end)
            return 0;
        while (r >= 0) {
            const intptr_t n = replaceTarget();
            end = editor(SCI_GETSELECTIONEND);
            editor(SCI_SETTARGETSTART, static_cast<WPARAM>(r + n));
            editor(SCI_SETTARGETEND, static_cast<WPARAM>(end));
            r = searchText();
            ++count;
            if (r >= end)
                break;
        }
        return count;
    }
    intptr_t pos = 0;
    for (;;) {
        const intptr_t end = editor(SCI_GETTEXTLENGTH);
        editor(SCI_SETTARGETSTART, static_cast<WPARAM>(pos));
        editor(SCI_SETTARGETEND, static_cast<WPARAM>(end));
        const intptr_t r = searchText();
        if (r < 0 || r >= end)
            return count;
        const intptr_t n = replaceTarget();
        ++count;
        pos = r + n;
    }
}

namespace {

// Opens a new modeless search window of the kind over the editor; slot keeps the
// last one opened.
template <class Dialog>
void openSearchWindow(CEditorDlg& editor, Dialog*& slot)
{
    auto* dialog = new Dialog(&editor);
    slot = dialog;
    if (!dialog->Create(&editor)) {
        slot = nullptr;
        return;
    }
    dialog->editor = &editor;
    dialog->ShowWindow(SW_SHOW);
    dialog->InitSearchLists();
}

} // namespace

void CEditorDlg::onFind()
{
    openSearchWindow(*this, findDialog);
}

void CEditorDlg::onReplace()
{
    openSearchWindow(*this, replaceDialog);
}

void CEditorDlg::onGotoLine()
{
    CGotoLineDlg dialog(this);
    dialog.line = static_cast<int>(caretLine()) + 1;
    if (dialog.DoModal() == IDOK)
        editor(SCI_GOTOLINE, static_cast<WPARAM>(dialog.line - 1));
}
