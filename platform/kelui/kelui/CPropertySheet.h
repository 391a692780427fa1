#pragma once
#include "kelui/CButton.h"
#include "kelui/CFont.h"
#include "kelui/CTabCtrl.h"
#include "kelui/CWnd.h"

#include <string>
#include <vector>

class CPropertyPage;

enum : DWORD { PSH_NOAPPLYNOW = 0x00000080 };
enum : int { PSBTN_OK = 1, PSBTN_CANCEL = 2 };
// The id of the sheet's tab control.
enum : UINT { AFX_IDC_TAB_CONTROL = 0x3020 };

// A modal property sheet: a tab per page, the active page below the tabs, OK and
// Cancel at the bottom right.
class CPropertySheet : public CWnd {
public:
    struct Header {
        DWORD dwFlags = 0;
    };

    explicit CPropertySheet(const std::string& caption = {}, CWnd* parent = nullptr);
    ~CPropertySheet() override;

    void AddPage(CPropertyPage* page);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int index) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const { return m_active; }
    bool SetActivePage(int index);
    CTabCtrl* GetTabControl() { return &m_tab; }
    // As if the user pressed the button.
    void PressButton(int button);

    virtual intptr_t DoModal();
    void EndDialog(int result);
    bool isEnded() const { return m_ended; }

    virtual bool OnInitDialog();
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    Header m_psh;

protected:
    // The default OK: the active page is left, then the sheet ends with IDOK.
    virtual void onOk();
    virtual void onCancel();

    std::string m_caption;
    CWnd* m_parentWnd = nullptr;
    std::vector<CPropertyPage*> m_pages;
    int m_active = -1;
    CTabCtrl m_tab;
    CButton m_ok;
    CButton m_cancel;
    CFont m_font;
    bool m_ended = false;
    int m_result = 0;
};
