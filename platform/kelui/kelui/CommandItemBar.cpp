#include "kelui/CommandItemBar.h"

#include "kelui/CCmdUI.h"

// The element of one bar item for its command's update handler.
class CommandItemCmdUI : public CCmdUI {
public:
    CommandItemBar* bar = nullptr;
    bool takesText = false;
    void Enable(bool on) override
    {
        m_bEnableChanged = true;
        bar->m_items[m_nIndex].enabled = on;
        bar->Invalidate();
    }
    void SetCheck(int check) override
    {
        bar->m_items[m_nIndex].checked = check != 0;
        bar->Invalidate();
    }
    void SetText(const std::string& text) override
    {
        if (!takesText)
            return;
        bar->m_items[m_nIndex].text = text;
        bar->Invalidate();
    }
};

UINT CommandItemBar::GetItemID(int index) const
{
    const Item* found = item(index);
    return found ? found->id : 0;
}

int CommandItemBar::CommandToIndex(UINT id) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (id != 0 && m_items[i].id == id)
            return static_cast<int>(i);
    return -1;
}

bool CommandItemBar::setItems(const UINT* ids, int count)
{
    if (count < 0 || (count > 0 && !ids))
        return false;
    m_items.assign(static_cast<size_t>(count), Item{});
    for (int i = 0; i < count; ++i)
        m_items[static_cast<size_t>(i)].id = ids[i];
    Invalidate();
    return true;
}

CommandItemBar::Item* CommandItemBar::item(int index)
{
    return index >= 0 && index < GetCount() ? &m_items[static_cast<size_t>(index)] : nullptr;
}

const CommandItemBar::Item* CommandItemBar::item(int index) const
{
    return const_cast<CommandItemBar*>(this)->item(index);
}

void CommandItemBar::updateItems(CCmdTarget* target, bool disableIfNoHandler, bool setText)
{
    if (!target)
        return;
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].id == 0)
            continue;
        CommandItemCmdUI ui;
        ui.bar = this;
        ui.takesText = setText;
        ui.m_nID = m_items[i].id;
        ui.m_nIndex = static_cast<UINT>(i);
        ui.m_pOther = this;
        ui.DoUpdate(target, disableIfNoHandler);
    }
}
