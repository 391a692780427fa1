#pragma once
#include "kelui/CCmdTarget.h"
#include "kelui/WinDefs.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class CFont;
class CMenu;
class CRgn;

// A window of the widget model. Every window has a class name ("BUTTON", "EDIT",
// "COMBOBOX", "LISTBOX", "STATIC", "SCROLLBAR", "SysTabControl32", "RichEdit20A",
// "SysMonthCal32", "SysDateTimePick32", "#32770" for dialogs, or a class of its own
// that paints itself), a rectangle, a text, styles and, for the standard controls,
// their state. Messages go to WindowProc; what a window does not handle goes to
// DefWindowProc, which gives the standard classes their behaviour. The back end in
// force (headless or wx) mirrors the model in windows.
class CWnd : public CCmdTarget {
public:
    // The state of the standard controls.
    struct ControlState {
        int check = 0;                    // buttons
        std::vector<std::string> items;   // combo and list boxes, tab titles
        int curSel = -1;                  // combo and list boxes, tabs
        int scrollMin = 0, scrollMax = 0, scrollPage = 0, scrollPos = 0;
        bool scrollArrows = true;         // both arrows enabled
        double date = 0.0;                // calendars and pickers: OLE date
        int editSelStart = 0, editSelEnd = 0;
    };

    // A timer's procedure; with one, WM_TIMER calls it instead of the window.
    using TIMERPROC = void (*)(CWnd* window, UINT message, uintptr_t id, DWORD time);

    CWnd();
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // ---- Life ---------------------------------------------------------------------------
    // rect is in the parent's client coordinates for a child, in screen coordinates
    // for a top-level or pop-up window.
    bool CreateEx(DWORD exStyle, const std::string& className, const std::string& text, DWORD style,
                  const CRect& rect, CWnd* parent, UINT id);
    bool Create(const std::string& className, const std::string& text, DWORD style, const CRect& rect,
                CWnd* parent, UINT id);
    // Takes the place of the parent's child id: this object gets its rectangle,
    // styles, text and tab position and the old child is destroyed.
    bool SubclassDlgItem(UINT id, CWnd* parent);
    virtual bool DestroyWindow();
    bool IsWindow() const { return m_exists; }
    // Whether a window object is still alive and has its window.
    static bool isLive(const CWnd* window);

