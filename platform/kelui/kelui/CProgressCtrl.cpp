#include "kelui/CProgressCtrl.h"

#include "kelui/CDC.h"
#include "kelui/WindowBackend.h"

#include <algorithm>

bool CProgressCtrl::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    if (!CWnd::Create("msctls_progress32", "", style | WS_CHILD, rect, parent, id))
        return false;
    SetRange32(0, 100);
    return true;
}

void CProgressCtrl::SetRange32(int lower, int upper)
{
    control().scrollMin = lower;
    control().scrollMax = upper;
    control().scrollPos = std::clamp(control().scrollPos, std::min(lower, upper), std::max(lower, upper));
    kel::ui::windowBackend().changed(*this, kel::ui::Change::Scroll);
    Invalidate();
}

void CProgressCtrl::GetRange(int& lower, int& upper) const
{
    lower = control().scrollMin;
    upper = control().scrollMax;
}

int CProgressCtrl::SetPos(int pos)
{
    const int old = control().scrollPos;
    control().scrollPos = std::clamp(pos, std::min(control().scrollMin, control().scrollMax), std::max(control().scrollMin, control().scrollMax));
    if (IsWindow()) {
        kel::ui::windowBackend().changed(*this, kel::ui::Change::Scroll);
        Invalidate();
    }
    return old;
}

int CProgressCtrl::SetStep(int step)
{
    std::swap(m_step, step);
    return step;
}

// Past the upper end the bar starts again from the lower one, as on Windows.
int CProgressCtrl::StepIt()
{
    const int old = GetPos();
    int next = old + m_step;
    if (next > control().scrollMax)
        next = control().scrollMin + (next - control().scrollMax);
    SetPos(next);
    return old;
}

LRESULT CProgressCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
        const int span = control().scrollMax - control().scrollMin;
        const int filled = span > 0 ? static_cast<int>(static_cast<long long>(client.Width()) * (GetPos() - control().scrollMin) / span) : 0;
        if (filled > 0)
            dc.FillSolidRect(CRect(0, 0, filled, client.Height()), GetSysColor(COLOR_HIGHLIGHT));
        dc.frameRect(client, GetSysColor(COLOR_BTNSHADOW));
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
