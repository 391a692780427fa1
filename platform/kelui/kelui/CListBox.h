#pragma once
#include "kelui/CWnd.h"

enum : int { LB_ERR = -1 };

class CListBox : public CWnd {
public:
    int AddString(const std::string& text);
    int InsertString(int index, const std::string& text);
    int DeleteString(int index);
    void ResetContent();
    int GetCount() const { return static_cast<int>(control().items.size()); }
    int GetCurSel() const { return control().curSel; }
    int SetCurSel(int index);
    void GetText(int index, std::string& text) const;
};
