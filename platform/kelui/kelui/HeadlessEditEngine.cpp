#include "kelui/HeadlessEditEngine.h"

#include "kelui/CWnd.h"
#include "kelui/KeyDelivery.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <regex>

namespace kel::ui {

namespace {

bool editWordChar(unsigned char c)
{
    return std::isalnum(c) || c == '_' || c >= 0x80;
}

bool sameChar(char a, char b, bool matchCase)
{
    if (matchCase)
        return a == b;
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// The component's regular expressions in the ECMAScript grammar: \( \) group, ( )
// are plain characters, \< and \> are word edges.
std::string ecmaFromEditRegex(const std::string& pattern)
{
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '\\' && i + 1 < pattern.size()) {
            const char next = pattern[++i];
            if (next == '(' || next == ')')
                out += next;
            else if (next == '<' || next == '>')
                out += "\\b";
            else {
                out += '\\';
                out += next;
            }
        } else if (c == '(' || c == ')' || c == '{' || c == '}' || c == '|') {
            out += '\\';
            out += c;
        } else {
            out += c;
        }
    }
    return out;
}

std::string textArg(WPARAM length, LPARAM text)
{
    const char* chars = reinterpret_cast<const char*>(text);
    if (!chars)
        return {};
    const auto n = static_cast<intptr_t>(length);
    return n < 0 ? std::string(chars) : std::string(chars, static_cast<size_t>(n));
}

} // namespace

HeadlessEditEngine::HeadlessEditEngine(CWnd& pane)
    : m_pane(&pane)
{
}

std::vector<intptr_t> HeadlessEditEngine::lineStarts() const
{
    std::vector<intptr_t> starts{0};
    for (size_t i = 0; i < m_text.size(); ++i) {
        if (m_text[i] == '\r' && i + 1 < m_text.size() && m_text[i + 1] == '\n')
            continue;
        if (m_text[i] == '\n' || m_text[i] == '\r')
            starts.push_back(static_cast<intptr_t>(i + 1));
    }
    return starts;
}

intptr_t HeadlessEditEngine::lineCount() const
{
    return static_cast<intptr_t>(lineStarts().size());
}

intptr_t HeadlessEditEngine::lineOf(intptr_t position) const
{
    const auto starts = lineStarts();
    const auto it = std::upper_bound(starts.begin(), starts.end(), clampPos(position));
    return static_cast<intptr_t>(it - starts.begin()) - 1;
}

intptr_t HeadlessEditEngine::lineStart(intptr_t line) const
{
    const auto starts = lineStarts();
    if (line < 0)
        return 0;
    if (line >= static_cast<intptr_t>(starts.size()))
        return length();
    return starts[static_cast<size_t>(line)];
}

intptr_t HeadlessEditEngine::clampPos(intptr_t position) const
{
    return std::clamp<intptr_t>(position, 0, length());
}

LPARAM HeadlessEditEngine::setting(UINT message, WPARAM wParam) const
{
    const auto it = m_settings.find({message, wParam});
    return it == m_settings.end() ? -1 : it->second;
}

void HeadlessEditEngine::notify(SCNotification& n)
{
    n.nmhdr.hwndFrom = m_pane;
    n.nmhdr.idFrom = static_cast<UINT>(m_pane->GetDlgCtrlID());
    if (CWnd* parent = m_pane->GetParent(); parent && CWnd::isLive(parent))
        parent->SendMessage(WM_NOTIFY, n.nmhdr.idFrom, reinterpret_cast<LPARAM>(&n));
}

void HeadlessEditEngine::modified(int type, intptr_t position, intptr_t count, intptr_t linesAdded)
{
    if (!(m_modEventMask & type))
        return;
    SCNotification n;
    n.nmhdr.code = SCN_MODIFIED;
    n.modificationType = type;
    n.position = position;
    n.length = count;
    n.linesAdded = linesAdded;
    notify(n);
}

void HeadlessEditEngine::updateUi()
{
    SCNotification n;
    n.nmhdr.code = SCN_UPDATEUI;
    notify(n);
}

void HeadlessEditEngine::setSelection(intptr_t anchor, intptr_t caret)
{
    m_anchor = clampPos(anchor);
    m_caret = clampPos(caret);
}

