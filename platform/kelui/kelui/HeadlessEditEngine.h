#pragma once
#include "kelui/EditComponent.h"

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class CWnd;

namespace kel::ui {

// The editing component without a screen: the text with its lines, the caret and
// selection, the target, search and replace (plain, whole word, match case and the
// component's regular expressions with \( \) groups and \< \>), markers that follow
// their lines, margins, styles and the other settings, which it keeps so that they can
// be read back. It sends SCN_MODIFIED, SCN_UPDATEUI, SCN_DOUBLECLICK and
// SCN_MARGINCLICK to the pane's parent.
class HeadlessEditEngine : public EditEngine {
public:
    struct Style {
        COLORREF fore = 0x000000;
        COLORREF back = 0xFFFFFF;
        bool bold = false;
        bool italic = false;
        int size = 10;
        std::string font = "Courier New";
    };
    struct Marker {
        int symbol = 0;
        COLORREF fore = 0x000000;
        COLORREF back = 0xFFFFFF;
    };

    explicit HeadlessEditEngine(CWnd& pane);

    LRESULT send(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool input(UINT message, WPARAM wParam, LPARAM lParam) override;

    // What a user does that the window model cannot say by messages.
    void doubleClickAt(intptr_t position);
    void clickMargin(int margin, intptr_t position);

    // Read-back of settings that the component has no getter for.
    const std::string& text() const { return m_text; }
    const Style& style(int number) const { return m_styles.at(static_cast<size_t>(number & 0xFF)); }
    const Marker& marker(int number) const { return m_markers.at(static_cast<size_t>(number & 31)); }
    // The last value given with a setting message (caret colour, selection colours, ...).
    LPARAM setting(UINT message, WPARAM wParam = 0) const;
    const std::string& keywords(int set) const { return m_keywords.at(static_cast<size_t>(set & 7)); }
    const std::string& lexer() const { return m_lexer; }
    bool callTipShown() const { return m_callTipShown; }
    const std::string& callTipText() const { return m_callTip; }
    intptr_t callTipPosition() const { return m_callTipPosition; }
    std::pair<intptr_t, intptr_t> braceHighlight() const { return m_brace; }

private:
    intptr_t length() const { return static_cast<intptr_t>(m_text.size()); }
    std::vector<intptr_t> lineStarts() const;
    intptr_t lineCount() const;
    intptr_t lineOf(intptr_t position) const;
    intptr_t lineStart(intptr_t line) const;
    intptr_t clampPos(intptr_t position) const;
    void setSelection(intptr_t anchor, intptr_t caret);
    void insert(intptr_t position, const std::string& text);
    void erase(intptr_t position, intptr_t count);
    void replaceRange(intptr_t start, intptr_t end, const std::string& text);
    void notify(SCNotification& n);
    void modified(int type, intptr_t position, intptr_t count, intptr_t linesAdded);
    void updateUi();
    // A match of the text in [from, to) (backwards when from > to); -1 when none.
    intptr_t find(const std::string& what, int flags, intptr_t from, intptr_t to, intptr_t* matchEnd);
    bool isWordAt(intptr_t start, intptr_t end) const;
    std::string expandReplacement(const std::string& replacement) const;
    intptr_t braceMatch(intptr_t position) const;

    CWnd* m_pane;
    std::string m_text;
    std::vector<uint32_t> m_lineMarkers{0};
    intptr_t m_anchor = 0;
    intptr_t m_caret = 0;
    intptr_t m_targetStart = 0;
    intptr_t m_targetEnd = 0;
    int m_searchFlags = 0;
    intptr_t m_firstVisible = 0;
    int m_eolMode = 0;
    int m_tabWidth = 8;
    int m_modEventMask = 0x7FFFF;
    std::array<Style, 256> m_styles{};
    std::array<Marker, 32> m_markers{};
    std::array<bool, 32> m_markerDefined{};
    std::array<int, 5> m_marginWidth{{0, 16, 0, 0, 0}};
    std::array<uint32_t, 5> m_marginMask{{0, 0x01FFFFFF, 0, 0, 0}};
    std::array<bool, 5> m_marginSensitive{};
    std::array<std::string, 8> m_keywords{};
    std::map<std::string, std::string> m_properties;
    std::map<std::pair<UINT, WPARAM>, LPARAM> m_settings;
    std::string m_lexer;
    std::set<intptr_t> m_folded;
    bool m_callTipShown = false;
    std::string m_callTip;
    intptr_t m_callTipPosition = 0;
    std::pair<intptr_t, intptr_t> m_brace{-1, -1};
    // Groups of the last regular-expression match, for REPLACETARGETRE.
    std::vector<std::string> m_groups;
};

} // namespace kel::ui
