#include "dialogs/DialogImportExcel.h"

#include "dialogs/ImportDialogSupport.h"

using kel::flatfiles::kDialogChild;
using kel::flatfiles::kRadioButtonStyle;

namespace {
enum ExcelControl : int {
    kExcelSource = 1008,
    kExcelInOrder = 1009,
    kExcelByName = 1012,
    kExcelPeer = 1154,
    kExcelField = 1155,
    kExcelSheet = 1157,
    kExcelRangeName = 1158,
    kExcelCells = 1159,
};
}

DialogTemplate DialogImportExcel::resource()
{
    DialogTemplate t;
    t.caption = "Import  Data from Excel workbooks";
    t.cx = 271;
    t.cy = 145;
    t.fontFace = "MS Sans Serif";
    t.fontPoints = 8;
    t.items = {
        {"BUTTON", "OK", IDOK, CRect(214, 7, 264, 21), kDialogChild | BS_DEFPUSHBUTTON},
        {"BUTTON", "Cancel", IDCANCEL, CRect(214, 24, 264, 38), kDialogChild},
        {"BUTTON", "Select Data Source", 0xFFFF, CRect(7, 7, 200, 70), WS_CHILD | WS_VISIBLE},
        {"EDIT", "", kExcelSource, CRect(14, 17, 195, 29), kDialogChild | WS_BORDER},
        {"BUTTON", "Worksheet name", kExcelSheet, CRect(14, 32, 120, 42), kDialogChild | kRadioButtonStyle},
        {"BUTTON", "Named range", kExcelRangeName, CRect(14, 43, 120, 53), kDialogChild | kRadioButtonStyle},
        {"BUTTON", "Cell range (e.g. A1:F19)", kExcelCells, CRect(14, 54, 150, 64), kDialogChild | kRadioButtonStyle},
        {"STATIC", "Note: the first line of your data source must contain the appropriate field names", 0xFFFF,
         CRect(7, 73, 264, 83), WS_CHILD | WS_VISIBLE},
        {"BUTTON", "Select Read Method", 0xFFFF, CRect(7, 86, 200, 106), WS_CHILD | WS_VISIBLE},
        {"BUTTON", "In order", kExcelInOrder, CRect(14, 94, 80, 104), kDialogChild | kRadioButtonStyle},
        {"BUTTON", "By name", kExcelByName, CRect(90, 94, 160, 104), kDialogChild | kRadioButtonStyle},
        {"STATIC", "Field name", 0xFFFF, CRect(7, 112, 60, 122), WS_CHILD | WS_VISIBLE},
        {"COMBOBOX", "", kExcelField, CRect(62, 110, 200, 170), kDialogChild | CBS_DROPDOWNLIST | WS_VSCROLL},
        {"STATIC", "Column name", 0xFFFF, CRect(7, 128, 60, 138), WS_CHILD | WS_VISIBLE},
        {"EDIT", "", kExcelPeer, CRect(62, 126, 200, 138), kDialogChild | WS_BORDER | WS_DISABLED},
    };
    return t;
}

DialogImportExcel::DialogImportExcel(CWnd* parent)
    : DialogImportPeers(resource(), parent)
{
}

void DialogImportExcel::DoDataExchange(CDataExchange* dx)
{
    DialogImportPeers::DoDataExchange(dx);
    DDX_Text(dx, kExcelSource, sourceText);
    if (dx->m_bSaveAndValidate)
        sourceKind = kel::flatfiles::checkedRadio(*this, {kExcelSheet, kExcelRangeName, kExcelCells});
    else
        kel::flatfiles::checkRadio(*this, {kExcelSheet, kExcelRangeName, kExcelCells}, sourceKind);
}

bool DialogImportExcel::OnInitDialog()
{
    CDialog::OnInitDialog();
    showFields();
    return true;
}

bool DialogImportExcel::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    if ((id == kExcelSheet || id == kExcelRangeName || id == kExcelCells) && HIWORD(wParam) == BN_CLICKED) {
        kel::flatfiles::checkRadio(*this, {kExcelSheet, kExcelRangeName, kExcelCells}, id - kExcelSheet);
        return true;
    }
    return DialogImportPeers::OnCommand(wParam, lParam);
}

void DialogImportExcel::OnOK()
{
    UpdateData(true);
    if (sourceText.empty())
        return;
    EndDialog(IDOK);
}
