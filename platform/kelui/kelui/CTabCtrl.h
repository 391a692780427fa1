#pragma once
#include "kelui/CWnd.h"

class CTabCtrl : public CWnd {
public:
    int InsertItem(int index, const std::string& text);
    int GetItemCount() const { return static_cast<int>(control().items.size()); }
    int GetCurSel() const { return control().curSel; }
    int SetCurSel(int index);
    std::string GetItemText(int index) const;
    // The area below the tabs, in the control's client coordinates.
    CRect displayRect() const;
};
