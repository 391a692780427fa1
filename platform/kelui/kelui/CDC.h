#pragma once
#include "kelui/WinDefs.h"

#include <memory>
#include <string>
#include <vector>

class CFont;
class CWnd;

namespace kel::canvas {
class Canvas;
class Image;
} // namespace kel::canvas

class CPen {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF colour) { CreatePen(style, width, colour); }
    bool CreatePen(int, int width, COLORREF colour) { m_colour = colour; m_width = width; return true; }
    COLORREF colour() const { return m_colour; }

private:
    COLORREF m_colour = 0;
    int m_width = 1;
};

class CBrush {
public:
    CBrush() = default;
    explicit CBrush(COLORREF colour) { CreateSolidBrush(colour); }
    bool CreateSolidBrush(COLORREF colour) { m_colour = colour; m_hollow = false; return true; }
    // A brush that fills nothing.
    static CBrush hollow() { CBrush b; b.m_hollow = true; return b; }
    COLORREF colour() const { return m_colour; }
    bool isHollow() const { return m_hollow; }

private:
    COLORREF m_colour = RGB(255, 255, 255);
    bool m_hollow = false;
};

struct BITMAP {
    int bmType = 0;
    int bmWidth = 0;
    int bmHeight = 0;
};

class CBitmap {
public:
    CBitmap();
    ~CBitmap();
    bool CreateCompatibleBitmap(class CDC* dc, int width, int height);
    // Reads a picture file, PNG or BMP (uncompressed, 24 or 32 bits); false, and the
    // bitmap unchanged, when it cannot be read.
    bool loadFile(const std::string& path);
    // Width and height in pixels; false without a picture.
    bool GetBitmap(BITMAP* info) const;
    bool DeleteObject();
    kel::canvas::Image* image() { return m_image.get(); }

private:
    std::unique_ptr<kel::canvas::Image> m_image;
};

// Frame-control kinds and states.
enum : UINT { DFC_SCROLL = 3, DFC_BUTTON = 4, DFCS_SCROLLDOWN = 0x1, DFCS_BUTTONPUSH = 0x10, DFCS_PUSHED = 0x200, DFCS_INACTIVE = 0x100 };
enum : int { TRANSPARENT = 1, OPAQUE = 2 };
enum : UINT { SRCCOPY = 0x00CC0020 };
// DrawText flags.
enum : UINT {
    DT_LEFT = 0x0, DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_VCENTER = 0x4, DT_BOTTOM = 0x8, DT_WORDBREAK = 0x10,
    DT_SINGLELINE = 0x20, DT_NOPREFIX = 0x800, DT_CALCRECT = 0x400, DT_END_ELLIPSIS = 0x8000, DT_PATH_ELLIPSIS = 0x4000,
};

// A device context: drawing into an image through a canvas, with the selected pen,
// brush, font and text colour of GDI.
class CDC {
public:
    CDC();
    explicit CDC(kel::canvas::Image& image);
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // A memory context; it draws into the bitmap selected next.
    bool CreateCompatibleDC(CDC* other);
    CBitmap* SelectObject(CBitmap* bitmap);
    CFont* SelectObject(CFont* font);
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);

    void FillSolidRect(const CRect& rect, COLORREF colour);
    void FillRect(const CRect& rect, const CBrush* brush);
    void FrameRect(const CRect& rect, const CBrush* brush);
    void frameRect(const CRect& rect, COLORREF colour);
    CPoint MoveTo(int x, int y);
    bool LineTo(int x, int y);
    bool Rectangle(const CRect& rect);
    bool Ellipse(const CRect& rect);
    COLORREF SetTextColor(COLORREF colour);
    COLORREF GetTextColor() const { return m_textColour; }
    COLORREF SetBkColor(COLORREF colour);
    int SetBkMode(int mode);
    int DrawText(const std::string& text, CRect rect, UINT format);
    CSize GetTextExtent(const std::string& text);
    void DrawFocusRect(const CRect& rect);
    bool DrawFrameControl(const CRect& rect, UINT type, UINT state);
    int SaveDC();
    bool RestoreDC(int saved);
    bool BitBlt(int x, int y, int width, int height, CDC* source, int sx, int sy, DWORD rop);
    virtual int GetDeviceCaps(int index) const;
    // Whether the context draws a printer's page.
    bool IsPrinting() const { return m_bPrinting; }
    bool m_bPrinting = false;
    static constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;
    // The colour of a pixel of the picture drawn on; CLR_INVALID outside it.
    COLORREF GetPixel(int x, int y) const;
    // Shortens a path with an ellipsis in its middle to fit the width.
    std::string compactPath(const std::string& path, int width);

    kel::canvas::Canvas* canvas() { return m_canvas.get(); }

protected:
    void attach(kel::canvas::Image& image);

private:
    struct Saved {
        CFont* font;
        CPen* pen;
        CBrush* brush;
        COLORREF text;
        COLORREF back;
        int mode;
    };
    void applyFont();

    std::unique_ptr<kel::canvas::Canvas> m_canvas;
    kel::canvas::Image* m_image = nullptr;
    CBitmap* m_bitmap = nullptr;
    CFont* m_font = nullptr;
    CPen* m_pen = nullptr;
    CBrush* m_brush = nullptr;
    COLORREF m_textColour = 0;
    COLORREF m_backColour = RGB(255, 255, 255);
    int m_backMode = OPAQUE;
    CPoint m_position;
    std::vector<Saved> m_saved;
};

// Paints a window: draws into the window's picture and shows it when it dies.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* window);
    ~CPaintDC() override;

private:
    CWnd* m_window;
};

// Measures text as the window would draw it.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* window);
    ~CClientDC() override;

private:
    std::unique_ptr<kel::canvas::Image> m_scratch;
};
