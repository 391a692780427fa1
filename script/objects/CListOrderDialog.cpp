#include "objects/CListOrderDialog.h"

#include "kelui/CListBox.h"

namespace {
constexpr DWORD kChildStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
}

DialogTemplate CListOrderDialog::resource()
{
    DialogTemplate t;
    t.caption = "Reorder";
    t.cx = 204;
    t.cy = 127;
    t.items = {
        {"LISTBOX", "", 1000, CRect(7, 7, 140, 120), kChildStyle | WS_BORDER | WS_VSCROLL},
        {"BUTTON", "OK", IDOK, CRect(147, 7, 197, 21), kChildStyle | BS_DEFPUSHBUTTON},
        {"BUTTON", "Cancel", IDCANCEL, CRect(147, 24, 197, 38), kChildStyle},
        {"BUTTON", "Up", 1007, CRect(147, 80, 197, 94), kChildStyle},
        {"BUTTON", "Down", 1008, CRect(147, 98, 197, 112), kChildStyle},
    };
    return t;
}

CListOrderDialog::CListOrderDialog()
    : CDialog(resource(), nullptr)
{
}

bool CListOrderDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (auto* list = dynamic_cast<CListBox*>(GetDlgItem(1000)))
        for (const std::string& text : m_texts)
            list->AddString(text);
    return true;
}

void CListOrderDialog::move(int by)
{
    auto* list = dynamic_cast<CListBox*>(GetDlgItem(1000));
    if (!list)
        return;
    const int at = list->GetCurSel();
    const int to = at + by;
    if (at < 0 || to < 0 || to >= list->GetCount())
        return;
    std::string text;
    list->GetText(at, text);
    list->DeleteString(at);
    list->InsertString(to, text);
    list->SetCurSel(to);
}

bool CListOrderDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == 1007) {
        move(-1);
        return true;
    }
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == 1008) {
        move(1);
        return true;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CListOrderDialog::OnOK()
{
    if (auto* list = dynamic_cast<CListBox*>(GetDlgItem(1000))) {
        m_texts.clear();
        for (int i = 0; i < list->GetCount(); ++i) {
            std::string text;
            list->GetText(i, text);
            m_texts.push_back(text);
        }
    }
    EndDialog(IDOK);
}