void HeadlessEditEngine::insert(intptr_t position, const std::string& text)
{
    if (text.empty())
        return;
    position = clampPos(position);
    const intptr_t line = lineOf(position);
    const intptr_t linesBefore = lineCount();
    m_text.insert(static_cast<size_t>(position), text);
    const intptr_t added = lineCount() - linesBefore;
    if (added > 0) {
        // Text put in at the start of a line pushes the line, and its markers, down.
        const intptr_t at = position == lineStart(line) ? line : line + 1;
        m_lineMarkers.insert(m_lineMarkers.begin() + std::min<intptr_t>(at, static_cast<intptr_t>(m_lineMarkers.size())),
                             static_cast<size_t>(added), 0u);
    }
    const auto size = static_cast<intptr_t>(text.size());
    // Positions after the insertion move with the text; one at the insertion stays.
    auto shift = [&](intptr_t& p) {
        if (p > position)
            p += size;
    };
    shift(m_caret);
    shift(m_anchor);
    modified(SC_MOD_INSERTTEXT, position, size, added);
}

void HeadlessEditEngine::erase(intptr_t position, intptr_t count)
{
    position = clampPos(position);
    count = std::min(count, length() - position);
    if (count <= 0)
        return;
    const intptr_t first = lineOf(position);
    const intptr_t last = lineOf(position + count);
    m_text.erase(static_cast<size_t>(position), static_cast<size_t>(count));
    // The markers of removed lines join the line that remains.
    for (intptr_t l = first + 1; l <= last && l < static_cast<intptr_t>(m_lineMarkers.size()); ++l)
        m_lineMarkers[static_cast<size_t>(first)] |= m_lineMarkers[static_cast<size_t>(l)];
    if (last > first)
        m_lineMarkers.erase(m_lineMarkers.begin() + first + 1,
                            m_lineMarkers.begin() + std::min<intptr_t>(last + 1, static_cast<intptr_t>(m_lineMarkers.size())));
    auto shift = [&](intptr_t& p) {
        if (p >= position + count)
            p -= count;
        else if (p > position)
            p = position;
    };
    shift(m_caret);
    shift(m_anchor);
    modified(SC_MOD_DELETETEXT, position, count, first - last);
}

void HeadlessEditEngine::replaceRange(intptr_t start, intptr_t end, const std::string& text)
{
    erase(start, end - start);
    insert(start, text);
}

bool HeadlessEditEngine::isWordAt(intptr_t start, intptr_t end) const
{
    const auto at = [&](intptr_t p) { return static_cast<unsigned char>(m_text[static_cast<size_t>(p)]); };
    if (start > 0 && editWordChar(at(start - 1)) && editWordChar(at(start)))
        return false;
    if (end < length() && end > start && editWordChar(at(end)) && editWordChar(at(end - 1)))
        return false;
    return true;
}

