#pragma once
#include "kelui/CWnd.h"

// A month calendar; its selection is an OLE date (days since 30 December 1899).
class CMonthCalCtrl : public CWnd {
public:
    bool SetCurSel(double date);
    double GetCurSel() const { return control().date; }
    bool GetMinReqRect(CRect* rect) const;
    // As the user clicking a day: the selection changes and MCN_SELECT goes to the owner.
    void chooseDay(double date);
};
