#include "editor/CFindDlg.h"

#include "editor/CEditorDlg.h"

#include "kelui/DataExchange.h"

#include <cstdio>

int searchFlagsOf(int wholeWord, int matchCase, int regularExpression)
{
    return (wholeWord ? SCFIND_WHOLEWORD : 0) | (matchCase ? SCFIND_MATCHCASE : 0) | (regularExpression ? SCFIND_REGEXP : 0);
}

void fillSearchBox(CComboBox& box, const std::vector<std::string>& history)
{
    box.ResetContent();
    for (auto it = history.rbegin(); it != history.rend(); ++it)
        box.AddString(*it);
}

void searchFrom(CEditorDlg& editor, const std::string& text, int flags, bool forward)
{
    editor.SetSearchFlags(flags);
    if (!(forward ? editor.findNext(text) : editor.findPrevious(text)))
        // The default beep.
        std::fputc('\a', stderr);
}

DialogTemplate CFindDlg::resource()
{
    DialogTemplate t;
    t.caption = "Search";
    t.cx = 206;
    t.cy = 124;
    t.style = 0x80C800C0;
    t.fontFace = "MS Sans Serif";
    t.fontPoints = 8;
    constexpr DWORD child = WS_CHILD | WS_VISIBLE;
    t.items = {
        {"STATIC", "Search for:", 0xFFFF, CRect(7, 7, 193, 15), child, 0},
        {"COMBOBOX", "", IDC_SEARCH, CRect(7, 18, 193, 139), child | WS_TABSTOP | CBS_DROPDOWN | 0x40, 0},
        {"BUTTON", "Options", 0xFFFF, CRect(7, 37, 193, 97), child | 0x7, 0},
        {"BUTTON", "Match case", IDC_MATCH_CASE, CRect(14, 49, 186, 59), child | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
        {"BUTTON", "Match whole words only", IDC_WHOLE_WORD, CRect(14, 63, 186, 73), child | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
        {"BUTTON", "Regular expressions", IDC_REGEX, CRect(14, 77, 186, 87), child | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
        {"BUTTON", "Close", IDOK, CRect(7, 103, 57, 117), child | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
        {"BUTTON", "&Next match", IDC_NEXT, CRect(62, 103, 122, 117), child | WS_TABSTOP, 0},
        {"BUTTON", "&Previous Match", IDC_PREVIOUS, CRect(127, 103, 193, 117), child | WS_TABSTOP, 0},
    };
    return t;
}

CFindDlg::CFindDlg(CWnd* parent)
    : CDialog(resource(), parent)
{
    onCommand(IDC_NEXT, [this] { onNext(); });
    onCommand(IDC_PREVIOUS, [this] { onPrevious(); });
}

bool CFindDlg::Create(CWnd* parent)
{
    m_parentWnd = parent;
    return createFromTemplate(parent, m_template.style);
}

void CFindDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, IDC_SEARCH, searchBox);
    DDX_Check(dx, IDC_MATCH_CASE, matchCase);
    DDX_Check(dx, IDC_REGEX, regularExpression);
    DDX_Check(dx, IDC_WHOLE_WORD, wholeWord);
}

bool CFindDlg::InitSearchLists()
{
    if (editor) {
        fillSearchBox(searchBox, editor->searchHistory);
        const std::string selected = editor->getSelectedText();
        if (selected.find_first_of("\r\n") == std::string::npos)
            searchBox.SetWindowText(selected);
    }
    return true;
}

int CFindDlg::flags() const
{
    return searchFlagsOf(wholeWord, matchCase, regularExpression);
}

void CFindDlg::onNext()
{
    UpdateData(true);
    if (!editor)
        return;
    const std::string text = searchBox.GetWindowText();
    editor->addSearchText(text);
    searchFrom(*editor, text, flags(), true);
}

void CFindDlg::onPrevious()
{
    UpdateData(true);
    if (!editor)
        return;
    const std::string text = searchBox.GetWindowText();
    editor->addSearchText(text);
    searchFrom(*editor, text, flags(), false);
}

void CFindDlg::OnOK()
{
    DestroyWindow();
}

void CFindDlg::PostNcDestroy()
{
    if (editor && CWnd::isLive(editor) && editor->findDialog == this)
        editor->findDialog = nullptr;
    delete this;
}
