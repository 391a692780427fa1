#include "kelui/CPropertySheet.h"

#include "kelui/CPropertyPage.h"
#include "kelui/WindowBackend.h"

#include <algorithm>

namespace {
constexpr int Margin = 7;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 23;
constexpr int TabHeight = 25;
} // namespace

CPropertySheet::CPropertySheet(const std::string& caption, CWnd* parent)
    : m_caption(caption), m_parentWnd(parent)
{
}

CPropertySheet::~CPropertySheet()
{
    if (IsWindow())
        DestroyWindow();
}

void CPropertySheet::AddPage(CPropertyPage* page)
{
    m_pages.push_back(page);
    if (IsWindow())
        m_tab.InsertItem(static_cast<int>(m_pages.size()) - 1, page->title());
}

CPropertyPage* CPropertySheet::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_pages[index] : nullptr;
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    return GetPage(m_active);
}

bool CPropertySheet::SetActivePage(int index)
{
    CPropertyPage* next = GetPage(index);
    if (!next || !IsWindow())
        return false;
    if (index == m_active)
        return true;
    if (CPropertyPage* current = GetActivePage()) {
        if (!current->OnKillActive()) {
            m_tab.SetCurSel(m_active);
            return false;
        }
        current->ShowWindow(SW_HIDE);
    }
    if (!next->IsWindow()) {
        next->CreateChild(this);
        const CRect display = m_tab.displayRect();
        CRect tabRect = m_tab.placement();
        next->MoveWindow(tabRect.left + display.left + 2, tabRect.top + display.top + 2, display.Width() - 4, display.Height() - 4, false);
    }
    m_active = index;
    m_tab.SetCurSel(index);
    next->OnSetActive();
    next->ShowWindow(SW_SHOW);
    return true;
}

void CPropertySheet::PressButton(int button)
{
    SendMessage(WM_COMMAND, MAKEWPARAM(button == PSBTN_OK ? IDOK : IDCANCEL, BN_CLICKED), 0);
}

intptr_t CPropertySheet::DoModal()
{
    m_ended = false;
    m_result = 0;
    m_active = -1;
    // The page area holds the largest page.
    int width = 0;
    int height = 0;
    for (CPropertyPage* page : m_pages) {
        const CRect size = CDialog::mapDialogRect(CRect(0, 0, page->dialogTemplate().cx, page->dialogTemplate().cy));
        width = std::max(width, size.Width());
        height = std::max(height, size.Height());
    }
    const int tabWidth = width + 8;
    const int tabHeight = height + TabHeight + 6;
    const int clientWidth = tabWidth + 2 * Margin;
    const int clientHeight = tabHeight + 3 * Margin + ButtonHeight;
    const CRect frame(3, 3 + GetSystemMetrics(SM_CYCAPTION), 3, 3);
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    if (!CreateEx(0, "#32770", m_caption, style, CRect(0, 0, clientWidth + frame.left + frame.right, clientHeight + frame.top + frame.bottom), m_parentWnd, 0))
        return -1;
    m_font.CreatePointFont(80, "MS Shell Dlg");
    SetFont(&m_font, false);
    m_tab.Create("SysTabControl32", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(Margin, Margin, Margin + tabWidth, Margin + tabHeight), this, AFX_IDC_TAB_CONTROL);
    m_tab.SetFont(&m_font, false);
    const int buttonTop = Margin + tabHeight + Margin;
    const int cancelLeft = clientWidth - Margin - ButtonWidth;
    const int okLeft = cancelLeft - 6 - ButtonWidth;
    m_ok.Create("BUTTON", "OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, CRect(okLeft, buttonTop, okLeft + ButtonWidth, buttonTop + ButtonHeight), this, IDOK);
    m_cancel.Create("BUTTON", "Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(cancelLeft, buttonTop, cancelLeft + ButtonWidth, buttonTop + ButtonHeight), this, IDCANCEL);
    m_ok.SetFont(&m_font, false);
    m_cancel.SetFont(&m_font, false);
    for (size_t i = 0; i < m_pages.size(); ++i)
        m_tab.InsertItem(static_cast<int>(i), m_pages[i]->title());
    CenterWindow(m_parentWnd);
    SetActivePage(0);
    OnInitDialog();
    int result = m_result;
    if (!m_ended) {
        ShowWindow(SW_SHOW);
        result = kel::ui::windowBackend().runModal(*this);
    }
    for (CPropertyPage* page : m_pages)
        if (page->IsWindow())
            page->DestroyWindow();
    if (IsWindow())
        DestroyWindow();
    return result;
}

void CPropertySheet::EndDialog(int result)
{
    if (m_ended)
        return;
    m_ended = true;
    m_result = result;
    kel::ui::windowBackend().endModal(*this, result);
}

bool CPropertySheet::OnInitDialog()
{
    return true;
}

LRESULT CPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE) {
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

bool CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) != BN_CLICKED)
        return false;
    if (LOWORD(wParam) == IDOK) {
        onOk();
        return true;
    }
    if (LOWORD(wParam) == IDCANCEL) {
        onCancel();
        return true;
    }
    return CWnd::OnCommand(wParam, lParam);
}

void CPropertySheet::onOk()
{
    if (CPropertyPage* page = GetActivePage())
        if (!page->OnKillActive())
            return;
    for (CPropertyPage* page : m_pages)
        if (page->IsWindow())
            page->OnOK();
    EndDialog(IDOK);
}

void CPropertySheet::onCancel()
{
    for (CPropertyPage* page : m_pages)
        if (page->IsWindow())
            page->OnCancel();
    EndDialog(IDCANCEL);
}

bool CPropertySheet::OnNotify(WPARAM, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (!header || header->hwndFrom != &m_tab)
        return false;
    if (header->code == TCN_SELCHANGING) {
        // Refuse the change when the active page may not be left.
        CPropertyPage* page = GetActivePage();
        *result = page && !page->OnKillActive() ? 1 : 0;
        return true;
    }
    if (header->code == TCN_SELCHANGE) {
        const int index = m_tab.GetCurSel();
        // The old page was left while the tab was changing.
        if (CPropertyPage* page = GetActivePage())
            page->ShowWindow(SW_HIDE);
        const int previous = m_active;
        m_active = -1;
        if (!SetActivePage(index)) {
            m_active = previous;
            if (CPropertyPage* page = GetActivePage())
                page->ShowWindow(SW_SHOW);
        }
        *result = 0;
        return true;
    }
    return false;
}
