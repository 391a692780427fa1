#include "dialogs/DialogColumnsSelector.h"

#include "templates/KelUserFlatFile.h"

#include "kelplat/Paths.h"
#include "kelplat/Shell.h"
#include "kelui/MessageBoxCodes.h"
#include "kelui/MessageBoxService.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <utility>

namespace {

constexpr DWORD kSelectorChild = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kSelectorHidden = WS_CHILD | WS_TABSTOP;

enum SelectorControl : int {
    kSelectorLeftList = 1002,
    kSelectorRightButton = 1003,
    kSelectorLeftButton = 1004,
    kSelectorOutputList = 1005,
    kSelectorUpButton = 1006,
    kSelectorDownButton = 1007,
    kSelectorDelimiterLabel = 1000,
    kSelectorDelimiterEdit = 1152,
    kSelectorDelimiterHint = 1001,
    kSelectorTableLabel = 1010,
    kSelectorTableEdit = 1009,
    kSelectorLengthLabel = 1008,
    kSelectorLengthEdit = 1013,
    kSelectorDecimalsLabel = 1011,
    kSelectorDecimalsEdit = 1014,
    kSelectorPositionLabel = 1016,
    kSelectorPositionEdit = 1015,
    kSelectorViewButton = 1017,
};

void showSelectorItem(CWnd& dialog, int id, bool enable)
{
    if (CWnd* item = dialog.GetDlgItem(id)) {
        item->ShowWindow(SW_SHOW);
        item->EnableWindow(enable);
    }
}

void enableSelectorItem(CWnd& dialog, int id, bool enable)
{
    if (CWnd* item = dialog.GetDlgItem(id))
        item->EnableWindow(enable);
}

} // namespace

DialogTemplate DialogColumnsSelector::resource()
{
    DialogTemplate t;
    t.caption = "Select columns";
    t.cx = 339;
    t.cy = 185;
    t.fontFace = "MS Sans Serif";
    t.fontPoints = 8;
    const DWORD list = kSelectorChild | WS_BORDER | WS_VSCROLL;
    t.items = {
        {"BUTTON", "OK", IDOK, CRect(282, 7, 332, 21), kSelectorChild | BS_DEFPUSHBUTTON},
        {"BUTTON", "Cancel", IDCANCEL, CRect(282, 24, 332, 38), kSelectorChild},
        {"STATIC", "Fields not to be exported :", 0xFFFF, CRect(7, 7, 110, 15), WS_CHILD | WS_VISIBLE},
        {"LISTBOX", "", kSelectorLeftList, CRect(7, 17, 110, 130), list},
        {"BUTTON", ">>>", kSelectorRightButton, CRect(116, 40, 150, 54), kSelectorChild | WS_DISABLED},
        {"BUTTON", "<<<", kSelectorLeftButton, CRect(116, 60, 150, 74), kSelectorChild | WS_DISABLED},
        {"STATIC", "Fields to be exported :", 0xFFFF, CRect(156, 7, 259, 15), WS_CHILD | WS_VISIBLE},
        {"LISTBOX", "", kSelectorOutputList, CRect(156, 17, 259, 130), list},
        {"BUTTON", "+", kSelectorUpButton, CRect(262, 50, 276, 64), kSelectorChild | WS_DISABLED},
        {"BUTTON", "-", kSelectorDownButton, CRect(262, 68, 276, 82), kSelectorChild | WS_DISABLED},
        {"STATIC", "Field delimiter", kSelectorDelimiterLabel, CRect(7, 140, 60, 150), WS_CHILD},
        {"EDIT", "", kSelectorDelimiterEdit, CRect(62, 138, 80, 150), kSelectorHidden | WS_BORDER},
        {"STATIC", "('S' for 'space' and 'T' for 'tab') ", kSelectorDelimiterHint, CRect(84, 140, 220, 150), WS_CHILD},
        {"STATIC", "Table name", kSelectorTableLabel, CRect(7, 158, 60, 168), WS_CHILD},
        {"EDIT", "", kSelectorTableEdit, CRect(62, 156, 160, 168), kSelectorHidden | WS_BORDER},
        {"STATIC", "Field length", kSelectorLengthLabel, CRect(156, 136, 205, 146), WS_CHILD},
        {"EDIT", "", kSelectorLengthEdit, CRect(207, 134, 240, 146), kSelectorHidden | WS_BORDER},
        {"STATIC", "Decimals", kSelectorDecimalsLabel, CRect(156, 150, 205, 160), WS_CHILD},
        {"EDIT", "", kSelectorDecimalsEdit, CRect(207, 148, 240, 160), kSelectorHidden | WS_BORDER | WS_DISABLED},
        {"STATIC", "Field position", kSelectorPositionLabel, CRect(156, 164, 205, 174), WS_CHILD},
        {"EDIT", "", kSelectorPositionEdit, CRect(207, 162, 240, 174), kSelectorHidden | WS_BORDER},
        {"BUTTON", "View Format", kSelectorViewButton, CRect(282, 164, 332, 178), kSelectorChild},
    };
    return t;
}

