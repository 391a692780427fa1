#include "kelui/CListCtrl.h"

#include "kelui/CDC.h"
#include "kelui/CEdit.h"
#include "kelui/CImageList.h"
#include "kelui/LabelEdit.h"
#include "kelui/WindowBackend.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kListVkF2 = 0x71;

COLORREF listColourOr(COLORREF colour, COLORREF fallback)
{
    return colour == CLR_DEFAULT || colour == CLR_NONE ? fallback : colour;
}

} // namespace

int CHeaderCtrl::GetItemCount() const
{
    return m_list.columnCount();
}

bool CHeaderCtrl::GetItem(int index, HDITEM* item) const
{
    if (!item || index < 0 || index >= m_list.columnCount())
        return false;
    const auto& column = m_list.m_columns[static_cast<size_t>(index)];
    if (item->mask & HDI_WIDTH)
        item->cxy = column.width;
    if (item->mask & HDI_TEXT)
        item->pszText = column.heading;
    if (item->mask & HDI_FORMAT)
        item->fmt = column.format;
    return true;
}

bool CHeaderCtrl::SetItem(int index, const HDITEM* item)
{
    if (!item || index < 0 || index >= m_list.columnCount())
        return false;
    auto& column = m_list.m_columns[static_cast<size_t>(index)];
    if (item->mask & HDI_WIDTH)
        column.width = std::max(0, item->cxy);
    if (item->mask & HDI_TEXT)
        column.heading = item->pszText;
    if (item->mask & HDI_FORMAT)
        column.format = item->fmt;
    m_list.Invalidate();
    return true;
}

bool CHeaderCtrl::GetItemRect(int index, CRect* rect) const
{
    if (!rect || index < 0 || index >= m_list.columnCount())
        return false;
    int x = 0;
    for (int c = 0; c < index; ++c)
        x += m_list.m_columns[static_cast<size_t>(c)].width;
    *rect = CRect(x, 0, x + m_list.m_columns[static_cast<size_t>(index)].width, CListCtrl::kHeaderHeight);
    return true;
}

CListCtrl::CListCtrl() = default;

CListCtrl::~CListCtrl()
{
    if (IsWindow())
        DestroyWindow();
}

bool CListCtrl::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return CWnd::Create("SysListView32", "", style | WS_CHILD, rect, parent, id);
}

// ---- Columns ----------------------------------------------------------------------------

int CListCtrl::InsertColumn(int column, const std::string& heading, int format, int width, int)
{
    if (column < 0)
        return -1;
    const size_t at = std::min(static_cast<size_t>(column), m_columns.size());
    m_columns.insert(m_columns.begin() + static_cast<std::ptrdiff_t>(at), Column{heading, format, width < 0 ? 80 : width});
    for (auto& item : m_items)
        if (at > 0 && at <= item.texts.size())
            item.texts.insert(item.texts.begin() + static_cast<std::ptrdiff_t>(at), std::string());
    Invalidate();
    return static_cast<int>(at);
}

bool CListCtrl::DeleteColumn(int column)
{
    if (column < 0 || column >= columnCount())
        return false;
    m_columns.erase(m_columns.begin() + column);
    for (auto& item : m_items)
        if (column > 0 && static_cast<size_t>(column) < item.texts.size())
            item.texts.erase(item.texts.begin() + column);
    Invalidate();
    return true;
}

int CListCtrl::GetColumnWidth(int column) const
{
    return column >= 0 && column < columnCount() ? m_columns[static_cast<size_t>(column)].width : 0;
}

bool CListCtrl::SetColumnWidth(int column, int width)
{
    if (column < 0 || column >= columnCount())
        return false;
    m_columns[static_cast<size_t>(column)].width = std::max(0, width);
    Invalidate();
    return true;
}

// ---- Items ------------------------------------------------------------------------------

int CListCtrl::InsertItem(int item, const std::string& text, int image)
{
    if (item < 0)
        return -1;
    const int at = std::min(item, GetItemCount());
    Item entry;
    entry.texts.push_back(text);
    entry.image = image;
    if (m_extended & LVS_EX_CHECKBOXES)
        entry.state = INDEXTOSTATEIMAGEMASK(1);
    m_items.insert(m_items.begin() + at, std::move(entry));
    if (m_editItem >= at)
        ++m_editItem;
    Invalidate();
    return at;
}