intptr_t HeadlessEditEngine::find(const std::string& what, int flags, intptr_t from, intptr_t to, intptr_t* matchEnd)
{
    const bool forward = from <= to;
    from = clampPos(from);
    to = clampPos(to);
    const bool matchCase = (flags & SCFIND_MATCHCASE) != 0;
    const bool wholeWord = (flags & SCFIND_WHOLEWORD) != 0;
    if (flags & SCFIND_REGEXP) {
        std::regex pattern;
        try {
            auto options = std::regex::ECMAScript;
            if (!matchCase)
                options |= std::regex::icase;
            pattern = std::regex(ecmaFromEditRegex(what), options);
        } catch (const std::regex_error&) {
            return -1;
        }
        const intptr_t low = std::min(from, to);
        const intptr_t high = std::max(from, to);
        intptr_t found = -1;
        intptr_t foundEnd = -1;
        std::vector<std::string> groups;
        // Matches never cross a line end.
        const auto starts = lineStarts();
        for (size_t l = 0; l < starts.size(); ++l) {
            intptr_t lineEnd = l + 1 < starts.size() ? starts[l + 1] : length();
            while (lineEnd > starts[l] && (m_text[static_cast<size_t>(lineEnd - 1)] == '\n' || m_text[static_cast<size_t>(lineEnd - 1)] == '\r'))
                --lineEnd;
            const intptr_t begin = std::max(starts[l], low);
            const intptr_t end = std::min(lineEnd, high);
            if (begin > end || (begin == end && !what.empty() && begin != starts[l]))
                continue;
            const auto base = m_text.cbegin();
            auto cursor = base + begin;
            std::smatch m;
            auto matchFlags = std::regex_constants::match_default;
            if (begin > starts[l])
                matchFlags |= std::regex_constants::match_prev_avail;
            if (end < lineEnd)
                matchFlags |= std::regex_constants::match_not_eol;
            while (cursor <= base + end && std::regex_search(cursor, base + end, m, pattern, matchFlags)) {
                const intptr_t s = m.position(0) + (cursor - base);
                const intptr_t e = s + m.length(0);
                if (!wholeWord || isWordAt(s, e)) {
                    found = s;
                    foundEnd = e;
                    groups.clear();
                    for (size_t g = 0; g < m.size(); ++g)
                        groups.push_back(m[g].str());
                    if (forward)
                        break;
                }
                cursor = base + (e > s ? e : s + 1);
                matchFlags |= std::regex_constants::match_prev_avail;
                if (cursor > base + end)
                    break;
            }
            if (forward && found >= 0)
                break;
        }
        if (found >= 0) {
            m_groups = groups;
            if (matchEnd)
                *matchEnd = foundEnd;
        }
        return found;
    }
    const auto n = static_cast<intptr_t>(what.size());
    if (n == 0)
        return -1;
    const auto matchesAt = [&](intptr_t p) {
        for (intptr_t i = 0; i < n; ++i)
            if (!sameChar(m_text[static_cast<size_t>(p + i)], what[static_cast<size_t>(i)], matchCase))
                return false;
        return !wholeWord || isWordAt(p, p + n);
    };
    if (forward) {
        for (intptr_t p = from; p + n <= to; ++p)
            if (matchesAt(p)) {
                if (matchEnd)
                    *matchEnd = p + n;
                return p;
            }
    } else {
        // Backwards from the character before the start; the match ends by the start.
        for (intptr_t p = from - 1; p >= to; --p)
            if (p + n <= from && matchesAt(p)) {
                if (matchEnd)
                    *matchEnd = p + n;
                return p;
            }
    }
    return -1;
}

std::string HeadlessEditEngine::expandReplacement(const std::string& replacement) const
{
    std::string out;
    for (size_t i = 0; i < replacement.size(); ++i) {
        const char c = replacement[i];
        if (c == '\\' && i + 1 < replacement.size()) {
            const char next = replacement[++i];
            if (next >= '0' && next <= '9') {
                const auto g = static_cast<size_t>(next - '0');
                if (g < m_groups.size())
                    out += m_groups[g];
            } else if (next == 'n') {
                out += '\n';
            } else if (next == 't') {
                out += '\t';
            } else {
                out += next;
            }
        } else {
            out += c;
        }
    }
    return out;
}

intptr_t HeadlessEditEngine::braceMatch(intptr_t position) const
{
    if (position < 0 || position >= length())
        return -1;
    static const std::string open = "([{<";
    static const std::string close = ")]}>";
    const char c = m_text[static_cast<size_t>(position)];
    size_t kind = open.find(c);
    int direction = 1;
    if (kind == std::string::npos) {
        kind = close.find(c);
        direction = -1;
        if (kind == std::string::npos)
            return -1;
    }
    const char same = direction > 0 ? open[kind] : close[kind];
    const char other = direction > 0 ? close[kind] : open[kind];
    int depth = 0;
    for (intptr_t p = position; p >= 0 && p < length(); p += direction) {
        const char at = m_text[static_cast<size_t>(p)];
        if (at == same)
            ++depth;
        else if (at == other && --depth == 0)
            return p;
    }
    return -1;
}

