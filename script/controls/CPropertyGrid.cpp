#include "controls/CPropertyGrid.h"

#include "controls/ICustomItem.h"

#include "kelui/CDC.h"
#include "kelui/CPPToolTip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

CPropertyGrid::CPropertyGrid()
    : m_background(GetSysColor(COLOR_WINDOW)),
      m_band(GetSysColor(COLOR_BTNFACE)),
      m_editorText(GetSysColor(COLOR_WINDOWTEXT)),
      m_sectionText(GetSysColor(COLOR_WINDOWTEXT)),
      m_focusBack(GetSysColor(COLOR_HIGHLIGHT)),
      m_focusText(GetSysColor(COLOR_HIGHLIGHTTEXT)),
      m_itemText(GetSysColor(COLOR_WINDOWTEXT)),
      m_disabledText(GetSysColor(COLOR_GRAYTEXT))
{
}

CPropertyGrid::~CPropertyGrid()
{
    closeEditor();
    if (IsWindow())
        DestroyWindow();
}

COLORREF* CPropertyGrid::customColours()
{
    static COLORREF colours[16] = {};
    return colours;
}

void CPropertyGrid::PreSubclassWindow()
{
    initialise();
}

void CPropertyGrid::initialise()
{
    CRect client;
    GetClientRect(&client);
    m_nameColumnWidth = client.Width() / 2;
    if (!m_normalFont.exists()) {
        LOGFONTW font;
        CWnd* parent = GetParent();
        CFont* parentFont = parent ? reinterpret_cast<CFont*>(parent->SendMessage(WM_GETFONT)) : nullptr;
        if (parentFont && parentFont->GetLogFont(&font)) {
            m_normalFont.CreateFontIndirect(&font);
        } else {
            m_normalFont.CreatePointFont(85, "Tahoma");
            m_normalFont.GetLogFont(&font);
        }
        font.lfWeight = FW_BOLD;
        m_boldFont.CreateFontIndirect(&font);
    }
    {
        CClientDC dc(this);
        dc.SelectObject(&m_normalFont);
        m_rowHeight = dc.GetTextExtent("Gg").cy + 4;
    }
    ModifyStyle(0, WS_CLIPCHILDREN);
    if (okText.empty()) {
        okText = "OK";
        if (CWnd* parent = GetParent(); parent && parent->GetDlgItem(IDOK))
            okText = parent->GetDlgItem(IDOK)->GetWindowText();
    }
    if (cancelText.empty()) {
        cancelText = "Cancel";
        if (CWnd* parent = GetParent(); parent && parent->GetDlgItem(IDCANCEL))
            cancelText = parent->GetDlgItem(IDCANCEL)->GetWindowText();
    }
    m_initialised = true;
}

CPropertyGrid::Item* CPropertyGrid::findItem(int id)
{
    for (Section& section : m_sections)
        for (Item& item : section.items)
            if (item.id == id)
                return &item;
    return nullptr;
}

const CPropertyGrid::Item* CPropertyGrid::findItem(int id) const
{
    return const_cast<CPropertyGrid*>(this)->findItem(id);
}

const CPropertyGrid::Item* CPropertyGrid::item(int id) const
{
    return findItem(id);
}

CPropertyGrid::Item* CPropertyGrid::focused()
{
    return m_focusedItem < 0 ? nullptr : findItem(m_focusedItem);
}

int CPropertyGrid::editStyleOf(const Item& item)
{
    switch (item.kind) {
    case Custom: return item.custom ? item.custom->editStyle() : EditNone;
    case String:
    case Integer:
    case Double: return EditInPlace;
    case Combo:
    case Boolean:
    case Date: return EditDropDown;
    default: return EditButton;
    }
}

int CPropertyGrid::addSection(std::string name, bool collapsed, int beforeSectionId)
{
    Section section;
    section.id = m_nextSectionId++;
    section.name = std::move(name);
    section.collapsed = collapsed;
    auto before = std::find_if(m_sections.begin(), m_sections.end(), [&](const Section& s) { return s.id == beforeSectionId; });
    m_sections.insert(before, std::move(section));
    updateLayout();
    return m_nextSectionId - 1;
}

