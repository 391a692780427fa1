#pragma once
#include "controls/CPropertyGrid.h"

#include "kelui/CDialog.h"
#include "kelui/WindowTesting.h"

#include <memory>
#include <vector>

// A window holding a 300 by 200 pixel grid, which records what the grid tells it.
class GridHost : public CWnd {
public:
    struct Message {
        UINT message;
        int id;
        friend bool operator==(const Message&, const Message&) = default;
    };

    GridHost()
    {
        font.CreatePointFont(80, "MS Shell Dlg");
        CreateEx(0, "#32770", "Host", WS_POPUP | WS_VISIBLE, CRect(100, 100, 420, 320), nullptr, 0);
        SetFont(&font, false);
        grid.Create("CPropertyGrid", "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 310, 210), this, 1000);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CPropertyGrid::WM_PG_ITEMCHANGED || message == CPropertyGrid::WM_PG_BUTTONPRESSED) {
            received.push_back({message, static_cast<int>(wParam)});
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    // As the property windows do: Tab goes to the grid, not to the dialog navigation.
    bool PreTranslateKey(UINT message, int key) override { return message == WM_KEYDOWN && key == VK_TAB; }
    // The centre of an item's value cell or caption, as the last painting placed them.
    CPoint valuePoint(int id)
    {
        kel::ui::headlessWindows().paintAll();
        return grid.item(id)->valueRect.CenterPoint();
    }
    CPoint captionPoint(int id)
    {
        kel::ui::headlessWindows().paintAll();
        const CRect row = grid.item(id)->rowRect;
        return CPoint(30, (row.top + row.bottom) / 2);
    }

    CFont font;
    CPropertyGrid grid;
    std::vector<Message> received;
};
