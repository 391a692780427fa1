#include "kelui/CTreeCtrl.h"

#include "kelui/CDC.h"
#include "kelui/CImageList.h"
#include "kelui/LabelEdit.h"

#include <algorithm>
#include <cstdlib>

struct KelTreeNode {
    std::string text;
    int image = -1;
    int selectedImage = -1;
    uintptr_t data = 0;
    bool expanded = false;
    KelTreeNode* parent = nullptr;
    std::vector<std::unique_ptr<KelTreeNode>> children;
};

namespace {

constexpr int kTreeVkF2 = 0x71;

size_t indexInParent(const KelTreeNode& node)
{
    const auto& siblings = node.parent->children;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == &node)
            return i;
    return siblings.size();
}

} // namespace

CTreeCtrl::CTreeCtrl() : m_root(std::make_unique<KelTreeNode>())
{
    m_root->expanded = true;
}

CTreeCtrl::~CTreeCtrl()
{
    if (IsWindow())
        DestroyWindow();
}

bool CTreeCtrl::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return CWnd::Create("SysTreeView32", "", style | WS_CHILD, rect, parent, id);
}

bool CTreeCtrl::valid(HTREEITEM item) const
{
    return item && m_live.count(item) > 0;
}

LRESULT CTreeCtrl::notify(int code, NMHDR& header)
{
    return kel::ui::notifyParentOf(*this, code, header);
}

LRESULT CTreeCtrl::notifyTree(int code, UINT action, HTREEITEM oldItem, HTREEITEM newItem, CPoint at)
{
    NMTREEVIEW info;
    info.action = action;
    auto fill = [this](TVITEM& item, HTREEITEM node) {
        item.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
        item.hItem = node;
        if (valid(node)) {
            item.lParam = static_cast<LPARAM>(node->data);
            item.state = GetItemState(node, TVIS_SELECTED | TVIS_EXPANDED);
        }
    };
    fill(info.itemOld, oldItem);
    fill(info.itemNew, newItem);
    info.ptDrag = at;
    return notify(code, info.hdr);
}

// ---- Items ------------------------------------------------------------------------------

HTREEITEM CTreeCtrl::InsertItem(const std::string& text, int image, int selectedImage, HTREEITEM parent, HTREEITEM after)
{
    KelTreeNode* owner = parent == TVI_ROOT || parent == nullptr ? m_root.get() : parent;
    if (owner != m_root.get() && !valid(owner))
        return nullptr;
    auto node = std::make_unique<KelTreeNode>();
    node->text = text;
    node->image = image;
    node->selectedImage = selectedImage;
    node->parent = owner;
    KelTreeNode* raw = node.get();
    auto& siblings = owner->children;
    auto at = siblings.end();
    if (after == TVI_FIRST) {
        at = siblings.begin();
    } else if (after == TVI_SORT) {
        at = std::find_if(siblings.begin(), siblings.end(), [&](const auto& s) { return s->text > text; });
    } else if (after != TVI_LAST && after) {
        at = std::find_if(siblings.begin(), siblings.end(), [&](const auto& s) { return s.get() == after; });
        if (at != siblings.end())
            ++at;
    }
    siblings.insert(at, std::move(node));
    m_live.insert(raw);
    Invalidate();
    return raw;
}

HTREEITEM CTreeCtrl::InsertItem(const std::string& text, HTREEITEM parent, HTREEITEM after)
{
    return InsertItem(text, -1, -1, parent, after);
}

void CTreeCtrl::forgetItem(KelTreeNode& node)
{
    for (auto& child : node.children)
        forgetItem(*child);
    NMTREEVIEW info;
    info.action = TVC_UNKNOWN;
    info.itemOld.mask = TVIF_HANDLE | TVIF_PARAM;
    info.itemOld.hItem = &node;
    info.itemOld.lParam = static_cast<LPARAM>(node.data);
    notify(TVN_DELETEITEM, info.hdr);
    m_live.erase(&node);
    if (m_selected == &node)
        m_selected = nullptr;
    if (m_editItem == &node)
        m_editItem = nullptr;
    if (m_pressItem == &node)
        m_pressItem = nullptr;
}

bool CTreeCtrl::DeleteItem(HTREEITEM item)
{
    if (item == TVI_ROOT)
        return DeleteAllItems();
    if (!valid(item))
        return false;
    forgetItem(*item);
    auto& siblings = item->parent->children;
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(indexInParent(*item)));
    m_top = std::min(m_top, std::max(0, static_cast<int>(visibleItems().size()) - 1));
    Invalidate();
    return true;
}

