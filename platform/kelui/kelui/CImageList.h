#pragma once
#include "kelui/WinDefs.h"

#include <cstdint>
#include <memory>
#include <vector>

class CBitmap;
class CDC;

namespace kel::canvas {
class Image;
}

enum : UINT { ILC_MASK = 0x1, ILC_COLOR32 = 0x20 };
enum : UINT { ILD_NORMAL = 0x0, ILD_TRANSPARENT = 0x1, ILD_SELECTED = 0x4 };

// Images of one size, drawn by index in lists, trees and menus.
class CImageList {
public:
    CImageList();
    ~CImageList();
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    bool Create(int cx, int cy, UINT flags, int initial, int grow);
    bool DeleteImageList();
    // Adds the bitmap cut into images of the list's width; pixels of the mask colour
    // are transparent. Returns the index of the first image, -1 on failure.
    int Add(CBitmap* bitmap, COLORREF mask);
    int Add(const kel::canvas::Image& image, COLORREF mask = CLR_MASK_NONE);
    bool Remove(int index);
    int GetImageCount() const { return static_cast<int>(m_images.size()); }
    CSize imageSize() const { return {m_cx, m_cy}; }
    bool Draw(CDC* dc, int index, CPoint at, UINT style) const;
    const kel::canvas::Image* image(int index) const;

    static constexpr COLORREF CLR_MASK_NONE = 0xFFFFFFFFu;

private:
    int m_cx = 0;
    int m_cy = 0;
    bool m_created = false;
    struct Entry {
        std::unique_ptr<kel::canvas::Image> image;
        std::vector<uint8_t> holes;   // 1 where the mask colour was
    };
    std::vector<Entry> m_images;
};
