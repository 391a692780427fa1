#pragma once
#include "kelui/CWnd.h"

enum : UINT { SIF_RANGE = 0x1, SIF_PAGE = 0x2, SIF_POS = 0x4, SIF_ALL = 0x17 };

struct SCROLLINFO {
    UINT fMask = SIF_ALL;
    int nMin = 0;
    int nMax = 0;
    UINT nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
};

class CScrollBar : public CWnd {
public:
    bool SetScrollInfo(const SCROLLINFO* info, bool redraw = true);
    bool GetScrollInfo(SCROLLINFO* info, UINT mask = SIF_ALL) const;
    void SetScrollRange(int min, int max, bool redraw = true);
    int SetScrollPos(int pos, bool redraw = true);
    int GetScrollPos() const { return control().scrollPos; }
    bool EnableScrollBar(UINT arrows);
    bool arrowsEnabled() const { return control().scrollArrows; }
};
