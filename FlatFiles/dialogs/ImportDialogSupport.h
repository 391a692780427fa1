#pragma once
// Small pieces shared by the import source dialogs.
#include "kelui/CButton.h"
#include "kelui/CDialog.h"
#include "kelui/DataExchange.h"

#include <initializer_list>

namespace kel::flatfiles {

// The style of an automatic radio button.
inline constexpr DWORD kRadioButtonStyle = 0x9u;
inline constexpr DWORD kDialogChild = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

// Index of the checked button of a radio group; -1 when none is checked.
inline int checkedRadio(const CDialog& dialog, std::initializer_list<int> ids)
{
    int index = 0;
    for (int id : ids) {
        if (const auto* button = dynamic_cast<const CButton*>(dialog.GetDlgItem(id)); button && button->GetCheck())
            return index;
        ++index;
    }
    return -1;
}

// Checks the button at the index of the group and clears the others.
inline void checkRadio(CDialog& dialog, std::initializer_list<int> ids, int checked)
{
    int index = 0;
    for (int id : ids) {
        if (auto* button = dynamic_cast<CButton*>(dialog.GetDlgItem(id)))
            button->SetCheck(index == checked ? 1 : 0);
        ++index;
    }
}

} // namespace kel::flatfiles
