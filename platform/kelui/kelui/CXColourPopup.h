#pragma once
#include "kelui/CWnd.h"

#include <string>

// Messages of the colour pop-up to its owner: the first parameter is the colour.
enum : UINT { CPN_SELCHANGE = WM_USER + 1001, CPN_SELENDOK = WM_USER + 1004, CPN_SELENDCANCEL = WM_USER + 1005 };

// A pop-up of colour cells: 40 standard colours in 5 rows of 8, and below them the
// 16 custom colours in 2 rows. Moving over a cell sends CPN_SELCHANGE with its
// colour; a click sends CPN_SELENDOK with the colour and the cell (column in the high
// word, row in the low word) and closes; Escape or leaving it sends CPN_SELENDCANCEL
// with the initial colour and closes. The pop-up deletes itself when it closes.
class CXColourPopup : public CWnd {
public:
    static constexpr int Columns = 8;
    static constexpr int StandardRows = 5;
    static constexpr int CustomRows = 2;
    static constexpr int Cell = 18;

    // Made with new; opens at the screen point at once.
    CXColourPopup(CPoint point, COLORREF colour, CWnd* parent, COLORREF* customColours, int row = -1, int column = -1,
                  const std::string& customLabel = {});

    COLORREF colourAt(int row, int column) const;
    // The cell's rectangle in the pop-up's client coordinates.
    static CRect cellRect(int row, int column);
    int selectedRow() const { return m_row; }
    int selectedColumn() const { return m_column; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void PostNcDestroy() override { delete this; }

private:
    ~CXColourPopup() override = default;
    void end(UINT message, COLORREF colour, LPARAM cell);
    bool cellAt(CPoint p, int* row, int* column) const;

    COLORREF m_initial;
    CWnd* m_notify;
    COLORREF* m_custom;
    int m_row;
    int m_column;
    bool m_ending = false;
};
