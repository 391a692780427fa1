#pragma once
#include "kelui/CWnd.h"

enum : DWORD { TBS_HORZ = 0x0, TBS_VERT = 0x2, TBS_AUTOTICKS = 0x1, TBS_NOTICKS = 0x10 };
enum : int {
    TB_LINEUP = 0, TB_LINEDOWN = 1, TB_PAGEUP = 2, TB_PAGEDOWN = 3, TB_THUMBPOSITION = 4,
    TB_THUMBTRACK = 5, TB_TOP = 6, TB_BOTTOM = 7, TB_ENDTRACK = 8,
};

// The trackbar: a thumb over a range, moved by keys and the mouse; each move is told
// to the parent as WM_HSCROLL (WM_VSCROLL when vertical) with the request code.
class CSliderCtrl : public CWnd {
public:
    static constexpr int kThumbWidth = 10;

    bool Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);
    void SetRange(int minimum, int maximum, bool redraw = false);
    void SetRangeMin(int minimum, bool redraw = false) { SetRange(minimum, GetRangeMax(), redraw); }
    void SetRangeMax(int maximum, bool redraw = false) { SetRange(GetRangeMin(), maximum, redraw); }
    int GetRangeMin() const { return control().scrollMin; }
    int GetRangeMax() const { return control().scrollMax; }
    void SetPos(int pos);
    int GetPos() const { return control().scrollPos; }
    int SetPageSize(int size);
    int GetPageSize() const { return m_page; }
    int SetLineSize(int size);
    void SetTicFreq(int frequency) { m_ticFrequency = frequency; Invalidate(); }

    // Where a position is along the channel, in client coordinates, and back.
    int positionToPixel(int pos) const;
    int pixelToPosition(int pixel) const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void move(int pos, int code);
    void tell(int code);

    int m_page = 0;
    int m_line = 1;
    int m_ticFrequency = 1;
    bool m_dragging = false;
};
