// Painting of the property grid and its answers to keys, mouse, wheel and scrolling.
#include "controls/CPropertyGrid.h"

#include "controls/ICustomItem.h"

#include "kelui/CDC.h"
#include "kelui/CEdit.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>

namespace {
constexpr UINT TextFlags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;

std::string pilcrows(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += "\xC2\xB6";
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}
} // namespace

std::string CPropertyGrid::maskedText(const std::string& text)
{
    std::string shown;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            shown += MaskCharacter;
    return shown;
}

std::string CPropertyGrid::valueText(const Item& item, CDC* dc, int width) const
{
    if (item.undefined)
        return undefinedText;
    const std::string format = item.options.empty() ? std::string() : item.options[0];
    switch (item.kind) {
    case String: return item.masked ? maskedText(item.text) : item.text;
    case Text:
    case Button: return pilcrows(item.text);
    case Integer: return formatNumber(format, integerText(item.intValue));
    case Double: return formatNumber(format, doubleText(item.doubleValue));
    case Combo:
        return item.intValue >= 0 && item.intValue < static_cast<int>(item.options.size()) ? item.options[item.intValue]
                                                                                          : std::string();
    case Boolean: return item.boolValue ? trueText : falseText;
    case Date:
    case DateTime: {
        if (format.empty() || item.dateValue.status != OleDate::Valid)
            return item.dateValue.text(item.kind == DateTime);
        std::tm tm{};
        if (!item.dateValue.toTm(&tm))
            return item.dateValue.text(item.kind == DateTime);
        char buffer[256 * 4];
        const size_t written = std::strftime(buffer, sizeof buffer, format.c_str(), &tm);
        return std::string(buffer, written);
    }
    case File:
    case Folder: {
        const std::string path = item.text.size() > 1023 ? item.text.substr(0, 1023) : item.text;
        return dc ? dc->compactPath(path, width) : path;
    }
    case Colour: {
        char buffer[48];
        std::snprintf(buffer, sizeof buffer, "%d; %d; %d", GetRValue(item.colour), GetGValue(item.colour),
                      GetBValue(item.colour));
        return buffer;
    }
    case Font: {
        const int points = -MulDiv(item.font.lfHeight, 72, dc ? dc->GetDeviceCaps(LOGPIXELSY) : 96);
        return item.font.lfFaceName + "; " + std::to_string(points) + "pt";
    }
    default: return {};
    }
}

void CPropertyGrid::paint()
{
    CPaintDC window(this);
    CRect client;
    GetClientRect(&client);
    CDC dc;
    dc.CreateCompatibleDC(&window);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&window, client.Width(), client.Height());
    dc.SelectObject(&bitmap);
    const int top = -(scrollPos() * m_rowHeight);
    int width = client.Width();
    if (m_scrollBarShown)
        width -= GetSystemMetrics(SM_CXVSCROLL);
    dc.FillSolidRect(client, m_background);
    dc.SetBkMode(TRANSPARENT);
    if (!m_sections.empty()) {
        int y = top;
        if (m_displayMode == 1) {
            for (Section& section : m_sections) {
                section.titleRect.SetRectEmpty();
                section.expanderRect.SetRectEmpty();
            }
            for (Item* item : sortedItems()) {
                paintItem(dc, *item, y, width);
                y += m_rowHeight;
            }
        } else {
            for (Section& section : m_sections) {
                paintSection(dc, section, y, width);
                y += m_rowHeight;
                for (Item& item : section.items) {
                    if (section.collapsed) {
                        item.rowRect.SetRectEmpty();
                        item.valueRect.SetRectEmpty();
                        continue;
                    }
                    paintItem(dc, item, y, width);
                    y += m_rowHeight;
                }
            }
        }
    }
    window.BitBlt(0, 0, client.Width(), client.Height(), &dc, 0, 0, SRCCOPY);
}

