#pragma once
#include "kelui/CEdit.h"

#include <functional>

namespace kel::ui {

// The edit that lists and trees open over a label: Enter keeps the text, Esc drops
// it, losing the focus keeps it; the dialog never sees those keys.
class LabelEdit : public CEdit {
public:
    explicit LabelEdit(std::function<void(bool keep)> end) : m_end(std::move(end)) {}

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_GETDLGCODE:
            return DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTARROWS;
        case WM_KEYDOWN:
            if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
                m_end(wParam == VK_RETURN);
                return 0;
            }
            break;
        case WM_CHAR:
            if (wParam == VK_RETURN || wParam == VK_ESCAPE)
                return 0;
            break;
        case WM_KILLFOCUS:
            m_end(true);
            return 0;
        default:
            break;
        }
        return CEdit::WindowProc(message, wParam, lParam);
    }

private:
    std::function<void(bool)> m_end;
};

} // namespace kel::ui
