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
    : DialogImportPeers(resource(), parent)
{
}

void DialogImportAccess::DoDataExchange(CDataExchange* dx)
{
    DialogImportPeers::DoDataExchange(dx);
    DDX_Text(dx, kAccessTable, tableText);
}

bool DialogImportAccess::OnInitDialog()
{
    CDialog::OnInitDialog();
    peerNames.resize(fieldNames.size());
    if (std::all_of(peerNames.begin(), peerNames.end(), [](const std::string& p) { return p.empty(); }))
        peerNames = fieldNames;
    showFields();
    return true;
}

void DialogImportAccess::OnOK()
{
    UpdateData(true);
    if (tableText.empty())
        return;
    EndDialog(IDOK);
}