int CPropertyGrid::addItem(int sectionId, int kind, std::string name, std::string caption, const void* value,
                           bool editable, bool undefined)
{
    auto section = std::find_if(m_sections.begin(), m_sections.end(), [&](const Section& s) { return s.id == sectionId; });
    if (section == m_sections.end())
        return -1;
    for (const Item& existing : section->items)
        if (existing.name == name)
            return -1;
    Item item;
    item.id = m_nextItemId;
    item.kind = kind;
    item.name = std::move(name);
    item.caption = std::move(caption);
    item.editable = editable;
    item.undefined = undefined;
    if (value) {
        switch (kind) {
        case Custom: item.custom = const_cast<ICustomItem*>(static_cast<const ICustomItem*>(value)); break;
        case String:
        case Text:
        case File:
        case Folder:
        case Button: item.text = *static_cast<const std::string*>(value); break;
        case Integer:
        case Combo: item.intValue = *static_cast<const int*>(value); break;
        case Double: item.doubleValue = *static_cast<const double*>(value); break;
        case Boolean: item.boolValue = *static_cast<const bool*>(value); break;
        case Date:
        case DateTime: item.dateValue = *static_cast<const OleDate*>(value); break;
        case Colour: item.colour = *static_cast<const COLORREF*>(value); break;
        case Font: item.font = *static_cast<const LOGFONTW*>(value); break;
        default: break;
        }
    }
    // A file item's filter number starts at 0.
    if (kind == File)
        item.intValue = 0;
    ++m_nextItemId;
    ICustomItem* custom = item.custom;
    section->items.push_back(std::move(item));
    if (custom) {
        custom->setEnabled(editable);
        custom->attached();
    }
    updateLayout();
    return m_nextItemId - 1;
}

int CPropertyGrid::addStringItem(int sectionId, std::string name, std::string caption, std::string text, bool editable)
{
    return addItem(sectionId, String, std::move(name), std::move(caption), &text, editable, false);
}

int CPropertyGrid::addTextItem(int sectionId, std::string name, std::string caption, std::string text, bool editable)
{
    return addItem(sectionId, Text, std::move(name), std::move(caption), &text, editable, false);
}

int CPropertyGrid::addIntegerItem(int sectionId, std::string name, std::string caption, int value, std::string format,
                                  bool editable, bool undefined)
{
    const int id = addItem(sectionId, Integer, std::move(name), std::move(caption), &value, editable, undefined);
    if (Item* item = findItem(id))
        item->options = {std::move(format)};
    return id;
}

int CPropertyGrid::addDoubleItem(int sectionId, std::string name, std::string caption, double value, std::string format,
                                 bool editable, bool undefined)
{
    const int id = addItem(sectionId, Double, std::move(name), std::move(caption), &value, editable, undefined);
    if (Item* item = findItem(id))
        item->options = {std::move(format)};
    return id;
}

int CPropertyGrid::addComboItem(int sectionId, std::string name, std::string caption, std::vector<std::string> options,
                                int chosen, bool editable, bool undefined)
{
    const int id = addItem(sectionId, Combo, std::move(name), std::move(caption), &chosen, editable, undefined);
    if (Item* item = findItem(id))
        item->options = std::move(options);
    return id;
}

int CPropertyGrid::addBoolItem(int sectionId, std::string name, std::string caption, bool value, bool editable,
                               bool undefined)
{
    return addItem(sectionId, Boolean, std::move(name), std::move(caption), &value, editable, undefined);
}

int CPropertyGrid::addDateItem(int sectionId, std::string name, std::string caption, OleDate value, std::string format,
                               bool editable, bool undefined)
{
    const int id = addItem(sectionId, Date, std::move(name), std::move(caption), &value, editable, undefined);
    if (Item* item = findItem(id))
        item->options = {std::move(format)};
    return id;
}

int CPropertyGrid::addDateTimeItem(int sectionId, std::string name, std::string caption, OleDate value,
                                   std::string format, bool editable, bool undefined)
{
    const int id = addItem(sectionId, DateTime, std::move(name), std::move(caption), &value, editable, undefined);
    if (Item* item = findItem(id))
        item->options = {std::move(format)};
    return id;
}

int CPropertyGrid::addFileItem(int sectionId, std::string name, std::string caption, std::string path,
                               std::string filter, bool editable)
{
    const int id = addItem(sectionId, File, std::move(name), std::move(caption), &path, editable, false);
    if (Item* item = findItem(id))
        item->options = {std::move(filter)};
    return id;
}

int CPropertyGrid::addFolderItem(int sectionId, std::string name, std::string caption, std::string path,
                                 std::string title, bool editable)
{
    const int id = addItem(sectionId, Folder, std::move(name), std::move(caption), &path, editable, false);
    if (Item* item = findItem(id))
        item->options = {std::move(title)};
    return id;
}

