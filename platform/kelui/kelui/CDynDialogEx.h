#pragma once
#include "kelui/CDialog.h"

#include <string>
#include <vector>

// A dialog assembled in memory from controls. Each control may be bound to a value
// that it shows when the dialog opens and writes back on OK: an "EDIT" or "STATIC" to
// a std::string, a "SysDateTimePick32" or "SysMonthCal32" to an OLE date (double), an
// auto check box to an int.
class CDynDialogEx : public CDialog {
public:
    explicit CDynDialogEx(CWnd* parent = nullptr);

    void SetWindowTitle(const std::string& title) { m_template.caption = title; }
    void SetFont(CFont* font);
    // rect in dialog units.
    void AddDlgControl(const std::string& className, const std::string& caption, DWORD style, DWORD exStyle,
                       const CRect& rect, void* data, UINT id);

    intptr_t DoModal() override;
    void DoDataExchange(CDataExchange* dx) override;

private:
    struct Binding {
        UINT id;
        std::string className;
        DWORD style;
        void* data;
    };
    std::vector<Binding> m_bindings;
};
