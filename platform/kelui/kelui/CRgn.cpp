#include "kelui/CRgn.h"

#include <algorithm>

bool CRgn::CreateRectRgn(int left, int top, int right, int bottom)
{
    m_rects.clear();
    const CRect r(std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom));
    if (!r.IsRectEmpty())
        m_rects.push_back(r);
    m_exists = true;
    return true;
}

int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode)
{
    if (!m_exists || !a || !a->m_exists || (mode != RGN_COPY && (!b || !b->m_exists)))
        return 0;
    std::vector<CRect> result;
    switch (mode) {
    case RGN_COPY: result = a->m_rects; break;
    case RGN_OR:
        result = a->m_rects;
        result.insert(result.end(), b->m_rects.begin(), b->m_rects.end());
        break;
    case RGN_AND:
        for (const CRect& p : a->m_rects)
            for (const CRect& q : b->m_rects) {
                const CRect both(std::max(p.left, q.left), std::max(p.top, q.top), std::min(p.right, q.right), std::min(p.bottom, q.bottom));
                if (!both.IsRectEmpty())
                    result.push_back(both);
            }
        break;
    default: return 0;
    }
    m_rects = std::move(result);
    return kind();
}

bool CRgn::PtInRegion(int x, int y) const
{
    return std::any_of(m_rects.begin(), m_rects.end(), [x, y](const CRect& r) { return r.PtInRect(CPoint(x, y)); });
}

int CRgn::GetRgnBox(CRect* box) const
{
    if (!m_exists)
        return 0;
    CRect bounds(0, 0, 0, 0);
    for (size_t i = 0; i < m_rects.size(); ++i) {
        const CRect& r = m_rects[i];
        bounds = i == 0 ? r : CRect(std::min(bounds.left, r.left), std::min(bounds.top, r.top), std::max(bounds.right, r.right),
                                    std::max(bounds.bottom, r.bottom));
    }
    if (box)
        *box = bounds;
    return kind();
}

bool CRgn::DeleteObject()
{
    const bool had = m_exists;
    m_rects.clear();
    m_exists = false;
    return had;
}

int CRgn::kind() const
{
    return m_rects.empty() ? NULLREGION : m_rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
