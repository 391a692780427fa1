// The grid's editor windows: in-place edit, pop-up list and month calendar.
#include "controls/CPropertyGrid.h"
#include "controls/CPropertyGridCombo.h"
#include "controls/CPropertyGridInPlaceEdit.h"
#include "controls/CPropertyGridMonthCalCtrl.h"

#include "kelui/CDC.h"
#include "kelui/CFont.h"
#include "kelui/WindowBackend.h"

#include <algorithm>

namespace {
// One commit at a time for every in-place edit of the process.
bool s_committing = false;
} // namespace

CPropertyGridInPlaceEdit::CPropertyGridInPlaceEdit(CWnd* parent, const CRect& rect, DWORD style, UINT id,
                                                   const std::string& text)
    : m_startText(text), m_backColour(GetSysColor(COLOR_WINDOW)), m_textColour(GetSysColor(COLOR_WINDOWTEXT)),
      m_backBrush(m_backColour)
{
    Create("EDIT", "", style | WS_CHILD | ES_AUTOHSCROLL, rect, parent, id);
    if (parent)
        SetFont(reinterpret_cast<CFont*>(parent->SendMessage(WM_GETFONT)), false);
    SetWindowText(text);
    SetFocus();
    SetSel(0, -1);
    SetSel(-1, 0);
}

void CPropertyGridInPlaceEdit::setColors(COLORREF background, COLORREF text)
{
    m_backColour = background;
    m_textColour = text;
    m_backBrush.CreateSolidBrush(background);
    if (IsWindow())
        kel::ui::windowBackend().changed(*this, kel::ui::Change::Style);
}

LRESULT CPropertyGridInPlaceEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS;
    case WM_CHAR:
        if (wParam == VK_TAB || wParam == VK_RETURN) {
            if (CWnd* parent = GetParent()) {
                parent->PostMessage(WM_KEYDOWN, VK_TAB, 1);
                parent->SetFocus();
            }
            return 0;
        }
        if (wParam == VK_ESCAPE) {
            SetWindowText(m_startText);
            SendMessage(WM_CLOSE);
            return 0;
        }
        break;
    case WM_KEYDOWN:
        if ((wParam == VK_PRIOR || wParam == VK_NEXT || wParam == VK_LEFT || wParam == VK_RIGHT || wParam == VK_UP
             || wParam == VK_DOWN)
            && isKeyDown(VK_CONTROL)) {
            if (CWnd* parent = GetParent())
                parent->SetFocus();
            return 0;
        }
        break;
    case WM_SYSCHAR:
        return 0;
    case WM_CLOSE:
        // A closed edit loses the focus first, which commits its text.
        if (GetFocus() == this) {
            if (CWnd* parent = GetParent())
                parent->SetFocus();
        }
        if (IsWindow())
            DestroyWindow();
        return 0;
    case WM_KILLFOCUS: {
        Default();
        if (s_committing)
            return 0;
        s_committing = true;
        const std::string text = GetWindowText();
        CWnd* owner = GetOwner();
        if (owner)
            owner->SendMessage(CPropertyGrid::WM_PG_ENDEDIT, reinterpret_cast<WPARAM>(text.c_str()), 0);
        if (IsWindow())
            SendMessage(WM_CLOSE);
        s_committing = false;
        return 0;
    }
    default:
        break;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}

// ---- Pop-up list -------------------------------------------------------------------------------

bool CPropertyGridCombo::create(const CRect& rect, CWnd* grid)
{
    CRect screen = rect;
    grid->ClientToScreen(&screen);
    if (!CreateEx(0, "CPropertyGridCombo", "", WS_POPUP, screen, grid->GetParent(), 0))
        return false;
    SetOwner(grid);
    return true;
}

void CPropertyGridCombo::setColors(COLORREF background, COLORREF text, COLORREF selectedBack, COLORREF selectedText)
{
    m_backColour = background;
    m_textColour = text;
    m_selectedBack = selectedBack;
    m_selectedText = selectedText;
}

void CPropertyGridCombo::setListFont(CFont* font, bool redraw)
{
    m_font = font;
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw ? 1 : 0);
}

void CPropertyGridCombo::addChoice(const std::string& text)
{
    m_choices.push_back(text);
}

void CPropertyGridCombo::selectChoice(int index)
{
    m_selectedIndex = index;
    keepSelectionVisible();
}

void CPropertyGridCombo::keepSelectionVisible()
{
    const int count = static_cast<int>(m_choices.size());
    if (m_selectedIndex < m_topIndex)
        m_topIndex = m_selectedIndex;
    if (m_selectedIndex >= m_topIndex + m_pageSize - 1)
        m_topIndex = std::min(m_selectedIndex - m_pageSize + 2, count - m_pageSize);
    m_topIndex = std::max(m_topIndex, 0);
}

void CPropertyGridCombo::bringSelectionIntoRange()
{
    const int count = static_cast<int>(m_choices.size());
    m_selectedIndex = std::clamp(m_selectedIndex, 0, std::max(count - 1, 0));
}

std::vector<std::string> CPropertyGridCombo::shownLines() const
{
    std::vector<std::string> lines;
    const int count = static_cast<int>(m_choices.size());
    if (m_topIndex + m_pageSize < count) {
        for (int i = 0; i < m_pageSize - 1; ++i)
            lines.push_back(m_choices[m_topIndex + i]);
        lines.push_back(std::to_string(count - (m_topIndex + m_pageSize - 1)) + " more items (up/down/wheel)");
    } else {
        for (int i = m_topIndex; i < count && i < m_topIndex + m_pageSize; ++i)
            lines.push_back(m_choices[i]);
    }
    return lines;
}

