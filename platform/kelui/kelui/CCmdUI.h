#pragma once
#include "kelui/WinDefs.h"

#include <string>

class CCmdTarget;
class CMenu;
class CWnd;

// The user-interface element of one command (a menu item, a button, a pane), asked by
// its target's update handler to show the command enabled, checked or with a text.
// Menus and windows are served here; other elements override the operations.
class CCmdUI {
public:
    virtual ~CCmdUI() = default;

    virtual void Enable(bool on = true);
    virtual void SetCheck(int check = 1);   // 0 clear, 1 checked, 2 indeterminate
    virtual void SetRadio(bool on = true);
    virtual void SetText(const std::string& text);
    // Runs the update handler of the target; with no handler and disableIfNoHandler,
    // the element is enabled only when the command has a handler.
    bool DoUpdate(CCmdTarget* target, bool disableIfNoHandler);

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    CMenu* m_pMenu = nullptr;
    CMenu* m_pSubMenu = nullptr;
    CWnd* m_pOther = nullptr;
    bool m_bEnableChanged = false;
    bool m_bContinueRouting = false;
};

namespace kel::ui {

// Runs the update handlers of the target for each command item of the menu.
void updateMenuCommands(CMenu& menu, CCmdTarget& target, bool disableIfNoHandler);
// The idle-time update: WM_IDLEUPDATECMDUI to every top-level window and all windows
// below it, so that bars and panes bring their commands' elements up to date.
void sendIdleUpdates();

} // namespace kel::ui
