#include "kelui/CommonControls.h"

#include "kelui/CWnd.h"

#include <cstdlib>

namespace kel::ui {

LRESULT notifyParentOf(CWnd& control, int code, NMHDR& header)
{
    header.hwndFrom = &control;
    header.idFrom = static_cast<UINT>(control.GetDlgCtrlID());
    header.code = code;
    CWnd* parent = control.GetParent();
    return parent ? parent->SendMessage(WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header)) : 0;
}

bool beyondDragDistance(CPoint press, CPoint now)
{
    constexpr int kDragDistance = 4;
    return std::abs(now.x - press.x) > kDragDistance || std::abs(now.y - press.y) > kDragDistance;
}

void closeLabelEdit(CWnd& control, CWnd& edit)
{
    if (!edit.IsWindow())
        return;
    if (CWnd::GetFocus() == &edit)
        control.SetFocus();
    edit.DestroyWindow();
}

} // namespace kel::ui
