#include "dialogs/SelectionListBox.h"

int SelectionListBox::addEntry(const std::string& text)
{
    int at = GetCount();
    if (m_sorted)
        for (int i = 0; i < GetCount(); ++i)
            if (text < entryText(i)) {
                at = i;
                break;
            }
    return insertEntry(at, text);
}

int SelectionListBox::insertEntry(int index, const std::string& text)
{
    const int at = CListBox::InsertString(index, text);
    if (at >= 0)
        m_selected.insert(m_selected.begin() + at, false);
    return at;
}

void SelectionListBox::deleteEntry(int index)
{
    if (index < 0 || index >= GetCount())
        return;
    CListBox::DeleteString(index);
    m_selected.erase(m_selected.begin() + index);
}

void SelectionListBox::clearEntries()
{
    CListBox::ResetContent();
    m_selected.clear();
}

std::string SelectionListBox::entryText(int index) const
{
    std::string text;
    GetText(index, text);
    return text;
}

void SelectionListBox::SetSel(int index, bool selected)
{
    if (index < 0) {
        m_selected.assign(m_selected.size(), selected);
        return;
    }
    if (index < static_cast<int>(m_selected.size()))
        m_selected[index] = selected;
}

bool SelectionListBox::GetSel(int index) const
{
    return index >= 0 && index < static_cast<int>(m_selected.size()) && m_selected[index];
}

int SelectionListBox::GetSelCount() const
{
    int count = 0;
    for (bool selected : m_selected)
        count += selected ? 1 : 0;
    return count;
}

std::vector<int> SelectionListBox::GetSelItems() const
{
    std::vector<int> items;
    for (int i = 0; i < static_cast<int>(m_selected.size()); ++i)
        if (m_selected[i])
            items.push_back(i);
    return items;
}

void SelectionListBox::setCurrentEntry(int index)
{
    CListBox::SetCurSel(index);
}

void SelectionListBox::followCurrent()
{
    const int current = GetCurSel();
    if (current < 0 || GetSel(current))
        return;
    SetSel(-1, false);
    SetSel(current, true);
}
