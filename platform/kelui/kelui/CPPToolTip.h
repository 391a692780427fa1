#pragma once
#include "kelui/CFont.h"
#include "kelui/CWnd.h"

#include <string>
#include <vector>

enum : int { PPTOOLTIP_TIME_INITIAL = 1, PPTOOLTIP_TIME_AUTOPOP = 2, PPTOOLTIP_TIME_FADEIN = 3, PPTOOLTIP_TIME_FADEOUT = 4 };
enum : int { PPTOOLTIP_SHAPE_BALLOON = 1 };

// A tip window that shows a text with the small markup of the system's messages:
// "<b>", "</b>", "<br>", "<center>", "</center>", "<h2>", "</h2>" and
// "<hr color=blue>"; a line feed breaks the line and carriage returns are dropped.
// A help tip stays at its point until it is hidden.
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
    bool isShown() const { return IsWindow() && IsWindowVisible(); }
    const std::string& text() const { return m_text; }
    // The text without its markup, lines joined by "\n".
    std::string plainText() const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    struct Run {
        std::string text;
        bool bold = false;
        bool heading = false;
    };
    struct Line {
        std::vector<Run> runs;
        bool centred = false;
        bool rule = false;
        COLORREF ruleColour = 0;
    };
    static std::vector<Line> parse(const std::string& text);

private:
    void paint();
    CSize measure();

    std::string m_text;
    std::vector<Line> m_lines;
    bool m_balloon = true;
    int m_behaviour = 0;
    int m_delays[5] = {0, 500, 5000, 0, 0};
    CFont m_font;
    CFont m_bold;
    CFont m_heading;
};
