#pragma once
#include "kelui/CWnd.h"

#include <string>
#include <vector>

// A bar of items with command ids (status panes, tool buttons): lookup by id and the
// idle update, which runs each item's update handler through the bar's target.
class CommandItemBar : public CWnd {
public:
    int GetCount() const { return static_cast<int>(m_items.size()); }
    UINT GetItemID(int index) const;
    // The first item of the command; -1 for 0 or an id no item has.
    int CommandToIndex(UINT id) const;

protected:
    struct Item {
        UINT id = 0;
        std::string text;
        bool enabled = true;
        bool checked = false;
    };
    bool setItems(const UINT* ids, int count);
    Item* item(int index);
    const Item* item(int index) const;
    // Runs the update handlers of the items' commands through the target; setText says
    // whether a handler's SetText reaches the item.
    void updateItems(CCmdTarget* target, bool disableIfNoHandler, bool setText);

private:
    friend class CommandItemCmdUI;
    std::vector<Item> m_items;
};