bool CTreeCtrl::DeleteAllItems()
{
    for (auto& child : m_root->children)
        forgetItem(*child);
    m_root->children.clear();
    m_top = 0;
    Invalidate();
    return true;
}

unsigned CTreeCtrl::GetCount() const
{
    return static_cast<unsigned>(m_live.size());
}

HTREEITEM CTreeCtrl::GetRootItem() const
{
    return m_root->children.empty() ? nullptr : m_root->children.front().get();
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM item) const
{
    const KelTreeNode* node = item == TVI_ROOT || item == nullptr ? m_root.get() : item;
    if (node != m_root.get() && !valid(item))
        return nullptr;
    return node->children.empty() ? nullptr : node->children.front().get();
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM item) const
{
    if (!valid(item))
        return nullptr;
    const size_t i = indexInParent(*item);
    const auto& siblings = item->parent->children;
    return i + 1 < siblings.size() ? siblings[i + 1].get() : nullptr;
}

HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM item) const
{
    if (!valid(item))
        return nullptr;
    const size_t i = indexInParent(*item);
    return i > 0 ? item->parent->children[i - 1].get() : nullptr;
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM item) const
{
    return valid(item) && item->parent != m_root.get() ? item->parent : nullptr;
}

std::vector<HTREEITEM> CTreeCtrl::visibleItems() const
{
    std::vector<HTREEITEM> out;
    std::vector<KelTreeNode*> stack;
    for (auto it = m_root->children.rbegin(); it != m_root->children.rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        KelTreeNode* node = stack.back();
        stack.pop_back();
        out.push_back(node);
        if (node->expanded)
            for (auto it = node->children.rbegin(); it != node->children.rend(); ++it)
                stack.push_back(it->get());
    }
    return out;
}

HTREEITEM CTreeCtrl::GetNextVisibleItem(HTREEITEM item) const
{
    const auto shown = visibleItems();
    const auto it = std::find(shown.begin(), shown.end(), item);
    return it == shown.end() || it + 1 == shown.end() ? nullptr : *(it + 1);
}

HTREEITEM CTreeCtrl::GetPrevVisibleItem(HTREEITEM item) const
{
    const auto shown = visibleItems();
    const auto it = std::find(shown.begin(), shown.end(), item);
    return it == shown.end() || it == shown.begin() ? nullptr : *(it - 1);
}

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM item, UINT code) const
{
    switch (code) {
    case TVGN_ROOT: return GetRootItem();
    case TVGN_NEXT: return GetNextSiblingItem(item);
    case TVGN_PREVIOUS: return GetPrevSiblingItem(item);
    case TVGN_PARENT: return GetParentItem(item);
    case TVGN_CHILD: return GetChildItem(item);
    case TVGN_NEXTVISIBLE: return GetNextVisibleItem(item);
    case TVGN_PREVIOUSVISIBLE: return GetPrevVisibleItem(item);
    case TVGN_CARET: return m_selected;
    default: return nullptr;
    }
}

bool CTreeCtrl::ItemHasChildren(HTREEITEM item) const
{
    return valid(item) && !item->children.empty();
}

std::string CTreeCtrl::GetItemText(HTREEITEM item) const
{
    return valid(item) ? item->text : std::string();
}

bool CTreeCtrl::SetItemText(HTREEITEM item, const std::string& text)
{
    if (!valid(item))
        return false;
    item->text = text;
    Invalidate();
    return true;
}

uintptr_t CTreeCtrl::GetItemData(HTREEITEM item) const
{
    return valid(item) ? item->data : 0;
}

bool CTreeCtrl::SetItemData(HTREEITEM item, uintptr_t data)
{
    if (!valid(item))
        return false;
    item->data = data;
    return true;
}

bool CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const
{
    if (!valid(item))
        return false;
    image = item->image;
    selectedImage = item->selectedImage;
    return true;
}

bool CTreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage)
{
    if (!valid(item))
        return false;
    item->image = image;
    item->selectedImage = selectedImage;
    Invalidate();
    return true;
}

UINT CTreeCtrl::GetItemState(HTREEITEM item, UINT mask) const
{
    if (!valid(item))
        return 0;
    UINT state = 0;
    if (item == m_selected)
        state |= TVIS_SELECTED;
    if (item->expanded)
        state |= TVIS_EXPANDED;
    return state & mask;
}

CImageList* CTreeCtrl::SetImageList(CImageList* images, int)
{
    std::swap(m_images, images);
    Invalidate();
    return images;
}

CImageList* CTreeCtrl::GetImageList(int) const
{
    return m_images;
}

// ---- Expansion and selection ------------------------------------------------------------

