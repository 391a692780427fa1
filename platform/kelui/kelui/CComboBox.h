#pragma once
#include "kelui/CWnd.h"

enum : int { CB_ERR = -1 };

// A combo box: a list of texts, the chosen one and, for a drop-down combo, an edit text.
class CComboBox : public CWnd {
public:
    int AddString(const std::string& text);
    int InsertString(int index, const std::string& text);
    int DeleteString(int index);
    void ResetContent();
    int GetCount() const { return static_cast<int>(control().items.size()); }
    int GetCurSel() const { return control().curSel; }
    // Also shows the chosen text in the edit part; -1 empties it.
    int SetCurSel(int index);
    void GetLBText(int index, std::string& text) const;
    std::string GetLBText(int index) const;
    void SetEditSel(int start, int end);
    // As the user choosing an entry: the selection and text change, CBN_SELCHANGE follows.
    void choose(int index);
};
