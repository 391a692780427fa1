#pragma once
#include "kelui/CWnd.h"
#include "kelui/CommonControls.h"

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class CEdit;
class CImageList;
namespace kel::ui {
class LabelEdit;
}

// An item of a tree; the control owns it.
struct KelTreeNode;
using HTREEITEM = KelTreeNode*;
inline const HTREEITEM TVI_ROOT = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x10000));
inline const HTREEITEM TVI_FIRST = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFF));
inline const HTREEITEM TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFE));
inline const HTREEITEM TVI_SORT = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFD));

enum : DWORD {
    TVS_HASBUTTONS = 0x1, TVS_HASLINES = 0x2, TVS_LINESATROOT = 0x4, TVS_EDITLABELS = 0x8,
    TVS_SHOWSELALWAYS = 0x20,
};
enum : UINT {
    TVE_COLLAPSE = 0x1, TVE_EXPAND = 0x2, TVE_TOGGLE = 0x3,
    TVIS_SELECTED = 0x2, TVIS_EXPANDED = 0x20,
    TVIF_TEXT = 0x1, TVIF_IMAGE = 0x2, TVIF_PARAM = 0x4, TVIF_STATE = 0x8, TVIF_HANDLE = 0x10, TVIF_SELECTEDIMAGE = 0x20,
    TVC_UNKNOWN = 0, TVC_BYMOUSE = 1, TVC_BYKEYBOARD = 2,
    TVHT_NOWHERE = 0x1, TVHT_ONITEMICON = 0x2, TVHT_ONITEMLABEL = 0x4, TVHT_ONITEMINDENT = 0x8,
    TVHT_ONITEMBUTTON = 0x10, TVHT_ONITEMRIGHT = 0x20, TVHT_ONITEM = 0x6,
    TVSIL_NORMAL = 0, TVSIL_STATE = 2,
    TVGN_ROOT = 0x0, TVGN_NEXT = 0x1, TVGN_PREVIOUS = 0x2, TVGN_PARENT = 0x3, TVGN_CHILD = 0x4,
    TVGN_NEXTVISIBLE = 0x6, TVGN_PREVIOUSVISIBLE = 0x7, TVGN_CARET = 0x9,
};
enum : int {
    TVN_SELCHANGING = -401, TVN_SELCHANGED = -402, TVN_ITEMEXPANDING = -405, TVN_ITEMEXPANDED = -406,
    TVN_BEGINDRAG = -407, TVN_DELETEITEM = -409, TVN_BEGINLABELEDIT = -410, TVN_ENDLABELEDIT = -411,
    TVN_KEYDOWN = -412,
};

struct TVITEM {
    UINT mask = 0;
    HTREEITEM hItem = nullptr;
    UINT state = 0;
    UINT stateMask = 0;
    // In label-edit notifications: the new text, null when the edit was cancelled.
    const char* pszText = nullptr;
    int iImage = 0;
    int iSelectedImage = 0;
    LPARAM lParam = 0;
};
struct NMTREEVIEW {
    NMHDR hdr;
    UINT action = 0;
    TVITEM itemOld;
    TVITEM itemNew;
    CPoint ptDrag;
};
struct NMTVDISPINFO {
    NMHDR hdr;
    TVITEM item;
};
struct NMTVKEYDOWN {
    NMHDR hdr;
    uint16_t wVKey = 0;
    UINT flags = 0;
};

// The tree: items with texts, images and data under a root, expanded and collapsed by
// their buttons, the keyboard or the program; selection, expansion and label edits
// are told to the parent as Windows tells them.
class CTreeCtrl : public CWnd {
public:
    static constexpr int kRowHeight = 18;
    static constexpr int kIndent = 19;

    CTreeCtrl();
    ~CTreeCtrl() override;

    bool Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);

    HTREEITEM InsertItem(const std::string& text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT,
                         HTREEITEM after = TVI_LAST);
    HTREEITEM InsertItem(const std::string& text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
    bool DeleteItem(HTREEITEM item);
    bool DeleteAllItems();
    unsigned GetCount() const;

    HTREEITEM GetRootItem() const;
    HTREEITEM GetChildItem(HTREEITEM item) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
    HTREEITEM GetPrevSiblingItem(HTREEITEM item) const;
    HTREEITEM GetParentItem(HTREEITEM item) const;
    HTREEITEM GetNextVisibleItem(HTREEITEM item) const;
    HTREEITEM GetPrevVisibleItem(HTREEITEM item) const;
    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const;
    bool ItemHasChildren(HTREEITEM item) const;

    std::string GetItemText(HTREEITEM item) const;
    bool SetItemText(HTREEITEM item, const std::string& text);
    uintptr_t GetItemData(HTREEITEM item) const;
    bool SetItemData(HTREEITEM item, uintptr_t data);
    bool GetItemImage(HTREEITEM item, int& image, int& selectedImage) const;
    bool SetItemImage(HTREEITEM item, int image, int selectedImage);
    UINT GetItemState(HTREEITEM item, UINT mask) const;
    CImageList* SetImageList(CImageList* images, int which);
    CImageList* GetImageList(int which) const;

    // Tells the parent before (TVN_ITEMEXPANDING, which may refuse) and after.
    bool Expand(HTREEITEM item, UINT code);
    bool SelectItem(HTREEITEM item);
    HTREEITEM GetSelectedItem() const { return m_selected; }
    bool EnsureVisible(HTREEITEM item);
    bool SortChildren(HTREEITEM item);

    bool GetItemRect(HTREEITEM item, CRect* rect, bool textOnly) const;
    HTREEITEM HitTest(CPoint point, UINT* flags = nullptr) const;

    CEdit* EditLabel(HTREEITEM item);
    CEdit* GetEditControl() const;
    void endLabelEdit(bool keep);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool valid(HTREEITEM item) const;
    LRESULT notify(int code, NMHDR& header);
    LRESULT notifyTree(int code, UINT action, HTREEITEM oldItem, HTREEITEM newItem, CPoint at = {});
    bool select(HTREEITEM item, UINT action);
    std::vector<HTREEITEM> visibleItems() const;
    int depth(HTREEITEM item) const;
    int indentOf(HTREEITEM item) const;
    void forgetItem(KelTreeNode& node);
    void paint();
    void keyDown(int key);

    std::unique_ptr<KelTreeNode> m_root;
    std::unordered_set<const KelTreeNode*> m_live;
    HTREEITEM m_selected = nullptr;
    CImageList* m_images = nullptr;
    int m_top = 0;
    std::unique_ptr<kel::ui::LabelEdit> m_edit;
    HTREEITEM m_editItem = nullptr;
    HTREEITEM m_pressItem = nullptr;
    CPoint m_pressAt;
    bool m_dragging = false;
};
