#include "kelui/CDialog.h"

#include "kelui/CButton.h"
#include "kelui/CComboBox.h"
#include "kelui/CDateTimeCtrl.h"
#include "kelui/CEdit.h"
#include "kelui/CListCtrl.h"
#include "kelui/CListBox.h"
#include "kelui/CMonthCalCtrl.h"
#include "kelui/CProgressCtrl.h"
#include "kelui/CRichEditCtrl.h"
#include "kelui/CScrollBar.h"
#include "kelui/CSliderCtrl.h"
#include "kelui/CSpinButtonCtrl.h"
#include "kelui/CStatic.h"
#include "kelui/CTabCtrl.h"
#include "kelui/CTreeCtrl.h"
#include "kelui/DataExchange.h"
#include "kelui/KeyDelivery.h"
#include "kelui/WindowBackend.h"

CDialog::CDialog() = default;

CDialog::CDialog(DialogTemplate dialogTemplate, CWnd* parent)
    : m_template(std::move(dialogTemplate)), m_parentWnd(parent)
{
}

CDialog::~CDialog()
{
    if (IsWindow())
        DestroyWindow();
    m_items.clear();
}

std::unique_ptr<CWnd> CDialog::makeControl(const std::string& className)
{
    if (className == "BUTTON")
        return std::make_unique<CButton>();
    if (className == "EDIT")
        return std::make_unique<CEdit>();
    if (className == "COMBOBOX")
        return std::make_unique<CComboBox>();
    if (className == "LISTBOX")
        return std::make_unique<CListBox>();
    if (className == "STATIC")
        return std::make_unique<CStatic>();
    if (className == "SCROLLBAR")
        return std::make_unique<CScrollBar>();
    if (className == "SysTabControl32")
        return std::make_unique<CTabCtrl>();
    if (className == "RichEdit20A")
        return std::make_unique<CRichEditCtrl>();
    if (className == "SysMonthCal32")
        return std::make_unique<CMonthCalCtrl>();
    if (className == "SysDateTimePick32")
        return std::make_unique<CDateTimeCtrl>();
    if (className == "SysListView32")
        return std::make_unique<CListCtrl>();
    if (className == "SysTreeView32")
        return std::make_unique<CTreeCtrl>();
    if (className == "msctls_progress32")
        return std::make_unique<CProgressCtrl>();
    if (className == "msctls_trackbar32")
        return std::make_unique<CSliderCtrl>();
    if (className == "msctls_updown32")
        return std::make_unique<CSpinButtonCtrl>();
    return std::make_unique<CWnd>();
}

CRect CDialog::mapDialogRect(const CRect& rect)
{
    // Base units of the 8-point dialog font: 6 by 13 pixels.
    return CRect(MulDiv(rect.left, 6, 4), MulDiv(rect.top, 13, 8), MulDiv(rect.right, 6, 4), MulDiv(rect.bottom, 13, 8));
}

void CDialog::MapDialogRect(CRect* rect) const
{
    *rect = mapDialogRect(*rect);
}

bool CDialog::createFromTemplate(CWnd* parent, DWORD style)
{
    m_ended = false;
    m_result = 0;
    m_items.clear();
    const CRect size = mapDialogRect(CRect(0, 0, m_template.cx, m_template.cy));
    CRect rect(0, 0, size.Width(), size.Height());
    if (!(style & WS_CHILD)) {
        // The template gives the client size; the window adds its frame.
        const CRect frame = (style & WS_CAPTION) == WS_CAPTION ? CRect(3, 3 + GetSystemMetrics(SM_CYCAPTION), 3, 3) : CRect(1, 1, 1, 1);
        rect = CRect(0, 0, size.Width() + frame.left + frame.right, size.Height() + frame.top + frame.bottom);
    }
    if (!CreateEx(0, "#32770", m_template.caption, style & ~WS_VISIBLE, rect, parent, 0))
        return false;
    m_dialogFont.CreatePointFont(m_template.fontPoints * 10, m_template.fontFace);
    CWnd::SetFont(&m_dialogFont, false);
    for (const DialogItem& item : m_template.items) {
        auto control = makeControl(item.className);
        if (control->CreateEx(item.exStyle, item.className, item.text, item.style | WS_CHILD, mapDialogRect(item.rect), this, item.id)) {
            control->SetFont(&m_dialogFont, false);
            m_items.push_back(std::move(control));
        }
    }
    if (!(style & WS_CHILD))
        CenterWindow(m_parentWnd);
    if (SendMessage(WM_INITDIALOG) && IsWindow()) {
        CWnd* focus = GetFocus();
        if (!focus || (focus != this && !IsChild(focus)))
            kel::ui::focusNextTabStop(*this, false);
    }
    return IsWindow();
}

intptr_t CDialog::DoModal()
{
    CWnd* owner = m_parentWnd;
    if (!createFromTemplate(owner, m_template.style | WS_POPUP))
        return -1;
    if (!m_ended)
        ShowWindow(SW_SHOW);
    const int result = m_ended ? m_result : kel::ui::windowBackend().runModal(*this);
    if (IsWindow())
        DestroyWindow();
    return result;
}

bool CDialog::CreateChild(CWnd* parent)
{
    return createFromTemplate(parent, (m_template.style & ~(WS_POPUP | WS_CAPTION | DS_MODALFRAME)) | WS_CHILD);
}

void CDialog::EndDialog(int result)
{
    if (m_ended)
        return;
    m_ended = true;
    m_result = result;
    kel::ui::windowBackend().endModal(*this, result);
}

bool CDialog::OnInitDialog()
{
    UpdateData(false);
    return true;
}

void CDialog::OnOK()
{
    if (UpdateData(true))
        EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::DoDataExchange(CDataExchange*) {}

bool CDialog::UpdateData(bool save)
{
    CDataExchange dx(this, save);
    DoDataExchange(&dx);
    return !dx.failed();
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDialog() ? 1 : 0;
    case WM_CLOSE:
        SendMessage(WM_COMMAND, IDCANCEL, 0);
        return 0;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

bool CDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) != BN_CLICKED)
        return false;
    switch (LOWORD(wParam)) {
    case IDOK: OnOK(); return true;
    case IDCANCEL: OnCancel(); return true;
    default: return CWnd::OnCommand(wParam, lParam);
    }
}
