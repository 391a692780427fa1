#include "kelui/CXColourPopup.h"

#include "kelui/CDC.h"

namespace {
const COLORREF Standard[40] = {
    RGB(0, 0, 0),       RGB(165, 42, 42),   RGB(0, 64, 64),     RGB(0, 85, 0),      RGB(0, 0, 94),      RGB(0, 0, 139),     RGB(75, 0, 130),    RGB(40, 40, 40),
    RGB(139, 0, 0),     RGB(255, 104, 32),  RGB(139, 139, 0),   RGB(0, 147, 0),     RGB(56, 142, 142),  RGB(0, 0, 255),     RGB(123, 123, 192), RGB(102, 102, 102),
    RGB(255, 0, 0),     RGB(255, 173, 91),  RGB(50, 205, 50),   RGB(60, 179, 113),  RGB(127, 255, 212), RGB(125, 158, 192), RGB(128, 0, 128),   RGB(127, 127, 127),
    RGB(255, 192, 203), RGB(255, 215, 0),   RGB(255, 255, 0),   RGB(0, 255, 0),     RGB(64, 224, 208),  RGB(192, 255, 255), RGB(72, 0, 72),     RGB(192, 192, 192),
    RGB(255, 228, 225), RGB(210, 180, 140), RGB(255, 255, 224), RGB(152, 251, 152), RGB(175, 238, 238), RGB(104, 131, 139), RGB(230, 230, 250), RGB(255, 255, 255),
};
constexpr int kColourPopupMargin = 4;
} // namespace

CXColourPopup::CXColourPopup(CPoint point, COLORREF colour, CWnd* parent, COLORREF* customColours, int row, int column,
                             const std::string&)
    : m_initial(colour), m_notify(parent), m_custom(customColours), m_row(row), m_column(column)
{
    if (m_row < 0 || m_column < 0) {
        // No cell given: look for the colour among the cells.
        for (int r = 0; r < StandardRows + CustomRows && m_row < 0; ++r)
            for (int c = 0; c < Columns; ++c)
                if (colourAt(r, c) == colour) {
                    m_row = r;
                    m_column = c;
                    break;
                }
    }
    const int width = 2 * kColourPopupMargin + Columns * Cell + 2;
    const int height = 2 * kColourPopupMargin + (StandardRows + CustomRows) * Cell + 4 + 2;
    CreateEx(0, "CXColourPopup", "", WS_POPUP | WS_BORDER | WS_VISIBLE, CRect(point.x, point.y, point.x + width, point.y + height),
             parent, 0);
    SetCapture();
    SetFocus();
}

COLORREF CXColourPopup::colourAt(int row, int column) const
{
    if (column < 0 || column >= Columns || row < 0)
        return 0;
    if (row < StandardRows)
        return Standard[row * Columns + column];
    if (row < StandardRows + CustomRows)
        return m_custom ? m_custom[(row - StandardRows) * Columns + column] : 0;
    return 0;
}

CRect CXColourPopup::cellRect(int row, int column)
{
    const int top = kColourPopupMargin + row * Cell + (row >= StandardRows ? 4 : 0);
    const int left = kColourPopupMargin + column * Cell;
    return CRect(left, top, left + Cell, top + Cell);
}

bool CXColourPopup::cellAt(CPoint p, int* row, int* column) const
{
    for (int r = 0; r < StandardRows + CustomRows; ++r)
        for (int c = 0; c < Columns; ++c)
            if (cellRect(r, c).PtInRect(p)) {
                *row = r;
                *column = c;
                return true;
            }
    return false;
}

void CXColourPopup::end(UINT message, COLORREF colour, LPARAM cell)
{
    if (m_ending)
        return;
    m_ending = true;
    if (GetCapture() == this)
        ReleaseCapture();
    CWnd* notify = m_notify;
    DestroyWindow();   // deletes this
    if (CWnd::isLive(notify))
        notify->SendMessage(message, static_cast<WPARAM>(colour), cell);
}

LRESULT CXColourPopup::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
        for (int r = 0; r < StandardRows + CustomRows; ++r)
            for (int c = 0; c < Columns; ++c) {
                const CRect cell = cellRect(r, c);
                if (r == m_row && c == m_column)
                    dc.frameRect(cell, GetSysColor(COLOR_HIGHLIGHT));
                dc.frameRect(cell.inflated(-2, -2), GetSysColor(COLOR_BTNSHADOW));
                dc.FillSolidRect(cell.inflated(-3, -3), colourAt(r, c));
            }
        return 0;
    }
    case WM_MOUSEMOVE: {
        int r = -1;
        int c = -1;
        const CPoint p(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        if (cellAt(p, &r, &c) && (r != m_row || c != m_column)) {
            m_row = r;
            m_column = c;
            Invalidate();
            if (CWnd::isLive(m_notify))
                m_notify->SendMessage(CPN_SELCHANGE, static_cast<WPARAM>(colourAt(r, c)), 0);
        }
        return 0;
    }
    case WM_LBUTTONUP: {
        int r = -1;
        int c = -1;
        const CPoint p(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        if (cellAt(p, &r, &c))
            end(CPN_SELENDOK, colourAt(r, c), MAKELPARAM(r, c));
        else
            end(CPN_SELENDCANCEL, m_initial, 0);
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) {
            end(CPN_SELENDCANCEL, m_initial, 0);
            return 0;
        }
        if (wParam == VK_RETURN && m_row >= 0) {
            end(CPN_SELENDOK, colourAt(m_row, m_column), MAKELPARAM(m_row, m_column));
            return 0;
        }
        break;
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS;
    case WM_KILLFOCUS:
        end(CPN_SELENDCANCEL, m_initial, 0);
        return 0;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