bool CTreeCtrl::Expand(HTREEITEM item, UINT code)
{
    if (!valid(item))
        return false;
    const bool expand = code == TVE_EXPAND || (code == TVE_TOGGLE && !item->expanded);
    if (code != TVE_EXPAND && code != TVE_COLLAPSE && code != TVE_TOGGLE)
        return false;
    if (expand == item->expanded)
        return true;
    // A refusal leaves the item as it was.
    if (notifyTree(TVN_ITEMEXPANDING, expand ? TVE_EXPAND : TVE_COLLAPSE, nullptr, item) != 0 || !valid(item))
        return false;
    item->expanded = expand;
    // A selected item inside a collapsed branch gives the selection to the branch.
    if (!expand && m_selected && m_selected != item)
        for (KelTreeNode* p = m_selected->parent; p; p = p->parent)
            if (p == item) {
                select(item, TVC_UNKNOWN);
                break;
            }
    Invalidate();
    notifyTree(TVN_ITEMEXPANDED, expand ? TVE_EXPAND : TVE_COLLAPSE, nullptr, item);
    return true;
}

bool CTreeCtrl::select(HTREEITEM item, UINT action)
{
    if (item && !valid(item))
        return false;
    if (item == m_selected)
        return true;
    HTREEITEM old = m_selected;
    if (notifyTree(TVN_SELCHANGING, action, old, item) != 0)
        return false;
    if (item && !valid(item))
        return false;
    m_selected = item;
    if (item) {
        // The selected item is shown: its ancestors open.
        for (KelTreeNode* p = item->parent; p && p != m_root.get(); p = p->parent)
            p->expanded = true;
        EnsureVisible(item);
    }
    Invalidate();
    notifyTree(TVN_SELCHANGED, action, valid(old) ? old : nullptr, item);
    return true;
}

bool CTreeCtrl::SelectItem(HTREEITEM item)
{
    return select(item, TVC_UNKNOWN);
}

bool CTreeCtrl::EnsureVisible(HTREEITEM item)
{
    if (!valid(item))
        return false;
    for (KelTreeNode* p = item->parent; p && p != m_root.get(); p = p->parent)
        if (!p->expanded)
            Expand(p, TVE_EXPAND);
    const auto shown = visibleItems();
    const int row = static_cast<int>(std::find(shown.begin(), shown.end(), item) - shown.begin());
    CRect client;
    GetClientRect(&client);
    const int page = std::max(1, client.Height() / kRowHeight);
    if (row < m_top)
        m_top = row;
    else if (row >= m_top + page)
        m_top = row - page + 1;
    Invalidate();
    return true;
}

bool CTreeCtrl::SortChildren(HTREEITEM item)
{
    KelTreeNode* node = item == TVI_ROOT || item == nullptr ? m_root.get() : item;
    if (node != m_root.get() && !valid(item))
        return false;
    std::stable_sort(node->children.begin(), node->children.end(), [](const auto& a, const auto& b) { return a->text < b->text; });
    Invalidate();
    return true;
}

// ---- Places -----------------------------------------------------------------------------

int CTreeCtrl::depth(HTREEITEM item) const
{
    int level = 0;
    for (KelTreeNode* p = item->parent; p && p != m_root.get(); p = p->parent)
        ++level;
    return level;
}

int CTreeCtrl::indentOf(HTREEITEM item) const
{
    return (depth(item) + ((GetStyle() & TVS_LINESATROOT) ? 1 : 0)) * kIndent;
}

bool CTreeCtrl::GetItemRect(HTREEITEM item, CRect* rect, bool textOnly) const
{
    if (!rect || !valid(item))
        return false;
    const auto shown = visibleItems();
    const auto it = std::find(shown.begin(), shown.end(), item);
    if (it == shown.end())
        return false;
    const int top = (static_cast<int>(it - shown.begin()) - m_top) * kRowHeight;
    CRect client;
    GetClientRect(&client);
    if (!textOnly) {
        *rect = CRect(0, top, client.Width(), top + kRowHeight);
        return true;
    }
    int left = indentOf(item);
    if (m_images)
        left += m_images->imageSize().cx + 3;
    CClientDC dc(const_cast<CTreeCtrl*>(this));
    const int width = dc.GetTextExtent(item->text).cx + 6;
    *rect = CRect(left, top, left + width, top + kRowHeight);
    return true;
}

