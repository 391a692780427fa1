#pragma once
#include "kelui/CWnd.h"

// A date or time picker holding an OLE date.
class CDateTimeCtrl : public CWnd {
public:
    bool SetTime(double date);
    double GetTime() const { return control().date; }
};
