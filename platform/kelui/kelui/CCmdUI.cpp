#include "kelui/CCmdUI.h"

#include "kelui/CCmdTarget.h"
#include "kelui/CMenu.h"
#include "kelui/CWnd.h"

void CCmdUI::Enable(bool on)
{
    m_bEnableChanged = true;
    if (m_pMenu)
        m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
    else if (m_pOther)
        m_pOther->EnableWindow(on);
}

void CCmdUI::SetCheck(int check)
{
    if (m_pMenu) {
        m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
    } else if (m_pOther && m_pOther->className() == "BUTTON") {
        m_pOther->control().check = check;
        m_pOther->Invalidate();
    }
}

void CCmdUI::SetRadio(bool on)
{
    if (m_pMenu) {
        m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (on ? MF_CHECKED : MF_UNCHECKED));
        if (on)
            m_pMenu->CheckMenuRadioItem(m_nIndex, m_nIndex, m_nIndex, MF_BYPOSITION);
    } else {
        SetCheck(on ? 1 : 0);
    }
}

void CCmdUI::SetText(const std::string& text)
{
    if (m_pMenu) {
        const UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION);
        m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | (state & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MFT_RADIOCHECK)), m_nID, text);
    } else if (m_pOther) {
        m_pOther->SetWindowText(text);
    }
}

bool CCmdUI::DoUpdate(CCmdTarget* target, bool disableIfNoHandler)
{
    if (!target)
        return false;
    m_bEnableChanged = false;
    const bool handled = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    if (!handled && disableIfNoHandler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info;
        Enable(target->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return handled;
}

namespace kel::ui {

void updateMenuCommands(CMenu& menu, CCmdTarget& target, bool disableIfNoHandler)
{
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        const UINT id = menu.GetMenuItemID(i);
        if (id == 0 || id == kMenuNoItem)
            continue;
        CCmdUI ui;
        ui.m_pMenu = &menu;
        ui.m_nIndex = static_cast<UINT>(i);
        ui.m_nID = id;
        ui.DoUpdate(&target, disableIfNoHandler);
    }
}

void sendIdleUpdates()
{
    for (CWnd* window : CWnd::topLevelWindows()) {
        if (!CWnd::isLive(window) || !window->IsWindowVisible())
            continue;
        window->SendMessage(WM_IDLEUPDATECMDUI, 1, 0);
        if (CWnd::isLive(window))
            window->SendMessageToDescendants(WM_IDLEUPDATECMDUI, 1, 0);
    }
}

} // namespace kel::ui
