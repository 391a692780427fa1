#pragma once
#include "kelui/WinDefs.h"

#include <string>

class CDC;
class CPropertyGrid;

// A grid row that draws its value and reacts to the mouse itself. Whoever creates a
// custom item keeps and releases it; the grid only points to it.
class ICustomItem {
public:
    virtual int editStyle() = 0;
    virtual void paintValue(CDC* dc, const CRect& rect, bool focused) = 0;
    virtual void attached() = 0;
    virtual bool pressAt(const CRect& rect, CPoint point) = 0;
    virtual void dragTo(const CRect& rect, CPoint point) = 0;
    virtual void releaseAt(const CRect& rect, CPoint point) = 0;
    virtual std::string valueText() = 0;
    virtual bool acceptText(const std::string& text) = 0;
    virtual void openDropDown(const CRect& rect) = 0;
    virtual bool buttonPressed() = 0;
    virtual bool isEnabled() = 0;
    virtual void setEnabled(bool enabled) = 0;
    // Owners release items through this pointer type.
    virtual ~ICustomItem() = default;

    CPropertyGrid* grid = nullptr;

protected:
    // Sends the grid the change message of a custom item (1512, both parameters 0).
    void notifyGrid();
    // The square at the left end of the value cell.
    static CRect box(const CRect& rect) { return CRect(rect.left, rect.top, rect.left + rect.Height(), rect.bottom); }
    // True when the press falls on the box.
    static bool onBox(const CRect& rect, CPoint point)
    {
        return rect.PtInRect(point) && point.x <= rect.left + rect.Height();
    }
};
