#include "dialogs/DialogImportCol.h"

#include "dialogs/ImportDialogSupport.h"

#include "kelui/MessageBoxCodes.h"
#include "kelui/MessageBoxService.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using kel::flatfiles::kDialogChild;

namespace {

enum ColControl : int { kColPreview = 1008, kColField = 1010, kColPosition = 1011, kColLength = 1012, kColSelect = 1013 };
// The notification of an edit that loses the focus.
constexpr int kEditKillFocus = 0x0200;
constexpr int kPreviewLines = 10;
constexpr int kLineChars = 511;

const char* const kTensRuler =
    "         1         2         3         4         5         6         7         8         9          ";
const char* const kUnitsRuler =
    "1234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890";

// The field names that cannot be left without a length.
bool needsALength(const std::string& name)
{
    for (const char* required : {"IX (Column)", "IY (Row)", "IZ (Bench)", "X Coordinate", "Y Coordinate",
                                 "Z Coordinate", "Elevation"})
        if (name == required)
            return true;
    return false;
}

} // namespace

DialogTemplate DialogImportCol::resource()
{
    DialogTemplate t;
    t.caption = "File Format";
    t.cx = 300;
    t.cy = 171;
    t.fontFace = "MS Sans Serif";
    t.fontPoints = 8;
    t.items = {
        {"BUTTON", "OK", IDOK, CRect(243, 7, 293, 21), kDialogChild | BS_DEFPUSHBUTTON},
        {"BUTTON", "Cancel", IDCANCEL, CRect(243, 24, 293, 38), kDialogChild},
        {"STATIC", "Field Name", 0xFFFF, CRect(7, 9, 50, 19), WS_CHILD | WS_VISIBLE},
        {"COMBOBOX", "", kColField, CRect(52, 7, 150, 80), kDialogChild | CBS_DROPDOWNLIST | WS_VSCROLL},
        {"STATIC", "Position", 0xFFFF, CRect(7, 26, 50, 36), WS_CHILD | WS_VISIBLE},
        {"EDIT", "", kColPosition, CRect(52, 24, 90, 36), kDialogChild | WS_BORDER},
        {"STATIC", "Length", 0xFFFF, CRect(100, 26, 130, 36), WS_CHILD | WS_VISIBLE},
        {"EDIT", "", kColLength, CRect(132, 24, 170, 36), kDialogChild | WS_BORDER},
        {"BUTTON", "&Select", kColSelect, CRect(180, 24, 230, 38), kDialogChild},
        {"EDIT", "", kColPreview, CRect(7, 44, 293, 164),
         kDialogChild | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL},
    };
    return t;
}

DialogImportCol::DialogImportCol(CWnd* parent)
    : CDialog(resource(), parent)
{
}

std::string DialogImportCol::buildPreview(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return {};
    std::vector<std::string> lines;
    char buffer[kLineChars + 1];
    for (int i = 0; i < kPreviewLines; ++i) {
        if (!std::fgets(buffer, sizeof buffer, file)) {
            lines.emplace_back();
            continue;
        }
        std::string line(buffer);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        lines.push_back(line);
    }
    std::fclose(file);
    const size_t ruler = std::clamp<size_t>(lines.front().size(), 50, 100);
    std::string preview;
    preview += std::string(kTensRuler).substr(0, ruler) + "\r\n";
    preview += std::string(kUnitsRuler).substr(0, ruler) + "\r\n";
    for (const std::string& line : lines)
        preview += line + "\r\n";
    return preview;
}

void DialogImportCol::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, kColField, fieldCombo);
    DDX_Control(dx, kColPreview, previewEdit);
    DDX_Text(dx, kColPreview, previewText);
    DDX_Text(dx, kColPosition, currentPosition);
    DDX_Text(dx, kColLength, currentLength);
    if (dx->m_bSaveAndValidate)
        fieldIndex = fieldCombo.GetCurSel();
    else
        fieldCombo.SetCurSel(fieldIndex);
}

bool DialogImportCol::OnInitDialog()
{
    CDialog::OnInitDialog();
    LOGFONTW font{};
    font.lfHeight = 10;
    font.lfFaceName = "Courier";
    m_previewFont.CreateFontIndirect(&font);
    previewEdit.SetFont(&m_previewFont);
    std::FILE* probe = std::fopen(filePath.c_str(), "rb");
    if (!probe)
        return true;
    std::fclose(probe);
    m_previewShown = true;
    previewText = buildPreview(filePath);
    fieldPositions.resize(fieldNames.size(), 1);
    fieldLengths.resize(fieldNames.size(), 0);
    for (const std::string& name : fieldNames)
        fieldCombo.AddString(name);
    fieldIndex = fieldNames.empty() ? -1 : 0;
    showCurrent();
    return true;
}

void DialogImportCol::showCurrent()
{
    if (fieldIndex >= 0 && fieldIndex < static_cast<int>(fieldNames.size())) {
        currentPosition = fieldPositions[fieldIndex];
        currentLength = fieldLengths[fieldIndex];
    }
    UpdateData(false);
}

void DialogImportCol::storeCurrent()
{
    const int selected = fieldCombo.GetCurSel();
    if (selected < 0 || selected >= static_cast<int>(fieldNames.size()))
        return;
    fieldPositions[selected] = currentPosition;
    fieldLengths[selected] = currentLength;
}

void DialogImportCol::recordSelection()
{
    int start = 0;
    int end = 0;
    previewEdit.GetSel(start, end);
    const std::string text = previewEdit.GetWindowText();
    auto column = [&text](int at) {
        const size_t lineStart = text.rfind('\n', at > 0 ? static_cast<size_t>(at - 1) : 0);
        const int first = at == 0 || lineStart == std::string::npos ? 0 : static_cast<int>(lineStart) + 1;
        return at - first;
    };
    selectionStart = column(start);
    selectionEnd = column(end);
}

void DialogImportCol::selectFromPreview()
{
    if (selectionEnd <= selectionStart)
        return;
    currentLength = selectionEnd - selectionStart;
    currentPosition = selectionStart + 1;
    fieldIndex = fieldCombo.GetCurSel();
    storeCurrent();
    fieldCombo.SetFocus();
    UpdateData(false);
}

bool DialogImportCol::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (id == kColField && code == CBN_SELCHANGE) {
        fieldIndex = fieldCombo.GetCurSel();
        showCurrent();
        return true;
    }
    if ((id == kColPosition || id == kColLength) && code == kEditKillFocus) {
        if (UpdateData(true))
            storeCurrent();
        return true;
    }
    if (id == kColPreview && code == kEditKillFocus) {
        recordSelection();
        return true;
    }
    if (id == kColSelect && code == BN_CLICKED) {
        selectFromPreview();
        return true;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void DialogImportCol::OnOK()
{
    if (fieldNames.empty() || !m_previewShown) {
        EndDialog(IDOK);
        return;
    }
    for (int i = 0; i < fieldCombo.GetCount(); ++i) {
        const std::string name = fieldCombo.GetLBText(i);
        if (i < static_cast<int>(fieldLengths.size()) && fieldLengths[i] == 0 && needsALength(name)) {
            kel::ui::MessageBoxRequest box;
            box.text = name + " must have length > 0";
            box.style = kel::ui::buttonSetStyle(kel::ui::BU_OK);
            kel::ui::MessageBoxService::show(box);
            return;
        }
    }
    EndDialog(IDOK);
}
