#include "editor/CReplaceDlg.h"

#include "editor/CEditorDlg.h"
#include "editor/CFindDlg.h"

#include "kelui/DataExchange.h"

#include <algorithm>

DialogTemplate CReplaceDlg::resource()
{
    DialogTemplate t;
    t.caption = "Search and replace";
    t.cx = 254;
    t.cy = 157;
    t.style = 0x80C800C0;
    t.fontFace = "MS Sans Serif";
    t.fontPoints = 8;
    constexpr DWORD child = WS_CHILD | WS_VISIBLE;
    t.items = {
        {"STATIC", "Search for:", 0xFFFF, CRect(7, 7, 174, 15), child, 0},
        {"COMBOBOX", "", IDC_SEARCH, CRect(7, 18, 174, 139), child | WS_TABSTOP | CBS_DROPDOWN, 0},
        {"STATIC", "Replace with:", 0xFFFF, CRect(7, 36, 174, 44), child, 0},
        {"COMBOBOX", "", IDC_REPLACEMENT, CRect(7, 47, 174, 168), child | WS_TABSTOP | CBS_DROPDOWN, 0},
        {"BUTTON", "Options", 0xFFFF, CRect(7, 65, 174, 140), child | 0x7, 0},
        {"BUTTON", "Match case", IDC_MATCH_CASE, CRect(14, 77, 167, 87), child | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
        {"BUTTON", "Match whole words only", IDC_WHOLE_WORD, CRect(14, 91, 167, 101), child | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
        {"BUTTON", "Regular expressions", IDC_REGEX, CRect(14, 105, 167, 115), child | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
        {"BUTTON", "Replace in selection only", IDC_IN_SELECTION, CRect(14, 119, 167, 129), child | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
        {"BUTTON", "&Close", IDOK, CRect(184, 7, 247, 21), child | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
        {"BUTTON", "&Replace", IDC_REPLACE, CRect(184, 48, 247, 62), child | WS_TABSTOP, 0},
        {"BUTTON", "Replace &All", IDC_REPLACE_ALL, CRect(184, 66, 247, 80), child | WS_TABSTOP, 0},
        {"BUTTON", "&Next match", IDC_NEXT, CRect(184, 93, 247, 107), child | WS_TABSTOP, 0},
        {"BUTTON", "&Previous match", IDC_PREVIOUS, CRect(184, 111, 247, 125), child | WS_TABSTOP, 0},
    };
    return t;
}

CReplaceDlg::CReplaceDlg(CWnd* parent)
    : CDialog(resource(), parent)
{
    onCommand(IDC_NEXT, [this] { onNext(); });
    onCommand(IDC_PREVIOUS, [this] { onPrevious(); });
    onCommand(IDC_REPLACE, [this] { onReplace(); });
    onCommand(IDC_REPLACE_ALL, [this] { onReplaceAll(); });
    onCommand(IDC_IN_SELECTION, [this] { onInSelection(); });
}

bool CReplaceDlg::Create(CWnd* parent)
{
    m_parentWnd = parent;
    return createFromTemplate(parent, m_template.style);
}

void CReplaceDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, IDC_SEARCH, searchBox);
    DDX_Control(dx, IDC_REPLACEMENT, replacementBox);
    DDX_Check(dx, IDC_MATCH_CASE, matchCase);
    DDX_Check(dx, IDC_REGEX, regularExpression);
    DDX_Check(dx, IDC_WHOLE_WORD, wholeWord);
    DDX_Check(dx, IDC_IN_SELECTION, inSelection);
}

bool CReplaceDlg::InitSearchLists()
{
    if (editor) {
        fillSearchBox(searchBox, editor->searchHistory);
        fillSearchBox(replacementBox, editor->replaceHistory);
        const std::string selected = editor->getSelectedText();
        if (selected.find_first_of("\r\n") == std::string::npos) {
            searchBox.SetWindowText(selected);
            replacementBox.SetWindowText(selected);
        }
    }
    return true;
}

int CReplaceDlg::flags() const
{
    return searchFlagsOf(wholeWord, matchCase, regularExpression);
}

void CReplaceDlg::remember(std::vector<std::string>& history, CComboBox& box, const std::string& text)
{
    if (std::find(history.begin(), history.end(), text) != history.end())
        return;
    const bool hadEntries = !history.empty();
    history.push_back(text);
    if (hadEntries)
        box.InsertString(0, text);
}

void CReplaceDlg::onNext()
{
    forward = true;
    UpdateData(true);
    if (!editor || inSelection)
        return;
    const std::string text = searchBox.GetWindowText();
    remember(editor->searchHistory, searchBox, text);
    searchFrom(*editor, text, flags(), true);
}

void CReplaceDlg::onPrevious()
{
    forward = false;
    UpdateData(true);
    if (!editor)
        return;
    const std::string text = searchBox.GetWindowText();
    remember(editor->searchHistory, searchBox, text);
    searchFrom(*editor, text, flags(), false);
}

void CReplaceDlg::onReplace()
{
    UpdateData(true);
    if (!editor)
        return;
    editor->SetSearchFlags(flags());
    const intptr_t a = editor->getSelectionStart();
    const intptr_t b = editor->getSelectionEnd();
    if (a == b)
        return;
    const std::string text = replacementBox.GetWindowText();
    editor->replaceSelection(text);
    remember(editor->replaceHistory, replacementBox, text);
    if (forward) {
        editor->gotoPosition(b);
        onNext();
    } else {
        editor->gotoPosition(a);
        onPrevious();
    }
}

void CReplaceDlg::onReplaceAll()
{
    UpdateData(true);
    if (!editor)
        return;
    const std::string search = searchBox.GetWindowText();
    const std::string replacement = replacementBox.GetWindowText();
    editor->SetSearchFlags(flags());
    editor->replaceAllMatches(search, replacement, inSelection != 0);
    remember(editor->searchHistory, searchBox, search);
    remember(editor->replaceHistory, replacementBox, replacement);
}

void CReplaceDlg::onInSelection()
{
    UpdateData(true);
    for (const UINT id : {IDC_NEXT, IDC_PREVIOUS, IDC_REPLACE})
        if (CWnd* button = GetDlgItem(static_cast<int>(id)))
            button->EnableWindow(inSelection == 0);
}

void CReplaceDlg::OnOK()
{
    UpdateData(true);
    ShowWindow(SW_HIDE);
}

void CReplaceDlg::PostNcDestroy()
{
    if (editor && CWnd::isLive(editor) && editor->replaceDialog == this)
        editor->replaceDialog = nullptr;
    delete this;
}