    // ---- Messages -----------------------------------------------------------------------
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Queued; delivered when the back end pumps, unless the window has gone.
    bool PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // DefWindowProc of the message being handled.
    LRESULT Default();
    // Command (WM_COMMAND) from a control or a button id; true when handled. By
    // default a command (code 0) goes to OnCmdMsg, and a top-level window gives the
    // application the last chance.
    virtual bool OnCommand(WPARAM wParam, LPARAM lParam);
    // Sends the message to every window below this one, depth first.
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, bool deep = true);

    // ---- Timers -------------------------------------------------------------------------
    // Starts (or restarts) the timer: WM_TIMER with wParam id every elapse ms.
    uintptr_t SetTimer(uintptr_t id, UINT elapse, TIMERPROC proc = nullptr);
    bool KillTimer(uintptr_t id);
    virtual bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // A notification the window sent to its parent, offered back to the window first
    // (reflection); true when the window handled it, and the parent then never sees it.
    virtual bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Called on key messages on their way to the focused window and its ancestors;
    // true sends the key straight to the window, past the dialog keys (Tab, Enter,
    // Escape).
    virtual bool PreTranslateKey(UINT message, int key);

    // ---- Tree ---------------------------------------------------------------------------
    CWnd* GetParent() const { return m_parent; }
    CWnd* GetOwner() const { return m_owner ? m_owner : m_parent; }
    void SetOwner(CWnd* owner) { m_owner = owner; }
    CWnd* GetDlgItem(int id) const;
    int GetDlgCtrlID() const { return static_cast<int>(m_id); }
    const std::vector<CWnd*>& children() const { return m_children; }
    // The top-level or pop-up window that holds this one.
    CWnd* GetTopLevel();
    bool IsChild(const CWnd* window) const;
    static CWnd* GetDesktopWindow();
    // Every top-level and pop-up window that exists, oldest first.
    static std::vector<CWnd*> topLevelWindows();
    const std::string& className() const { return m_className; }

    // ---- Text, styles, font -------------------------------------------------------------
    std::string GetWindowText() const { return m_text; }
    void SetWindowText(const std::string& text);
    std::string GetDlgItemText(int id) const;
    void SetDlgItemText(int id, const std::string& text);
    DWORD GetStyle() const { return m_style; }
    DWORD GetExStyle() const { return m_exStyle; }
    bool ModifyStyle(DWORD remove, DWORD add);
    void SetFont(CFont* font, bool redraw = true);
    CFont* GetFont() const;

    // ---- Place --------------------------------------------------------------------------
    void GetWindowRect(CRect* rect) const;   // screen coordinates
    void GetClientRect(CRect* rect) const;   // (0, 0, width, height)
    void MoveWindow(const CRect& rect, bool repaint = true);
    void MoveWindow(int x, int y, int width, int height, bool repaint = true);
    bool SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags);
    void ClientToScreen(CPoint* point) const;
    void ClientToScreen(CRect* rect) const;
    void ScreenToClient(CPoint* point) const;
    void ScreenToClient(CRect* rect) const;
    void CenterWindow(CWnd* alternate = nullptr);
    bool IsIconic() const { return false; }
    // The rectangle in the parent's client coordinates (screen for top-level windows).
    CRect placement() const { return m_rect; }
    // The frame between window and client: left, top, right, bottom widths.
    CRect frame() const;
    // A back end sets the real frame of a window it shows.
    void setFrame(const CRect& frame);

    // ---- Menu bar -----------------------------------------------------------------------
    // A top-level window's menu bar (not owned): a strip above the client area, which
    // keeps its size while the window grows or shrinks by the strip.
    bool SetMenu(CMenu* menu);
    CMenu* GetMenu() const { return m_menu; }
    // The menu's texts or states changed: the strip shows them again.
    void DrawMenuBar();
    // The user opens the index-th entry of the menu bar: the window gets
    // WM_INITMENUPOPUP, the pop-up shows below the entry and the command chosen comes
    // as WM_COMMAND. False when the entry is no enabled pop-up.
    bool trackMenuBarItem(int index);
    // The entry on the strip, in screen coordinates; empty when there is none.
    CRect menuBarItemRect(int index) const;

    // ---- Shape --------------------------------------------------------------------------
    // The window takes the region (window coordinates) as its shape, emptying it; null
    // makes the window a rectangle again. Nonzero on success.
    int SetWindowRgn(CRgn* region, bool redraw);
    // The rectangles of the shape; none for a rectangular window.
    const std::optional<std::vector<CRect>>& windowShape() const { return m_shape; }
    // Shows or (AW_HIDE) hides the window, blended over the time with AW_BLEND.
    bool AnimateWindow(DWORD milliseconds, DWORD flags);

    // ---- State --------------------------------------------------------------------------
    bool ShowWindow(int command);
    bool IsWindowVisible() const;
    bool EnableWindow(bool enable = true);
    bool IsWindowEnabled() const { return (m_style & WS_DISABLED) == 0; }
    void Invalidate(bool erase = true);
    void InvalidateRect(const CRect* rect, bool erase = true);
    void UpdateWindow();
    void RedrawWindow() { Invalidate(); UpdateWindow(); }
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* SetCapture();
    static CWnd* GetCapture();
    static bool ReleaseCapture();
    void SetForegroundWindow() {}
    ControlState& control() { return m_control; }
    const ControlState& control() const { return m_control; }

    // Room for the back end's own record of the window.
    void* backendData = nullptr;

protected:
    virtual void PreSubclassWindow() {}
    // Called after WM_DESTROY, when the window has gone.
    virtual void PostNcDestroy() {}

private:
    friend class CWndAccess;
    LRESULT standardProc(UINT message, WPARAM wParam, LPARAM lParam);
    void notifyParent(int code);
    void detachChildren();

    bool m_exists = false;
    std::string m_className;
    std::string m_text;
    DWORD m_style = 0;
    DWORD m_exStyle = 0;
    UINT m_id = 0;
    CRect m_rect;
    CRect m_frame;
    bool m_frameSet = false;
    CWnd* m_parent = nullptr;
    CWnd* m_owner = nullptr;
    std::vector<CWnd*> m_children;
    CFont* m_font = nullptr;
    CMenu* m_menu = nullptr;
    std::optional<std::vector<CRect>> m_shape;
    ControlState m_control;
    std::map<uintptr_t, TIMERPROC> m_timers;
    // The message being handled, for Default().
    UINT m_curMessage = 0;
    WPARAM m_curWParam = 0;
    LPARAM m_curLParam = 0;
};

// Asks for WM_MOUSELEAVE once the pointer leaves the window (TME_LEAVE).
enum : DWORD { TME_LEAVE = 0x2, TME_CANCEL = 0x80000000u };
enum : DWORD { AW_HIDE = 0x10000, AW_ACTIVATE = 0x20000, AW_BLEND = 0x80000 };
struct TRACKMOUSEEVENT {
    DWORD cbSize = sizeof(TRACKMOUSEEVENT);
    DWORD dwFlags = 0;
    CWnd* hwndTrack = nullptr;
    DWORD dwHoverTime = 0;
};
bool TrackMouseEvent(TRACKMOUSEEVENT* track);

// Keyboard state of the back end in force: true while the key is down.
bool isKeyDown(int virtualKey);
short GetKeyState(int virtualKey);
bool GetCursorPos(CPoint* point);
// The cursor shape (IDC_ ids); returns the previous one.
int SetCursor(int cursor);

// Shows the wait cursor while it lives.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

private:
    int m_previous;
};
