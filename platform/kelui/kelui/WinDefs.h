#pragma once
// The Windows vocabulary that the system's window code speaks: integer types,
// rectangles and points, message numbers, key codes, styles and system colours.
// Numbers keep their Windows values; they are converted once at the back end.
#include "kelcanvas/Geometry.h"

#include <cstdint>
#include <string>

using UINT = unsigned int;
using DWORD = uint32_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using COLORREF = uint32_t;

constexpr COLORREF RGB(int r, int g, int b) { return kel::canvas::rgb(r, g, b); }
constexpr int GetRValue(COLORREF c) { return kel::canvas::red(c); }
constexpr int GetGValue(COLORREF c) { return kel::canvas::green(c); }
constexpr int GetBValue(COLORREF c) { return kel::canvas::blue(c); }
constexpr WPARAM MAKEWPARAM(int low, int high) { return static_cast<WPARAM>((low & 0xFFFF) | ((high & 0xFFFF) << 16)); }
constexpr LPARAM MAKELPARAM(int low, int high) { return static_cast<LPARAM>(static_cast<uint32_t>((low & 0xFFFF) | ((high & 0xFFFF) << 16))); }
constexpr int LOWORD(uintptr_t v) { return static_cast<int>(v & 0xFFFF); }
constexpr int HIWORD(uintptr_t v) { return static_cast<int>((v >> 16) & 0xFFFF); }
constexpr int GET_X_LPARAM(LPARAM l) { return static_cast<int16_t>(l & 0xFFFF); }
constexpr int GET_Y_LPARAM(LPARAM l) { return static_cast<int16_t>((l >> 16) & 0xFFFF); }
constexpr int GET_WHEEL_DELTA_WPARAM(WPARAM w) { return static_cast<int16_t>((w >> 16) & 0xFFFF); }
int MulDiv(int number, int numerator, int denominator);

struct CPoint : kel::canvas::Point {
    CPoint() = default;
    CPoint(int px, int py) : kel::canvas::Point{px, py} {}
    CPoint(kel::canvas::Point p) : kel::canvas::Point(p) {}
};

struct CSize : kel::canvas::Size {
    CSize() = default;
    CSize(int w, int h) : kel::canvas::Size{w, h} {}
    CSize(kel::canvas::Size s) : kel::canvas::Size(s) {}
};

struct CRect : kel::canvas::Rect {
    CRect() = default;
    CRect(int l, int t, int r, int b) : kel::canvas::Rect{l, t, r, b} {}
    CRect(kel::canvas::Rect r) : kel::canvas::Rect(r) {}
    CRect(CPoint topLeft, CSize size) : kel::canvas::Rect{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}

    int Width() const { return width(); }
    int Height() const { return height(); }
    CSize Size() const { return {width(), height()}; }
    CPoint TopLeft() const { return {left, top}; }
    CPoint BottomRight() const { return {right, bottom}; }
    CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }
    bool IsRectEmpty() const { return empty(); }
    bool PtInRect(CPoint p) const { return contains(p); }
    void SetRect(int l, int t, int r, int b) { *this = CRect(l, t, r, b); }
    void SetRectEmpty() { *this = CRect(); }
    void OffsetRect(int dx, int dy) { *this = offset(dx, dy); }
    void DeflateRect(int dx, int dy) { *this = inflated(-dx, -dy); }
    void InflateRect(int dx, int dy) { *this = inflated(dx, dy); }
    bool IntersectRect(const CRect& a, const CRect& b) { *this = a.intersection(b); return !empty(); }
    void UnionRect(const CRect& a, const CRect& b);
};

// Window messages.
enum : UINT {
    WM_CREATE = 0x0001, WM_DESTROY = 0x0002, WM_MOVE = 0x0003, WM_SIZE = 0x0005,
    WM_SETFOCUS = 0x0007, WM_KILLFOCUS = 0x0008, WM_ENABLE = 0x000A, WM_SETTEXT = 0x000C,
    WM_GETTEXT = 0x000D, WM_PAINT = 0x000F, WM_CLOSE = 0x0010, WM_ERASEBKGND = 0x0014,
    WM_SHOWWINDOW = 0x0018, WM_SETCURSOR = 0x0020, WM_SETFONT = 0x0030, WM_GETFONT = 0x0031,
    WM_NOTIFY = 0x004E, WM_GETDLGCODE = 0x0087, WM_KEYDOWN = 0x0100, WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102, WM_SYSCHAR = 0x0106, WM_INITDIALOG = 0x0110, WM_COMMAND = 0x0111,
    WM_SYSCOMMAND = 0x0112, WM_HSCROLL = 0x0114, WM_VSCROLL = 0x0115, WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201, WM_LBUTTONUP = 0x0202, WM_LBUTTONDBLCLK = 0x0203,
    WM_MOUSEWHEEL = 0x020A, WM_USER = 0x0400, WM_RBUTTONDOWN = 0x0204, WM_RBUTTONUP = 0x0205,
    WM_CONTEXTMENU = 0x007B, WM_TIMER = 0x0113, WM_MOUSELEAVE = 0x02A3, WM_IDLEUPDATECMDUI = 0x0363,
};

