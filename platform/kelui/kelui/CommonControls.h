#pragma once
// What the list, tree and header controls share: notification codes, the custom-draw
// record and the handles of their items.
#include "kelui/WinDefs.h"

class CDC;
class CWnd;

// Common notification codes.
enum : int {
    NM_CLICK = -2, NM_DBLCLK = -3, NM_RETURN = -4, NM_RCLICK = -5, NM_RDBLCLK = -6,
    NM_SETFOCUS = -7, NM_KILLFOCUS = -8, NM_CUSTOMDRAW = -12,
};

// Custom-draw stages and answers.
enum : DWORD {
    CDDS_PREPAINT = 0x1, CDDS_POSTPAINT = 0x2, CDDS_ITEM = 0x10000, CDDS_SUBITEM = 0x20000,
    CDDS_ITEMPREPAINT = CDDS_ITEM | CDDS_PREPAINT, CDDS_ITEMPOSTPAINT = CDDS_ITEM | CDDS_POSTPAINT,
};
enum : LRESULT {
    CDRF_DODEFAULT = 0x0, CDRF_NEWFONT = 0x2, CDRF_SKIPDEFAULT = 0x4, CDRF_NOTIFYPOSTPAINT = 0x10,
    CDRF_NOTIFYITEMDRAW = 0x20, CDRF_NOTIFYSUBITEMDRAW = 0x20,
};
enum : UINT { CDIS_SELECTED = 0x1, CDIS_FOCUS = 0x10 };

// Default colour: the control's own.
constexpr COLORREF CLR_DEFAULT = 0xFF000000u;
constexpr COLORREF CLR_NONE = 0xFFFFFFFFu;

struct NMCUSTOMDRAW {
    NMHDR hdr;
    DWORD dwDrawStage = 0;
    CDC* hdc = nullptr;
    CRect rc;
    uintptr_t dwItemSpec = 0;
    UINT uItemState = 0;
    LPARAM lItemlParam = 0;
};

// Walks the selected items of a list: 1-based index of the next one, null at the end.
using POSITION = void*;

namespace kel::ui {

// Fills the header (sender, id, code) and sends the notification to the control's
// parent; 0 when it has none.
LRESULT notifyParentOf(CWnd& control, int code, NMHDR& header);
// Whether the pointer moved far enough from the press to start a drag.
bool beyondDragDistance(CPoint press, CPoint now);
// Gives the focus back to the control when its label edit has it, and closes the edit.
void closeLabelEdit(CWnd& control, CWnd& edit);

} // namespace kel::ui
