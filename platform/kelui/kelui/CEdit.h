#pragma once
#include "kelui/CWnd.h"

class CEdit : public CWnd {
public:
    // Selects characters start to end (-1: to the end); (-1, 0) removes the selection.
    void SetSel(int start, int end, bool noScroll = false);
    void GetSel(int& start, int& end) const;
    int GetWindowTextLength() const { return static_cast<int>(GetWindowText().size()); }
};
