#pragma once
#include "kelui/CWnd.h"

#include <string>

enum : UINT { HDI_WIDTH = 0x1, HDI_TEXT = 0x2, HDI_FORMAT = 0x4 };
enum : int { HDF_LEFT = 0x0, HDF_RIGHT = 0x1, HDF_CENTER = 0x2, HDF_SORTUP = 0x400, HDF_SORTDOWN = 0x200 };

struct HDITEM {
    UINT mask = 0;
    int cxy = 0;
    std::string pszText;
    int fmt = 0;
};

class CListCtrl;

// The header of a report list: its columns' titles, widths and sort arrows. The list
// owns the columns; the header reads and writes them.
class CHeaderCtrl {
public:
    explicit CHeaderCtrl(CListCtrl& list) : m_list(list) {}
    int GetItemCount() const;
    bool GetItem(int index, HDITEM* item) const;
    bool SetItem(int index, const HDITEM* item);
    bool GetItemRect(int index, CRect* rect) const;

private:
    CListCtrl& m_list;
};
