#pragma once
#include "kelui/CWnd.h"

enum : DWORD { UDS_WRAP = 0x1, UDS_SETBUDDYINT = 0x2, UDS_ALIGNRIGHT = 0x4, UDS_ARROWKEYS = 0x20, UDS_HORZ = 0x40 };
enum : int { UDN_DELTAPOS = -722 };

struct NMUPDOWN {
    NMHDR hdr;
    int iPos = 0;
    int iDelta = 0;
};

// The spin button: up and down arrows that step a position in a range. Each step is
// offered to the parent first (UDN_DELTAPOS, which may refuse it), then shown in the
// buddy window and told as WM_VSCROLL (WM_HSCROLL when horizontal).
class CSpinButtonCtrl : public CWnd {
public:
    bool Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);
    void SetRange(short lower, short upper) { SetRange32(lower, upper); }
    void SetRange32(int lower, int upper);
    void GetRange32(int& lower, int& upper) const;
    int SetPos(int pos);
    int GetPos() const { return control().scrollPos; }
    CWnd* SetBuddy(CWnd* buddy);
    CWnd* GetBuddy() const { return m_buddy; }
    // One press of an arrow: +1 up, -1 down.
    void step(int direction);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void showInBuddy();
    CWnd* m_buddy = nullptr;
};