DialogColumnsSelector::DialogColumnsSelector(CWnd* parent)
    : CDialog(resource(), parent)
{
    m_left.setSorted(true);
}

// ---- Members by name ------------------------------------------------------------------------

int DialogColumnsSelector::memberOf(const std::string& name) const
{
    for (int32_t i = 0; i < memberCount; ++i)
        if (names[i] == name)
            return i;
    return -1;
}

int32_t DialogColumnsSelector::lengthOf(const std::string& name) const
{
    const int i = memberOf(name);
    return i < 0 ? 0 : lengths[i];
}

int32_t DialogColumnsSelector::positionOf(const std::string& name) const
{
    const int i = memberOf(name);
    return i < 0 ? 0 : positions[i];
}

int32_t DialogColumnsSelector::decimalsOf(const std::string& name) const
{
    const int i = memberOf(name);
    return i < 0 ? 0 : decimals[i];
}

int32_t DialogColumnsSelector::typeOf(const std::string& name) const
{
    const int i = memberOf(name);
    return i < 0 ? 0 : types[i];
}

void DialogColumnsSelector::setLength(const std::string& name, int32_t value)
{
    for (int32_t i = 0; i < memberCount; ++i)
        if (names[i] == name)
            lengths[i] = value;
}

void DialogColumnsSelector::setPosition(const std::string& name, int32_t value)
{
    for (int32_t i = 0; i < memberCount; ++i)
        if (names[i] == name)
            positions[i] = value;
}

void DialogColumnsSelector::setDecimals(const std::string& name, int32_t value)
{
    for (int32_t i = 0; i < memberCount; ++i)
        if (names[i] == name)
            decimals[i] = value;
}

// ---- Opening ----------------------------------------------------------------------------------

bool DialogColumnsSelector::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_showing = true;
    memberCount = std::clamp<int32_t>(memberCount, 0, static_cast<int32_t>(names.size()));
    order.resize(memberCount, -1);
    types.resize(memberCount, 1);
    decimals.resize(memberCount, 0);
    lengths.resize(memberCount, 0);
    positions.resize(memberCount, 1);
    m_left.SubclassDlgItem(kSelectorLeftList, this);
    m_output.SubclassDlgItem(kSelectorOutputList, this);
    SetWindowText(title);
    if (fileType == 1) {
        for (int id : {kSelectorLengthLabel, kSelectorLengthEdit, kSelectorPositionLabel, kSelectorPositionEdit, kSelectorDecimalsLabel, kSelectorDecimalsEdit})
            showSelectorItem(*this, id, false);
    } else if (fileType == 2) {
        for (int id : {kSelectorDelimiterLabel, kSelectorDelimiterEdit, kSelectorDelimiterHint, kSelectorDecimalsLabel})
            showSelectorItem(*this, id, true);
        showSelectorItem(*this, kSelectorDecimalsEdit, false);
        const std::string shown = delimiter == '\t' ? "T" : delimiter == ' ' ? "S" : std::string(1, delimiter);
        SetDlgItemText(kSelectorDelimiterEdit, shown);
    } else if (fileType > 2) {
        showSelectorItem(*this, kSelectorTableLabel, true);
        showSelectorItem(*this, kSelectorTableEdit, true);
        m_tableText = tableName;
        SetDlgItemText(kSelectorTableEdit, tableName);
    }
    std::vector<std::string> places(memberCount);
    std::vector<bool> taken(memberCount, false);
    for (int32_t j = 0; j < memberCount; ++j) {
        const auto place = std::find(order.begin(), order.end(), j);
        if (place == order.end()) {
            m_left.addEntry(names[j]);
            continue;
        }
        const auto k = static_cast<size_t>(place - order.begin());
        places[k] = names[j];
        taken[k] = true;
    }
    for (int32_t k = 0; k < memberCount; ++k)
        if (taken[k])
            m_output.addEntry(places[k]);
    if (fileType == 1)
        sortByPosition({});
    m_position = 1;
    m_decimals = 0;
    m_length = 0;
    showValues();
    m_showing = false;
    return true;
}

