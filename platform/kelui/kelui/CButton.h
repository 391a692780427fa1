#pragma once
#include "kelui/CWnd.h"
#include "kelui/WindowBackend.h"

enum : int { BST_UNCHECKED = 0, BST_CHECKED = 1 };

class CButton : public CWnd {
public:
    int GetCheck() const { return control().check; }
    void SetCheck(int check)
    {
        control().check = check;
        if (IsWindow())
            kel::ui::windowBackend().changed(*this, kel::ui::Change::Check);
    }
};
