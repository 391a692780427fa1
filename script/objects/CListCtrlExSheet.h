#pragma once
#include "objects/CDlgItemResizer.h"

#include "kelui/CPropertySheet.h"

// The property sheet of an object split into classes: one page per class, OK that
// validates every page, and the parameter-set requests of the pages.
class CListCtrlExSheet : public CPropertySheet {
public:
    explicit CListCtrlExSheet(const std::string& caption, CWnd* parent = nullptr);

    bool OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool PreTranslateKey(UINT message, int key) override;

    bool m_useFile = false;
    bool m_loadRequested = false;
    bool m_saveRequested = false;
    bool m_resized = false;
    CRect m_pageRect;
    CRect m_clientRect;
    CDlgItemResizer m_resizer;

protected:
    void onOk() override;
    void onCancel() override;

private:
    void storeRect();
};
