#pragma once
#include "kelui/CListBox.h"

#include <string>
#include <vector>

// A list box whose entries can be selected several at once, optionally kept in
// sorted order. The entries are changed through its own operations, which keep the
// selection with them.
class SelectionListBox : public CListBox {
public:
    void setSorted(bool sorted) { m_sorted = sorted; }
    // Adds an entry (at its sorted place for a sorted list); returns its index.
    int addEntry(const std::string& text);
    int insertEntry(int index, const std::string& text);
    void deleteEntry(int index);
    void clearEntries();
    std::string entryText(int index) const;
    // As the user's click with Ctrl: the entry's selection mark.
    void SetSel(int index, bool selected = true);
    bool GetSel(int index) const;
    int GetSelCount() const;
    std::vector<int> GetSelItems() const;
    // The current entry (the caret), -1 when none.
    int currentEntry() const { return GetCurSel(); }
    void setCurrentEntry(int index);
    // After the user moved the current entry: when it is not selected, it becomes the
    // only selected entry (a window that selects one entry at a time selects so).
    void followCurrent();

private:
    bool m_sorted = false;
    std::vector<bool> m_selected;
};