// Virtual-key codes.
enum : int {
    VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11,
    VK_MENU = 0x12, VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22,
    VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27,
    VK_DOWN = 0x28, VK_EXECUTE = 0x2B, VK_DELETE = 0x2E, VK_F1 = 0x70, VK_F2 = 0x71, VK_F3 = 0x72,
    VK_F4 = 0x73, VK_F5 = 0x74, VK_F6 = 0x75, VK_F7 = 0x76, VK_F8 = 0x77, VK_F9 = 0x78, VK_F10 = 0x79,
    VK_F11 = 0x7A, VK_F12 = 0x7B,
};

// Window and control styles.
enum : DWORD {
    WS_POPUP = 0x80000000u, WS_CHILD = 0x40000000u, WS_VISIBLE = 0x10000000u,
    WS_DISABLED = 0x08000000u, WS_CLIPCHILDREN = 0x02000000u, WS_CAPTION = 0x00C00000u,
    WS_BORDER = 0x00800000u, WS_VSCROLL = 0x00200000u, WS_HSCROLL = 0x00100000u,
    WS_SYSMENU = 0x00080000u, WS_THICKFRAME = 0x00040000u, WS_TABSTOP = 0x00010000u,
    WS_EX_CLIENTEDGE = 0x00000200u, WS_EX_TOPMOST = 0x00000008u, WS_EX_TOOLWINDOW = 0x00000080u,
    DS_MODALFRAME = 0x80u, DS_SETFONT = 0x40u, DS_CENTER = 0x800u, DS_SYSMODAL = 0x2u,
    ES_MULTILINE = 0x4u, ES_PASSWORD = 0x20u, ES_AUTOVSCROLL = 0x40u, ES_AUTOHSCROLL = 0x80u, ES_READONLY = 0x800u,
    ES_WANTRETURN = 0x1000u,
    BS_PUSHBUTTON = 0x0u, BS_DEFPUSHBUTTON = 0x1u, BS_AUTOCHECKBOX = 0x3u, BS_TYPEMASK = 0xFu,
    CBS_DROPDOWN = 0x2u, CBS_DROPDOWNLIST = 0x3u,
    SBS_VERT = 0x1u,
};

// Notification codes.
enum : int {
    BN_CLICKED = 0, CBN_SELCHANGE = 1, CBN_EDITCHANGE = 5, CBN_EDITUPDATE = 6,
    LBN_SELCHANGE = 1, EN_CHANGE = 0x300,
    TCN_SELCHANGE = -551, TCN_SELCHANGING = -552, MCN_SELECT = -746 + 4,
};

// Answers to WM_GETDLGCODE.
enum : int { DLGC_WANTARROWS = 0x1, DLGC_WANTTAB = 0x2, DLGC_WANTALLKEYS = 0x4, DLGC_WANTCHARS = 0x80 };

// Scroll-bar requests and arrow states.
enum : int {
    SB_LINEUP = 0, SB_LINEDOWN = 1, SB_PAGEUP = 2, SB_PAGEDOWN = 3, SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5, SB_TOP = 6, SB_BOTTOM = 7, SB_ENDSCROLL = 8,
    ESB_ENABLE_BOTH = 0, ESB_DISABLE_BOTH = 3,
};

enum : int { IDOK = 1, IDCANCEL = 2 };
enum : int { SW_HIDE = 0, SW_SHOW = 5, SW_SHOWNA = 8 };
enum : UINT { SWP_NOSIZE = 0x1, SWP_NOMOVE = 0x2, SWP_NOZORDER = 0x4, SWP_NOREDRAW = 0x8, SWP_NOACTIVATE = 0x10, SWP_SHOWWINDOW = 0x40 };
enum : UINT { SC_SIZE = 0xF000, SC_CLOSE = 0xF060 };

// System colours and metrics.
enum : int {
    COLOR_WINDOW = 5, COLOR_WINDOWFRAME = 6, COLOR_WINDOWTEXT = 8, COLOR_HIGHLIGHT = 13,
    COLOR_HIGHLIGHTTEXT = 14, COLOR_BTNFACE = 15, COLOR_BTNSHADOW = 16, COLOR_GRAYTEXT = 17,
    COLOR_BTNTEXT = 18,
};
COLORREF GetSysColor(int index);
enum : int { SM_CXVSCROLL = 2, SM_CYCAPTION = 4, SM_CYMENU = 15, SM_CXFULLSCREEN = 16, SM_CYFULLSCREEN = 17 };
int GetSystemMetrics(int index);
enum : int { HORZSIZE = 4, VERTSIZE = 6, HORZRES = 8, VERTRES = 10, LOGPIXELSX = 88, LOGPIXELSY = 90, PHYSICALWIDTH = 110, PHYSICALHEIGHT = 111 };

// Cursors.
enum : int { IDC_ARROW = 32512, IDC_WAIT = 32514, IDC_SIZEWE = 32644 };

// A logical font; the face name is UTF-8.
struct LOGFONTW {
    int32_t lfHeight = 0;
    int32_t lfWidth = 0;
    int32_t lfWeight = 400;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    std::string lfFaceName;
};
using LOGFONT = LOGFONTW;
enum : int { FW_NORMAL = 400, FW_BOLD = 700 };

// The header of a WM_NOTIFY message.
class CWnd;
struct NMHDR {
    CWnd* hwndFrom = nullptr;
    UINT idFrom = 0;
    int code = 0;
};
