#include "kelui/CDC.h"

#include "kelui/CFont.h"
#include "kelui/CWnd.h"
#include "kelui/WindowBackend.h"

#include "kelcanvas/Canvas.h"
#include "kelcanvas/Image.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {
CPen& blackPen()
{
    static CPen pen(0, 1, RGB(0, 0, 0));
    return pen;
}
CBrush& whiteBrush()
{
    static CBrush brush(RGB(255, 255, 255));
    return brush;
}
} // namespace

CBitmap::CBitmap() = default;
CBitmap::~CBitmap() = default;

bool CBitmap::CreateCompatibleBitmap(CDC*, int width, int height)
{
    m_image = std::make_unique<kel::canvas::Image>(width, height);
    return true;
}

namespace {
// An uncompressed BMP file of 24 or 32 bits per pixel, rows bottom-up or top-down.
std::unique_ptr<kel::canvas::Image> readBmpFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u16 = [&bytes](size_t at) { return static_cast<uint32_t>(bytes[at] | (bytes[at + 1] << 8)); };
    auto u32 = [&bytes](size_t at) {
        return static_cast<uint32_t>(bytes[at]) | (static_cast<uint32_t>(bytes[at + 1]) << 8) | (static_cast<uint32_t>(bytes[at + 2]) << 16)
               | (static_cast<uint32_t>(bytes[at + 3]) << 24);
    };
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M')
        return nullptr;
    const uint32_t offset = u32(10);
    const auto width = static_cast<int32_t>(u32(18));
    const auto rawHeight = static_cast<int32_t>(u32(22));
    const uint32_t bits = u16(28);
    const uint32_t compression = u32(30);
    if (width <= 0 || rawHeight == 0 || width > 20000 || std::abs(rawHeight) > 20000 || (bits != 24 && bits != 32)
        || (compression != 0 && !(compression == 3 && bits == 32)))
        return nullptr;
    const int height = std::abs(rawHeight);
    const size_t rowBytes = (static_cast<size_t>(width) * bits / 8 + 3) / 4 * 4;
    if (offset > bytes.size() || bytes.size() - offset < rowBytes * static_cast<size_t>(height))
        return nullptr;
    auto image = std::make_unique<kel::canvas::Image>(width, height);
    for (int row = 0; row < height; ++row) {
        const unsigned char* p = bytes.data() + offset + rowBytes * static_cast<size_t>(row);
        const int y = rawHeight > 0 ? height - 1 - row : row;
        for (int x = 0; x < width; ++x, p += bits / 8)
            image->setPixel(x, y, RGB(p[2], p[1], p[0]));
    }
    return image;
}
} // namespace

bool CBitmap::loadFile(const std::string& path)
{
    std::unique_ptr<kel::canvas::Image> picture = kel::canvas::Image::readPng(path);
    if (!picture)
        picture = readBmpFile(path);
    if (!picture)
        return false;
    m_image = std::move(picture);
    return true;
}

bool CBitmap::GetBitmap(BITMAP* info) const
{
    if (!m_image || !info)
        return false;
    info->bmWidth = m_image->width();
    info->bmHeight = m_image->height();
    return true;
}

bool CBitmap::DeleteObject()
{
    const bool had = m_image != nullptr;
    m_image.reset();
    return had;
}

CDC::CDC() = default;

CDC::CDC(kel::canvas::Image& image)
{
    attach(image);
}

CDC::~CDC() = default;

void CDC::attach(kel::canvas::Image& image)
{
    m_image = &image;
    m_canvas = std::make_unique<kel::canvas::Canvas>(image);
    applyFont();
}

bool CDC::CreateCompatibleDC(CDC*)
{
    return true;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    CBitmap* previous = m_bitmap;
    m_bitmap = bitmap;
    if (bitmap && bitmap->image())
        attach(*bitmap->image());
    return previous;
}

CFont* CDC::SelectObject(CFont* font)
{
    CFont* previous = m_font;
    m_font = font;
    applyFont();
    return previous;
}

CPen* CDC::SelectObject(CPen* pen)
{
    CPen* previous = m_pen;
    m_pen = pen;
    return previous;
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    CBrush* previous = m_brush;
    m_brush = brush;
    return previous;
}

void CDC::applyFont()
{
    if (!m_canvas)
        return;
    if (m_font && m_font->exists())
        m_canvas->setFont(m_font->canvasFont());
    else
        m_canvas->setFont(kel::canvas::Font());
}

void CDC::FillSolidRect(const CRect& rect, COLORREF colour)
{
    if (m_canvas)
        m_canvas->fillRect(rect, colour);
}

void CDC::FillRect(const CRect& rect, const CBrush* brush)
{
    if (brush && !brush->isHollow())
        FillSolidRect(rect, brush->colour());
}

void CDC::FrameRect(const CRect& rect, const CBrush* brush)
{
    if (brush && !brush->isHollow())
        frameRect(rect, brush->colour());
}

void CDC::frameRect(const CRect& rect, COLORREF colour)
{
    if (m_canvas)
        m_canvas->frameRect(rect, colour);
}

CPoint CDC::MoveTo(int x, int y)
{
    const CPoint previous = m_position;
    m_position = CPoint(x, y);
    return previous;
}