bool CListCtrl::DeleteItem(int item)
{
    if (item < 0 || item >= GetItemCount())
        return false;
    m_items.erase(m_items.begin() + item);
    if (m_top > 0 && m_top >= GetItemCount())
        m_top = std::max(0, GetItemCount() - 1);
    Invalidate();
    return true;
}

bool CListCtrl::DeleteAllItems()
{
    m_items.clear();
    m_top = 0;
    Invalidate();
    return true;
}

bool CListCtrl::SetItemText(int item, int subItem, const std::string& text)
{
    if (item < 0 || item >= GetItemCount() || subItem < 0 || (subItem > 0 && subItem >= columnCount()))
        return false;
    auto& texts = m_items[static_cast<size_t>(item)].texts;
    if (static_cast<size_t>(subItem) >= texts.size())
        texts.resize(static_cast<size_t>(subItem) + 1);
    texts[static_cast<size_t>(subItem)] = text;
    Invalidate();
    return true;
}

std::string CListCtrl::GetItemText(int item, int subItem) const
{
    if (item < 0 || item >= GetItemCount() || subItem < 0)
        return {};
    const auto& texts = m_items[static_cast<size_t>(item)].texts;
    return static_cast<size_t>(subItem) < texts.size() ? texts[static_cast<size_t>(subItem)] : std::string();
}

bool CListCtrl::SetItemData(int item, uintptr_t data)
{
    if (item < 0 || item >= GetItemCount())
        return false;
    m_items[static_cast<size_t>(item)].data = data;
    return true;
}

uintptr_t CListCtrl::GetItemData(int item) const
{
    return item >= 0 && item < GetItemCount() ? m_items[static_cast<size_t>(item)].data : 0;
}

bool CListCtrl::SetItem(const LVITEM* item)
{
    if (!item || item->iItem < 0 || item->iItem >= GetItemCount())
        return false;
    if ((item->mask & LVIF_TEXT) && item->pszText)
        SetItemText(item->iItem, item->iSubItem, item->pszText);
    if (item->mask & LVIF_IMAGE)
        m_items[static_cast<size_t>(item->iItem)].image = item->iImage;
    if (item->mask & LVIF_PARAM)
        m_items[static_cast<size_t>(item->iItem)].data = static_cast<uintptr_t>(item->lParam);
    if (item->mask & LVIF_STATE)
        return changeState(item->iItem, item->state, item->stateMask);
    Invalidate();
    return true;
}

bool CListCtrl::GetItem(LVITEM* item) const
{
    if (!item || item->iItem < 0 || item->iItem >= GetItemCount())
        return false;
    const Item& entry = m_items[static_cast<size_t>(item->iItem)];
    if (item->mask & LVIF_IMAGE)
        item->iImage = entry.image;
    if (item->mask & LVIF_PARAM)
        item->lParam = static_cast<LPARAM>(entry.data);
    if (item->mask & LVIF_STATE)
        item->state = entry.state & item->stateMask;
    return true;
}

bool CListCtrl::SortItems(int (*compare)(LPARAM, LPARAM, LPARAM), LPARAM data)
{
    if (!compare)
        return false;
    std::stable_sort(m_items.begin(), m_items.end(), [&](const Item& a, const Item& b) {
        return compare(static_cast<LPARAM>(a.data), static_cast<LPARAM>(b.data), data) < 0;
    });
    Invalidate();
    return true;
}

// ---- States -----------------------------------------------------------------------------

LRESULT CListCtrl::notify(int code, NMHDR& header)
{
    return kel::ui::notifyParentOf(*this, code, header);
}

LRESULT CListCtrl::notifyList(int code, int item, int subItem, UINT newState, UINT oldState, UINT changed, CPoint at)
{
    NMLISTVIEW info;
    info.iItem = item;
    info.iSubItem = subItem;
    info.uNewState = newState;
    info.uOldState = oldState;
    info.uChanged = changed;
    info.ptAction = at;
    info.lParam = item >= 0 && item < GetItemCount() ? static_cast<LPARAM>(m_items[static_cast<size_t>(item)].data) : 0;
    return notify(code, info.hdr);
}

