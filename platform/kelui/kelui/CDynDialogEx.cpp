#include "kelui/CDynDialogEx.h"

#include "kelui/DataExchange.h"

#include <algorithm>

CDynDialogEx::CDynDialogEx(CWnd* parent)
{
    m_parentWnd = parent;
    m_template.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
}

void CDynDialogEx::SetFont(CFont* font)
{
    LOGFONTW logFont;
    if (font && font->GetLogFont(&logFont)) {
        m_template.fontFace = logFont.lfFaceName;
        m_template.fontPoints = std::max(1, MulDiv(std::abs(logFont.lfHeight), 72, 96));
    }
}

void CDynDialogEx::AddDlgControl(const std::string& className, const std::string& caption, DWORD style, DWORD exStyle,
                                 const CRect& rect, void* data, UINT id)
{
    m_template.items.push_back({className, caption, id, rect, style, exStyle});
    if (data)
        m_bindings.push_back({id, className, style, data});
}

intptr_t CDynDialogEx::DoModal()
{
    // The dialog is as large as its controls with a margin of 7 units.
    int right = 0;
    int bottom = 0;
    for (const DialogItem& item : m_template.items) {
        right = std::max(right, item.rect.right);
        bottom = std::max(bottom, item.rect.bottom);
    }
    m_template.cx = right + 7;
    m_template.cy = bottom + 7;
    return CDialog::DoModal();
}

void CDynDialogEx::DoDataExchange(CDataExchange* dx)
{
    for (const Binding& binding : m_bindings) {
        const int id = static_cast<int>(binding.id);
        if (binding.className == "EDIT" || binding.className == "STATIC")
            DDX_Text(dx, id, *static_cast<std::string*>(binding.data));
        else if (binding.className == "SysDateTimePick32" || binding.className == "SysMonthCal32")
            DDX_DateTime(dx, id, *static_cast<double*>(binding.data));
        else if (binding.className == "BUTTON" && (binding.style & BS_TYPEMASK) == BS_AUTOCHECKBOX)
            DDX_Check(dx, id, *static_cast<int*>(binding.data));
    }
}
