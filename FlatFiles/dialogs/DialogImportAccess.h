#pragma once
#include "dialogs/DialogImportPeers.h"

#include <string>

// Tells how the columns of an Access table feed the import's fields: the table, the
// read method (0 in order, 1 by name) and, by name, the column of each field.
class DialogImportAccess : public DialogImportPeers {
public:
    explicit DialogImportAccess(CWnd* parent = nullptr);
    static DialogTemplate resource();

    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* dx) override;

    std::string tableText;
};