int CPropertyGridCombo::lineAt(int y) const
{
    return m_topIndex + std::max(y, 0) / std::max(m_lineHeight, 1);
}

void CPropertyGridCombo::paint()
{
    CPaintDC dc(this);
    bringSelectionIntoRange();
    CRect client;
    GetClientRect(&client);
    CPen frame(0, 1, m_textColour);
    CBrush back(m_backColour);
    dc.SelectObject(&frame);
    dc.SelectObject(&back);
    dc.Rectangle(client);
    dc.SelectObject(m_font ? m_font : GetFont());
    dc.SetBkMode(TRANSPARENT);
    const auto lines = shownLines();
    const bool more = m_topIndex + m_pageSize < static_cast<int>(m_choices.size());
    int y = 1;
    for (size_t i = 0; i < lines.size(); ++i) {
        const CRect line(1, y, client.Width() - 1, y + m_lineHeight);
        const bool moreLine = more && i + 1 == lines.size();
        const bool selected = !moreLine && m_topIndex + static_cast<int>(i) == m_selectedIndex;
        if (selected || moreLine) {
            dc.DrawFocusRect(line);
            dc.FillSolidRect(line.inflated(-1, -1), moreLine ? m_moreBack : m_selectedBack);
            dc.SetTextColor(m_selectedText);
        } else {
            dc.SetTextColor(m_textColour);
        }
        dc.DrawText(lines[i], CRect(line.left + 4, line.top, line.right, line.bottom), DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        y += m_lineHeight;
    }
}

LRESULT CPropertyGridCombo::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const int count = static_cast<int>(m_choices.size());
    switch (message) {
    case WM_SHOWWINDOW:
        if (wParam) {
            CClientDC dc(this);
            dc.SelectObject(m_font ? m_font : GetFont());
            m_lineHeight = dc.GetTextExtent("Gg").cy + 4;
            CRect r = placement();
            const int height = std::min(m_pageSize, count) * m_lineHeight + 2;
            MoveWindow(CRect(r.left, r.top, r.right, r.top + height), false);
            SetFocus();
        }
        break;
    case WM_PAINT:
        paint();
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_RETURN:
        case VK_EXECUTE:
            if (CWnd* owner = GetOwner())
                owner->SendMessage(CPropertyGrid::WM_PG_ENDLIST, static_cast<WPARAM>(m_selectedIndex), 0);
            return 0;
        case VK_ESCAPE:
            DestroyWindow();
            return 0;
        case VK_PRIOR: m_topIndex = std::max(m_topIndex - m_pageSize, 0); break;
        case VK_NEXT: m_topIndex = std::max(std::min(m_topIndex + m_pageSize, count - m_pageSize), 0); break;
        case VK_LEFT:
        case VK_UP:
            m_selectedIndex = std::max(m_selectedIndex - 1, 0);
            keepSelectionVisible();
            break;
        case VK_RIGHT:
        case VK_DOWN:
            m_selectedIndex = std::min(m_selectedIndex + 1, count - 1);
            keepSelectionVisible();
            break;
        default:
            return Default();
        }
        Invalidate();
        return 0;
    case WM_LBUTTONDOWN:
        m_pressedIndex = m_selectedIndex = lineAt(GET_Y_LPARAM(lParam));
        keepSelectionVisible();
        m_captured = true;
        SetCapture();
        Invalidate();
        return 0;
    case WM_MOUSEMOVE:
        if (m_captured) {
            m_selectedIndex = lineAt(GET_Y_LPARAM(lParam));
            keepSelectionVisible();
            Invalidate();
        }
        return 0;
    case WM_LBUTTONUP:
        if (m_captured) {
            ReleaseCapture();
            m_captured = false;
            Invalidate();
            if (m_selectedIndex == m_pressedIndex)
                if (CWnd* owner = GetOwner())
                    owner->SendMessage(CPropertyGrid::WM_PG_ENDLIST, static_cast<WPARAM>(m_selectedIndex), 0);
        }
        return 0;
    case WM_MOUSEWHEEL: {
        const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
        if (delta > m_pageSize)
            m_selectedIndex = std::max(m_selectedIndex - 1, 0);
        else if (delta < -m_pageSize)
            m_selectedIndex = std::min(m_selectedIndex + 1, count - 1);
        keepSelectionVisible();
        Invalidate();
        return 0;
    }
    case WM_KILLFOCUS:
        if (IsWindow())
            DestroyWindow();
        return 0;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// ---- Month calendar ------------------------------------------------------------------------------

LRESULT CPropertyGridMonthCalCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN || wParam == VK_EXECUTE) {
            if (CWnd* owner = GetOwner())
                owner->SendMessage(CPropertyGrid::WM_PG_DATESELCHANGED, 0, 0);
            return 0;
        }
        if (wParam == VK_ESCAPE) {
            DestroyWindow();
            return 0;
        }
        break;
    case WM_NOTIFY + 0x2000: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header && header->code == MCN_SELECT) {
            if (CWnd* owner = GetOwner())
                owner->SendMessage(CPropertyGrid::WM_PG_DATESELCHANGED, 0, 0);
            return 0;
        }
        break;
    }
    case WM_KILLFOCUS: {
        CWnd* next = reinterpret_cast<CWnd*>(wParam);
        if (!(next && IsChild(next)) && IsWindow())
            DestroyWindow();
        return 0;
    }
    default:
        break;
    }
    return CMonthCalCtrl::WindowProc(message, wParam, lParam);
}