bool CDC::LineTo(int x, int y)
{
    if (m_canvas)
        m_canvas->line(m_position.x, m_position.y, x, y, (m_pen ? *m_pen : blackPen()).colour());
    m_position = CPoint(x, y);
    return true;
}

bool CDC::Rectangle(const CRect& rect)
{
    const CBrush& brush = m_brush ? *m_brush : whiteBrush();
    if (!brush.isHollow())
        FillSolidRect(rect, brush.colour());
    frameRect(rect, (m_pen ? *m_pen : blackPen()).colour());
    return true;
}

bool CDC::Ellipse(const CRect& rect)
{
    const CBrush& brush = m_brush ? *m_brush : whiteBrush();
    if (m_canvas)
        m_canvas->ellipse(rect, (m_pen ? *m_pen : blackPen()).colour(), !brush.isHollow(), brush.colour());
    return true;
}

COLORREF CDC::SetTextColor(COLORREF colour)
{
    const COLORREF previous = m_textColour;
    m_textColour = colour;
    return previous;
}

COLORREF CDC::SetBkColor(COLORREF colour)
{
    const COLORREF previous = m_backColour;
    m_backColour = colour;
    return previous;
}

int CDC::SetBkMode(int mode)
{
    const int previous = m_backMode;
    m_backMode = mode;
    return previous;
}

int CDC::DrawText(const std::string& text, CRect rect, UINT format)
{
    if (!m_canvas)
        return 0;
    if (format & DT_CALCRECT)
        return m_canvas->textExtent(text).cy;
    if (m_backMode == OPAQUE && !text.empty()) {
        const CSize extent = m_canvas->textExtent(text);
        FillSolidRect(CRect(rect.left, rect.top, std::min(rect.right, rect.left + extent.cx), rect.bottom), m_backColour);
    }
    m_canvas->drawText(text, rect, m_textColour, format);
    return m_canvas->textExtent(text).cy;
}

CSize CDC::GetTextExtent(const std::string& text)
{
    return m_canvas ? CSize(m_canvas->textExtent(text)) : CSize();
}

void CDC::DrawFocusRect(const CRect& rect)
{
    if (m_canvas)
        m_canvas->focusRect(rect);
}

bool CDC::DrawFrameControl(const CRect& rect, UINT type, UINT state)
{
    if (!m_canvas)
        return false;
    const bool pushed = (state & DFCS_PUSHED) != 0;
    FillSolidRect(rect, GetSysColor(COLOR_BTNFACE));
    frameRect(rect, pushed ? GetSysColor(COLOR_BTNSHADOW) : GetSysColor(COLOR_WINDOWFRAME));
    if (type == DFC_SCROLL) {
        // A small down arrow in the middle.
        const int cx = (rect.left + rect.right) / 2 + (pushed ? 1 : 0);
        const int cy = (rect.top + rect.bottom) / 2 - 1 + (pushed ? 1 : 0);
        const COLORREF arrow = (state & DFCS_INACTIVE) ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(COLOR_BTNTEXT);
        for (int i = 0; i < 4; ++i)
            m_canvas->line(cx - 3 + i, cy + i, cx + 4 - i, cy + i, arrow);
    }
    return true;
}

int CDC::SaveDC()
{
    m_saved.push_back({m_font, m_pen, m_brush, m_textColour, m_backColour, m_backMode});
    if (m_canvas)
        m_canvas->save();
    return static_cast<int>(m_saved.size());
}

bool CDC::RestoreDC(int saved)
{
    if (saved <= 0 || saved > static_cast<int>(m_saved.size()))
        return false;
    while (static_cast<int>(m_saved.size()) >= saved) {
        const Saved s = m_saved.back();
        m_saved.pop_back();
        m_font = s.font;
        m_pen = s.pen;
        m_brush = s.brush;
        m_textColour = s.text;
        m_backColour = s.back;
        m_backMode = s.mode;
        if (m_canvas)
            m_canvas->restore();
    }
    applyFont();
    return true;
}

bool CDC::BitBlt(int x, int y, int, int, CDC* source, int sx, int sy, DWORD)
{
    if (!m_canvas || !source || !source->m_image)
        return false;
    m_canvas->drawImage(*source->m_image, x - sx, y - sy);
    return true;
}

COLORREF CDC::GetPixel(int x, int y) const
{
    if (!m_image || x < 0 || y < 0 || x >= m_image->width() || y >= m_image->height())
        return CLR_INVALID;
    return m_image->pixel(x, y);
}

int CDC::GetDeviceCaps(int index) const
{
    return index == LOGPIXELSY ? 96 : 0;
}

std::string CDC::compactPath(const std::string& path, int width)
{
    return m_canvas ? m_canvas->compactPath(path, width) : path;
}

CPaintDC::CPaintDC(CWnd* window)
    : m_window(window)
{
    attach(kel::ui::windowBackend().surface(*window));
}

CPaintDC::~CPaintDC()
{
    if (CWnd::isLive(m_window))
        kel::ui::windowBackend().present(*m_window);
}

CClientDC::CClientDC(CWnd*)
    : m_scratch(std::make_unique<kel::canvas::Image>(4, 4))
{
    attach(*m_scratch);
}

CClientDC::~CClientDC() = default;
