#include "kelui/CPPToolTip.h"

#include "kelui/CDC.h"

#include <algorithm>
#include <cctype>

namespace {
constexpr int Padding = 8;
const COLORREF TipBack = RGB(255, 255, 225);

std::string lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

COLORREF namedColour(const std::string& tag)
{
    const size_t at = tag.find("color=");
    if (at == std::string::npos)
        return RGB(0, 0, 0);
    std::string name = tag.substr(at + 6);
    name.erase(std::remove(name.begin(), name.end(), '"'), name.end());
    if (name == "blue")
        return RGB(0, 0, 255);
    if (name == "red")
        return RGB(255, 0, 0);
    if (name == "green")
        return RGB(0, 128, 0);
    return RGB(0, 0, 0);
}
} // namespace

CPPToolTip::CPPToolTip() = default;

CPPToolTip::~CPPToolTip()
{
    if (IsWindow())
        DestroyWindow();
}

bool CPPToolTip::Create(CWnd* parent, bool balloon)
{
    m_balloon = balloon;
    m_font.CreatePointFont(80, "Tahoma");
    LOGFONTW bold;
    m_font.GetLogFont(&bold);
    bold.lfWeight = FW_BOLD;
    m_bold.CreateFontIndirect(&bold);
    bold.lfHeight = bold.lfHeight * 3 / 2;
    m_heading.CreateFontIndirect(&bold);
    return CreateEx(0, "CPPToolTip", "", WS_POPUP | WS_BORDER, CRect(0, 0, 10, 10), parent, 0);
}

void CPPToolTip::SetDelayTime(int which, int milliseconds)
{
    if (which >= 1 && which <= 4)
        m_delays[which] = milliseconds;
}

int CPPToolTip::delayTime(int which) const
{
    return which >= 1 && which <= 4 ? m_delays[which] : 0;
}

std::vector<CPPToolTip::Line> CPPToolTip::parse(const std::string& text)
{
    std::vector<Line> lines(1);
    bool bold = false;
    bool heading = false;
    bool centred = false;
    std::string pending;
    auto flush = [&] {
        if (!pending.empty())
            lines.back().runs.push_back({pending, bold || heading, heading});
        pending.clear();
    };
    auto newLine = [&] {
        flush();
        lines.push_back({});
        lines.back().centred = centred;
    };
    lines.back().centred = centred;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r')
            continue;
        if (c == '\n') {
            newLine();
            continue;
        }
        if (c == '<') {
            const size_t close = text.find('>', i);
            if (close != std::string::npos) {
                const std::string tag = lower(text.substr(i + 1, close - i - 1));
                bool known = true;
                if (tag == "b" || tag == "/b") {
                    flush();
                    bold = tag == "b";
                } else if (tag == "br" || tag == "br/" || tag == "br /") {
                    newLine();
                } else if (tag == "center" || tag == "/center") {
                    flush();
                    centred = tag == "center";
                    lines.back().centred = centred || lines.back().centred;
                } else if (tag == "h2" || tag == "/h2") {
                    flush();
                    heading = tag == "h2";
                } else if (tag.rfind("hr", 0) == 0) {
                    flush();
                    if (!lines.back().runs.empty())
                        lines.push_back({});
                    lines.back().rule = true;
                    lines.back().ruleColour = namedColour(tag);
                    lines.push_back({});
                    lines.back().centred = centred;
                } else {
                    known = false;
                }
                if (known) {
                    i = close;
                    continue;
                }
            }
        }
        pending += c;
    }
    flush();
    return lines;
}

std::string CPPToolTip::plainText() const
{
    std::string out;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (i > 0)
            out += '\n';
        for (const Run& run : m_lines[i].runs)
            out += run.text;
    }
    return out;
}

CSize CPPToolTip::measure()
{
    CClientDC dc(this);
    int width = 0;
    int height = 0;
    for (const Line& line : m_lines) {
        int w = 0;
        int h = 0;
        if (line.rule) {
            h = 5;
        } else {
            dc.SelectObject(&m_font);
            h = dc.GetTextExtent("Gg").cy;
            for (const Run& run : line.runs) {
                dc.SelectObject(run.heading ? &m_heading : run.bold ? &m_bold : &m_font);
                const CSize extent = dc.GetTextExtent(run.text);
                w += extent.cx;
                h = std::max(h, static_cast<int>(extent.cy));
            }
        }
        width = std::max(width, w);
        height += h;
    }
    return CSize(width + 2 * Padding, height + 2 * Padding);
}

void CPPToolTip::ShowHelpTooltip(const CPoint* screenPoint, const std::string& text)
{
    if (!IsWindow())
        return;
    m_text = text;
    m_lines = parse(text);
    const CSize size = measure();
    const CRect frame = this->frame();
    const CPoint at = screenPoint ? *screenPoint : CPoint(0, 0);
    // A balloon points at the point from just below it.
    MoveWindow(CRect(at.x, at.y + (m_balloon ? 12 : 0), at.x + size.cx + frame.left + frame.right,
                     at.y + (m_balloon ? 12 : 0) + size.cy + frame.top + frame.bottom));
    ShowWindow(SW_SHOWNA);
    Invalidate();
}

void CPPToolTip::HideTooltip()
{
    if (IsWindow() && IsWindowVisible())
        ShowWindow(SW_HIDE);
}

void CPPToolTip::paint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(client, TipBack);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    int y = Padding;
    for (const Line& line : m_lines) {
        if (line.rule) {
            dc.FillSolidRect(CRect(Padding, y + 2, client.right - Padding, y + 3), line.ruleColour);
            y += 5;
            continue;
        }
        dc.SelectObject(&m_font);
        int height = dc.GetTextExtent("Gg").cy;
        int width = 0;
        for (const Run& run : line.runs) {
            dc.SelectObject(run.heading ? &m_heading : run.bold ? &m_bold : &m_font);
            const CSize extent = dc.GetTextExtent(run.text);
            width += extent.cx;
            height = std::max(height, static_cast<int>(extent.cy));
        }
        int x = line.centred ? (client.Width() - width) / 2 : Padding;
        for (const Run& run : line.runs) {
            dc.SelectObject(run.heading ? &m_heading : run.bold ? &m_bold : &m_font);
            const CSize extent = dc.GetTextExtent(run.text);
            dc.DrawText(run.text, CRect(x, y, x + extent.cx + 1, y + height), DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
            x += extent.cx;
        }
        y += height;
    }
}

LRESULT CPPToolTip::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        paint();
        return 0;
    }
    if (message == WM_LBUTTONDOWN) {
        HideTooltip();
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
