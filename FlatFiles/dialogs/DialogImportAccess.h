#pragma once
#include "kelui/CComboBox.h"
#include "kelui/CDialog.h"
#include "kelui/CEdit.h"

#include <string>
#include <vector>

// Tells how the columns of an Access table feed the import's fields: the table, the
// read method (0 in order, 1 by name) and, by name, the column of each field.
class DialogImportAccess : public CDialog {
public:
    explicit DialogImportAccess(CWnd* parent = nullptr);
    static DialogTemplate resource();

    bool OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* dx) override;

    CEdit peerEdit;
    CComboBox fieldCombo;
    std::string peerName;
    int fieldIndex = -1;
    int readMethod = -1;
    std::string tableText;
    std::vector<std::string> fieldNames;
    std::vector<std::string> peerNames;
};
