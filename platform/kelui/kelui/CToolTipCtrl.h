#pragma once
#include "kelui/CWnd.h"

#include <string>
#include <vector>

// A message as RelayEvent takes it: the window it went to and its parameters (mouse
// points in that window's client coordinates).
struct MSG {
    CWnd* hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

enum : DWORD { TTDT_AUTOMATIC = 0, TTDT_RESHOW = 1, TTDT_AUTOPOP = 2, TTDT_INITIAL = 3 };

// A plain tip window: tools are windows, or rectangles of windows, each with a text.
// The owner relays its mouse messages; resting on a tool for the initial delay shows
// its text below the pointer, until the pointer leaves, a button or key is pressed,
// or the auto-pop delay runs out.
class CToolTipCtrl : public CWnd {
public:
    bool Create(CWnd* parent, DWORD style = 0);
    // A rect-less tool covers the whole window; a window may have several rect tools
    // told apart by id.
    bool AddTool(CWnd* window, const std::string& text, const CRect* rect = nullptr, UINT toolId = 0);
    void DelTool(CWnd* window, UINT toolId = 0);
    void UpdateTipText(const std::string& text, CWnd* window, UINT toolId = 0);
    int GetToolCount() const { return static_cast<int>(m_tools.size()); }
    void Activate(bool active);
    void SetDelayTime(DWORD which, int milliseconds);
    int GetDelayTime(DWORD which) const;
    void SetMaxTipWidth(int width) { m_maxWidth = width; }
    void RelayEvent(const MSG* message);
    void Pop();
    // The text shown, empty when hidden.
    std::string shownText() const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Tool {
        CWnd* window = nullptr;
        UINT id = 0;
        bool hasRect = false;
        CRect rect;
        std::string text;
    };
    int toolAt(CWnd* window, CPoint point);
    void showTool();
    void dropDeadTools();

    std::vector<Tool> m_tools;
    bool m_active = true;
    int m_initial = 500, m_autopop = 5000, m_reshow = 100;
    int m_maxWidth = 300;
    int m_hover = -1;      // the tool under the pointer
    int m_shown = -1;      // the tool whose text shows
    CPoint m_pointer;      // screen point of the last move
};
