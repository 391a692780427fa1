#pragma once
#include "kelui/WinDefs.h"

#include <vector>

enum : int { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };
// Kinds of region CombineRgn reports; 0 is a failure.
enum : int { NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3 };

// A region: a union of rectangles (which may overlap).
class CRgn {
public:
    bool CreateRectRgn(int left, int top, int right, int bottom);
    // This region becomes a OR b, a AND b, or a copy of a; the other modes are not
    // supported and give 0, leaving the region as it was.
    int CombineRgn(const CRgn* a, const CRgn* b, int mode);
    bool PtInRegion(int x, int y) const;
    // The bounding box; the kind of region.
    int GetRgnBox(CRect* box) const;
    bool DeleteObject();
    bool exists() const { return m_exists; }
    const std::vector<CRect>& rects() const { return m_rects; }

private:
    int kind() const;
    bool m_exists = false;
    std::vector<CRect> m_rects;
};
