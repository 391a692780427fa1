#pragma once
#include "kelui/WinDefs.h"

#include <string>

class CDialog;
class CWnd;

// The transfer between a dialog's controls and its variables: to the controls when
// not saving, back with validation when saving. A failed validation tells the user,
// puts the focus on the control and marks the exchange failed.
class CDataExchange {
public:
    CDataExchange(CDialog* dialog, bool save) : m_pDlgWnd(dialog), m_bSaveAndValidate(save) {}
    CWnd* PrepareCtrl(int id);
    void Fail(CWnd* control);
    bool failed() const { return m_failed; }

    CDialog* m_pDlgWnd;
    bool m_bSaveAndValidate;

private:
    bool m_failed = false;
};

void DDX_Text(CDataExchange* dx, int id, std::string& value);
// A whole number; "Please enter an integer." when the text is not one.
void DDX_Text(CDataExchange* dx, int id, int& value);
// A number; "Please enter a number." when the text is not one.
void DDX_Text(CDataExchange* dx, int id, double& value);
void DDX_Check(CDataExchange* dx, int id, int& value);
// Makes the dialog's control id the given object (once).
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
// An OLE date in a calendar or picker.
void DDX_DateTime(CDataExchange* dx, int id, double& value);
