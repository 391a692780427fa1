#pragma once
#include "kelui/CHeaderCtrl.h"
#include "kelui/CWnd.h"
#include "kelui/CommonControls.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CEdit;
class CImageList;
namespace kel::ui {
class LabelEdit;
}

// List styles, extended styles, item states and flags.
enum : DWORD {
    LVS_REPORT = 0x1, LVS_SINGLESEL = 0x4, LVS_SHOWSELALWAYS = 0x8, LVS_EDITLABELS = 0x200,
    LVS_NOSORTHEADER = 0x8000,
    LVS_EX_GRIDLINES = 0x1, LVS_EX_CHECKBOXES = 0x4, LVS_EX_FULLROWSELECT = 0x20,
};
enum : UINT {
    LVIS_FOCUSED = 0x1, LVIS_SELECTED = 0x2, LVIS_STATEIMAGEMASK = 0xF000,
    LVIF_TEXT = 0x1, LVIF_IMAGE = 0x2, LVIF_PARAM = 0x4, LVIF_STATE = 0x8,
    LVNI_ALL = 0x0, LVNI_FOCUSED = 0x1, LVNI_SELECTED = 0x2,
    LVIR_BOUNDS = 0, LVIR_ICON = 1, LVIR_LABEL = 2,
    LVHT_NOWHERE = 0x1, LVHT_ONITEMICON = 0x2, LVHT_ONITEMLABEL = 0x4, LVHT_ONITEMSTATEICON = 0x8,
    LVHT_ONITEM = 0xE,
    LVCFMT_LEFT = 0x0, LVCFMT_RIGHT = 0x1, LVCFMT_CENTER = 0x2,
    LVSIL_NORMAL = 0, LVSIL_SMALL = 1, LVSIL_STATE = 2,
};
constexpr UINT INDEXTOSTATEIMAGEMASK(int i) { return static_cast<UINT>(i) << 12; }

// List notifications.
enum : int {
    LVN_ITEMCHANGING = -100, LVN_ITEMCHANGED = -101, LVN_COLUMNCLICK = -108, LVN_BEGINDRAG = -109,
    LVN_KEYDOWN = -155, LVN_BEGINLABELEDIT = -175, LVN_ENDLABELEDIT = -176,
};

struct NMLISTVIEW {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    UINT uNewState = 0;
    UINT uOldState = 0;
    UINT uChanged = 0;
    CPoint ptAction;
    LPARAM lParam = 0;
};
struct NMLVKEYDOWN {
    NMHDR hdr;
    uint16_t wVKey = 0;
    UINT flags = 0;
};
struct LVITEM {
    UINT mask = 0;
    int iItem = 0;
    int iSubItem = 0;
    UINT state = 0;
    UINT stateMask = 0;
    // In label-edit notifications: the new text, null when the edit was cancelled.
    const char* pszText = nullptr;
    int iImage = 0;
    LPARAM lParam = 0;
};
struct NMLVDISPINFO {
    NMHDR hdr;
    LVITEM item;
};
struct NMLVCUSTOMDRAW {
    NMCUSTOMDRAW nmcd;
    COLORREF clrText = 0;
    COLORREF clrTextBk = 0;
    int iSubItem = 0;
};
struct LVHITTESTINFO {
    CPoint pt;
    UINT flags = 0;
    int iItem = -1;
    int iSubItem = -1;
};

// The report list: rows of texts under a header, with states (selected, focused,
// checked), images and item data. Changes of state are told to the parent in the
// order Windows tells them (LVN_ITEMCHANGING, the change, LVN_ITEMCHANGED); each cell is
// painted in the colours the parent gives through NM_CUSTOMDRAW.
class CListCtrl : public CWnd {
public:
    static constexpr int kHeaderHeight = 20;
    static constexpr int kRowHeight = 18;
    static constexpr int kCheckWidth = 16;

    CListCtrl();
    ~CListCtrl() override;

