#pragma once
#include "kelui/CWnd.h"

// A bar that fills from the low end of its range to its position.
class CProgressCtrl : public CWnd {
public:
    bool Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);
    void SetRange(short lower, short upper) { SetRange32(lower, upper); }
    void SetRange32(int lower, int upper);
    void GetRange(int& lower, int& upper) const;
    int SetPos(int pos);
    int GetPos() const { return control().scrollPos; }
    int OffsetPos(int delta) { return SetPos(GetPos() + delta); }
    int SetStep(int step);
    int StepIt();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int m_step = 10;
};