bool CListCtrl::changeState(int item, UINT state, UINT mask)
{
    if (item < 0 || item >= GetItemCount())
        return false;
    const UINT old = m_items[static_cast<size_t>(item)].state;
    const UINT now = (old & ~mask) | (state & mask);
    if (now == old)
        return true;
    // A parent that answers TRUE to the announcement keeps the old state.
    if (notifyList(LVN_ITEMCHANGING, item, 0, now, old, LVIF_STATE) != 0)
        return false;
    if (item >= GetItemCount())
        return false;
    m_items[static_cast<size_t>(item)].state = now;
    Invalidate();
    notifyList(LVN_ITEMCHANGED, item, 0, now, old, LVIF_STATE);
    return true;
}

bool CListCtrl::SetItemState(int item, UINT state, UINT mask)
{
    if (item == -1) {
        bool all = true;
        for (int i = 0; i < GetItemCount(); ++i)
            all = changeState(i, state, mask) && all;
        return all;
    }
    if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED))
        for (int i = 0; i < GetItemCount(); ++i)
            if (i != item && (m_items[static_cast<size_t>(i)].state & LVIS_FOCUSED))
                changeState(i, 0, LVIS_FOCUSED);
    if ((mask & LVIS_SELECTED) && (state & LVIS_SELECTED) && (GetStyle() & LVS_SINGLESEL))
        for (int i = 0; i < GetItemCount(); ++i)
            if (i != item && (m_items[static_cast<size_t>(i)].state & LVIS_SELECTED))
                changeState(i, 0, LVIS_SELECTED);
    return changeState(item, state, mask);
}

UINT CListCtrl::GetItemState(int item, UINT mask) const
{
    return item >= 0 && item < GetItemCount() ? m_items[static_cast<size_t>(item)].state & mask : 0;
}

int CListCtrl::GetNextItem(int start, UINT flags) const
{
    for (int i = start + 1; i < GetItemCount(); ++i) {
        const UINT state = m_items[static_cast<size_t>(i)].state;
        if (((flags & LVNI_SELECTED) == 0 || (state & LVIS_SELECTED)) && ((flags & LVNI_FOCUSED) == 0 || (state & LVIS_FOCUSED)))
            return i;
    }
    return -1;
}

int CListCtrl::GetSelectedCount() const
{
    return static_cast<int>(std::count_if(m_items.begin(), m_items.end(), [](const Item& i) { return (i.state & LVIS_SELECTED) != 0; }));
}

POSITION CListCtrl::GetFirstSelectedItemPosition() const
{
    const int first = GetNextItem(-1, LVNI_SELECTED);
    return first < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<uintptr_t>(first + 1));
}

int CListCtrl::GetNextSelectedItem(POSITION& position) const
{
    const int item = static_cast<int>(reinterpret_cast<uintptr_t>(position)) - 1;
    const int next = GetNextItem(item, LVNI_SELECTED);
    position = next < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<uintptr_t>(next + 1));
    return item;
}

bool CListCtrl::SetCheck(int item, bool check)
{
    return SetItemState(item, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), LVIS_STATEIMAGEMASK);
}

bool CListCtrl::GetCheck(int item) const
{
    return (GetItemState(item, LVIS_STATEIMAGEMASK) >> 12) == 2;
}

DWORD CListCtrl::SetExtendedStyle(DWORD style)
{
    const DWORD old = m_extended;
    m_extended = style;
    if ((style & LVS_EX_CHECKBOXES) && !(old & LVS_EX_CHECKBOXES))
        for (auto& item : m_items)
            if ((item.state & LVIS_STATEIMAGEMASK) == 0)
                item.state |= INDEXTOSTATEIMAGEMASK(1);
    Invalidate();
    return old;
}

CImageList* CListCtrl::SetImageList(CImageList* images, int which)
{
    CImageList*& slot = which == LVSIL_STATE ? m_state : m_small;
    CImageList* old = slot;
    slot = images;
    Invalidate();
    return old;
}

