#include "kelui/CPPToolTip.h"

#include "kelui/CDC.h"

#include "kelplat/Shell.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>

namespace {
constexpr int Padding = 8;
constexpr int CellPadding = 3;
constexpr int IconSize = 16;
const COLORREF TipBack = RGB(255, 255, 225);

std::string lowerText(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A tag of the markup: its lower-case name ("/b" for an end tag) and attributes.
struct TipTag {
    std::string name;
    std::map<std::string, std::string> attributes;
};

TipTag readTipTag(const std::string& inside)
{
    TipTag tag;
    size_t i = 0;
    auto skipBlanks = [&] {
        while (i < inside.size() && std::isspace(static_cast<unsigned char>(inside[i])))
            ++i;
    };
    skipBlanks();
    const size_t nameStart = i;
    while (i < inside.size() && !std::isspace(static_cast<unsigned char>(inside[i])) && inside[i] != '=')
        ++i;
    tag.name = lowerText(inside.substr(nameStart, i - nameStart));
    if (!tag.name.empty() && tag.name.back() == '/')
        tag.name.pop_back();
    while (i < inside.size()) {
        skipBlanks();
        const size_t keyStart = i;
        while (i < inside.size() && !std::isspace(static_cast<unsigned char>(inside[i])) && inside[i] != '=')
            ++i;
        const std::string key = lowerText(inside.substr(keyStart, i - keyStart));
        skipBlanks();
        std::string value;
        if (i < inside.size() && inside[i] == '=') {
            ++i;
            skipBlanks();
            if (i < inside.size() && (inside[i] == '"' || inside[i] == '\'')) {
                const char quote = inside[i++];
                const size_t end = inside.find(quote, i);
                value = inside.substr(i, end == std::string::npos ? std::string::npos : end - i);
                i = end == std::string::npos ? inside.size() : end + 1;
            } else {
                const size_t valueStart = i;
                while (i < inside.size() && !std::isspace(static_cast<unsigned char>(inside[i])))
                    ++i;
                value = inside.substr(valueStart, i - valueStart);
            }
        }
        if (!key.empty() && key != "/")
            tag.attributes[key] = value;
        if (keyStart == i)
            ++i;
    }
    return tag;
}

// "&amp;" and its kin at the text's position; the number of bytes taken, 0 for none.
size_t readTipEntity(const std::string& text, size_t at, std::string& out)
{
    static const std::pair<const char*, const char*> entities[] = {
        {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&nbsp;", " "}, {"&#39;", "'"}};
    for (const auto& [name, value] : entities) {
        const std::string entity(name);
        if (text.compare(at, entity.size(), entity) == 0) {
            out += value;
            return entity.size();
        }
    }
    return 0;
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

COLORREF CPPToolTip::colourOf(const std::string& value)
{
    const std::string name = lowerText(value);
    if (name.size() == 7 && name[0] == '#' && name.find_first_not_of("0123456789abcdef", 1) == std::string::npos) {
        const unsigned long rgb = std::stoul(name.substr(1), nullptr, 16);
        return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    }
    static const std::map<std::string, COLORREF> names = {
        {"black", RGB(0, 0, 0)},        {"white", RGB(255, 255, 255)},  {"red", RGB(255, 0, 0)},
        {"green", RGB(0, 128, 0)},      {"blue", RGB(0, 0, 255)},       {"yellow", RGB(255, 255, 0)},
        {"navy", RGB(0, 0, 128)},       {"maroon", RGB(128, 0, 0)},     {"purple", RGB(128, 0, 128)},
        {"gray", RGB(128, 128, 128)},   {"grey", RGB(128, 128, 128)},   {"silver", RGB(192, 192, 192)},
        {"orange", RGB(255, 165, 0)},   {"lime", RGB(0, 255, 0)},       {"aqua", RGB(0, 255, 255)},
        {"cyan", RGB(0, 255, 255)},     {"fuchsia", RGB(255, 0, 255)},  {"magenta", RGB(255, 0, 255)},
        {"teal", RGB(0, 128, 128)},     {"olive", RGB(128, 128, 0)},    {"brown", RGB(165, 42, 42)},
        {"darkred", RGB(139, 0, 0)},    {"darkgreen", RGB(0, 100, 0)},  {"darkblue", RGB(0, 0, 139)},
    };
    const auto found = names.find(name);
    return found == names.end() ? RGB(0, 0, 0) : found->second;
}

std::vector<CPPToolTip::Line> CPPToolTip::parse(const std::string& text)
{
    std::vector<Line> lines(1);
    int bold = 0;
    int underline = 0;
    bool heading = false;
    bool centred = false;
    std::vector<COLORREF> colours{RGB(0, 0, 0)};
    std::string linkMsg;
    std::string linkHref;
    int tables = 0;
    int table = -1;       // the table being read
    bool border = false;
    bool inCell = false;
    std::string pending;

    // Where text goes: the open cell's last line, or the last line of text.
    auto target = [&]() -> std::vector<Run>* {
        if (table >= 0) {
            Line& row = lines.back();
            if (!inCell || row.table != table || row.cells.empty())
                return nullptr;
            return &row.cells.back().lines.back();
        }
        return &lines.back().runs;
    };
    auto flush = [&] {
        if (pending.empty())
            return;
        if (auto* runs = target()) {
            Run run;
            run.text = pending;
            run.bold = bold > 0 || heading;
            run.heading = heading;
            run.underline = underline > 0;
            run.colour = colours.back();
            run.linkMsg = linkMsg;
            run.linkHref = linkHref;
            runs->push_back(std::move(run));
        }
        pending.clear();
    };
    auto newLine = [&] {
        flush();
        if (table >= 0) {
            if (inCell && !lines.back().cells.empty())
                lines.back().cells.back().lines.emplace_back();
            return;
        }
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
        if (c == '&') {
            if (const size_t taken = readTipEntity(text, i, pending)) {
                i += taken - 1;
                continue;
            }
        }
        if (c == '<') {
            const size_t close = text.find('>', i);
            if (close != std::string::npos) {
                const TipTag tag = readTipTag(text.substr(i + 1, close - i - 1));
                const std::string& name = tag.name;
                auto attribute = [&tag](const char* key) {
                    const auto found = tag.attributes.find(key);
                    return found == tag.attributes.end() ? std::string() : found->second;
                };
                bool known = true;
                if (name == "b" || name == "/b") {
                    flush();
                    bold = std::max(0, bold + (name == "b" ? 1 : -1));
                } else if (name == "u" || name == "/u") {
                    flush();
                    underline = std::max(0, underline + (name == "u" ? 1 : -1));
                } else if (name == "br") {
                    newLine();
                } else if (name == "center" || name == "/center") {
                    flush();
                    centred = name == "center";
                    if (table < 0)
                        lines.back().centred = centred || lines.back().centred;
                } else if (name == "h2" || name == "/h2") {
                    flush();
                    heading = name == "h2";
                } else if (name == "hr") {
                    flush();
                    if (table < 0) {
                        if (!lines.back().runs.empty())
                            lines.push_back({});
                        lines.back().rule = true;
                        lines.back().ruleColour = colourOf(attribute("color"));
                        lines.push_back({});
                        lines.back().centred = centred;
                    }
                } else if (name == "font") {
                    flush();
                    colours.push_back(tag.attributes.count("color") ? colourOf(attribute("color")) : colours.back());
                } else if (name == "/font") {
                    flush();
                    if (colours.size() > 1)
                        colours.pop_back();
                } else if (name == "a") {
                    flush();
                    linkMsg = attribute("msg");
                    linkHref = linkMsg.empty() ? attribute("href") : std::string();
                } else if (name == "/a") {
                    flush();
                    linkMsg.clear();
                    linkHref.clear();
                } else if (name == "icon") {
                    flush();
                    if (auto* runs = target()) {
                        Run picture;
                        picture.icon = true;
                        runs->push_back(picture);
                    }
                } else if (name == "table") {
                    flush();
                    table = tables++;
                    const std::string width = attribute("border");
                    border = tag.attributes.count("border") && width != "0";
                    inCell = false;
                } else if (name == "/table") {
                    flush();
                    if (table >= 0) {
                        table = -1;
                        inCell = false;
                        lines.push_back({});
                        lines.back().centred = centred;
                    }
                } else if (name == "tr") {
                    flush();
                    if (table >= 0) {
                        // A table's first row takes the place of an empty line of text.
                        if (lines.back().table >= 0 || !lines.back().runs.empty() || lines.back().rule)
                            lines.push_back({});
                        lines.back().table = table;
                        lines.back().border = border;
                        inCell = false;
                    }
                } else if (name == "/tr") {
                    flush();
                    inCell = false;
                } else if (name == "td") {
                    flush();
                    if (table >= 0 && lines.back().table == table) {
                        Cell cell;
                        const std::string align = lowerText(attribute("align"));
                        cell.align = align == "right" ? DT_RIGHT : align == "center" ? DT_CENTER : DT_LEFT;
                        lines.back().cells.push_back(std::move(cell));
                        inCell = true;
                    }
                } else if (name == "/td") {
                    flush();
                    inCell = false;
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
    auto runsText = [](const std::vector<Run>& runs) {
        std::string out;
        for (const Run& run : runs)
            out += run.text;
        return out;
    };
    std::string out;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (i > 0)
            out += '\n';
        const Line& line = m_lines[i];
        out += runsText(line.runs);
        for (size_t c = 0; c < line.cells.size(); ++c) {
            if (c > 0)
                out += '\t';
            const auto& cellLines = line.cells[c].lines;
            for (size_t l = 0; l < cellLines.size(); ++l)
                out += (l > 0 ? " " : "") + runsText(cellLines[l]);
        }
    }
    return out;
}

CSize CPPToolTip::layout(CDC& dc, bool draw)
{
    m_links.clear();
    dc.SelectObject(&m_font);
    const int plainHeight = dc.GetTextExtent("Gg").cy;
    auto fontOf = [this](const Run& run) { return run.heading ? &m_heading : run.bold ? &m_bold : &m_font; };
    auto runSize = [&](const Run& run) {
        if (run.icon)
            return CSize(IconSize, IconSize);
        dc.SelectObject(fontOf(run));
        return dc.GetTextExtent(run.text);
    };
    auto runsSize = [&](const std::vector<Run>& runs) {
        CSize size(0, plainHeight);
        for (const Run& run : runs) {
            const CSize s = runSize(run);
            size.cx += s.cx;
            size.cy = std::max(size.cy, s.cy);
        }
        return size;
    };
    // Draws the runs from (x, y) in a line of the height; links are recorded either way.
    auto placeRuns = [&](const std::vector<Run>& runs, int x, int y, int height) {
        for (const Run& run : runs) {
            const CSize s = runSize(run);
            const CRect box(x, y, x + s.cx, y + height);
            if (draw && run.icon) {
                dc.frameRect(CRect(x, y + (height - IconSize) / 2, x + IconSize, y + (height + IconSize) / 2), RGB(90, 120, 170));
            } else if (draw) {
                dc.SelectObject(fontOf(run));
                dc.SetTextColor(run.colour);
                dc.DrawText(run.text, CRect(x, y, x + s.cx + 1, y + height), DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
                if (run.underline) {
                    const int base = y + (height + s.cy) / 2 - 1;
                    dc.FillSolidRect(CRect(x, base, x + s.cx, base + 1), run.colour);
                }
            }
            if (!run.linkMsg.empty() || !run.linkHref.empty())
                m_links.push_back({box, run.linkMsg, run.linkHref});
            x += s.cx;
        }
    };

    // Tables: the widths of their columns over all their rows.
    std::map<int, std::vector<int>> columns;
    for (const Line& line : m_lines) {
        if (line.table < 0)
            continue;
        auto& widths = columns[line.table];
        widths.resize(std::max(widths.size(), line.cells.size()), 0);
        for (size_t c = 0; c < line.cells.size(); ++c)
            for (const auto& cellLine : line.cells[c].lines)
                widths[c] = std::max(widths[c], static_cast<int>(runsSize(cellLine).cx) + 2 * CellPadding);
    }
    int tipWidth = 0;
    for (const Line& line : m_lines) {
        int width = 0;
        if (line.table >= 0) {
            for (const int w : columns[line.table])
                width += w;
        } else if (!line.rule) {
            width = runsSize(line.runs).cx;
        }
        tipWidth = std::max(tipWidth, width);
    }
    CRect client;
    if (draw)
        GetClientRect(&client);
    int y = Padding;
    for (const Line& line : m_lines) {
        if (line.rule) {
            if (draw)
                dc.FillSolidRect(CRect(Padding, y + 2, client.right - Padding, y + 3), line.ruleColour);
            y += 5;
            continue;
        }
        if (line.table < 0) {
            const CSize size = runsSize(line.runs);
            const int x = line.centred && draw ? (client.Width() - size.cx) / 2 : Padding;
            placeRuns(line.runs, x, y, size.cy);
            y += size.cy;
            continue;
        }
        const auto& widths = columns[line.table];
        int rowHeight = plainHeight;
        for (const Cell& cell : line.cells) {
            int height = 0;
            for (const auto& cellLine : cell.lines)
                height += runsSize(cellLine).cy;
            rowHeight = std::max(rowHeight, height);
        }
        rowHeight += 2 * CellPadding;
        int x = Padding;
        for (size_t c = 0; c < line.cells.size(); ++c) {
            const Cell& cell = line.cells[c];
            const int width = widths[c];
            if (draw && line.border)
                dc.frameRect(CRect(x, y, x + width, y + rowHeight), RGB(128, 128, 128));
            int lineY = y + CellPadding;
            for (const auto& cellLine : cell.lines) {
                const CSize size = runsSize(cellLine);
                int left = x + CellPadding;
                if (cell.align == DT_RIGHT)
                    left = x + width - CellPadding - size.cx;
                else if (cell.align == DT_CENTER)
                    left = x + (width - size.cx) / 2;
                placeRuns(cellLine, left, lineY, size.cy);
                lineY += size.cy;
            }
            x += width;
        }
        y += rowHeight;
    }
    return CSize(tipWidth + 2 * Padding, y + Padding);
}

void CPPToolTip::ShowHelpTooltip(const CPoint* screenPoint, const std::string& text)
{
    if (!IsWindow())
        return;
    m_text = text;
    m_lines = parse(text);
    CClientDC dc(this);
    const CSize size = layout(dc, false);
    const CRect frame = this->frame();
    const CPoint at = screenPoint ? *screenPoint : CPoint(0, 0);
    // A balloon points at the point from just below it.
    MoveWindow(CRect(at.x, at.y + (m_balloon ? 12 : 0), at.x + size.cx + frame.left + frame.right,
                     at.y + (m_balloon ? 12 : 0) + size.cy + frame.top + frame.bottom));
    ShowWindow(SW_SHOWNA);
    Invalidate();
}

void CPPToolTip::showAt(CPoint screenPoint, const std::string& html, uintptr_t icon)
{
    HideTooltip();
    std::string text = html;
    if (icon != 0) {
        char handle[32];
        std::snprintf(handle, sizeof handle, "0x%llX", static_cast<unsigned long long>(icon));
        text = "<table><tr><td><icon handle=" + std::string(handle) + "></td><td>" + html + "</td></tr></table>";
    }
    ShowHelpTooltip(&screenPoint, text);
}

void CPPToolTip::HideTooltip()
{
    if (IsWindow() && IsWindowVisible())
        ShowWindow(SW_HIDE);
}

void CPPToolTip::setLinkNotification(CWnd* window, UINT message, LPARAM value)
{
    m_notifyWindow = window;
    m_notifyMessage = message;
    m_notifyValue = value;
}

bool CPPToolTip::followLink(const std::string& msg, const std::string& href)
{
    if (!msg.empty()) {
        if (!m_notify || !m_notifyWindow || !CWnd::isLive(m_notifyWindow))
            return false;
        // The receiver may hide or reuse the tip: the text lives in a copy.
        const std::string text = msg;
        m_notifyWindow->SendMessage(m_notifyMessage, reinterpret_cast<WPARAM>(text.c_str()), m_notifyValue);
        return true;
    }
    return !href.empty() && kel::shellOpen(href) > 32;
}

LRESULT CPPToolTip::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(client, TipBack);
        dc.SetBkMode(TRANSPARENT);
        layout(dc, true);
        return 0;
    }
    if (message == WM_LBUTTONDOWN) {
        const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        for (const Link& link : m_links)
            if (link.rect.PtInRect(point)) {
                const Link chosen = link;
                followLink(chosen.msg, chosen.href);
                return 0;
            }
        HideTooltip();
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
