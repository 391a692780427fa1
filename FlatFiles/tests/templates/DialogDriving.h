#pragma once
// Helpers that play the user in the flat-file dialogs.
#include "dialogs/SelectionListBox.h"

#include "kelui/CDialog.h"
#include "kelui/WinDefs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace templates::test {

inline SelectionListBox& listOf(CWnd& dialog, int id)
{
    auto* list = dynamic_cast<SelectionListBox*>(dialog.GetDlgItem(id));
    EXPECT_NE(list, nullptr) << "list " << id;
    return *list;
}

inline std::vector<std::string> entriesOf(CWnd& dialog, int id)
{
    std::vector<std::string> texts;
    SelectionListBox& list = listOf(dialog, id);
    for (int i = 0; i < list.GetCount(); ++i)
        texts.push_back(list.entryText(i));
    return texts;
}

// Selects exactly these entries (the last one current) and tells the dialog.
inline void selectEntries(CWnd& dialog, int id, const std::vector<int>& indices)
{
    SelectionListBox& list = listOf(dialog, id);
    list.SetSel(-1, false);
    for (int index : indices)
        list.SetSel(index, true);
    list.setCurrentEntry(indices.empty() ? -1 : indices.back());
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), 0);
}

// Puts the text into the edit as the user typing it does.
inline void typeInto(CWnd& dialog, int id, const std::string& text)
{
    CWnd* edit = dialog.GetDlgItem(id);
    ASSERT_NE(edit, nullptr) << "edit " << id;
    edit->SetWindowText(text);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, EN_CHANGE), 0);
}

inline void press(CWnd& dialog, int id)
{
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

inline bool enabled(CWnd& dialog, int id)
{
    CWnd* item = dialog.GetDlgItem(id);
    return item && item->IsWindowEnabled();
}

inline bool visible(CWnd& dialog, int id)
{
    CWnd* item = dialog.GetDlgItem(id);
    return item && item->IsWindowVisible();
}

} // namespace templates::test