CImageList* CListCtrl::GetImageList(int which) const
{
    return which == LVSIL_STATE ? m_state : m_small;
}

int CListCtrl::GetCountPerPage() const
{
    CRect client;
    GetClientRect(&client);
    return std::max(0, (client.Height() - kHeaderHeight) / kRowHeight);
}

bool CListCtrl::EnsureVisible(int item, bool)
{
    if (item < 0 || item >= GetItemCount())
        return false;
    const int page = std::max(1, GetCountPerPage());
    if (item < m_top)
        m_top = item;
    else if (item >= m_top + page)
        m_top = item - page + 1;
    Invalidate();
    return true;
}

COLORREF CListCtrl::SetTextColor(COLORREF colour)
{
    std::swap(m_textColour, colour);
    Invalidate();
    return colour;
}

COLORREF CListCtrl::SetTextBkColor(COLORREF colour)
{
    std::swap(m_textBack, colour);
    Invalidate();
    return colour;
}

COLORREF CListCtrl::SetBkColor(COLORREF colour)
{
    std::swap(m_back, colour);
    Invalidate();
    return colour;
}

// ---- Places -----------------------------------------------------------------------------

int CListCtrl::rowTop(int item) const
{
    return kHeaderHeight + (item - m_top) * kRowHeight;
}

bool CListCtrl::GetItemRect(int item, CRect* rect, UINT code) const
{
    if (!rect || item < 0 || item >= GetItemCount())
        return false;
    const int top = rowTop(item);
    int width = 0;
    for (const auto& column : m_columns)
        width += column.width;
    int x = (m_extended & LVS_EX_CHECKBOXES) ? kCheckWidth : 0;
    const int imageWidth = m_small ? m_small->imageSize().cx + 2 : 0;
    switch (code) {
    case LVIR_ICON:
        *rect = CRect(x, top, x + imageWidth, top + kRowHeight);
        break;
    case LVIR_LABEL:
        *rect = CRect(x + imageWidth, top, m_columns.empty() ? width : m_columns[0].width, top + kRowHeight);
        break;
    default:
        *rect = CRect(0, top, width, top + kRowHeight);
        break;
    }
    return true;
}

bool CListCtrl::GetSubItemRect(int item, int subItem, UINT code, CRect& rect) const
{
    if (item < 0 || item >= GetItemCount() || subItem < 0 || subItem >= std::max(1, columnCount()))
        return false;
    if (subItem == 0)
        return GetItemRect(item, &rect, code);
    CRect column;
    m_header.GetItemRect(subItem, &column);
    const int top = rowTop(item);
    rect = CRect(column.left, top, column.right, top + kRowHeight);
    return true;
}

int CListCtrl::SubItemHitTest(LVHITTESTINFO* info) const
{
    if (!info)
        return -1;
    info->iItem = -1;
    info->iSubItem = -1;
    info->flags = LVHT_NOWHERE;
    const CPoint p = info->pt;
    if (p.y < kHeaderHeight)
        return -1;
    const int item = m_top + (p.y - kHeaderHeight) / kRowHeight;
    if (item < 0 || item >= GetItemCount())
        return -1;
    int x = 0;
    for (int c = 0; c < columnCount(); ++c) {
        const int right = x + m_columns[static_cast<size_t>(c)].width;
        if (p.x >= x && p.x < right) {
            info->iItem = item;
            info->iSubItem = c;
            info->flags = LVHT_ONITEMLABEL;
            if (c == 0) {
                const int checks = (m_extended & LVS_EX_CHECKBOXES) ? kCheckWidth : 0;
                const int images = m_small ? m_small->imageSize().cx + 2 : 0;
                if (p.x < checks)
                    info->flags = LVHT_ONITEMSTATEICON;
                else if (p.x < checks + images)
                    info->flags = LVHT_ONITEMICON;
            }
            return item;
        }
        x = right;
    }
    return -1;
}