void CPropertyGrid::paintSection(CDC& dc, Section& section, int y, int width)
{
    CRect client;
    GetClientRect(&client);
    section.titleRect = CRect(0, y, width, y + m_rowHeight);
    section.expanderRect.SetRectEmpty();
    if (!section.titleRect.intersects(client))
        return;
    dc.FillSolidRect(CRect(0, y, width, y + m_rowHeight), m_band);
    CPen band(0, 1, m_band);
    CPen* old = dc.SelectObject(&band);
    dc.MoveTo(0, y);
    dc.LineTo(width + 1, y);
    dc.MoveTo(0, y + m_rowHeight);
    dc.LineTo(width + 1, y + m_rowHeight);
    dc.MoveTo(m_nameColumnWidth, y);
    dc.LineTo(m_nameColumnWidth, y + m_rowHeight + 1);
    section.expanderRect = CRect(2, y + 4, 11, y + 13);
    dc.frameRect(section.expanderRect, m_sectionText);
    CPen text(0, 1, m_sectionText);
    dc.SelectObject(&text);
    dc.MoveTo(4, y + 8);
    dc.LineTo(9, y + 8);
    if (section.collapsed) {
        dc.MoveTo(6, y + 6);
        dc.LineTo(6, y + 11);
    }
    section.titleRect = CRect(14, y, width, y + m_rowHeight);
    dc.SelectObject(&m_boldFont);
    if (m_focusedSection == section.id) {
        const CSize extent = dc.GetTextExtent(section.name);
        const int textTop = y + (m_rowHeight - extent.cy) / 2;
        dc.DrawFocusRect(CRect(14, textTop, extent.cx + 20, textTop + extent.cy));
    }
    dc.SetTextColor(m_sectionText);
    dc.DrawText(section.name, CRect(18, y, width, y + m_rowHeight), TextFlags);
    dc.SelectObject(old);
}

