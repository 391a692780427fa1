#pragma once
#include "kelui/CDC.h"
#include "kelui/CEdit.h"

// The one-line edit that the grid opens over a value cell. Tab and Enter hand the
// focus back to the grid with a Tab key, Escape restores the starting text; losing
// the focus commits the text to the grid (message 1512).
class CPropertyGridInPlaceEdit : public CEdit {
public:
    CPropertyGridInPlaceEdit(CWnd* parent, const CRect& rect, DWORD style, UINT id, const std::string& text);

    void setColors(COLORREF background, COLORREF text);
    COLORREF backColour() const { return m_backColour; }
    COLORREF textColour() const { return m_textColour; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::string m_startText;
    COLORREF m_backColour;
    COLORREF m_textColour;
    CBrush m_backBrush;
};