LRESULT HeadlessEditEngine::send(UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto pos = static_cast<intptr_t>(wParam);
    switch (message) {
    case SCI_SETTEXT: {
        erase(0, length());
        m_anchor = m_caret = 0;
        insert(0, lParam ? std::string(reinterpret_cast<const char*>(lParam)) : std::string());
        m_anchor = m_caret = 0;
        m_firstVisible = 0;
        return 1;
    }
    case SCI_GETTEXT: {
        if (!lParam)
            return length();
        if (wParam == 0)
            return 0;
        const size_t n = std::min(m_text.size(), static_cast<size_t>(wParam) - 1);
        std::memcpy(reinterpret_cast<char*>(lParam), m_text.data(), n);
        reinterpret_cast<char*>(lParam)[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case SCI_GETLENGTH:
    case SCI_GETTEXTLENGTH:
        return length();
    case SCI_GETCHARAT:
        return pos >= 0 && pos < length() ? static_cast<signed char>(m_text[static_cast<size_t>(pos)]) : 0;
    case SCI_ADDTEXT: {
        const std::string text = textArg(wParam, lParam);
        const intptr_t at = m_caret;
        insert(at, text);
        setSelection(at + static_cast<intptr_t>(text.size()), at + static_cast<intptr_t>(text.size()));
        return 0;
    }
    case SCI_REPLACESEL: {
        const intptr_t start = std::min(m_anchor, m_caret);
        const std::string text = textArg(static_cast<WPARAM>(-1), lParam);
        replaceRange(start, std::max(m_anchor, m_caret), text);
        setSelection(start + static_cast<intptr_t>(text.size()), start + static_cast<intptr_t>(text.size()));
        return 0;
    }
    case SCI_GETCURRENTPOS:
        return m_caret;
    case SCI_GETANCHOR:
        return m_anchor;
    case SCI_GOTOPOS:
        setSelection(pos, pos);
        return 0;
    case SCI_GOTOLINE: {
        const intptr_t start = lineStart(std::clamp<intptr_t>(pos, 0, lineCount() - 1));
        setSelection(start, start);
        return 0;
    }
    case SCI_SETSEL:
        setSelection(pos, lParam < 0 ? length() : lParam);
        return 0;
    case SCI_SETSELECTIONSTART:
        setSelection(pos, std::max(m_caret, clampPos(pos)));
        return 0;
    case SCI_SETSELECTIONEND:
        setSelection(std::min(m_anchor, clampPos(pos)), pos);
        return 0;
    case SCI_GETSELECTIONSTART:
        return std::min(m_anchor, m_caret);
    case SCI_GETSELECTIONEND:
        return std::max(m_anchor, m_caret);
    case SCI_GETSELTEXT: {
        const intptr_t start = std::min(m_anchor, m_caret);
        const intptr_t end = std::max(m_anchor, m_caret);
        if (lParam) {
            std::memcpy(reinterpret_cast<char*>(lParam), m_text.data() + start, static_cast<size_t>(end - start));
            reinterpret_cast<char*>(lParam)[end - start] = '\0';
        }
        return end - start;
    }
    case SCI_GETLINECOUNT:
        return lineCount();
    case SCI_LINEFROMPOSITION:
        return lineOf(pos);
    case SCI_POSITIONFROMLINE:
        if (pos < 0 || pos >= lineCount())
            return pos < 0 ? 0 : -1;
        return lineStart(pos);
    case SCI_LINESCROLL:
        m_firstVisible = std::clamp<intptr_t>(m_firstVisible + static_cast<intptr_t>(lParam), 0, lineCount() - 1);
        return 0;
    case SCI_GETFIRSTVISIBLELINE:
        return m_firstVisible;
    case SCI_CONVERTEOLS: {
        const char* eol = wParam == 0 ? "\r\n" : wParam == 1 ? "\r" : "\n";
        std::string converted;
        for (size_t i = 0; i < m_text.size(); ++i) {
            if (m_text[i] == '\r' && i + 1 < m_text.size() && m_text[i + 1] == '\n')
                continue;
            if (m_text[i] == '\r' || m_text[i] == '\n')
                converted += eol;
            else
                converted += m_text[i];
        }
        if (converted != m_text) {
            std::vector<uint32_t> markers = m_lineMarkers;
            m_text = converted;
            markers.resize(static_cast<size_t>(lineCount()), 0u);
            m_lineMarkers = markers;
            setSelection(m_anchor, m_caret);
        }
        return 0;
    }
    case SCI_SETEOLMODE:
        m_eolMode = static_cast<int>(wParam);
        return 0;
    case SCI_GETEOLMODE:
        return m_eolMode;
    case SCI_SETTABWIDTH:
        m_tabWidth = static_cast<int>(wParam);
        return 0;
    case SCI_GETTABWIDTH:
        return m_tabWidth;

    case SCI_MARKERDEFINE:
        m_markers[wParam & 31].symbol = static_cast<int>(lParam);
        m_markerDefined[wParam & 31] = true;
        return 0;
    case SCI_MARKERSYMBOLDEFINED:
        return m_markerDefined[wParam & 31] ? m_markers[wParam & 31].symbol : 0;
    case SCI_MARKERSETFORE:
        m_markers[wParam & 31].fore = static_cast<COLORREF>(lParam);
        return 0;
    case SCI_MARKERSETBACK:
        m_markers[wParam & 31].back = static_cast<COLORREF>(lParam);
        return 0;
    case SCI_MARKERADD:
        if (pos < 0 || pos >= lineCount() || lParam < 0 || lParam > 31)
            return -1;
        m_lineMarkers.resize(static_cast<size_t>(lineCount()), 0u);
        m_lineMarkers[static_cast<size_t>(pos)] |= 1u << lParam;
        return 0;
    case SCI_MARKERDELETE:
        if (pos >= 0 && pos < static_cast<intptr_t>(m_lineMarkers.size())) {
            if (lParam < 0)
                m_lineMarkers[static_cast<size_t>(pos)] = 0;
            else
                m_lineMarkers[static_cast<size_t>(pos)] &= ~(1u << (lParam & 31));
        }
        return 0;
    case SCI_MARKERDELETEALL:
        for (uint32_t& m : m_lineMarkers)
            m = pos < 0 ? 0u : m & ~(1u << (pos & 31));
        return 0;
    case SCI_MARKERGET:
        return pos >= 0 && pos < static_cast<intptr_t>(m_lineMarkers.size()) ? m_lineMarkers[static_cast<size_t>(pos)] : 0;
    case SCI_MARKERNEXT:
        for (intptr_t l = std::max<intptr_t>(pos, 0); l < static_cast<intptr_t>(m_lineMarkers.size()); ++l)
            if (m_lineMarkers[static_cast<size_t>(l)] & static_cast<uint32_t>(lParam))
                return l;
        return -1;
    case SCI_MARKERPREVIOUS:
        for (intptr_t l = std::min<intptr_t>(pos, static_cast<intptr_t>(m_lineMarkers.size()) - 1); l >= 0; --l)
            if (m_lineMarkers[static_cast<size_t>(l)] & static_cast<uint32_t>(lParam))
                return l;
        return -1;

    case SCI_STYLECLEARALL:
        for (size_t s = 0; s < m_styles.size(); ++s)
            if (s != 32)
                m_styles[s] = m_styles[32];
        return 0;
    case SCI_STYLESETFORE:
        m_styles[wParam & 0xFF].fore = static_cast<COLORREF>(lParam);
        return 0;
    case SCI_STYLESETBACK:
        m_styles[wParam & 0xFF].back = static_cast<COLORREF>(lParam);
        return 0;
    case SCI_STYLESETBOLD:
        m_styles[wParam & 0xFF].bold = lParam != 0;
        return 0;
    case SCI_STYLESETITALIC:
        m_styles[wParam & 0xFF].italic = lParam != 0;
        return 0;
    case SCI_STYLESETSIZE:
        m_styles[wParam & 0xFF].size = static_cast<int>(lParam);
        return 0;
    case SCI_STYLESETFONT:
        m_styles[wParam & 0xFF].font = textArg(static_cast<WPARAM>(-1), lParam);
        return 0;
    case SCI_STYLEGETFORE:
        return m_styles[wParam & 0xFF].fore;
    case SCI_STYLEGETBACK:
        return m_styles[wParam & 0xFF].back;
    case SCI_STYLEGETBOLD:
        return m_styles[wParam & 0xFF].bold;
    case SCI_STYLEGETITALIC:
        return m_styles[wParam & 0xFF].italic;
    case SCI_STYLEGETSIZE:
        return m_styles[wParam & 0xFF].size;
    case SCI_STYLEGETFONT: {
        const std::string& font = m_styles[wParam & 0xFF].font;
        if (lParam)
            std::memcpy(reinterpret_cast<char*>(lParam), font.c_str(), font.size() + 1);
        return static_cast<LRESULT>(font.size());
    }

    case SCI_SETMARGINWIDTHN:
        if (wParam < m_marginWidth.size())
            m_marginWidth[wParam] = static_cast<int>(lParam);
        return 0;
    case SCI_GETMARGINWIDTHN:
        return wParam < m_marginWidth.size() ? m_marginWidth[wParam] : 0;
    case SCI_SETMARGINMASKN:
        if (wParam < m_marginMask.size())
            m_marginMask[wParam] = static_cast<uint32_t>(lParam);
        return 0;
    case SCI_GETMARGINMASKN:
        return wParam < m_marginMask.size() ? m_marginMask[wParam] : 0;
    case SCI_SETMARGINSENSITIVEN:
        if (wParam < m_marginSensitive.size())
            m_marginSensitive[wParam] = lParam != 0;
        return 0;
    case SCI_GETMARGINSENSITIVEN:
        return wParam < m_marginSensitive.size() ? m_marginSensitive[wParam] : 0;

    case SCI_SETKEYWORDS:
        m_keywords[wParam & 7] = textArg(static_cast<WPARAM>(-1), lParam);
        return 0;
    case SCI_SETPROPERTY:
        m_properties[textArg(static_cast<WPARAM>(-1), static_cast<LPARAM>(wParam))] = textArg(static_cast<WPARAM>(-1), lParam);
        return 0;
    case SCI_GETPROPERTY: {
        const auto it = m_properties.find(textArg(static_cast<WPARAM>(-1), static_cast<LPARAM>(wParam)));
        const std::string value = it == m_properties.end() ? std::string() : it->second;
        if (lParam)
            std::memcpy(reinterpret_cast<char*>(lParam), value.c_str(), value.size() + 1);
        return static_cast<LRESULT>(value.size());
    }
    case SCI_SETILEXER:
        m_lexer = lexerName(reinterpret_cast<const ILexer5*>(lParam));
        return 0;
    case SCI_SETMODEVENTMASK:
        m_modEventMask = static_cast<int>(wParam);
        return 0;

    case SCI_SETTARGETSTART:
        m_targetStart = clampPos(pos);
        return 0;
    case SCI_SETTARGETEND:
        m_targetEnd = clampPos(pos);
        return 0;
    case SCI_GETTARGETSTART:
        return m_targetStart;
    case SCI_GETTARGETEND:
        return m_targetEnd;
    case SCI_TARGETFROMSELECTION:
        m_targetStart = std::min(m_anchor, m_caret);
        m_targetEnd = std::max(m_anchor, m_caret);
        return 0;
    case SCI_SETSEARCHFLAGS:
        m_searchFlags = static_cast<int>(wParam);
        return 0;
    case SCI_GETSEARCHFLAGS:
        return m_searchFlags;
    case SCI_SEARCHINTARGET: {
        intptr_t end = 0;
        const intptr_t found = find(textArg(wParam, lParam), m_searchFlags, m_targetStart, m_targetEnd, &end);
        if (found >= 0) {
            m_targetStart = found;
            m_targetEnd = end;
        }
        return found;
    }
    case SCI_REPLACETARGET:
    case SCI_REPLACETARGETRE: {
        std::string text = textArg(wParam, lParam);
        if (message == SCI_REPLACETARGETRE)
            text = expandReplacement(text);
        const intptr_t start = std::min(m_targetStart, m_targetEnd);
        const intptr_t end = std::max(m_targetStart, m_targetEnd);
        replaceRange(start, end, text);
        m_targetStart = start;
        m_targetEnd = start + static_cast<intptr_t>(text.size());
        return static_cast<LRESULT>(text.size());
    }
    case SCI_FINDTEXT: {
        auto* request = reinterpret_cast<Sci_TextToFind*>(lParam);
        if (!request || !request->lpstrText)
            return -1;
        intptr_t end = 0;
        const intptr_t found = find(request->lpstrText, static_cast<int>(wParam), request->chrg.cpMin, request->chrg.cpMax, &end);
        if (found >= 0) {
            request->chrgText.cpMin = found;
            request->chrgText.cpMax = end;
        }
        return found;
    }

    case SCI_CALLTIPSHOW:
        m_callTipShown = true;
        m_callTipPosition = pos;
        m_callTip = textArg(static_cast<WPARAM>(-1), lParam);
        return 0;
    case SCI_CALLTIPCANCEL:
        m_callTipShown = false;
        return 0;
    case SCI_CALLTIPACTIVE:
        return m_callTipShown;
    case SCI_BRACEMATCH:
        return braceMatch(pos);
    case SCI_BRACEHIGHLIGHT:
        m_brace = {pos, static_cast<intptr_t>(lParam)};
        return 0;
    case SCI_TOGGLEFOLD:
        if (!m_folded.erase(pos))
            m_folded.insert(pos);
        return 0;
    case SCI_GETFOLDEXPANDED:
        return m_folded.count(pos) == 0;
    case SCI_SETSELFORE:
    case SCI_SETSELBACK:
        // (use the colour, colour)
        m_settings[{message, wParam}] = lParam;
        return 0;
    default:
        // Settings of one value, given in wParam.
        m_settings[{message, 0}] = static_cast<LPARAM>(wParam);
        return 0;
    }
}

bool HeadlessEditEngine::input(UINT message, WPARAM wParam, LPARAM /*lParam*/)
{
    switch (message) {
    case WM_CHAR: {
        const auto c = static_cast<unsigned>(wParam);
        const intptr_t start = std::min(m_anchor, m_caret);
        const intptr_t end = std::max(m_anchor, m_caret);
        if (c == VK_BACK) {
            if (start != end)
                erase(start, end - start);
            else if (start > 0)
                erase(start - 1, 1);
        } else if (c == VK_RETURN || c == '\n' || c == '\t' || c >= 0x20) {
            std::string typed;
            if (c == VK_RETURN || c == '\n')
                typed = m_eolMode == 0 ? "\r\n" : m_eolMode == 1 ? "\r" : "\n";
            else if (c < 0x80)
                typed = static_cast<char>(c);
            else
                appendUtf8(typed, static_cast<char32_t>(c));
            erase(start, end - start);
            insert(start, typed);
            setSelection(start + static_cast<intptr_t>(typed.size()), start + static_cast<intptr_t>(typed.size()));
        } else {
            return false;
        }
        updateUi();
        return true;
    }
    case WM_KEYDOWN:
        switch (static_cast<int>(wParam)) {
        case VK_LEFT: setSelection(m_caret - 1, m_caret - 1); break;
        case VK_RIGHT: setSelection(m_caret + 1, m_caret + 1); break;
        case VK_HOME: {
            const intptr_t s = lineStart(lineOf(m_caret));
            setSelection(s, s);
            break;
        }
        case VK_DELETE:
            if (m_anchor != m_caret)
                erase(std::min(m_anchor, m_caret), std::abs(m_anchor - m_caret));
            else
                erase(m_caret, 1);
            break;
        default:
            return false;
        }
        updateUi();
        return true;
    default:
        return false;
    }
}

void HeadlessEditEngine::doubleClickAt(intptr_t position)
{
    position = clampPos(position);
    intptr_t start = position;
    intptr_t end = position;
    const auto at = [&](intptr_t p) { return static_cast<unsigned char>(m_text[static_cast<size_t>(p)]); };
    while (start > 0 && editWordChar(at(start - 1)))
        --start;
    while (end < length() && editWordChar(at(end)))
        ++end;
    setSelection(start, end);
    SCNotification n;
    n.nmhdr.code = SCN_DOUBLECLICK;
    n.position = position;
    n.line = lineOf(position);
    notify(n);
}

void HeadlessEditEngine::clickMargin(int margin, intptr_t position)
{
    if (margin < 0 || margin >= static_cast<int>(m_marginSensitive.size()) || !m_marginSensitive[static_cast<size_t>(margin)]) {
        const intptr_t s = lineStart(lineOf(position));
        setSelection(s, s);
        return;
    }
    SCNotification n;
    n.nmhdr.code = SCN_MARGINCLICK;
    n.position = clampPos(position);
    n.margin = margin;
    notify(n);
}

} // namespace kel::ui
