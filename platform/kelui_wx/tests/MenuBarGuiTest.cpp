// A dialog's menu bar on screen: a strip of entries above the template's client area;
// a real click opens an entry's pop-up, whose choice comes back as a command. Leaves a
// screenshot for a person to check.
#include "kelui/CMenu.h"
#include "kelui_wx/WxBackend.h"

#include "GuiShots.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace wx = kel::ui::wx;

namespace {

// Records the commands it gets; while a pop-up is open it takes a picture and picks
// the pop-up's first item with the keyboard.
class MenuDialog : public CWnd {
public:
    std::vector<UINT> commands;
    std::vector<CMenu*> opened;
    std::filesystem::path shot;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND && lParam == 0) {
            commands.push_back(LOWORD(wParam));
            return 0;
        }
        if (message == WM_INITMENUPOPUP) {
            opened.push_back(reinterpret_cast<CMenu*>(wParam));
            wx::later([this] {
                wx::test::settle(30);
                shot = wx::test::screenshot(*this, "dialog-menu-bar-open");
                wx::pressKey(VK_DOWN);
                wx::pressKey(VK_RETURN);
            });
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

} // namespace

TEST(MenuBarGui, DialogMenuBarStripOpensItsPopupsByClicks)
{
    if (!std::getenv("DISPLAY") || !wx::install())
        GTEST_SKIP() << "no display";
    {
        MenuDialog dialog;
        ASSERT_TRUE(dialog.CreateEx(0, "KelTestFrame", "Holes", WS_POPUP | WS_CAPTION, CRect(120, 120, 520, 360), nullptr, 0));
        CWnd edit;
        ASSERT_TRUE(edit.Create("EDIT", "DDH-001", WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 34), &dialog, 1001));
        dialog.ShowWindow(SW_SHOW);
        wx::test::settle(60);
        CRect clientBefore;
        dialog.GetClientRect(&clientBefore);

        CMenu bar, file, view;
        ASSERT_TRUE(bar.CreateMenu());
        file.CreatePopupMenu();
        file.AppendMenu(MF_STRING, 48000, "Import...");
        file.AppendMenu(MF_SEPARATOR);
        file.AppendMenu(MF_STRING, 48001, "Export...");
        view.CreatePopupMenu();
        view.AppendMenu(MF_STRING, 48002, "Properties...");
        bar.AppendMenu(MF_POPUP, &file, "&File");
        bar.AppendMenu(MF_POPUP, &view, "&View");
        ASSERT_TRUE(dialog.SetMenu(&bar));
        wx::test::settle();

        // The strip stands above the controls, which keep their places in the client area.
        CRect client;
        dialog.GetClientRect(&client);
        EXPECT_EQ(client, clientBefore);
        const CRect fileEntry = wx::menuBarItemScreenRect(dialog, 0);
        const CRect viewEntry = wx::menuBarItemScreenRect(dialog, 1);
        ASSERT_FALSE(fileEntry.IsRectEmpty());
        EXPECT_GT(viewEntry.left, fileEntry.left);
        const CRect editShown = wx::screenRectOf(edit);
        EXPECT_EQ(fileEntry.Height(), GetSystemMetrics(SM_CYMENU));
        EXPECT_EQ(editShown.top, fileEntry.bottom + 10) << "the client area starts below the strip";
        CPoint origin(0, 0);
        dialog.ClientToScreen(&origin);
        EXPECT_EQ(editShown.left, origin.x + 10);
        EXPECT_EQ(editShown.top, origin.y + 10);

        wx::mouseClick(fileEntry.CenterPoint());
        wx::test::settle();
        ASSERT_EQ(dialog.opened.size(), 1u);
        EXPECT_EQ(dialog.opened.front(), bar.GetSubMenu(0));
        EXPECT_EQ(dialog.commands, std::vector<UINT>{48000});
        EXPECT_TRUE(std::filesystem::exists(dialog.shot));

        // A greyed entry does not open.
        bar.EnableMenuItem(1, MF_BYPOSITION | MF_GRAYED);
        dialog.DrawMenuBar();
        wx::test::settle();
        wx::mouseClick(wx::menuBarItemScreenRect(dialog, 1).CenterPoint());
        wx::test::settle();
        EXPECT_EQ(dialog.opened.size(), 1u);
        dialog.DestroyWindow();
    }
    wx::uninstall();
}