    bool Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);

    // ---- Columns ------------------------------------------------------------------------
    int InsertColumn(int column, const std::string& heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
    bool DeleteColumn(int column);
    int GetColumnWidth(int column) const;
    bool SetColumnWidth(int column, int width);
    CHeaderCtrl* GetHeaderCtrl() { return &m_header; }
    int columnCount() const { return static_cast<int>(m_columns.size()); }

    // ---- Items --------------------------------------------------------------------------
    int InsertItem(int item, const std::string& text, int image = -1);
    bool DeleteItem(int item);
    bool DeleteAllItems();
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    bool SetItemText(int item, int subItem, const std::string& text);
    std::string GetItemText(int item, int subItem) const;
    bool SetItemData(int item, uintptr_t data);
    uintptr_t GetItemData(int item) const;
    bool SetItem(const LVITEM* item);
    bool GetItem(LVITEM* item) const;
    // Sorts by the comparison of the items' data; a negative result puts the first first.
    bool SortItems(int (*compare)(LPARAM, LPARAM, LPARAM), LPARAM data);

    // ---- States -------------------------------------------------------------------------
    bool SetItemState(int item, UINT state, UINT mask);
    UINT GetItemState(int item, UINT mask) const;
    int GetNextItem(int start, UINT flags) const;
    int GetSelectedCount() const;
    POSITION GetFirstSelectedItemPosition() const;
    int GetNextSelectedItem(POSITION& position) const;
    bool SetCheck(int item, bool check = true);
    bool GetCheck(int item) const;
    DWORD SetExtendedStyle(DWORD style);
    DWORD GetExtendedStyle() const { return m_extended; }
    CImageList* SetImageList(CImageList* images, int which);
    CImageList* GetImageList(int which) const;
    bool EnsureVisible(int item, bool partialOk);
    int GetTopIndex() const { return m_top; }
    int GetCountPerPage() const;
    COLORREF SetTextColor(COLORREF colour);
    COLORREF SetTextBkColor(COLORREF colour);
    COLORREF SetBkColor(COLORREF colour);

    // ---- Places -------------------------------------------------------------------------
    bool GetItemRect(int item, CRect* rect, UINT code) const;
    // Sub-item 0 with LVIR_BOUNDS is the whole row, as on Windows.
    bool GetSubItemRect(int item, int subItem, UINT code, CRect& rect) const;
    int HitTest(CPoint point, UINT* flags = nullptr) const;
    int SubItemHitTest(LVHITTESTINFO* info) const;
    bool headerHitTest(CPoint point, int* column) const;

    // ---- Label editing ------------------------------------------------------------------
    // Opens an edit over the item's label; null when the parent refused it.
    CEdit* EditLabel(int item);
    CEdit* GetEditControl() const;
    // Ends the label edit: the text is offered to the parent, or the edit cancelled.
    void endLabelEdit(bool keep);

    // The colours the item's cell is painted in, after the parent's custom draw.
    void cellColours(int item, int subItem, COLORREF* text, COLORREF* back);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    friend class CHeaderCtrl;
    struct Column {
        std::string heading;
        int format = LVCFMT_LEFT;
        int width = 80;
    };
    struct Item {
        std::vector<std::string> texts;
        UINT state = 0;
        int image = -1;
        uintptr_t data = 0;
    };

    LRESULT notify(int code, NMHDR& header);
    LRESULT notifyList(int code, int item, int subItem, UINT newState, UINT oldState, UINT changed, CPoint at = {});
    bool changeState(int item, UINT state, UINT mask);
    void selectOnly(int item);
    void paint();
    void mouseDown(CPoint point, bool right);
    void keyDown(int key);
    int rowTop(int item) const;

    std::vector<Column> m_columns;
    std::vector<Item> m_items;
    CHeaderCtrl m_header{*this};
    DWORD m_extended = 0;
    CImageList* m_small = nullptr;
    CImageList* m_state = nullptr;
    int m_top = 0;
    COLORREF m_textColour = CLR_DEFAULT;
    COLORREF m_textBack = CLR_DEFAULT;
    COLORREF m_back = CLR_DEFAULT;
    std::unique_ptr<kel::ui::LabelEdit> m_edit;
    int m_editItem = -1;
    // A press on an item, to tell a drag from a click.
    int m_pressItem = -1;
    CPoint m_pressAt;
    bool m_dragging = false;
};
