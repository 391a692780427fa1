#pragma once
#include "dialogs/DialogImportPeers.h"

#include <string>

// Tells how the columns of an Excel range feed the import's fields: the source (0 a
// worksheet name, 1 a named range, 2 a cell range), the read method (0 in order,
// 1 by name) and, by name, the column of each field.
class DialogImportExcel : public DialogImportPeers {
public:
    explicit DialogImportExcel(CWnd* parent = nullptr);
    static DialogTemplate resource();

    bool OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* dx) override;

    int sourceKind = -1;
    std::string sourceText;
};
