#include "kelui/CSpinButtonCtrl.h"

#include "kelui/CDC.h"
#include "kelui/WindowBackend.h"

#include <algorithm>

bool CSpinButtonCtrl::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    if (!CWnd::Create("msctls_updown32", "", style | WS_CHILD, rect, parent, id))
        return false;
    SetRange32(0, 100);
    return true;
}

void CSpinButtonCtrl::SetRange32(int lower, int upper)
{
    control().scrollMin = lower;
    control().scrollMax = upper;
    if (IsWindow())
        kel::ui::windowBackend().changed(*this, kel::ui::Change::Scroll);
}

void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const
{
    lower = control().scrollMin;
    upper = control().scrollMax;
}

int CSpinButtonCtrl::SetPos(int pos)
{
    const int old = GetPos();
    const int low = std::min(control().scrollMin, control().scrollMax);
    const int high = std::max(control().scrollMin, control().scrollMax);
    control().scrollPos = std::clamp(pos, low, high);
    if (IsWindow())
        kel::ui::windowBackend().changed(*this, kel::ui::Change::Scroll);
    showInBuddy();
    return old;
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy)
{
    std::swap(m_buddy, buddy);
    showInBuddy();
    return buddy;
}

void CSpinButtonCtrl::showInBuddy()
{
    if ((GetStyle() & UDS_SETBUDDYINT) && m_buddy && CWnd::isLive(m_buddy))
        m_buddy->SetWindowText(std::to_string(GetPos()));
}

void CSpinButtonCtrl::step(int direction)
{
    // With the range upside down (lower > upper) the up arrow lowers the position.
    const int delta = control().scrollMin <= control().scrollMax ? direction : -direction;
    NMUPDOWN info;
    info.hdr.hwndFrom = this;
    info.hdr.idFrom = static_cast<UINT>(GetDlgCtrlID());
    info.hdr.code = UDN_DELTAPOS;
    info.iPos = GetPos();
    info.iDelta = delta;
    CWnd* parent = GetParent();
    if (parent && parent->SendMessage(WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info)) != 0)
        return;
    if (!CWnd::isLive(this))
        return;
    const int low = std::min(control().scrollMin, control().scrollMax);
    const int high = std::max(control().scrollMin, control().scrollMax);
    int next = GetPos() + info.iDelta;
    if (GetStyle() & UDS_WRAP)
        next = next > high ? low : next < low ? high : next;
    SetPos(next);
    if (parent && CWnd::isLive(parent))
        parent->SendMessage((GetStyle() & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, GetPos()),
                            reinterpret_cast<LPARAM>(this));
}

LRESULT CSpinButtonCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
        const int half = client.Height() / 2;
        dc.frameRect(CRect(0, 0, client.Width(), half), GetSysColor(COLOR_BTNSHADOW));
        dc.frameRect(CRect(0, half, client.Width(), client.Height()), GetSysColor(COLOR_BTNSHADOW));
        return 0;
    }
    case WM_LBUTTONDOWN: {
        CRect client;
        GetClientRect(&client);
        const bool first = (GetStyle() & UDS_HORZ) ? GET_X_LPARAM(lParam) < client.Width() / 2 : GET_Y_LPARAM(lParam) < client.Height() / 2;
        // The upper (or left) arrow steps up; horizontally, the right arrow does.
        step((GetStyle() & UDS_HORZ) ? (first ? -1 : 1) : (first ? 1 : -1));
        return 0;
    }
    case WM_KEYDOWN:
        if ((GetStyle() & UDS_ARROWKEYS) && (wParam == VK_UP || wParam == VK_DOWN)) {
            step(wParam == VK_UP ? 1 : -1);
            return 0;
        }
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
