#include "kelui/CSliderCtrl.h"

#include "kelui/CDC.h"
#include "kelui/WindowBackend.h"

#include <algorithm>
#include <cstdlib>

bool CSliderCtrl::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    if (!CWnd::Create("msctls_trackbar32", "", style | WS_CHILD, rect, parent, id))
        return false;
    SetRange(0, 100);
    return true;
}

void CSliderCtrl::SetRange(int minimum, int maximum, bool)
{
    control().scrollMin = minimum;
    control().scrollMax = std::max(minimum, maximum);
    if (m_page == 0)
        m_page = std::max(1, (control().scrollMax - minimum) / 5);
    control().scrollPos = std::clamp(control().scrollPos, minimum, control().scrollMax);
    if (IsWindow()) {
        kel::ui::windowBackend().changed(*this, kel::ui::Change::Scroll);
        Invalidate();
    }
}

void CSliderCtrl::SetPos(int pos)
{
    control().scrollPos = std::clamp(pos, GetRangeMin(), GetRangeMax());
    if (IsWindow()) {
        kel::ui::windowBackend().changed(*this, kel::ui::Change::Scroll);
        Invalidate();
    }
}

int CSliderCtrl::SetPageSize(int size)
{
    std::swap(m_page, size);
    return size;
}

int CSliderCtrl::SetLineSize(int size)
{
    std::swap(m_line, size);
    return size;
}

int CSliderCtrl::positionToPixel(int pos) const
{
    CRect client;
    GetClientRect(&client);
    const bool vertical = (GetStyle() & TBS_VERT) != 0;
    const int length = (vertical ? client.Height() : client.Width()) - kThumbWidth;
    const int span = std::max(1, GetRangeMax() - GetRangeMin());
    return kThumbWidth / 2 + static_cast<int>(static_cast<long long>(std::max(0, length)) * (pos - GetRangeMin()) / span);
}

int CSliderCtrl::pixelToPosition(int pixel) const
{
    CRect client;
    GetClientRect(&client);
    const bool vertical = (GetStyle() & TBS_VERT) != 0;
    const int length = std::max(1, (vertical ? client.Height() : client.Width()) - kThumbWidth);
    const int span = GetRangeMax() - GetRangeMin();
    const int along = std::clamp(pixel - kThumbWidth / 2, 0, length);
    return GetRangeMin() + static_cast<int>((static_cast<long long>(along) * span + length / 2) / length);
}

void CSliderCtrl::tell(int code)
{
    if (CWnd* parent = GetParent()) {
        const int pos = code == TB_THUMBTRACK || code == TB_THUMBPOSITION ? GetPos() : 0;
        parent->SendMessage((GetStyle() & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos), reinterpret_cast<LPARAM>(this));
    }
}

void CSliderCtrl::move(int pos, int code)
{
    SetPos(pos);
    tell(code);
}

LRESULT CSliderCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const bool vertical = (GetStyle() & TBS_VERT) != 0;
    const int along = vertical ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam);
    switch (message) {
    case WM_PAINT: {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
        const int middle = (vertical ? client.Width() : client.Height()) / 2;
        const int from = positionToPixel(GetRangeMin());
        const int to = positionToPixel(GetRangeMax());
        const CRect channel = vertical ? CRect(middle - 2, from, middle + 2, to + 1) : CRect(from, middle - 2, to + 1, middle + 2);
        dc.FillSolidRect(channel, RGB(255, 255, 255));
        dc.frameRect(channel, GetSysColor(COLOR_BTNSHADOW));
        if (!(GetStyle() & TBS_NOTICKS) && m_ticFrequency > 0)
            for (int p = GetRangeMin(); p <= GetRangeMax(); p += m_ticFrequency) {
                const int at = positionToPixel(p);
                if (vertical)
                    dc.FillSolidRect(CRect(client.Width() - 4, at, client.Width() - 1, at + 1), GetSysColor(COLOR_BTNTEXT));
                else
                    dc.FillSolidRect(CRect(at, client.Height() - 4, at + 1, client.Height() - 1), GetSysColor(COLOR_BTNTEXT));
            }
        const int at = positionToPixel(GetPos());
        const CRect thumb = vertical ? CRect(2, at - kThumbWidth / 2, client.Width() - 6, at + kThumbWidth / 2)
                                     : CRect(at - kThumbWidth / 2, 2, at + kThumbWidth / 2, client.Height() - 6);
        dc.FillSolidRect(thumb, GetSysColor(COLOR_HIGHLIGHT));
        return 0;
    }
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_KEYDOWN: {
        int code = -1;
        int pos = GetPos();
        switch (static_cast<int>(wParam)) {
        case VK_LEFT: case VK_UP: code = TB_LINEUP; pos -= m_line; break;
        case VK_RIGHT: case VK_DOWN: code = TB_LINEDOWN; pos += m_line; break;
        case VK_PRIOR: code = TB_PAGEUP; pos -= m_page; break;
        case VK_NEXT: code = TB_PAGEDOWN; pos += m_page; break;
        case VK_HOME: code = TB_TOP; pos = GetRangeMin(); break;
        case VK_END: code = TB_BOTTOM; pos = GetRangeMax(); break;
        default: break;
        }
        if (code >= 0) {
            move(pos, code);
            tell(TB_ENDTRACK);
        }
        return 0;
    }
    case WM_LBUTTONDOWN: {
        SetFocus();
        const int thumb = positionToPixel(GetPos());
        if (std::abs(along - thumb) <= kThumbWidth / 2) {
            m_dragging = true;
            SetCapture();
        } else {
            // A click beside the thumb pages toward the click.
            move(along < thumb ? GetPos() - m_page : GetPos() + m_page, along < thumb ? TB_PAGEUP : TB_PAGEDOWN);
            tell(TB_ENDTRACK);
        }
        return 0;
    }
    case WM_MOUSEMOVE:
        if (m_dragging)
            move(pixelToPosition(along), TB_THUMBTRACK);
        return 0;
    case WM_LBUTTONUP:
        if (m_dragging) {
            m_dragging = false;
            ReleaseCapture();
            move(pixelToPosition(along), TB_THUMBPOSITION);
            tell(TB_ENDTRACK);
        }
        return 0;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}
