#include "kelui/CImageList.h"

#include "kelui/CDC.h"

#include "kelcanvas/Canvas.h"
#include "kelcanvas/Image.h"

CImageList::CImageList() = default;
CImageList::~CImageList() = default;

bool CImageList::Create(int cx, int cy, UINT, int, int)
{
    if (cx <= 0 || cy <= 0)
        return false;
    m_cx = cx;
    m_cy = cy;
    m_images.clear();
    m_created = true;
    return true;
}

bool CImageList::DeleteImageList()
{
    const bool was = m_created;
    m_images.clear();
    m_created = false;
    return was;
}

int CImageList::Add(CBitmap* bitmap, COLORREF mask)
{
    if (!bitmap || !bitmap->image())
        return -1;
    return Add(*bitmap->image(), mask);
}

int CImageList::Add(const kel::canvas::Image& source, COLORREF mask)
{
    if (!m_created || source.height() < m_cy || source.width() < m_cx)
        return -1;
    const int first = GetImageCount();
    for (int x0 = 0; x0 + m_cx <= source.width(); x0 += m_cx) {
        Entry entry;
        entry.image = std::make_unique<kel::canvas::Image>(m_cx, m_cy);
        entry.holes.assign(static_cast<size_t>(m_cx) * static_cast<size_t>(m_cy), 0);
        kel::canvas::Canvas canvas(*entry.image);
        for (int y = 0; y < m_cy; ++y)
            for (int x = 0; x < m_cx; ++x) {
                const kel::canvas::Color c = source.pixel(x0 + x, y) & 0xFFFFFFu;
                if (mask != CLR_MASK_NONE && c == (mask & 0xFFFFFFu))
                    entry.holes[static_cast<size_t>(y * m_cx + x)] = 1;
                else
                    canvas.fillRect(kel::canvas::Rect{x, y, x + 1, y + 1}, c);
            }
        m_images.push_back(std::move(entry));
    }
    return first;
}

bool CImageList::Remove(int index)
{
    if (index == -1) {
        m_images.clear();
        return true;
    }
    if (index < 0 || index >= GetImageCount())
        return false;
    m_images.erase(m_images.begin() + index);
    return true;
}

const kel::canvas::Image* CImageList::image(int index) const
{
    return index >= 0 && index < GetImageCount() ? m_images[static_cast<size_t>(index)].image.get() : nullptr;
}

bool CImageList::Draw(CDC* dc, int index, CPoint at, UINT style) const
{
    const kel::canvas::Image* picture = image(index);
    if (!dc || !dc->canvas() || !picture)
        return false;
    const std::vector<uint8_t>& holes = m_images[static_cast<size_t>(index)].holes;
    kel::canvas::Canvas& canvas = *dc->canvas();
    for (int y = 0; y < m_cy; ++y)
        for (int x = 0; x < m_cx; ++x) {
            if (holes[static_cast<size_t>(y * m_cx + x)])
                continue;
            kel::canvas::Color c = picture->pixel(x, y) & 0xFFFFFFu;
            if (style & ILD_SELECTED)
                c = RGB(GetRValue(c) / 2, (GetGValue(c) + 120) / 2, (GetBValue(c) + 215) / 2);
            canvas.fillRect(kel::canvas::Rect{at.x + x, at.y + y, at.x + x + 1, at.y + y + 1}, c);
        }
    return true;
}