HTREEITEM CTreeCtrl::HitTest(CPoint point, UINT* flags) const
{
    UINT where = TVHT_NOWHERE;
    HTREEITEM hit = nullptr;
    const auto shown = visibleItems();
    const int row = point.y >= 0 ? m_top + point.y / kRowHeight : -1;
    if (row >= 0 && row < static_cast<int>(shown.size())) {
        hit = shown[static_cast<size_t>(row)];
        const int indent = indentOf(hit);
        const int imageWidth = m_images ? m_images->imageSize().cx + 3 : 0;
        CRect label;
        GetItemRect(hit, &label, true);
        if (point.x < indent)
            where = (point.x >= indent - kIndent && !hit->children.empty() && (GetStyle() & TVS_HASBUTTONS)) ? TVHT_ONITEMBUTTON
                                                                                                              : TVHT_ONITEMINDENT;
        else if (point.x < indent + imageWidth)
            where = TVHT_ONITEMICON;
        else if (point.x < label.right)
            where = TVHT_ONITEMLABEL;
        else
            where = TVHT_ONITEMRIGHT;
    }
    if (flags)
        *flags = where;
    return hit;
}

// ---- Label editing ----------------------------------------------------------------------

CEdit* CTreeCtrl::EditLabel(HTREEITEM item)
{
    if (!valid(item) || !IsWindow())
        return nullptr;
    if (m_edit && m_edit->IsWindow())
        endLabelEdit(true);
    EnsureVisible(item);
    NMTVDISPINFO info;
    info.item.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_PARAM;
    info.item.hItem = item;
    info.item.pszText = item->text.c_str();
    info.item.lParam = static_cast<LPARAM>(item->data);
    if (notify(TVN_BEGINLABELEDIT, info.hdr) != 0 || !valid(item))
        return nullptr;
    CRect rect;
    GetItemRect(item, &rect, true);
    rect.right = std::max(rect.right + 40, rect.left + 80);
    m_edit = std::make_unique<kel::ui::LabelEdit>([this](bool keep) { endLabelEdit(keep); });
    m_editItem = item;
    if (!m_edit->Create("EDIT", item->text, WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rect, this, 1)) {
        m_edit.reset();
        m_editItem = nullptr;
        return nullptr;
    }
    m_edit->SetFocus();
    m_edit->SetSel(0, -1);
    return m_edit.get();
}

CEdit* CTreeCtrl::GetEditControl() const
{
    return m_edit && m_edit->IsWindow() && m_editItem ? m_edit.get() : nullptr;
}

void CTreeCtrl::endLabelEdit(bool keep)
{
    if (!m_editItem || !m_edit || !m_edit->IsWindow())
        return;
    HTREEITEM item = m_editItem;
    m_editItem = nullptr;
    const std::string text = m_edit->GetWindowText();
    NMTVDISPINFO info;
    info.item.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_PARAM;
    info.item.hItem = item;
    info.item.pszText = keep ? text.c_str() : nullptr;
    info.item.lParam = valid(item) ? static_cast<LPARAM>(item->data) : 0;
    const LRESULT accepted = notify(TVN_ENDLABELEDIT, info.hdr);
    kel::ui::closeLabelEdit(*this, *m_edit);
    if (keep && accepted)
        SetItemText(item, text);
}

// ---- Painting and input -----------------------------------------------------------------

