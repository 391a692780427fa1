#pragma once
#include "objects/CListCtrlEx.h"

#include "kelui/CPropertyPage.h"

class CListCtrlExSheet;

// One page of a property sheet, showing the properties of one class.
class CListCtrlExPage : public CPropertyPage, public CListCtrlEx {
public:
    CListCtrlExPage();
    ~CListCtrlExPage() override;

    // Resource 139.
    static DialogTemplate resource();

    CWnd* listWindow() override { return this; }
    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CListCtrlExSheet* m_sheet = nullptr;
};
