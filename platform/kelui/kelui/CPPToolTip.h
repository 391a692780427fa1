#pragma once
#include "kelui/CFont.h"
#include "kelui/CWnd.h"

#include <cstdint>
#include <string>
#include <vector>

class CDC;

enum : int { PPTOOLTIP_TIME_INITIAL = 1, PPTOOLTIP_TIME_AUTOPOP = 2, PPTOOLTIP_TIME_FADEIN = 3, PPTOOLTIP_TIME_FADEOUT = 4 };
enum : int { PPTOOLTIP_SHAPE_BALLOON = 1 };

// A tip window that shows a text in a small HTML: "<b>", "<u>", "<br>", "<center>",
// "<h2>", "<hr color=...>", "<font color=...>" (colour names or #RRGGBB),
// "<table border=...>" with "<tr>" and "<td align=...>", "<icon ...>" (a 16-pixel
// picture cell) and links "<a msg=...>" or "<a href=...>"; a line feed breaks the
// line and carriage returns are dropped. A help tip stays at its point until it is
// hidden. A click on a link with msg sends the registered message; one with href
// opens the target with the desktop's program; a click elsewhere hides the tip.
class CPPToolTip : public CWnd {
public:
    CPPToolTip();
    ~CPPToolTip() override;

    bool Create(CWnd* parent, bool balloon = true);
    void SetDelayTime(int which, int milliseconds);
    int delayTime(int which) const;
    void SetBehaviour(int behaviour) { m_behaviour = behaviour; }
    int behaviour() const { return m_behaviour; }
    bool isBalloon() const { return m_balloon; }

    // Shows the text with its top-left corner near the screen point.
    void ShowHelpTooltip(const CPoint* screenPoint, const std::string& text);
    void HideTooltip();
    // Hides a tip that is shown and shows the text at the screen point; with an icon
    // (a handle, 0 for none) the text stands right of it in a table.
    void showAt(CPoint screenPoint, const std::string& html, uintptr_t icon = 0);
    void hide() { HideTooltip(); }
    // After this a click on a link with a msg attribute sends message to the window:
    // wParam points to the attribute's text (UTF-8, ended by a zero byte, valid during
    // the call), lParam is the value.
    void setLinkNotification(CWnd* window, UINT message, LPARAM value);
    // Notifications to the registered window on (true) or off.
    void enableNotify(bool enable) { m_notify = enable; }
    bool isShown() const { return IsWindow() && IsWindowVisible(); }
    const std::string& text() const { return m_text; }
    // The text without its markup, lines joined by "\n" (table cells by tabs).
    std::string plainText() const;

    // A link as the tip lays it out, in client coordinates.
    struct Link {
        CRect rect;
        std::string msg;
        std::string href;
    };
    const std::vector<Link>& links() const { return m_links; }
    // The user chose a link: sends its message, or opens its target. False when
    // nothing was done (notifications off, no window registered, nothing to open).
    bool followLink(const std::string& msg, const std::string& href);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    struct Run {
        std::string text;
        bool bold = false;
        bool heading = false;
        bool underline = false;
        COLORREF colour = 0;
        std::string linkMsg;
        std::string linkHref;
        bool icon = false;     // a picture cell, no text
    };
    struct Cell {
        std::vector<std::vector<Run>> lines{1};
        UINT align = 0;        // DT_LEFT, DT_CENTER or DT_RIGHT
    };
    struct Line {
        std::vector<Run> runs;
        bool centred = false;
        bool rule = false;
        COLORREF ruleColour = 0;
        int table = -1;        // a row of that table (its cells), -1 for a line of text
        bool border = false;   // the table draws its cells' frames
        std::vector<Cell> cells;
    };
    static std::vector<Line> parse(const std::string& text);
    // A colour of the markup: a name or #RRGGBB; black when it is neither.
    static COLORREF colourOf(const std::string& value);

private:
    CSize layout(CDC& dc, bool draw);

    std::string m_text;
    std::vector<Line> m_lines;
    std::vector<Link> m_links;
    bool m_balloon = true;
    int m_behaviour = 0;
    int m_delays[5] = {0, 500, 5000, 0, 0};
    CWnd* m_notifyWindow = nullptr;
    UINT m_notifyMessage = 0;
    LPARAM m_notifyValue = 0;
    bool m_notify = false;
    CFont m_font;
    CFont m_bold;
    CFont m_heading;
};