void CTreeCtrl::paint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(client, GetSysColor(COLOR_WINDOW));
    dc.SetBkMode(TRANSPARENT);
    const auto shown = visibleItems();
    const COLORREF lines = GetSysColor(COLOR_BTNSHADOW);
    for (int row = m_top; row < static_cast<int>(shown.size()); ++row) {
        const int top = (row - m_top) * kRowHeight;
        if (top > client.Height())
            break;
        HTREEITEM item = shown[static_cast<size_t>(row)];
        const int indent = indentOf(item);
        const int mid = top + kRowHeight / 2;
        if ((GetStyle() & TVS_HASLINES) && indent >= kIndent) {
            dc.SetTextColor(lines);
            CPen pen(0, 1, lines);
            CPen* old = dc.SelectObject(&pen);
            dc.MoveTo(indent - kIndent / 2, mid);
            dc.LineTo(indent, mid);
            dc.SelectObject(old);
        }
        if ((GetStyle() & TVS_HASBUTTONS) && !item->children.empty() && indent >= kIndent) {
            const CRect box(indent - kIndent / 2 - 4, mid - 4, indent - kIndent / 2 + 5, mid + 5);
            dc.FillSolidRect(box, GetSysColor(COLOR_WINDOW));
            dc.frameRect(box, lines);
            CPen pen(0, 1, GetSysColor(COLOR_WINDOWTEXT));
            CPen* old = dc.SelectObject(&pen);
            dc.MoveTo(box.left + 2, mid);
            dc.LineTo(box.right - 2, mid);
            if (!item->expanded) {
                dc.MoveTo(box.left + 4, box.top + 2);
                dc.LineTo(box.left + 4, box.bottom - 2);
            }
            dc.SelectObject(old);
        }
        int x = indent;
        if (m_images) {
            const int image = item == m_selected && item->selectedImage >= 0 ? item->selectedImage : item->image;
            if (image >= 0)
                m_images->Draw(&dc, image, CPoint(x, top + (kRowHeight - m_images->imageSize().cy) / 2), ILD_NORMAL);
            x += m_images->imageSize().cx + 3;
        }
        CRect label;
        GetItemRect(item, &label, true);
        const bool selected = item == m_selected;
        if (selected)
            dc.FillSolidRect(label, GetSysColor(COLOR_HIGHLIGHT));
        dc.SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        dc.DrawText(item->text, CRect(label.left + 3, label.top, label.right, label.bottom),
                    DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
}

void CTreeCtrl::keyDown(int key)
{
    NMTVKEYDOWN info;
    info.wVKey = static_cast<uint16_t>(key);
    notify(TVN_KEYDOWN, info.hdr);
    if (!CWnd::isLive(this))
        return;
    HTREEITEM current = m_selected;
    switch (key) {
    case VK_DOWN:
        if (HTREEITEM next = current ? GetNextVisibleItem(current) : GetRootItem())
            select(next, TVC_BYKEYBOARD);
        break;
    case VK_UP:
        if (HTREEITEM previous = current ? GetPrevVisibleItem(current) : nullptr)
            select(previous, TVC_BYKEYBOARD);
        break;
    case VK_RIGHT:
        if (current && !current->children.empty()) {
            if (!current->expanded)
                Expand(current, TVE_EXPAND);
            else
                select(current->children.front().get(), TVC_BYKEYBOARD);
        }
        break;
    case VK_LEFT:
        if (current && current->expanded && !current->children.empty())
            Expand(current, TVE_COLLAPSE);
        else if (HTREEITEM parent = GetParentItem(current))
            select(parent, TVC_BYKEYBOARD);
        break;
    case kTreeVkF2:
        if ((GetStyle() & TVS_EDITLABELS) && current)
            EditLabel(current);
        break;
    default:
        break;
    }
}

LRESULT CTreeCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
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
        SetFocus();
        UINT flags = 0;
        HTREEITEM hit = HitTest(point, &flags);
        m_pressItem = nullptr;
        m_dragging = false;
        if (!hit)
            return 0;
        if (flags == TVHT_ONITEMBUTTON && message == WM_LBUTTONDOWN) {
            Expand(hit, TVE_TOGGLE);
            return 0;
        }
        if (flags & (TVHT_ONITEMLABEL | TVHT_ONITEMICON)) {
            if (message == WM_LBUTTONDOWN)
                select(hit, TVC_BYMOUSE);
            m_pressItem = hit;
            m_pressAt = point;
        }
        return 0;
    }
    case WM_MOUSEMOVE:
        if ((wParam & 1) && m_pressItem && !m_dragging && kel::ui::beyondDragDistance(m_pressAt, point)) {
            m_dragging = true;
            notifyTree(TVN_BEGINDRAG, TVC_UNKNOWN, nullptr, m_pressItem, m_pressAt);
        }
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
        const bool dragged = m_dragging;
        m_dragging = false;
        m_pressItem = nullptr;
        if (dragged)
            return 0;
        NMHDR header;
        notify(message == WM_LBUTTONUP ? NM_CLICK : NM_RCLICK, header);
        if (message == WM_RBUTTONUP && CWnd::isLive(this)) {
            CPoint screen = point;
            ClientToScreen(&screen);
            SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(this), MAKELPARAM(screen.x, screen.y));
        }
        return 0;
    }
    case WM_LBUTTONDBLCLK: {
        NMHDR header;
        // A parent answering non-zero keeps the item as it is.
        if (notify(NM_DBLCLK, header) == 0 && CWnd::isLive(this)) {
            UINT flags = 0;
            if (HTREEITEM hit = HitTest(point, &flags); hit && (flags & (TVHT_ONITEMLABEL | TVHT_ONITEMICON)))
                Expand(hit, TVE_TOGGLE);
        }
        return 0;
    }
    case WM_KEYDOWN:
        keyDown(static_cast<int>(wParam));
        return 0;
    case WM_MOUSEWHEEL: {
        const int rows = -GET_WHEEL_DELTA_WPARAM(wParam) / 120 * 3;
        m_top = std::clamp(m_top + rows, 0, std::max(0, static_cast<int>(visibleItems().size()) - 1));
        Invalidate();
        return 0;
    }
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
