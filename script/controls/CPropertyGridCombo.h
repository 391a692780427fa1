#pragma once
#include "kelui/CWnd.h"

#include <string>
#include <vector>

class CFont;

// The pop-up list that the grid opens below a boolean or combo row. Enter, or a
// press and release on one line, hands the line to the grid (message 1511); Escape
// and focus loss close it and hand back nothing.
class CPropertyGridCombo : public CWnd {
public:
    CPropertyGridCombo() = default;

    // rect in the grid's client coordinates.
    bool create(const CRect& rect, CWnd* grid);
    void setColors(COLORREF background, COLORREF text, COLORREF selectedBack, COLORREF selectedText);
    void setListFont(CFont* font, bool redraw);
    void addChoice(const std::string& text);
    void selectChoice(int index);
    void keepSelectionVisible();

    int selectedIndex() const { return m_selectedIndex; }
    int topIndex() const { return m_topIndex; }
    int lineHeight() const { return m_lineHeight; }
    const std::vector<std::string>& choices() const { return m_choices; }
    // The texts of the lines shown, top to bottom.
    std::vector<std::string> shownLines() const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    static constexpr int PageSize = 20;

private:
    void bringSelectionIntoRange();
    int lineAt(int y) const;
    void paint();

    std::vector<std::string> m_choices;
    int m_pressedIndex = -1;
    int m_selectedIndex = -1;
    int m_topIndex = 0;
    int m_pageSize = PageSize;
    CFont* m_font = nullptr;
    int m_lineHeight = 16;
    bool m_captured = false;
    COLORREF m_backColour = GetSysColor(COLOR_WINDOW);
    COLORREF m_textColour = GetSysColor(COLOR_WINDOWTEXT);
    COLORREF m_selectedBack = GetSysColor(COLOR_HIGHLIGHT);
    COLORREF m_selectedText = GetSysColor(COLOR_HIGHLIGHTTEXT);
    COLORREF m_moreBack = GetSysColor(COLOR_WINDOWFRAME);
};
