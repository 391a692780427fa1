#include "dialogs/DialogImportPeers.h"

#include "dialogs/ImportDialogSupport.h"

namespace {
enum PeerControl : int { kPeerInOrder = 1009, kPeerByName = 1012, kPeerEdit = 1154, kPeerField = 1155 };
}

DialogImportPeers::DialogImportPeers(DialogTemplate dialogTemplate, CWnd* parent)
    : CDialog(std::move(dialogTemplate), parent)
{
}

void DialogImportPeers::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, kPeerField, fieldCombo);
    DDX_Control(dx, kPeerEdit, peerEdit);
    DDX_Text(dx, kPeerEdit, peerName);
    if (dx->m_bSaveAndValidate) {
        fieldIndex = fieldCombo.GetCurSel();
        readMethod = kel::flatfiles::checkedRadio(*this, {kPeerInOrder, kPeerByName});
    } else {
        fieldCombo.SetCurSel(fieldIndex);
        kel::flatfiles::checkRadio(*this, {kPeerInOrder, kPeerByName}, readMethod);
    }
}

void DialogImportPeers::showFields()
{
    for (const std::string& name : fieldNames)
        fieldCombo.AddString(name);
    peerNames.resize(fieldNames.size());
    fieldIndex = fieldNames.empty() ? -1 : 0;
    peerName = peerNames.empty() ? std::string() : peerNames[0];
    peerEdit.EnableWindow(readMethod != 0);
    UpdateData(false);
}

bool DialogImportPeers::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (id == kPeerField && code == CBN_SELCHANGE) {
        UpdateData(true);
        if (fieldIndex >= 0 && fieldIndex < static_cast<int>(peerNames.size()))
            peerName = peerNames[fieldIndex];
        UpdateData(false);
        return true;
    }
    if (id == kPeerEdit && code == EN_CHANGE) {
        UpdateData(true);
        if (fieldIndex >= 0 && fieldIndex < static_cast<int>(peerNames.size()))
            peerNames[fieldIndex] = peerName;
        return true;
    }
    if ((id == kPeerByName || id == kPeerInOrder) && code == BN_CLICKED) {
        kel::flatfiles::checkRadio(*this, {kPeerInOrder, kPeerByName}, id == kPeerByName ? 1 : 0);
        peerEdit.EnableWindow(id == kPeerByName);
        return true;
    }
    return CDialog::OnCommand(wParam, lParam);
}