// ---- Lists --------------------------------------------------------------------------------------

void DialogColumnsSelector::sortByPosition(const std::string& selectName)
{
    std::vector<std::pair<int32_t, std::string>> entries;
    for (int i = 0; i < m_output.GetCount(); ++i) {
        const std::string name = m_output.entryText(i);
        entries.emplace_back(positionOf(name), name);
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    m_output.clearEntries();
    for (const auto& entry : entries) {
        const int at = m_output.addEntry(entry.second);
        if (!selectName.empty() && entry.second == selectName) {
            m_output.SetSel(at, true);
            m_output.setCurrentEntry(at);
        }
    }
}

void DialogColumnsSelector::renumberPositions()
{
    int32_t running = 1;
    for (int i = 0; i < m_output.GetCount(); ++i) {
        const std::string name = m_output.entryText(i);
        setPosition(name, running);
        running += lengthOf(name) + separatorCount;
    }
}

void DialogColumnsSelector::enableLayoutEdits(bool enable)
{
    for (int id : {kSelectorLeftButton, kSelectorDecimalsEdit, kSelectorDecimalsLabel, kSelectorLengthEdit, kSelectorLengthLabel, kSelectorPositionEdit,
                   kSelectorPositionLabel})
        enableSelectorItem(*this, id, enable);
}

void DialogColumnsSelector::showValues()
{
    const bool before = m_showing;
    m_showing = true;
    SetDlgItemText(kSelectorPositionEdit, std::to_string(m_position));
    SetDlgItemText(kSelectorDecimalsEdit, std::to_string(m_decimals));
    SetDlgItemText(kSelectorLengthEdit, std::to_string(m_length));
    m_showing = before;
}

void DialogColumnsSelector::updateUpDown()
{
    const int current = m_output.currentEntry();
    if (current < 0) {
        enableSelectorItem(*this, kSelectorUpButton, false);
        enableSelectorItem(*this, kSelectorDownButton, false);
        return;
    }
    enableSelectorItem(*this, kSelectorUpButton, current > 0);
    enableSelectorItem(*this, kSelectorDownButton, current < m_output.GetCount() - 1);
}

void DialogColumnsSelector::moveRight()
{
    for (int index : m_left.GetSelItems())
        m_output.addEntry(m_left.entryText(index));
    const std::vector<int> moved = m_left.GetSelItems();
    for (auto it = moved.rbegin(); it != moved.rend(); ++it)
        m_left.deleteEntry(*it);
    updateUpDown();
    if (fileType == 1) {
        sortByPosition({});
        enableLayoutEdits(false);
        m_position = 1;
        m_decimals = 0;
        m_length = 0;
        showValues();
    }
    enableSelectorItem(*this, kSelectorRightButton, false);
}

void DialogColumnsSelector::moveLeft()
{
    const std::vector<int> moved = m_output.GetSelItems();
    for (int index : moved)
        m_left.addEntry(m_output.entryText(index));
    for (auto it = moved.rbegin(); it != moved.rend(); ++it)
        m_output.deleteEntry(*it);
    updateUpDown();
    enableLayoutEdits(false);
    m_position = 1;
    m_decimals = 0;
    m_length = 0;
    showValues();
}

void DialogColumnsSelector::moveCurrent(int by)
{
    const int current = m_output.currentEntry();
    const int target = current + by;
    if (current < 0 || target < 0 || target >= m_output.GetCount())
        return;
    const std::string text = m_output.entryText(current);
    m_output.deleteEntry(current);
    m_output.insertEntry(target, text);
    m_output.SetSel(-1, false);
    m_output.SetSel(target, true);
    m_output.setCurrentEntry(target);
    updateUpDown();
    if (fileType == 1) {
        renumberPositions();
        outputSelectionChanged();
    }
}

void DialogColumnsSelector::outputSelectionChanged()
{
    const std::vector<int> selected = m_output.GetSelItems();
    enableLayoutEdits(!selected.empty());
    for (int index : selected) {
        const std::string name = m_output.entryText(index);
        m_length = lengthOf(name);
        m_position = positionOf(name);
        if (typeOf(name) == 3) {
            m_decimals = decimalsOf(name);
        } else {
            enableSelectorItem(*this, kSelectorDecimalsEdit, false);
            enableSelectorItem(*this, kSelectorDecimalsLabel, false);
            m_decimals = 0;
        }
    }
    updateUpDown();
    showValues();
}

void DialogColumnsSelector::leftSelectionChanged()
{
    enableSelectorItem(*this, kSelectorRightButton, m_left.GetSelCount() > 0);
}

// ---- Edits ------------------------------------------------------------------------------------

bool DialogColumnsSelector::takeNumber(int id, int low, int high, int32_t* value)
{
    const std::string text = GetDlgItemText(id);
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || number < low || number > high) {
        kel::ui::MessageBoxRequest box;
        box.text = "Please enter an integer between " + std::to_string(low) + " and " + std::to_string(high) + ".";
        box.style = kel::ui::messageStyle(kel::ui::BU_OK, kel::ui::IC_WARNING, false);
        kel::ui::MessageBoxService::show(box);
        return false;
    }
    *value = static_cast<int32_t>(number);
    return true;
}

