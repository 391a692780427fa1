#pragma once
#include "kelui/CDialog.h"

// The modal go-to-line dialog: one line number.
class CGotoLineDlg : public CDialog {
public:
    enum : UINT { IDC_LINE = 1006 };
    explicit CGotoLineDlg(CWnd* parent = nullptr);
    static DialogTemplate resource();
    void DoDataExchange(CDataExchange* dx) override;

    int line = 0;
};