int CPropertyGrid::addColorItem(int sectionId, std::string name, std::string caption, COLORREF colour, bool editable,
                                bool undefined)
{
    return addItem(sectionId, Colour, std::move(name), std::move(caption), &colour, editable, undefined);
}

int CPropertyGrid::addFontItem(int sectionId, std::string name, std::string caption, const LOGFONTW& font,
                               bool editable, bool undefined)
{
    return addItem(sectionId, Font, std::move(name), std::move(caption), &font, editable, undefined);
}

int CPropertyGrid::addButtonItem(int sectionId, std::string name, std::string caption, std::string text, bool editable)
{
    return addItem(sectionId, Button, std::move(name), std::move(caption), &text, editable, false);
}

int CPropertyGrid::addCustomItem(int sectionId, std::string name, std::string caption, ICustomItem* custom,
                                 bool editable)
{
    if (custom)
        custom->grid = this;
    return addItem(sectionId, Custom, std::move(name), std::move(caption), custom, editable, false);
}

// ---- Values --------------------------------------------------------------------------------

bool CPropertyGrid::getItemInt(int id, int& value) const
{
    const Item* item = findItem(id);
    if (!item || item->undefined || (item->kind != Integer && item->kind != Combo && item->kind != File))
        return false;
    value = item->intValue;
    return true;
}

bool CPropertyGrid::getItemDouble(int id, double& value) const
{
    const Item* item = findItem(id);
    if (!item || item->undefined || item->kind != Double)
        return false;
    value = item->doubleValue;
    return true;
}

bool CPropertyGrid::getItemColor(int id, COLORREF& value) const
{
    const Item* item = findItem(id);
    if (!item || item->undefined || item->kind != Colour)
        return false;
    value = item->colour;
    return true;
}

bool CPropertyGrid::getItemString(int id, std::string& value) const
{
    const Item* item = findItem(id);
    if (!item || item->undefined)
        return false;
    switch (item->kind) {
    case String:
    case Text:
    case File:
    case Folder:
    case Button: value = item->text; return true;
    case Combo:
        if (item->intValue < 0 || item->intValue >= static_cast<int>(item->options.size()))
            return false;
        value = item->options[item->intValue];
        return true;
    default: return false;
    }
}

bool CPropertyGrid::getItemBool(int id, bool& value) const
{
    const Item* item = findItem(id);
    if (!item || item->undefined || item->kind != Boolean)
        return false;
    value = item->boolValue;
    return true;
}

bool CPropertyGrid::getItemDate(int id, OleDate& value) const
{
    const Item* item = findItem(id);
    if (!item || item->undefined || (item->kind != Date && item->kind != DateTime))
        return false;
    value = item->dateValue;
    return true;
}

bool CPropertyGrid::getItemFont(int id, LOGFONTW& value) const
{
    const Item* item = findItem(id);
    if (!item || item->undefined || item->kind != Font)
        return false;
    value = item->font;
    return true;
}

bool CPropertyGrid::setItemInt(int id, int value)
{
    Item* item = findItem(id);
    if (!item || (item->kind != Integer && item->kind != Combo))
        return false;
    item->intValue = value;
    item->undefined = false;
    Invalidate();
    return true;
}

bool CPropertyGrid::setItemDouble(int id, double value)
{
    Item* item = findItem(id);
    if (!item || item->kind != Double)
        return false;
    item->doubleValue = value;
    item->undefined = false;
    Invalidate();
    return true;
}

bool CPropertyGrid::setItemColor(int id, COLORREF value)
{
    Item* item = findItem(id);
    if (!item || item->kind != Colour)
        return false;
    item->colour = value;
    item->undefined = false;
    Invalidate();
    return true;
}

bool CPropertyGrid::setItemString(int id, const std::string& value)
{
    Item* item = findItem(id);
    if (!item || (item->kind != String && item->kind != Text && item->kind != File && item->kind != Folder
                  && item->kind != Button))
        return false;
    item->text = value;
    item->intValue = -1;
    item->undefined = false;
    Invalidate();
    return true;
}

bool CPropertyGrid::setItemMasked(int id, bool masked)
{
    Item* item = findItem(id);
    if (!item || item->kind != String)
        return false;
    item->masked = masked;
    Invalidate();
    return true;
}

bool CPropertyGrid::setItemBool(int id, bool value)
{
    Item* item = findItem(id);
    if (!item || item->kind != Boolean)
        return false;
    item->boolValue = value;
    item->undefined = false;
    Invalidate();
    return true;
}

