#pragma once
#include "kelui/CFont.h"
#include "kelui/CWnd.h"

#include <memory>
#include <string>
#include <vector>

class CDataExchange;

// One control of a dialog template; the rectangle is in dialog units.
struct DialogItem {
    std::string className;
    std::string text;
    UINT id = 0;
    CRect rect;
    DWORD style = WS_CHILD | WS_VISIBLE;
    DWORD exStyle = 0;
};

// A dialog resource: caption, size in dialog units, font and controls.
struct DialogTemplate {
    std::string caption;
    int cx = 0;
    int cy = 0;
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    std::string fontFace = "MS Shell Dlg";
    int fontPoints = 8;
    std::vector<DialogItem> items;
};

// A dialog built from a template: modal (DoModal) or a child window (Create).
class CDialog : public CWnd {
public:
    CDialog();
    explicit CDialog(DialogTemplate dialogTemplate, CWnd* parent = nullptr);
    ~CDialog() override;

    void setTemplate(DialogTemplate dialogTemplate) { m_template = std::move(dialogTemplate); }
    const DialogTemplate& dialogTemplate() const { return m_template; }
    void setParentWindow(CWnd* parent) { m_parentWnd = parent; }

    // Runs the dialog; the end code (IDOK, IDCANCEL, ...), -1 when it cannot be made.
    virtual intptr_t DoModal();
    // Makes the dialog a child window of parent (property pages).
    bool CreateChild(CWnd* parent);
    void EndDialog(int result);
    bool isEnded() const { return m_ended; }
    int result() const { return m_result; }

    virtual bool OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* dx);
    bool UpdateData(bool save = true);
    // Dialog units to pixels of the template's font.
    void MapDialogRect(CRect* rect) const;
    static CRect mapDialogRect(const CRect& rect);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    // Creates the dialog window and its controls and sends WM_INITDIALOG.
    bool createFromTemplate(CWnd* parent, DWORD style);
    // A control object of the class's kind (CButton for "BUTTON", ...).
    static std::unique_ptr<CWnd> makeControl(const std::string& className);

    DialogTemplate m_template;
    CWnd* m_parentWnd = nullptr;
    CFont m_dialogFont;
    std::vector<std::unique_ptr<CWnd>> m_items;
    bool m_ended = false;
    int m_result = 0;
};
