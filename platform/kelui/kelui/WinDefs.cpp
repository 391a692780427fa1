#include "kelui/WinDefs.h"

#include "kelui/WindowBackend.h"

#include <algorithm>
#include <cmath>

int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    const long long product = static_cast<long long>(number) * numerator;
    return static_cast<int>(std::llround(static_cast<double>(product) / denominator));
}

void CRect::UnionRect(const CRect& a, const CRect& b)
{
    if (a.empty()) {
        *this = b;
        return;
    }
    if (b.empty()) {
        *this = a;
        return;
    }
    *this = CRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                  std::max(a.bottom, b.bottom));
}

COLORREF GetSysColor(int index)
{
    switch (index) {
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWFRAME: return RGB(100, 100, 100);
    case COLOR_WINDOWTEXT: return RGB(0, 0, 0);
    case COLOR_HIGHLIGHT: return RGB(0, 120, 215);
    case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    case COLOR_BTNFACE: return RGB(240, 240, 240);
    case COLOR_BTNSHADOW: return RGB(160, 160, 160);
    case COLOR_GRAYTEXT: return RGB(109, 109, 109);
    case COLOR_BTNTEXT: return RGB(0, 0, 0);
    default: return RGB(0, 0, 0);
    }
}

int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXVSCROLL: return 17;
    case SM_CYCAPTION: return 23;
    case SM_CYMENU: return 24;
    // The client area of a maximised window: the screen less a caption.
    case SM_CXFULLSCREEN: return kel::ui::windowBackend().screenRect().Width();
    case SM_CYFULLSCREEN: return std::max(0, kel::ui::windowBackend().screenRect().Height() - GetSystemMetrics(SM_CYCAPTION));
    default: return 0;
    }
}
