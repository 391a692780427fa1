#include "editor/CGotoLineDlg.h"

#include "kelui/DataExchange.h"

DialogTemplate CGotoLineDlg::resource()
{
    DialogTemplate t;
    t.caption = "Goto line";
    t.cx = 186;
    t.cy = 55;
    t.style = 0x80C800C0;
    t.fontFace = "MS Sans Serif";
    t.fontPoints = 8;
    constexpr DWORD child = WS_CHILD | WS_VISIBLE;
    t.items = {
        {"STATIC", "Goto Line:", 0xFFFF, CRect(7, 7, 60, 15), child, 0},
        {"EDIT", "", IDC_LINE, CRect(65, 6, 118, 20), child | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0},
        {"BUTTON", "OK", IDOK, CRect(129, 7, 179, 21), child | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
        {"BUTTON", "Cancel", IDCANCEL, CRect(129, 24, 179, 38), child | WS_TABSTOP, 0},
    };
    return t;
}

CGotoLineDlg::CGotoLineDlg(CWnd* parent)
    : CDialog(resource(), parent)
{
}

void CGotoLineDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, IDC_LINE, line);
}