void DialogColumnsSelector::editChanged(int id)
{
    if (m_showing)
        return;
    const std::vector<int> selected = m_output.GetSelItems();
    switch (id) {
    case kSelectorLengthEdit:
        if (!takeNumber(id, 0, 300, &m_length))
            return;
        for (int index : selected)
            setLength(m_output.entryText(index), m_length);
        break;
    case kSelectorDecimalsEdit:
        if (!takeNumber(id, 0, 15, &m_decimals))
            return;
        for (int index : selected)
            setDecimals(m_output.entryText(index), m_decimals);
        break;
    case kSelectorPositionEdit: {
        if (!takeNumber(id, 1, 10000, &m_position))
            return;
        std::vector<std::string> changed;
        for (int index : selected)
            changed.push_back(m_output.entryText(index));
        for (const std::string& name : changed) {
            setPosition(name, m_position);
            if (fileType == 1)
                sortByPosition(name);
        }
        break;
    }
    case kSelectorTableEdit: {
        const std::string text = GetDlgItemText(kSelectorTableEdit);
        if (text.empty()) {
            m_showing = true;
            SetDlgItemText(kSelectorTableEdit, m_tableText);
            m_showing = false;
        } else {
            m_tableText = text;
        }
        break;
    }
    default:
        break;
    }
}

bool DialogColumnsSelector::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (code == BN_CLICKED) {
        switch (id) {
        case kSelectorRightButton: moveRight(); return true;
        case kSelectorLeftButton: moveLeft(); return true;
        case kSelectorUpButton: moveCurrent(-1); return true;
        case kSelectorDownButton: moveCurrent(1); return true;
        case kSelectorViewButton: viewFormat(); return true;
        default: break;
        }
    }
    if (code == LBN_SELCHANGE && id == kSelectorOutputList) {
        m_output.followCurrent();
        outputSelectionChanged();
        return true;
    }
    if (code == LBN_SELCHANGE && id == kSelectorLeftList) {
        m_left.followCurrent();
        leftSelectionChanged();
        return true;
    }
    if (code == EN_CHANGE && (id == kSelectorLengthEdit || id == kSelectorDecimalsEdit || id == kSelectorPositionEdit ||
                              id == kSelectorTableEdit || id == kSelectorDelimiterEdit)) {
        editChanged(id);
        return true;
    }
    return CDialog::OnCommand(wParam, lParam);
}

// ---- OK ---------------------------------------------------------------------------------------