int CListCtrl::HitTest(CPoint point, UINT* flags) const
{
    LVHITTESTINFO info;
    info.pt = point;
    int item = SubItemHitTest(&info);
    if (item >= 0 && info.iSubItem != 0 && !(m_extended & LVS_EX_FULLROWSELECT)) {
        item = -1;
        info.flags = LVHT_NOWHERE;
    }
    if (flags)
        *flags = info.flags;
    return item;
}

bool CListCtrl::headerHitTest(CPoint point, int* column) const
{
    if (point.y < 0 || point.y >= kHeaderHeight)
        return false;
    int x = 0;
    for (int c = 0; c < columnCount(); ++c) {
        x += m_columns[static_cast<size_t>(c)].width;
        if (point.x < x) {
            *column = c;
            return true;
        }
    }
    return false;
}

// ---- Label editing ----------------------------------------------------------------------

CEdit* CListCtrl::EditLabel(int item)
{
    if (item < 0 || item >= GetItemCount() || !IsWindow())
        return nullptr;
    if (m_edit && m_edit->IsWindow())
        endLabelEdit(true);
    EnsureVisible(item, false);
    NMLVDISPINFO info;
    info.item.iItem = item;
    info.item.mask = LVIF_TEXT;
    const std::string text = GetItemText(item, 0);
    info.item.pszText = text.c_str();
    if (notify(LVN_BEGINLABELEDIT, info.hdr) != 0)
        return nullptr;
    CRect rect;
    GetItemRect(item, &rect, LVIR_LABEL);
    m_edit = std::make_unique<kel::ui::LabelEdit>([this](bool keep) { endLabelEdit(keep); });
    m_editItem = item;
    if (!m_edit->Create("EDIT", text, WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rect, this, 1)) {
        m_edit.reset();
        m_editItem = -1;
        return nullptr;
    }
    m_edit->SetFocus();
    m_edit->SetSel(0, -1);
    return m_edit.get();
}

CEdit* CListCtrl::GetEditControl() const
{
    return m_edit && m_edit->IsWindow() && m_editItem >= 0 ? m_edit.get() : nullptr;
}

void CListCtrl::endLabelEdit(bool keep)
{
    if (m_editItem < 0 || !m_edit || !m_edit->IsWindow())
        return;
    const int item = m_editItem;
    m_editItem = -1;
    const std::string text = m_edit->GetWindowText();
    NMLVDISPINFO info;
    info.item.iItem = item;
    info.item.mask = LVIF_TEXT;
    info.item.pszText = keep ? text.c_str() : nullptr;
    const LRESULT accepted = notify(LVN_ENDLABELEDIT, info.hdr);
    // The edit object stays until the next edit: this may run inside its own messages.
    kel::ui::closeLabelEdit(*this, *m_edit);
    if (keep && accepted)
        SetItemText(item, 0, text);
}

// ---- Painting ---------------------------------------------------------------------------

void CListCtrl::cellColours(int item, int subItem, COLORREF* text, COLORREF* back)
{
    NMLVCUSTOMDRAW draw;
    draw.nmcd.dwDrawStage = CDDS_PREPAINT;
    const LRESULT whole = notify(NM_CUSTOMDRAW, draw.nmcd.hdr);
    const bool selected = (GetItemState(item, LVIS_SELECTED) != 0);
    COLORREF itemText = listColourOr(m_textColour, GetSysColor(COLOR_WINDOWTEXT));
    COLORREF itemBack = listColourOr(m_textBack, listColourOr(m_back, GetSysColor(COLOR_WINDOW)));
    UINT state = selected ? static_cast<UINT>(CDIS_SELECTED) : 0u;
    if (whole & CDRF_NOTIFYITEMDRAW) {
        draw = NMLVCUSTOMDRAW();
        draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
        draw.nmcd.dwItemSpec = static_cast<uintptr_t>(item);
        draw.nmcd.uItemState = state;
        draw.nmcd.lItemlParam = static_cast<LPARAM>(GetItemData(item));
        draw.clrText = itemText;
        draw.clrTextBk = itemBack;
        const LRESULT perItem = notify(NM_CUSTOMDRAW, draw.nmcd.hdr);
        itemText = listColourOr(draw.clrText, itemText);
        itemBack = listColourOr(draw.clrTextBk, itemBack);
        state = draw.nmcd.uItemState;
        if (perItem & CDRF_NOTIFYSUBITEMDRAW) {
            draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
            draw.iSubItem = subItem;
            draw.clrText = itemText;
            draw.clrTextBk = itemBack;
            notify(NM_CUSTOMDRAW, draw.nmcd.hdr);
            itemText = listColourOr(draw.clrText, itemText);
            itemBack = listColourOr(draw.clrTextBk, itemBack);
            state = draw.nmcd.uItemState;
        }
    }
    // The selection shows over the parent's colours unless the parent took the state away.
    if ((state & CDIS_SELECTED) && (subItem == 0 || (m_extended & LVS_EX_FULLROWSELECT))) {
        itemText = GetSysColor(COLOR_HIGHLIGHTTEXT);
        itemBack = GetSysColor(COLOR_HIGHLIGHT);
    }
    *text = itemText;
    *back = itemBack;
}

