#pragma once
#include "objects/CListCtrlEx.h"

#include "kelui/CDialog.h"

// The single property dialog: the whole object in one grid, with OK, Cancel and the
// parameter-set commands.
class CListCtrlExDialog : public CDialog, public CListCtrlEx {
public:
    explicit CListCtrlExDialog(CWnd* parent = nullptr);
    ~CListCtrlExDialog() override;

    // Resource 138.
    static DialogTemplate resource();

    CWnd* listWindow() override { return this; }
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool PreTranslateKey(UINT message, int key) override;

    bool m_loadRequested = false;
    bool m_saveRequested = false;
    bool m_useFile = false;
    bool m_focusFirstText = false;
    bool m_resized = false;

private:
    void storeRect();
    void placeWindow();
};

// Places a property window as the next window should open, and centres it on the
// main window (or the desktop).
void placePropertyWindow(CWnd& window);
void centerOnMainWindow(CWnd& window);
