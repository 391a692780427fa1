#pragma once
#include "kelui/CComboBox.h"
#include "kelui/CDialog.h"
#include "kelui/CEdit.h"

#include <string>
#include <vector>

// What the Access and Excel import dialogs share: the fields in a drop-down list, the
// name of the source column that feeds the current field (edited one field at a time,
// enabled only by name) and the read method, 0 in order or 1 by name.
class DialogImportPeers : public CDialog {
public:
    DialogImportPeers(DialogTemplate dialogTemplate, CWnd* parent);

    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* dx) override;

    CComboBox fieldCombo;
    CEdit peerEdit;
    std::string peerName;
    int fieldIndex = -1;
    int readMethod = -1;
    std::vector<std::string> fieldNames;
    std::vector<std::string> peerNames;

protected:
    // The fields listed, the first one current, its column shown.
    void showFields();
};
