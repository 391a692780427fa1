#include "kelui/CMFCToolBar.h"

#include "kelui/CCmdUI.h"
#include "kelui/CDC.h"

namespace {

constexpr int kToolButtonWidth = 64;
constexpr int kToolSeparatorWidth = 8;
constexpr int kToolBarHeight = 26;

} // namespace

// The element of one tool button for its command's update handler.
class CToolBarCmdUI : public CCmdUI {
public:
    CMFCToolBar* bar = nullptr;
    void Enable(bool on) override
    {
        m_bEnableChanged = true;
        bar->m_buttons[m_nIndex].enabled = on;
        bar->Invalidate();
    }
    void SetCheck(int check) override
    {
        bar->m_buttons[m_nIndex].checked = check != 0;
        bar->Invalidate();
    }
    void SetText(const std::string&) override {}
};

bool CMFCToolBar::Create(CWnd* parent, DWORD style, UINT id)
{
    return CreateEx(0, "ToolBar", "", style | WS_CHILD, CRect(0, 0, 0, kToolBarHeight), parent, id);
}

bool CMFCToolBar::SetButtons(const UINT* ids, int count)
{
    if (count < 0 || (count > 0 && !ids))
        return false;
    m_buttons.assign(static_cast<size_t>(count), Button{});
    for (int i = 0; i < count; ++i)
        m_buttons[static_cast<size_t>(i)].id = ids[i];
    Invalidate();
    return true;
}

bool CMFCToolBar::SetButtonText(int index, const std::string& text)
{
    if (index < 0 || index >= GetCount())
        return false;
    m_buttons[static_cast<size_t>(index)].text = text;
    Invalidate();
    return true;
}

UINT CMFCToolBar::GetItemID(int index) const
{
    return index >= 0 && index < GetCount() ? m_buttons[static_cast<size_t>(index)].id : 0;
}

int CMFCToolBar::CommandToIndex(UINT id) const
{
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (id != 0 && m_buttons[i].id == id)
            return static_cast<int>(i);
    return -1;
}

bool CMFCToolBar::IsButtonEnabled(int index) const
{
    return index >= 0 && index < GetCount() && m_buttons[static_cast<size_t>(index)].enabled;
}

bool CMFCToolBar::IsButtonChecked(int index) const
{
    return index >= 0 && index < GetCount() && m_buttons[static_cast<size_t>(index)].checked;
}

CRect CMFCToolBar::buttonRect(int index) const
{
    if (index < 0 || index >= GetCount())
        return {};
    int x = 2;
    for (int i = 0; i < index; ++i)
        x += m_buttons[static_cast<size_t>(i)].id ? kToolButtonWidth : kToolSeparatorWidth;
    const int width = m_buttons[static_cast<size_t>(index)].id ? kToolButtonWidth : kToolSeparatorWidth;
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
    case WM_IDLEUPDATECMDUI: {
        CWnd* target = commandTarget();
        if (!target)
            return 0;
        for (size_t i = 0; i < m_buttons.size(); ++i) {
            if (m_buttons[i].id == 0)
                continue;
            CToolBarCmdUI ui;
            ui.bar = this;
            ui.m_nID = m_buttons[i].id;
            ui.m_nIndex = static_cast<UINT>(i);
            ui.m_pOther = this;
            ui.DoUpdate(target, true);
        }
        return 0;
    }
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
            const Button& b = m_buttons[static_cast<size_t>(i)];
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
