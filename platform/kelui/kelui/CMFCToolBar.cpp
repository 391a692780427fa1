#include "kelui/CMFCToolBar.h"

#include "kelui/CCmdUI.h"
#include "kelui/CDC.h"

namespace {

constexpr int kToolButtonWidth = 64;
constexpr int kToolSeparatorWidth = 8;
constexpr int kToolBarHeight = 26;

} // namespace

bool CMFCToolBar::Create(CWnd* parent, DWORD style, UINT id)
{
    return CreateEx(0, "ToolBar", "", style | WS_CHILD, CRect(0, 0, 0, kToolBarHeight), parent, id);
}

bool CMFCToolBar::SetButtons(const UINT* ids, int count)
{
    return setItems(ids, count);
}

bool CMFCToolBar::SetButtonText(int index, const std::string& text)
{
    Item* button = item(index);
    if (!button)
        return false;
    button->text = text;
    Invalidate();
    return true;
}

std::string CMFCToolBar::GetButtonText(int index) const
{
    const Item* button = item(index);
    return button ? button->text : std::string();
}

bool CMFCToolBar::IsButtonEnabled(int index) const
{
    return item(index) && item(index)->enabled;
}

bool CMFCToolBar::IsButtonChecked(int index) const
{
    return item(index) && item(index)->checked;
}

CRect CMFCToolBar::buttonRect(int index) const
{
    if (index < 0 || index >= GetCount())
        return {};
    int x = 2;
    for (int i = 0; i < index; ++i)
        x += item(i)->id ? kToolButtonWidth : kToolSeparatorWidth;
    const int width = item(index)->id ? kToolButtonWidth : kToolSeparatorWidth;
    return CRect(x, 2, x + width, kToolBarHeight - 2);
}

CWnd* CMFCToolBar::commandTarget()
{
    return m_viaFrame ? GetTopLevel() : GetOwner();
}

bool CMFCToolBar::clickButton(int index)
{
    if (!IsButtonEnabled(index) || GetItemID(index) == 0)
        return false;
    CWnd* target = commandTarget();
    if (!target)
        return false;
    target->SendMessage(WM_COMMAND, GetItemID(index), 0);
    return true;
}

LRESULT CMFCToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_IDLEUPDATECMDUI:
        updateItems(commandTarget(), true, false);
        return 0;
    case WM_LBUTTONDOWN: {
        const CPoint p(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        for (int i = 0; i < GetCount(); ++i)
            if (buttonRect(i).PtInRect(p)) {
                clickButton(i);
                break;
            }
        return 0;
    }
    case WM_PAINT: {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
        dc.SetBkMode(TRANSPARENT);
        for (int i = 0; i < GetCount(); ++i) {
            const Item& b = *item(i);
            const CRect r = buttonRect(i);
            if (b.id == 0) {
                dc.frameRect(CRect(r.CenterPoint().x, r.top, r.CenterPoint().x + 1, r.bottom), GetSysColor(COLOR_BTNSHADOW));
                continue;
            }
            if (b.checked)
                dc.FillSolidRect(r, GetSysColor(COLOR_HIGHLIGHT));
            dc.frameRect(r, GetSysColor(COLOR_BTNSHADOW));
            dc.SetTextColor(GetSysColor(!b.enabled ? COLOR_GRAYTEXT : (b.checked ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT)));
            dc.DrawText(b.text, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
        }
        return 0;
    }
    default: return CWnd::WindowProc(message, wParam, lParam);
    }
}