bool CPropertyGrid::setItemDate(int id, OleDate value)
{
    Item* item = findItem(id);
    if (!item || (item->kind != Date && item->kind != DateTime))
        return false;
    item->dateValue = value;
    item->undefined = false;
    Invalidate();
    return true;
}

bool CPropertyGrid::setItemFont(int id, const LOGFONTW& value)
{
    Item* item = findItem(id);
    if (!item || item->kind != Font)
        return false;
    item->font = value;
    item->undefined = false;
    Invalidate();
    return true;
}

bool CPropertyGrid::setItemOptions(int id, const std::vector<std::string>& options)
{
    Item* item = findItem(id);
    if (!item || item->kind != Combo)
        return false;
    item->options = options;
    if (item->intValue >= static_cast<int>(options.size())) {
        item->intValue = 0;
        item->undefined = true;
    }
    Invalidate();
    return true;
}

// ---- Item state ----------------------------------------------------------------------------

void CPropertyGrid::enableItem(int id, bool editable)
{
    Item* item = findItem(id);
    if (!item)
        return;
    item->editable = editable;
    if (item->custom)
        item->custom->setEnabled(editable);
    Invalidate();
}

void CPropertyGrid::setItemToolTip(int id, const std::string& text)
{
    if (Item* item = findItem(id)) {
        item->toolTipText = text;
        Invalidate();
    }
}

void CPropertyGrid::setItemError(int id, bool mark)
{
    if (Item* item = findItem(id)) {
        item->errorMark = mark;
        Invalidate();
    }
}

void CPropertyGrid::setItemWarning(int id, bool mark)
{
    if (Item* item = findItem(id)) {
        item->warningMark = mark;
        Invalidate();
    }
}

ICustomItem* CPropertyGrid::getCustomItem(int id) const
{
    const Item* item = findItem(id);
    return item && item->kind == Custom ? item->custom : nullptr;
}

std::vector<CPropertyGrid::Item*> CPropertyGrid::sortedItems()
{
    std::vector<Item*> items;
    for (Section& section : m_sections)
        for (Item& item : section.items)
            items.push_back(&item);
    std::stable_sort(items.begin(), items.end(), [](const Item* a, const Item* b) { return a->name < b->name; });
    return items;
}

