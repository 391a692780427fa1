#pragma once
#include "kelui/CMonthCalCtrl.h"

// The pop-up month calendar of a date row: choosing a day (or Enter) tells the grid
// at once (message 1513); Escape and focus loss close it.
class CPropertyGridMonthCalCtrl : public CMonthCalCtrl {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