void CListCtrl::paint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(client, listColourOr(m_back, GetSysColor(COLOR_WINDOW)));
    dc.SetBkMode(TRANSPARENT);

    // The header.
    for (int c = 0; c < columnCount(); ++c) {
        CRect cell;
        m_header.GetItemRect(c, &cell);
        const Column& column = m_columns[static_cast<size_t>(c)];
        dc.FillSolidRect(cell, GetSysColor(COLOR_BTNFACE));
        dc.frameRect(cell, GetSysColor(COLOR_BTNSHADOW));
        dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
        CRect label(cell.left + 4, cell.top, cell.right - 12, cell.bottom);
        dc.DrawText(column.heading, label, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX
                                               | ((column.format & LVCFMT_RIGHT) ? DT_RIGHT : (column.format & LVCFMT_CENTER) ? DT_CENTER : DT_LEFT));
        if (column.format & (HDF_SORTUP | HDF_SORTDOWN)) {
            const int x = cell.right - 10;
            const int y = cell.top + kHeaderHeight / 2;
            const bool up = (column.format & HDF_SORTUP) != 0;
            for (int k = 0; k < 4; ++k) {
                const int row = up ? y - 2 + k : y + 1 - k;
                dc.MoveTo(x - k, row);
                dc.LineTo(x + k + 1, row);
            }
        }
    }

    // The rows, in the parent's colours.
    NMLVCUSTOMDRAW draw;
    draw.nmcd.dwDrawStage = CDDS_PREPAINT;
    draw.nmcd.hdc = &dc;
    draw.nmcd.rc = client;
    const LRESULT whole = notify(NM_CUSTOMDRAW, draw.nmcd.hdr);
    const int last = std::min(GetItemCount(), m_top + GetCountPerPage() + 1);
    for (int i = m_top; i < last; ++i) {
        const Item& item = m_items[static_cast<size_t>(i)];
        const bool selected = (item.state & LVIS_SELECTED) != 0;
        COLORREF itemText = listColourOr(m_textColour, GetSysColor(COLOR_WINDOWTEXT));
        COLORREF itemBack = listColourOr(m_textBack, listColourOr(m_back, GetSysColor(COLOR_WINDOW)));
        UINT state = selected ? static_cast<UINT>(CDIS_SELECTED) : 0u;
        bool perSubItem = false;
        CRect row;
        GetItemRect(i, &row, LVIR_BOUNDS);
        if (whole & CDRF_NOTIFYITEMDRAW) {
            draw = NMLVCUSTOMDRAW();
            draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
            draw.nmcd.hdc = &dc;
            draw.nmcd.rc = row;
            draw.nmcd.dwItemSpec = static_cast<uintptr_t>(i);
            draw.nmcd.uItemState = state;
            draw.nmcd.lItemlParam = static_cast<LPARAM>(item.data);
            draw.clrText = itemText;
            draw.clrTextBk = itemBack;
            const LRESULT perItem = notify(NM_CUSTOMDRAW, draw.nmcd.hdr);
            if (!CWnd::isLive(this) || i >= GetItemCount())
                return;
            itemText = listColourOr(draw.clrText, itemText);
            itemBack = listColourOr(draw.clrTextBk, itemBack);
            state = draw.nmcd.uItemState;
            perSubItem = (perItem & CDRF_NOTIFYSUBITEMDRAW) != 0;
        }
        for (int c = 0; c < std::max(1, columnCount()); ++c) {
            COLORREF text = itemText;
            COLORREF back = itemBack;
            UINT cellState = state;
            CRect cell;
            GetSubItemRect(i, c, LVIR_LABEL, cell);
            if (c == 0)
                cell.left = 0;
            if (perSubItem) {
                draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
                draw.nmcd.rc = cell;
                draw.iSubItem = c;
                draw.clrText = itemText;
                draw.clrTextBk = itemBack;
                notify(NM_CUSTOMDRAW, draw.nmcd.hdr);
                if (!CWnd::isLive(this) || i >= GetItemCount())
                    return;
                text = listColourOr(draw.clrText, itemText);
                back = listColourOr(draw.clrTextBk, itemBack);
                cellState = draw.nmcd.uItemState;
            }
            if ((cellState & CDIS_SELECTED) && (c == 0 || (m_extended & LVS_EX_FULLROWSELECT))) {
                text = GetSysColor(COLOR_HIGHLIGHTTEXT);
                back = GetSysColor(COLOR_HIGHLIGHT);
            }
            CRect label = cell;
            if (c == 0) {
                if (m_extended & LVS_EX_CHECKBOXES) {
                    const CRect box(3, cell.top + 3, 3 + kCheckWidth - 4, cell.top + 3 + kCheckWidth - 4);
                    dc.FillSolidRect(box, RGB(255, 255, 255));
                    dc.frameRect(box, GetSysColor(COLOR_WINDOWTEXT));
                    if ((item.state >> 12) == 2) {
                        dc.MoveTo(box.left + 2, box.top + 5);
                        dc.LineTo(box.left + 5, box.bottom - 3);
                        dc.LineTo(box.right - 2, box.top + 2);
                    }
                    label.left = kCheckWidth;
                }
                if (m_small) {
                    if (item.image >= 0)
                        m_small->Draw(&dc, item.image, CPoint(label.left + 1, cell.top + 1), ILD_NORMAL);
                    label.left += m_small->imageSize().cx + 2;
                }
            }
            dc.FillSolidRect(label, back);
            dc.SetTextColor(text);
            const int format = c < columnCount() ? m_columns[static_cast<size_t>(c)].format : static_cast<int>(LVCFMT_LEFT);
            CRect textRect(label.left + 4, label.top, label.right - 4, label.bottom);
            dc.DrawText(GetItemText(i, c), textRect, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX
                                                       | ((format & LVCFMT_RIGHT) ? DT_RIGHT : (format & LVCFMT_CENTER) ? DT_CENTER : DT_LEFT));
            if (m_extended & LVS_EX_GRIDLINES)
                dc.frameRect(cell, GetSysColor(COLOR_BTNFACE));
        }
    }
}

