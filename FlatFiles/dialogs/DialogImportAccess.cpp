#include "dialogs/DialogImportAccess.h"

#include "dialogs/ImportDialogSupport.h"

#include <algorithm>

using kel::flatfiles::kDialogChild;
using kel::flatfiles::kRadioButtonStyle;

namespace {
enum AccessControl : int { kAccessTable = 1008, kAccessInOrder = 1009, kAccessByName = 1012, kAccessPeer = 1154, kAccessField = 1155 };
}

DialogTemplate DialogImportAccess::resource()
{
    DialogTemplate t;
    t.caption = "Import  Data from Access Database";
    t.cx = 271;
    t.cy = 120;
    t.fontFace = "MS Sans Serif";
    t.fontPoints = 8;
    t.items = {
        {"BUTTON", "OK", IDOK, CRect(214, 7, 264, 21), kDialogChild | BS_DEFPUSHBUTTON},
        {"BUTTON", "Cancel", IDCANCEL, CRect(214, 24, 264, 38), kDialogChild},
        {"BUTTON", "Table Name", 0xFFFF, CRect(7, 7, 200, 45), WS_CHILD | WS_VISIBLE},
        {"STATIC", "For Excel Sheet Use $ at the end. ex: DATA$", 0xFFFF, CRect(14, 17, 195, 27), WS_CHILD | WS_VISIBLE},
        {"EDIT", "", kAccessTable, CRect(14, 28, 195, 40), kDialogChild | WS_BORDER},
        {"BUTTON", "Select Read Method", 0xFFFF, CRect(7, 50, 200, 70), WS_CHILD | WS_VISIBLE},
        {"BUTTON", "In order", kAccessInOrder, CRect(14, 58, 80, 68), kDialogChild | kRadioButtonStyle},
        {"BUTTON", "By name", kAccessByName, CRect(90, 58, 160, 68), kDialogChild | kRadioButtonStyle},
        {"STATIC", "Field name", 0xFFFF, CRect(7, 78, 60, 88), WS_CHILD | WS_VISIBLE},
        {"COMBOBOX", "", kAccessField, CRect(62, 76, 200, 140), kDialogChild | CBS_DROPDOWNLIST | WS_VSCROLL},
        {"STATIC", "Column name", 0xFFFF, CRect(7, 96, 60, 106), WS_CHILD | WS_VISIBLE},
        {"EDIT", "", kAccessPeer, CRect(62, 94, 200, 106), kDialogChild | WS_BORDER | WS_DISABLED},
    };
    return t;
}

DialogImportAccess::DialogImportAccess(CWnd* parent)
    : CDialog(resource(), parent)
{
}

void DialogImportAccess::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, kAccessPeer, peerEdit);
    DDX_Control(dx, kAccessField, fieldCombo);
    DDX_Text(dx, kAccessPeer, peerName);
    DDX_Text(dx, kAccessTable, tableText);
    if (dx->m_bSaveAndValidate) {
        fieldIndex = fieldCombo.GetCurSel();
        readMethod = kel::flatfiles::checkedRadio(*this, {kAccessInOrder, kAccessByName});
    } else {
        fieldCombo.SetCurSel(fieldIndex);
        kel::flatfiles::checkRadio(*this, {kAccessInOrder, kAccessByName}, readMethod);
    }
}

bool DialogImportAccess::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (const std::string& name : fieldNames)
        fieldCombo.AddString(name);
    peerNames.resize(fieldNames.size());
    if (std::all_of(peerNames.begin(), peerNames.end(), [](const std::string& p) { return p.empty(); }))
        peerNames = fieldNames;
    fieldIndex = fieldNames.empty() ? -1 : 0;
    peerName = peerNames.empty() ? std::string() : peerNames[0];
    peerEdit.EnableWindow(readMethod != 0);
    UpdateData(false);
    return true;
}

bool DialogImportAccess::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (id == kAccessField && code == CBN_SELCHANGE) {
        UpdateData(true);
        if (fieldIndex >= 0 && fieldIndex < static_cast<int>(peerNames.size()))
            peerName = peerNames[fieldIndex];
        UpdateData(false);
        return true;
    }
    if (id == kAccessPeer && code == EN_CHANGE) {
        UpdateData(true);
        if (fieldIndex >= 0 && fieldIndex < static_cast<int>(peerNames.size()))
            peerNames[fieldIndex] = peerName;
        return true;
    }
    if ((id == kAccessByName || id == kAccessInOrder) && code == BN_CLICKED) {
        kel::flatfiles::checkRadio(*this, {kAccessInOrder, kAccessByName}, id == kAccessByName ? 1 : 0);
        peerEdit.EnableWindow(id == kAccessByName);
        return true;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void DialogImportAccess::OnOK()
{
    UpdateData(true);
    if (tableText.empty())
        return;
    EndDialog(IDOK);
}
