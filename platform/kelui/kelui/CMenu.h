#pragma once
#include "kelui/WinDefs.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CBitmap;
class CWnd;

enum : UINT {
    MF_STRING = 0x0, MF_ENABLED = 0x0, MF_UNCHECKED = 0x0, MF_BYCOMMAND = 0x0, MF_GRAYED = 0x1,
    MF_DISABLED = 0x2, MF_BITMAP = 0x4, MF_CHECKED = 0x8, MF_POPUP = 0x10, MF_OWNERDRAW = 0x100,
    MF_BYPOSITION = 0x400, MF_SEPARATOR = 0x800, MFT_RADIOCHECK = 0x200,
    TPM_LEFTALIGN = 0x0, TPM_TOPALIGN = 0x0, TPM_LEFTBUTTON = 0x0, TPM_RIGHTBUTTON = 0x2, TPM_CENTERALIGN = 0x4,
    TPM_RIGHTALIGN = 0x8, TPM_VCENTERALIGN = 0x10, TPM_BOTTOMALIGN = 0x20, TPM_NONOTIFY = 0x80, TPM_RETURNCMD = 0x100,
};
enum : UINT { WM_INITMENUPOPUP = 0x0117 };
constexpr UINT kMenuNoItem = 0xFFFFFFFFu;

// A menu: items with texts, command ids, check marks, enabled states and bitmaps, and
// pop-up items that hold sub-menus. Commands are looked up through the sub-menus too.
// TrackPopupMenu shows a pop-up menu and returns or sends the command chosen.
class CMenu {
public:
    struct Item {
        std::string text;
        UINT id = 0;
        UINT flags = 0;          // MF_ state and kind bits
        std::unique_ptr<CMenu> popup;
        const CBitmap* uncheckedBitmap = nullptr;
        const CBitmap* checkedBitmap = nullptr;
    };

    CMenu();
    ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    bool CreateMenu();
    bool CreatePopupMenu();
    bool DestroyMenu();
    bool exists() const { return m_exists; }

    // Builds the menu from the text of a MENU resource (POPUP / MENUITEM / SEPARATOR,
    // BEGIN / END or braces, the options CHECKED, GRAYED, INACTIVE). Symbolic ids are
    // resolved by idOf; numbers stand for themselves. False on a malformed text or an
    // unknown id, and the menu is left empty.
    bool loadResourceText(const std::string& text, const std::function<std::optional<UINT>(const std::string&)>& idOf = {});

    bool AppendMenu(UINT flags, UINT id = 0, const std::string& text = {});
    // Takes over the sub-menu: its items move into the new pop-up item.
    bool AppendMenu(UINT flags, CMenu* popup, const std::string& text);
    bool InsertMenu(UINT position, UINT flags, UINT id = 0, const std::string& text = {});
    bool ModifyMenu(UINT position, UINT flags, UINT id = 0, const std::string& text = {});
    bool DeleteMenu(UINT position, UINT flags);
    bool RemoveMenu(UINT position, UINT flags) { return DeleteMenu(position, flags); }

    // The previous check state (MF_CHECKED or MF_UNCHECKED), kMenuNoItem when absent.
    UINT CheckMenuItem(UINT item, UINT flags);
    bool CheckMenuRadioItem(UINT first, UINT last, UINT item, UINT flags);
    // The previous enabled state (MF_ENABLED, MF_GRAYED, MF_DISABLED), kMenuNoItem when absent.
    UINT EnableMenuItem(UINT item, UINT flags);
    UINT GetMenuState(UINT item, UINT flags) const;
    bool SetMenuItemBitmaps(UINT position, UINT flags, const CBitmap* unchecked, const CBitmap* checked);

    int GetMenuItemCount() const { return static_cast<int>(m_items.size()); }
    // The command id; kMenuNoItem for a pop-up item, 0 for a separator.
    UINT GetMenuItemID(int position) const;
    int GetMenuString(UINT item, std::string& text, UINT flags) const;
    CMenu* GetSubMenu(int position) const;
    const std::vector<Item>& items() const { return m_items; }
    // The item of a command anywhere below this menu, or null.
    Item* findCommand(UINT id);
    const Item* findCommand(UINT id) const;

    // Shows the menu at a screen point. With TPM_RETURNCMD the chosen command is
    // returned (0 when none); otherwise it is posted to the window as WM_COMMAND and the
    // result tells whether a command was chosen. The window gets WM_INITMENUPOPUP
    // first, for this menu and each sub-menu, unless TPM_NONOTIFY.
    int TrackPopupMenu(UINT flags, int x, int y, CWnd* window, const CRect* rect = nullptr);

private:
    Item* locate(UINT position, UINT flags, CMenu** owner = nullptr, size_t* index = nullptr);
    const Item* locate(UINT position, UINT flags) const;
    static void fill(Item& item, UINT flags, UINT id, const std::string& text);
    void initPopups(CWnd& window, int index);

    bool m_exists = false;
    bool m_popup = false;
    std::vector<Item> m_items;
};