// ---- Input ------------------------------------------------------------------------------

void CListCtrl::selectOnly(int item)
{
    for (int i = 0; i < GetItemCount(); ++i)
        if (i != item && (m_items[static_cast<size_t>(i)].state & (LVIS_SELECTED | LVIS_FOCUSED)))
            changeState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (item >= 0 && item < GetItemCount())
        changeState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CListCtrl::mouseDown(CPoint point, bool right)
{
    SetFocus();
    LVHITTESTINFO hit;
    hit.pt = point;
    const int item = SubItemHitTest(&hit);
    if (item >= 0 && hit.flags == LVHT_ONITEMSTATEICON && !right) {
        SetCheck(item, !GetCheck(item));
        return;
    }
    const bool rowHit = item >= 0 && (hit.iSubItem == 0 || (m_extended & LVS_EX_FULLROWSELECT));
    if (rowHit && isKeyDown(VK_CONTROL) && !(GetStyle() & LVS_SINGLESEL) && !right)
        changeState(item, GetItemState(item, LVIS_SELECTED) ^ LVIS_SELECTED, LVIS_SELECTED);
    else if (!(rowHit && right && GetItemState(item, LVIS_SELECTED)))
        selectOnly(rowHit ? item : -1);
    m_pressItem = rowHit ? item : -1;
    m_pressAt = point;
    m_dragging = false;
}

void CListCtrl::keyDown(int key)
{
    NMLVKEYDOWN info;
    info.wVKey = static_cast<uint16_t>(key);
    notify(LVN_KEYDOWN, info.hdr);
    if (!CWnd::isLive(this))
        return;
    const int focus = GetNextItem(-1, LVNI_FOCUSED);
    int to = -1;
    switch (key) {
    case VK_DOWN: to = std::min(GetItemCount() - 1, focus + 1); break;
    case VK_UP: to = std::max(0, focus - 1); break;
    case VK_HOME: to = 0; break;
    case VK_END: to = GetItemCount() - 1; break;
    case VK_NEXT: to = std::min(GetItemCount() - 1, std::max(focus, 0) + std::max(1, GetCountPerPage() - 1)); break;
    case VK_PRIOR: to = std::max(0, focus - std::max(1, GetCountPerPage() - 1)); break;
    case VK_SPACE:
        if ((m_extended & LVS_EX_CHECKBOXES) && focus >= 0)
            SetCheck(focus, !GetCheck(focus));
        return;
    case kListVkF2:
        if ((GetStyle() & LVS_EDITLABELS) && focus >= 0)
            EditLabel(focus);
        return;
    case VK_RETURN: {
        NMHDR header;
        notify(NM_RETURN, header);
        return;
    }
    default:
        return;
    }
    if (to >= 0 && to < GetItemCount() && to != focus) {
        selectOnly(to);
        EnsureVisible(to, false);
    }
}

LRESULT CListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    switch (message) {
    case WM_PAINT:
        paint();
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
        int column = -1;
        if (headerHitTest(point, &column)) {
            m_pressItem = -1;
            if (message == WM_LBUTTONDOWN && !(GetStyle() & LVS_NOSORTHEADER))
                notifyList(LVN_COLUMNCLICK, -1, column, 0, 0, 0, point);
            return 0;
        }
        mouseDown(point, message == WM_RBUTTONDOWN);
        return 0;
    }
    case WM_MOUSEMOVE:
        if ((wParam & 1) && m_pressItem >= 0 && !m_dragging && kel::ui::beyondDragDistance(m_pressAt, point)) {
            m_dragging = true;
            notifyList(LVN_BEGINDRAG, m_pressItem, 0, 0, 0, 0, m_pressAt);
        }
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
        const bool dragged = m_dragging;
        m_dragging = false;
        m_pressItem = -1;
        if (dragged)
            return 0;
        LVHITTESTINFO hit;
        hit.pt = point;
        SubItemHitTest(&hit);
        NMLISTVIEW info;
        info.iItem = hit.iItem;
        info.iSubItem = std::max(0, hit.iSubItem);
        info.ptAction = point;
        notify(message == WM_LBUTTONUP ? NM_CLICK : NM_RCLICK, info.hdr);
        if (message == WM_RBUTTONUP && CWnd::isLive(this)) {
            CPoint screen = point;
            ClientToScreen(&screen);
            SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(this), MAKELPARAM(screen.x, screen.y));
        }
        return 0;
    }
    case WM_LBUTTONDBLCLK: {
        LVHITTESTINFO hit;
        hit.pt = point;
        SubItemHitTest(&hit);
        NMLISTVIEW info;
        info.iItem = hit.iItem;
        info.iSubItem = std::max(0, hit.iSubItem);
        info.ptAction = point;
        notify(NM_DBLCLK, info.hdr);
        return 0;
    }
    case WM_KEYDOWN:
        keyDown(static_cast<int>(wParam));
        return 0;
    case WM_MOUSEWHEEL: {
        const int rows = -GET_WHEEL_DELTA_WPARAM(wParam) / 120 * 3;
        m_top = std::clamp(m_top + rows, 0, std::max(0, GetItemCount() - GetCountPerPage()));
        Invalidate();
        return 0;
    }
    case WM_DESTROY:
        m_editItem = -1;
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