void CPropertyGrid::paintItem(CDC& dc, Item& item, int y, int width)
{
    CRect client;
    GetClientRect(&client);
    item.rowRect = CRect(0, y, width, y + m_rowHeight);
    item.valueRect.SetRectEmpty();
    if (!item.rowRect.intersects(client))
        return;
    dc.FillSolidRect(CRect(0, y, Gutter, y + m_rowHeight), m_band);
    if (item.errorMark)
        dc.FillSolidRect(CRect(Gutter, y + 1, width, y + m_rowHeight), RGB(200, 0, 0));
    else if (item.warningMark)
        dc.FillSolidRect(CRect(Gutter, y + 1, width, y + m_rowHeight), RGB(200, 200, 0));
    CPen band(0, 1, m_band);
    CPen* old = dc.SelectObject(&band);
    dc.MoveTo(0, y + m_rowHeight);
    dc.LineTo(width + 1, y + m_rowHeight);
    dc.MoveTo(m_nameColumnWidth, y);
    dc.LineTo(m_nameColumnWidth, y + m_rowHeight + 1);
    dc.SelectObject(old);
    int right = width;
    const bool hasFocus = item.id == m_focusedItem;
    const int style = editStyleOf(item);
    if (hasFocus && item.editable && style != EditNone) {
        m_buttonRect = CRect(width - m_rowHeight, y, width, y + m_rowHeight);
        right = width - m_rowHeight;
        if (style == EditInPlace) {
            m_buttonRect.left = m_nameColumnWidth;
        } else if (style == EditDropDown) {
            dc.DrawFrameControl(m_buttonRect, DFC_SCROLL, DFCS_SCROLLDOWN | (m_buttonPushed ? static_cast<UINT>(DFCS_PUSHED) : 0u));
        } else {
            dc.DrawFrameControl(m_buttonRect, DFC_BUTTON, DFCS_BUTTONPUSH | (m_buttonPushed ? static_cast<UINT>(DFCS_PUSHED) : 0u));
            dc.SelectObject(&m_boldFont);
            dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
            dc.DrawText("...", m_buttonRect, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
        }
    }
    item.valueRect = CRect(m_nameColumnWidth, y, right, y + m_rowHeight);
    dc.SelectObject(&m_normalFont);
    const CRect captionRect(18, y, m_nameColumnWidth - 1, y + m_rowHeight);
    if (hasFocus) {
        dc.FillSolidRect(CRect(Gutter, y, m_nameColumnWidth, y + m_rowHeight), m_focusBack);
        dc.SetTextColor(m_focusText);
    } else {
        dc.SetTextColor(item.editable ? m_itemText : m_disabledText);
    }
    dc.DrawText(item.caption, captionRect, TextFlags);
    if (item.kind == Custom) {
        const int saved = dc.SaveDC();
        if (item.custom)
            item.custom->paintValue(&dc, item.valueRect, hasFocus);
        dc.RestoreDC(saved);
        return;
    }
    CRect textRect = item.valueRect;
    textRect.left += 4;
    dc.SelectObject(&m_normalFont);
    dc.SetTextColor(item.editable ? m_itemText : m_disabledText);
    if (item.kind == Colour) {
        const CRect swatch(textRect.left, textRect.top + 3, textRect.left + m_rowHeight, textRect.bottom - 2);
        dc.frameRect(swatch, m_editorText);
        dc.FillSolidRect(swatch.inflated(-1, -1), item.colour);
        textRect.left += m_rowHeight + 6;
    }
    dc.DrawText(valueText(item, &dc, textRect.Width()), textRect, TextFlags);
}

// ---- Focus -----------------------------------------------------------------------------------

std::vector<std::pair<int, int>> CPropertyGrid::focusOrder()
{
    std::vector<std::pair<int, int>> order;
    for (const Section& section : m_sections) {
        if (m_displayMode == 0)
            order.emplace_back(section.id, -1);
        if (m_displayMode == 1 || !section.collapsed)
            for (const Item& item : section.items)
                if (item.editable)
                    order.emplace_back(-1, item.id);
    }
    return order;
}

void CPropertyGrid::moveFocus(bool next)
{
    const auto order = focusOrder();
    if (order.empty())
        return;
    const std::pair<int, int> current(m_focusedItem >= 0 ? -1 : m_focusedSection, m_focusedItem);
    const auto at = std::find(order.begin(), order.end(), current);
    size_t index = 0;
    if (at == order.end()) {
        if (!next)
            return;
        index = 0;
    } else {
        const size_t position = static_cast<size_t>(at - order.begin());
        index = next ? (position + 1) % order.size() : (position + order.size() - 1) % order.size();
    }
    m_focusedSection = order[index].first;
    m_focusedItem = order[index].second;
    scrollToFocus();
    Invalidate();
}

void CPropertyGrid::focusNext()
{
    moveFocus(true);
}

void CPropertyGrid::focusPrevious()
{
    moveFocus(false);
}

void CPropertyGrid::scrollToFocus()
{
    CRect rect;
    if (m_focusedItem >= 0) {
        if (const Item* item = findItem(m_focusedItem))
            rect = item->rowRect;
    } else {
        for (const Section& section : m_sections)
            if (section.id == m_focusedSection)
                rect = section.titleRect;
    }
    if (rect.IsRectEmpty())
        return;
    CRect client;
    GetClientRect(&client);
    const CRect visible = rect.intersection(client);
    if (visible.Height() < m_rowHeight)
        applyThumb(scrollPos() + rect.top / m_rowHeight);
}

void CPropertyGrid::applyThumb(int position)
{
    if (!m_scrollBarShown)
        return;
    onScroll(SB_THUMBPOSITION, position, &m_scrollBar);
}

// ---- Input -----------------------------------------------------------------------------------

void CPropertyGrid::onKeyDown(int key)
{
    hideToolTip();
    Section* section = nullptr;
    if (m_focusedItem < 0)
        for (Section& s : m_sections)
            if (s.id == m_focusedSection)
                section = &s;
    switch (key) {
    case VK_DOWN: focusNext(); break;
    case VK_UP: focusPrevious(); break;
    case VK_LEFT:
        if (section && !section->collapsed) {
            section->collapsed = true;
            updateLayout();
        }
        break;
    case VK_RIGHT:
        if (section && section->collapsed) {
            section->collapsed = false;
            updateLayout();
        } else {
            startEditing();
            Invalidate();
        }
        break;
    case VK_SPACE:
        if (section) {
            section->collapsed = !section->collapsed;
            updateLayout();
        } else {
            startEditing();
        }
        break;
    case VK_TAB: {
        SendMessage(WM_PAINT);
        if (isKeyDown(VK_SHIFT))
            focusPrevious();
        else
            focusNext();
        SendMessage(WM_PAINT);
        if (const Item* item = focused();
            item && item->kind != Custom && item->kind != Combo && item->kind != Folder && item->kind != Colour) {
            startEditing();
            if (auto* edit = dynamic_cast<CEdit*>(m_editor); edit && CWnd::isLive(edit))
                edit->SetSel(0, -1);
        }
        SendMessage(WM_PAINT);
        break;
    }
    default: break;
    }
}

void CPropertyGrid::onChar(int c)
{
    hideToolTip();
    Section* section = nullptr;
    if (m_focusedItem < 0)
        for (Section& s : m_sections)
            if (s.id == m_focusedSection)
                section = &s;
    if (c == '*' || c == '/') {
        for (Section& s : m_sections)
            s.collapsed = c == '/';
        updateLayout();
    } else if ((c == '+' || c == '-') && section) {
        section->collapsed = c == '-';
        updateLayout();
    }
}

void CPropertyGrid::onPress(CPoint point)
{
    SetFocus();
    closeEditor();
    hideToolTip();
    if (m_buttonRect.PtInRect(point)) {
        m_buttonCaptured = true;
        m_buttonPushed = true;
        SetCapture();
        Invalidate();
        return;
    }
    if (Item* item = focused(); item && item->kind == Custom && item->custom && item->custom->editStyle() == EditNone
                                && item->custom->pressAt(item->valueRect, point)) {
        m_customCaptured = true;
        SetCapture();
        Invalidate();
        return;
    }
    if (std::abs(point.x - m_nameColumnWidth) <= 2) {
        SetCursor(IDC_SIZEWE);
        m_splitterDragging = true;
        m_lastDragPoint = point;
        SetCapture();
        Invalidate();
        return;
    }
    m_focusedSection = -1;
    m_focusedItem = -1;
    m_buttonRect.SetRectEmpty();
    if (m_displayMode == 0) {
        for (Section& section : m_sections) {
            if (section.expanderRect.PtInRect(point)) {
                section.collapsed = !section.collapsed;
                m_focusedSection = section.id;
                updateLayout();
                return;
            }
            if (section.titleRect.PtInRect(point)) {
                m_focusedSection = section.id;
                Invalidate();
                return;
            }
        }
    }
    for (Section& section : m_sections) {
        if (m_displayMode == 0 && section.collapsed)
            continue;
        for (Item& item : section.items) {
            if (!item.rowRect.PtInRect(point))
                continue;
            if (!item.valueRect.PtInRect(point) && !item.toolTipText.empty()) {
                CPoint screen = point;
                ClientToScreen(&screen);
                showToolTip(screen, item.toolTipText);
            }
            if (!item.editable)
                continue;
            m_focusedItem = item.id;
            const int style = editStyleOf(item);
            m_openOnRelease = item.valueRect.PtInRect(point) && (style == EditInPlace || style == EditDropDown);
            if (item.kind == Custom && item.custom && style == EditNone && item.custom->pressAt(item.valueRect, point)) {
                m_customCaptured = true;
                SetCapture();
            }
            Invalidate();
            return;
        }
    }
    Invalidate();
}

void CPropertyGrid::onRelease(CPoint point)
{
    if (m_customCaptured) {
        m_customCaptured = false;
        ReleaseCapture();
        Invalidate();
        if (Item* item = focused(); item && item->custom)
            item->custom->releaseAt(item->valueRect, point);
        return;
    }
    if (m_buttonCaptured || m_openOnRelease) {
        m_buttonCaptured = false;
        m_buttonPushed = false;
        ReleaseCapture();
        Invalidate();
        if (m_buttonRect.PtInRect(point)) {
            startEditing();
        } else if (m_openOnRelease) {
            if (Item* item = focused(); item && item->valueRect.PtInRect(point))
                startEditing();
        }
        return;
    }
    if (m_splitterDragging) {
        ReleaseCapture();
        m_splitterDragging = false;
        SetCursor(IDC_ARROW);
    }
}

void CPropertyGrid::onMove(CPoint point)
{
    if (m_customCaptured) {
        if (Item* item = focused(); item && item->custom)
            item->custom->dragTo(item->valueRect, point);
        Invalidate();
    } else if (m_buttonCaptured) {
        m_buttonPushed = m_buttonRect.PtInRect(point);
        Invalidate();
    } else if (m_splitterDragging) {
        SetCursor(IDC_SIZEWE);
        CRect client;
        GetClientRect(&client);
        m_nameColumnWidth += point.x - m_lastDragPoint.x;
        m_nameColumnWidth = std::max(m_nameColumnWidth, client.Width() / 5);
        m_nameColumnWidth = std::min(m_nameColumnWidth, client.Width() * 4 / 5);
        m_lastDragPoint = point;
        Invalidate();
    } else if (!m_editor) {
        SetCursor(std::abs(point.x - m_nameColumnWidth) <= 2 ? IDC_SIZEWE : IDC_ARROW);
    }
}

void CPropertyGrid::onDoubleClick()
{
    hideToolTip();
    Item* item = focused();
    if (!item) {
        for (Section& section : m_sections)
            if (section.id == m_focusedSection) {
                section.collapsed = !section.collapsed;
                updateLayout();
            }
        return;
    }
    if (item->kind == Boolean && !item->undefined) {
        item->boolValue = !item->boolValue;
        notify(WM_PG_ITEMCHANGED, item->id);
        Invalidate();
    } else if (item->kind == Combo && !item->undefined && !item->options.empty()) {
        item->intValue = (item->intValue + 1) % static_cast<int>(item->options.size());
        notify(WM_PG_ITEMCHANGED, item->id);
        Invalidate();
    } else if (editStyleOf(*item) == EditButton) {
        runButtonEditor();
    }
}

void CPropertyGrid::onWheel(int delta)
{
    hideToolTip();
    const int steps = (std::abs(delta) / 120) * 3;
    for (int i = 0; i < steps; ++i)
        onScroll(delta > 0 ? SB_LINEUP : SB_LINEDOWN, 0, &m_scrollBar);
}

void CPropertyGrid::onScroll(int request, int position, CWnd* from)
{
    hideToolTip();
    if (!m_scrollBarShown || from != &m_scrollBar || request == SB_ENDSCROLL)
        return;
    SetFocus();
    SCROLLINFO info;
    m_scrollBar.GetScrollInfo(&info);
    const int last = info.nMax - static_cast<int>(info.nPage);
    CRect client;
    GetClientRect(&client);
    const int rowsPerPage = client.Height() / m_rowHeight;
    int pos = info.nPos;
    switch (request) {
    case SB_LINEUP: pos = std::max(info.nMin, pos - 1); break;
    case SB_LINEDOWN: pos = std::min(last, pos + 1); break;
    case SB_PAGEUP: pos = std::max(info.nMin, pos - rowsPerPage); break;
    case SB_PAGEDOWN: pos = std::min(last, pos + rowsPerPage); break;
    case SB_TOP: pos = info.nMin; break;
    case SB_BOTTOM: pos = last; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        if (position == info.nPos || (info.nPos <= info.nMin && position < info.nPos)
            || (info.nPos >= last && position > info.nPos))
            return;
        pos = position;
        break;
    default: return;
    }
    m_scrollBar.SetScrollPos(pos, true);
    Invalidate();
}

void CPropertyGrid::onSize()
{
    if (m_scrollBarCreated) {
        CRect client;
        GetClientRect(&client);
        const int width = GetSystemMetrics(SM_CXVSCROLL);
        m_scrollBar.MoveWindow(client.right - width, 0, width, client.Height());
    }
    updateLayout();
}

LRESULT CPropertyGrid::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    switch (message) {
    case WM_CREATE: {
        const LRESULT result = Default();
        if (result != -1)
            initialise();
        return result;
    }
    case WM_DESTROY:
        closeEditor();
        break;
    case WM_PAINT:
        paint();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SIZE:
        Default();
        onSize();
        return 0;
    case WM_GETDLGCODE:
        return Default() | DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
        onKeyDown(static_cast<int>(wParam));
        return Default();
    case WM_CHAR:
        onChar(static_cast<int>(wParam));
        return Default();
    case WM_LBUTTONDOWN:
        onPress(point);
        return Default();
    case WM_LBUTTONUP:
        onRelease(point);
        return Default();
    case WM_LBUTTONDBLCLK:
        onDoubleClick();
        return Default();
    case WM_MOUSEMOVE:
        onMove(point);
        return Default();
    case WM_MOUSEWHEEL:
        onWheel(GET_WHEEL_DELTA_WPARAM(wParam));
        return Default();
    case WM_VSCROLL:
        onScroll(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<CWnd*>(lParam));
        return Default();
    case WM_PG_ENDLIST:
        return onEndList(static_cast<int>(wParam));
    case WM_PG_ENDEDIT:
        return onEndEdit(reinterpret_cast<const char*>(wParam));
    case WM_PG_DATESELCHANGED:
        return onDateChosen();
    case WM_CPN_SELENDOK:
        return onColourChosen(static_cast<COLORREF>(wParam));
    case WM_CPN_SELCHANGE:
    case WM_CPN_SELENDCANCEL:
        return 1;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