void CPropertyGrid::getItemRange(int firstId, int secondId, std::vector<int>& ids) const
{
    if (firstId == secondId)
        return;
    auto add = [&](int id) {
        if (std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    };
    if (m_displayMode == 0) {
        for (int id = std::min(firstId, secondId); id <= std::max(firstId, secondId); ++id)
            add(id);
        return;
    }
    bool inside = false;
    for (const Item* item : const_cast<CPropertyGrid*>(this)->sortedItems()) {
        const bool end = item->id == firstId || item->id == secondId;
        if (end && !inside) {
            inside = true;
            add(item->id);
            continue;
        }
        if (inside) {
            add(item->id);
            if (end)
                return;
        }
    }
}

// ---- Presentation --------------------------------------------------------------------------

void CPropertyGrid::setDisplayMode(int mode)
{
    m_displayMode = mode == 1 ? 1 : 0;
    updateLayout();
}

void CPropertyGrid::expandAll(bool expand)
{
    for (Section& section : m_sections)
        section.collapsed = !expand;
    updateLayout();
}

void CPropertyGrid::setBackgroundColor(COLORREF colour)
{
    m_background = colour;
    Invalidate();
}

void CPropertyGrid::setBandColor(COLORREF colour)
{
    m_band = colour;
    Invalidate();
}

void CPropertyGrid::setEditorTextColor(COLORREF colour)
{
    if (m_itemText == m_editorText)
        m_itemText = colour;
    m_editorText = colour;
    Invalidate();
}

void CPropertyGrid::setSectionTextColor(COLORREF colour)
{
    m_sectionText = colour;
    Invalidate();
}

void CPropertyGrid::showToolTip(CPoint screenPoint, const std::string& text)
{
    if (!m_tip) {
        m_tip = std::make_unique<CPPToolTip>();
        m_tip->Create(this, true);
        m_tip->SetDelayTime(PPTOOLTIP_TIME_INITIAL, 10);
        m_tip->SetDelayTime(PPTOOLTIP_TIME_AUTOPOP, 25);
        m_tip->SetDelayTime(PPTOOLTIP_TIME_FADEIN, 0);
        m_tip->SetDelayTime(PPTOOLTIP_TIME_FADEOUT, 0);
        m_tip->SetBehaviour(0);
    }
    m_tip->ShowHelpTooltip(&screenPoint, text);
}

void CPropertyGrid::hideToolTip()
{
    if (m_tip)
        m_tip->HideTooltip();
}

bool CPropertyGrid::scrollEnabled() const
{
    return m_scrollBarCreated && m_scrollBar.IsWindow() && m_scrollBar.arrowsEnabled();
}

int CPropertyGrid::scrollPos() const
{
    return scrollEnabled() ? m_scrollBar.GetScrollPos() : 0;
}

void CPropertyGrid::updateLayout()
{
    if (!IsWindow())
        return;
    const int position = scrollPos();
    int contentHeight = 0;
    for (const Section& section : m_sections) {
        if (m_displayMode == 0)
            contentHeight += m_rowHeight;
        if (m_displayMode == 1 || !section.collapsed)
            contentHeight += m_rowHeight * static_cast<int>(section.items.size());
    }
    CRect client;
    GetClientRect(&client);
    if (contentHeight >= client.Height()) {
        if (!m_scrollBarCreated) {
            const int width = GetSystemMetrics(SM_CXVSCROLL);
            m_scrollBar.Create("SCROLLBAR", "", WS_CHILD | SBS_VERT, CRect(client.right - width, 0, client.right, client.bottom),
                               this, 1000);
            m_scrollBarCreated = true;
        }
        m_scrollBar.EnableScrollBar(ESB_ENABLE_BOTH);
        const int rows = contentHeight / m_rowHeight;
        SCROLLINFO info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMin = 0;
        info.nMax = rows;
        info.nPage = static_cast<UINT>(client.Height() / m_rowHeight);
        info.nPos = std::min(position, rows);
        m_scrollBar.SetScrollInfo(&info, true);
        m_scrollBar.ShowWindow(SW_SHOW);
        m_scrollBarShown = true;
    } else if (m_scrollBarCreated) {
        m_scrollBar.EnableScrollBar(ESB_DISABLE_BOTH);
        m_scrollBar.ShowWindow(SW_HIDE);
        m_scrollBarShown = false;
    }
    Invalidate();
}

// ---- Number texts --------------------------------------------------------------------------

std::string CPropertyGrid::integerText(int value)
{
    if (value == 0)
        return "0";
    const long long magnitude = std::llabs(static_cast<long long>(value));
    const std::string digits = std::to_string(magnitude);
    std::string out = value < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ' ';
        out += digits[i];
    }
    return out;
}

namespace {
std::string groupedDigits(const std::string& digits)
{
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ' ';
        out += digits[i];
    }
    return out;
}
} // namespace

std::string CPropertyGrid::doubleText(double value)
{
    if (value == 0.0)
        return "0";
    if (!std::isfinite(value))
        return std::isnan(value) ? "nan" : value < 0 ? "-inf" : "inf";
    const double x = std::fabs(value);
    std::string out = value < 0 ? "-" : "";
    if (!(x > 1e-5 && x < 1e10)) {
        // Tiny or huge: the shortest exponent text that reads back as the value.
        char buffer[40];
        for (int precision = 6; precision <= 17; ++precision) {
            std::snprintf(buffer, sizeof buffer, "%.*g", precision, x);
            if (std::strtod(buffer, nullptr) == x)
                break;
        }
        return out + buffer;
    }
    double integer = std::floor(x);
    double f = x - integer;
    std::string fraction;
    double limit = 10000000000.0;
    while (limit > 1 && std::floor(limit * f) != 0) {
        f *= 10;
        int digit = static_cast<int>(std::floor(f));
        f -= digit;
        if (f > 0.9999) {
            ++digit;
            if (digit == 10) {
                // The digit rounds past 9: carry it into the digits before.
                int at = static_cast<int>(fraction.size()) - 1;
                while (at >= 0 && fraction[at] == '9') {
                    fraction.pop_back();
                    --at;
                }
                if (at >= 0)
                    ++fraction[at];
                else
                    integer += 1;
            } else {
                fraction += static_cast<char>('0' + digit);
            }
            break;
        }
        fraction += static_cast<char>('0' + digit);
        limit /= 10;
        if (f < 1e-5)
            break;
    }
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.0f", integer);
    out += groupedDigits(digits);
    if (!fraction.empty())
        out += "." + fraction;
    return out;
}

std::string CPropertyGrid::formatNumber(const std::string& format, const std::string& number)
{
    if (format.empty())
        return number;
    const size_t at = format.find("%s");
    if (at == std::string::npos)
        return format;
    return format.substr(0, at) + number + format.substr(at + 2);
}