void DialogColumnsSelector::OnOK()
{
    if (fileType == 1) {
        bool moved = false;
        int32_t next = 1;
        for (int i = 0; i < m_output.GetCount();) {
            const std::string name = m_output.entryText(i);
            if (positionOf(name) < next) {
                m_output.deleteEntry(i);
                m_left.addEntry(name);
                moved = true;
                continue;
            }
            next = positionOf(name) + lengthOf(name);
            ++i;
        }
        if (moved) {
            kel::ui::MessageBoxRequest box;
            box.text = "Invalid positions.";
            box.style = kel::ui::messageStyle(kel::ui::BU_OK, kel::ui::IC_WARNING, false);
            kel::ui::MessageBoxService::show(box);
            return;
        }
    }
    if (m_output.GetCount() == 0)
        return;
    for (int32_t i = 0; i < memberCount; ++i)
        order[i] = -1;
    for (int i = 0; i < m_output.GetCount() && i < memberCount; ++i) {
        const std::string name = m_output.entryText(i);
        for (int32_t j = 0; j < memberCount; ++j)
            if (names[j] == name)
                order[i] = j;
    }
    if (fileType == 2) {
        const std::string text = GetDlgItemText(kSelectorDelimiterEdit);
        // An empty text keeps the delimiter.
        if (!text.empty()) {
            const char c = text[0];
            delimiter = c == 'S' || c == 's' ? ' ' : c == 'T' || c == 't' ? '\t' : c;
        }
    } else if (fileType > 2) {
        tableName = GetDlgItemText(kSelectorTableEdit);
    }
    EndDialog(IDOK);
}

// ---- View Format ------------------------------------------------------------------------------

std::filesystem::path DialogColumnsSelector::writeFormatView(KelUserFlatFile& kuff, const std::filesystem::path& folder)
{
    const std::filesystem::path xml = folder / "flatfile.xml";
    const std::filesystem::path xsl = folder / "flatfile.xsl";
    // The template's elements go under one root element, so that the flag written
    // after the template's closing tag keeps the file well formed.
    const int32_t mode = kuff.getSerialMode();
    kuff.setSerialMode(2);
    kuff.saveToFile(xml.string().c_str(),
                    "<?xml-stylesheet type=\"text/xsl\" href=\"flatfile.xsl\"?>\n<FlatFileLayout>", true);
    kuff.setSerialMode(mode);
    {
        std::ofstream tail(xml, std::ios::binary | std::ios::app);
        tail << "</FlatFileLayout>\r\n";
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[32];
    std::snprintf(date, sizeof date, "%02d-%02d-%04d ", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
    // Member elements carry their index in their names: the columns are found by the
    // start of their names.
    const char* lines[] = {
        "<?xml version='1.0'?>",
        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">",
        "<xsl:template match=\"/\">",
        "<html>",
        "<body>",
        "<xsl:value-of select=\"normalize-space(*/KelUserFlatFile/filename)\"/>",
        date,
        "<hr></hr>",
        "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">",
        "<tr bgcolor=\"#FFFF00\">",
        "<td>Field</td>",
        "<td>Starting</td>",
        "<td>Length</td>",
        "<td>Precision</td>",
        "</tr>",
        "<xsl:for-each select=\"*/KelUserFlatFile/ColumnInputFormat\">"
        "<xsl:sort select=\"number(*[starts-with(name(), 'columnsPosition_')])\" data-type=\"number\"/>",
        "<tr>",
        "<td><xsl:value-of select=\"normalize-space(*[starts-with(name(), 'columnsNames_')])\"/></td>",
        "<td><xsl:value-of select=\"normalize-space(*[starts-with(name(), 'columnsPosition_')])\"/></td>",
        "<td><xsl:value-of select=\"normalize-space(*[starts-with(name(), 'columnsLength_')])\"/></td>",
        "<td><xsl:value-of select=\"normalize-space(*[starts-with(name(), 'columnsPrecision_')])\"/></td>",
        "</tr>",
        "</xsl:for-each>",
        "</table>",
        "</body>",
        "</html>",
        "</xsl:template>",
        "</xsl:stylesheet>",
    };
    std::ofstream sheet(xsl, std::ios::binary | std::ios::trunc);
    for (const char* line : lines)
        sheet << line << "\r\n";
    return xml;
}

void DialogColumnsSelector::viewFormat()
{
    if (!kuff)
        return;
    kel::shellOpen(writeFormatView(*kuff, kel::tempFolder()));
}
