#pragma once
#include "kelui/CComboBox.h"
#include "kelui/CDialog.h"
#include "kelui/CEdit.h"

#include <string>
#include <vector>

// Tells how the columns of an Excel range feed the import's fields: the source (0 a
// worksheet name, 1 a named range, 2 a cell range), the read method (0 in order,
// 1 by name) and, by name, the column of each field.
class DialogImportExcel : public CDialog {
public:
    explicit DialogImportExcel(CWnd* parent = nullptr);
    static DialogTemplate resource();

    bool OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* dx) override;

    CComboBox fieldCombo;
    CEdit peerEdit;
    std::string peerName;
    int readMethod = -1;
    int fieldIndex = -1;
    int sourceKind = -1;
    std::string sourceText;
    std::vector<std::string> fieldNames;
    std::vector<std::string> peerNames;
};
