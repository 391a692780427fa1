#include "kelui/CMenu.h"

#include "kelui/WindowTesting.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

const char* const kContextMenu = R"(IDR_CONTEXT MENU
BEGIN
    POPUP "Context"
    BEGIN
        MENUITEM "&Copy\tCtrl+C",          ID_EDIT_COPY
        MENUITEM SEPARATOR
        MENUITEM "Show ""grid""",           ID_VIEW_GRID, CHECKED
        POPUP "&Colour"
        BEGIN
            MENUITEM "Red",                 40011
            MENUITEM "Blue",                40012, GRAYED
        END
    END
END)";

std::optional<UINT> contextIds(const std::string& name)
{
    static const std::map<std::string, UINT> ids{{"ID_EDIT_COPY", 57634}, {"ID_VIEW_GRID", 32801}};
    const auto it = ids.find(name);
    return it == ids.end() ? std::nullopt : std::optional<UINT>(it->second);
}

// Records commands and the pop-up menus it was asked to prepare.
class MenuOwner : public CWnd {
public:
    std::vector<UINT> commands;
    std::vector<CMenu*> prepared;
    std::vector<CPoint> contextAt;
    CMenu* menuToShow = nullptr;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_COMMAND:
            commands.push_back(static_cast<UINT>(LOWORD(wParam)));
            return 0;
        case WM_INITMENUPOPUP:
            prepared.push_back(reinterpret_cast<CMenu*>(wParam));
            return 0;
        case WM_CONTEXTMENU:
            contextAt.emplace_back(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            if (menuToShow)
                menuToShow->TrackPopupMenu(TPM_RIGHTBUTTON, contextAt.back().x, contextAt.back().y, this);
            return 0;
        default:
            return CWnd::WindowProc(message, wParam, lParam);
        }
    }
};

} // namespace

TEST(CMenu, ReadsAMenuResource)
{
    CMenu bar;
    ASSERT_TRUE(bar.loadResourceText(kContextMenu, contextIds));
    ASSERT_EQ(bar.GetMenuItemCount(), 1);
    CMenu* context = bar.GetSubMenu(0);
    ASSERT_NE(context, nullptr);
    ASSERT_EQ(context->GetMenuItemCount(), 4);
    EXPECT_EQ(context->GetMenuItemID(0), 57634u);
    EXPECT_EQ(context->GetMenuItemID(1), 0u);                 // separator
    EXPECT_EQ(context->GetMenuItemID(3), kMenuNoItem);        // sub-menu
    std::string text;
    context->GetMenuString(57634, text, MF_BYCOMMAND);
    EXPECT_EQ(text, "&Copy\tCtrl+C");
    context->GetMenuString(2, text, MF_BYPOSITION);
    EXPECT_EQ(text, "Show \"grid\"");
    EXPECT_EQ(bar.GetMenuState(32801, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    // Commands are found through the sub-menus.
    EXPECT_EQ(bar.GetMenuState(40012, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));

    CMenu broken;
    EXPECT_FALSE(broken.loadResourceText("X MENU BEGIN MENUITEM \"a\", ID_UNKNOWN END", contextIds));
    EXPECT_EQ(broken.GetMenuItemCount(), 0);
    EXPECT_FALSE(broken.loadResourceText("X MENU BEGIN POPUP \"a\" BEGIN END", contextIds));
    EXPECT_FALSE(broken.loadResourceText("X MENU BEGIN MENUITEM \"unterminated, 1 END", contextIds));
}

TEST(CMenu, ChecksEnablesInsertsAndDeletes)
{
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 10, "Ten");
    menu.AppendMenu(MF_STRING, 30, "Thirty");
    EXPECT_TRUE(menu.InsertMenu(30, MF_BYCOMMAND, 20, "Twenty"));
    EXPECT_TRUE(menu.InsertMenu(99, MF_BYPOSITION, 40, "Forty"));     // past the end: appended
    ASSERT_EQ(menu.GetMenuItemCount(), 4);
    EXPECT_EQ(menu.GetMenuItemID(1), 20u);
    EXPECT_EQ(menu.GetMenuItemID(3), 40u);

    EXPECT_EQ(menu.CheckMenuItem(20, MF_CHECKED), static_cast<UINT>(MF_UNCHECKED));
    EXPECT_EQ(menu.CheckMenuItem(20, MF_UNCHECKED), static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(menu.CheckMenuItem(77, MF_CHECKED), kMenuNoItem);
    EXPECT_EQ(menu.EnableMenuItem(10, MF_GRAYED), static_cast<UINT>(MF_ENABLED));
    EXPECT_EQ(menu.EnableMenuItem(10, MF_ENABLED), static_cast<UINT>(MF_GRAYED));
    EXPECT_TRUE(menu.CheckMenuRadioItem(10, 40, 30, MF_BYCOMMAND));
    EXPECT_EQ(menu.GetMenuState(30, MF_BYCOMMAND) & (MF_CHECKED | MFT_RADIOCHECK), static_cast<UINT>(MF_CHECKED | MFT_RADIOCHECK));
    EXPECT_EQ(menu.GetMenuState(10, MF_BYCOMMAND) & MF_CHECKED, 0u);

    CMenu sub;
    sub.CreatePopupMenu();
    sub.AppendMenu(MF_STRING, 51, "Inner");
    EXPECT_TRUE(menu.AppendMenu(MF_POPUP, &sub, "More"));
    EXPECT_NE(menu.findCommand(51), nullptr);
    EXPECT_TRUE(menu.ModifyMenu(51, MF_BYCOMMAND, 52, "Inner two"));
    EXPECT_EQ(menu.findCommand(51), nullptr);
    EXPECT_TRUE(menu.DeleteMenu(52, MF_BYCOMMAND));
    EXPECT_EQ(menu.GetSubMenu(4)->GetMenuItemCount(), 0);
    EXPECT_TRUE(menu.DeleteMenu(0, MF_BYPOSITION));
    EXPECT_EQ(menu.GetMenuItemID(0), 20u);
    EXPECT_FALSE(menu.DeleteMenu(99, MF_BYCOMMAND));
}

TEST(CMenu, AScriptedPopupReturnsOrSendsItsCommand)
{
    kel::ui::test::ScriptedWindows windows;
    MenuOwner owner;
    owner.CreateEx(0, "#32770", "owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 200), nullptr, 0);
    CMenu bar;
    ASSERT_TRUE(bar.loadResourceText(kContextMenu, contextIds));
    CMenu* context = bar.GetSubMenu(0);

    windows->expectMenuChoice(40011);
    EXPECT_EQ(context->TrackPopupMenu(TPM_RETURNCMD, 50, 60, &owner), 40011);
    EXPECT_TRUE(owner.commands.empty());
    // The owner prepared the menu and its sub-menu before it showed.
    ASSERT_EQ(owner.prepared.size(), 2u);
    EXPECT_EQ(owner.prepared[0], context);
    EXPECT_EQ(owner.prepared[1], context->GetSubMenu(3));

    windows->expectMenuChoice(57634);
    EXPECT_EQ(context->TrackPopupMenu(TPM_LEFTALIGN, 50, 60, &owner), 1);
    EXPECT_TRUE(owner.commands.empty());   // posted, as on Windows
    windows->pump();
    EXPECT_EQ(owner.commands, std::vector<UINT>{57634});

    windows->expectMenuChoice(0);
    EXPECT_EQ(context->TrackPopupMenu(TPM_RETURNCMD, 0, 0, &owner), 0);
    EXPECT_EQ(windows->pendingPopups(), 0u);
}

TEST(CMenu, UnscriptedAndDisabledChoicesFail)
{
    kel::ui::test::ScriptedWindows windows;
    std::vector<std::string> failures;
    windows->setFailureHandler([&](const std::string& message) { failures.push_back(message); });
    MenuOwner owner;
    owner.CreateEx(0, "#32770", "owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 200), nullptr, 0);
    CMenu bar;
    ASSERT_TRUE(bar.loadResourceText(kContextMenu, contextIds));
    EXPECT_EQ(bar.GetSubMenu(0)->TrackPopupMenu(TPM_RETURNCMD, 0, 0, &owner), 0);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("pop-up menu"), std::string::npos);
    windows->expectMenuChoice(40012);      // grayed
    EXPECT_EQ(bar.GetSubMenu(0)->TrackPopupMenu(TPM_RETURNCMD, 0, 0, &owner), 0);
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_NE(failures[1].find("disabled"), std::string::npos);
}

TEST(CMenu, RightClickOnAChildAsksItsParentForTheContextMenu)
{
    kel::ui::test::ScriptedWindows windows;
    MenuOwner owner;
    owner.CreateEx(0, "#32770", "owner", WS_POPUP | WS_VISIBLE, CRect(100, 50, 400, 350), nullptr, 0);
    CWnd child;
    child.Create("KelPlainChild", "", WS_CHILD | WS_VISIBLE, CRect(10, 20, 110, 120), &owner, 5);
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 7, "Seven");
    owner.menuToShow = &menu;
    windows->expectMenuChoice(7);
    windows->rightClick(child, CPoint(5, 6));
    ASSERT_EQ(owner.contextAt.size(), 1u);
    CPoint expected(5, 6);
    child.ClientToScreen(&expected);
    EXPECT_EQ(owner.contextAt[0].x, expected.x);
    EXPECT_EQ(owner.contextAt[0].y, expected.y);
    EXPECT_EQ(owner.commands, std::vector<UINT>{7});
}

TEST(CMenu, AMenuBarIsAStripAboveTheClientAreaThatOpensItsPopups)
{
    kel::ui::test::ScriptedWindows windows;
    MenuOwner owner;
    ASSERT_TRUE(owner.CreateEx(0, "#32770", "Holes", WS_POPUP | WS_CAPTION, CRect(100, 100, 500, 400), nullptr, 0));
    CRect windowBefore, clientBefore;
    owner.GetWindowRect(&windowBefore);
    owner.GetClientRect(&clientBefore);
    CPoint originBefore(0, 0);
    owner.ClientToScreen(&originBefore);

    CMenu bar, file, edit;
    ASSERT_TRUE(bar.CreateMenu());
    file.CreatePopupMenu();
    file.AppendMenu(MF_STRING, 48000, "Import...");
    file.AppendMenu(MF_SEPARATOR);
    file.AppendMenu(MF_STRING, 48001, "View...");
    edit.CreatePopupMenu();
    edit.AppendMenu(MF_STRING, 48002, "Properties...");
    bar.AppendMenu(MF_POPUP, &file, "File");
    bar.AppendMenu(MF_POPUP, &edit, "&Edit");
    ASSERT_TRUE(owner.SetMenu(&bar));
    EXPECT_EQ(owner.GetMenu(), &bar);

    // The client area keeps the template's size; the window grows by the strip.
    const int strip = GetSystemMetrics(SM_CYMENU);
    CRect window, client;
    owner.GetWindowRect(&window);
    owner.GetClientRect(&client);
    EXPECT_EQ(client, clientBefore);
    EXPECT_EQ(window.Height(), windowBefore.Height() + strip);
    EXPECT_EQ(window.Width(), windowBefore.Width());
    CPoint origin(0, 0);
    owner.ClientToScreen(&origin);
    EXPECT_EQ(origin, CPoint(originBefore.x, originBefore.y + strip));

    // The entries stand side by side on the strip, just above the client area.
    const CRect first = owner.menuBarItemRect(0), second = owner.menuBarItemRect(1);
    EXPECT_EQ(first.left, origin.x);
    EXPECT_EQ(first.bottom, origin.y);
    EXPECT_EQ(first.Height(), strip);
    EXPECT_EQ(second.left, first.right);
    EXPECT_GT(second.Width(), 0);
    EXPECT_TRUE(owner.menuBarItemRect(2).IsRectEmpty());

    // Opening an entry prepares its pop-up; the choice comes as a command.
    CMenu* shown = nullptr;
    windows->expectPopup([&](CMenu& menu) {
        shown = &menu;
        return 48001u;
    });
    EXPECT_TRUE(owner.trackMenuBarItem(0));
    EXPECT_EQ(shown, bar.GetSubMenu(0));
    ASSERT_FALSE(owner.prepared.empty());
    EXPECT_EQ(owner.prepared.front(), bar.GetSubMenu(0));
    EXPECT_EQ(owner.commands, std::vector<UINT>{48001});

    windows->expectPopup([](CMenu&) { return 0u; });
    EXPECT_TRUE(owner.trackMenuBarItem(1));
    EXPECT_EQ(owner.commands.size(), 1u) << "a dismissed pop-up sends nothing";

    bar.EnableMenuItem(1, MF_BYPOSITION | MF_GRAYED);
    owner.DrawMenuBar();
    EXPECT_FALSE(owner.trackMenuBarItem(1)) << "a greyed entry does not open";
    EXPECT_FALSE(owner.trackMenuBarItem(2));
    EXPECT_FALSE(owner.trackMenuBarItem(-1));

    // Without the menu the window shrinks back around the same client area.
    ASSERT_TRUE(owner.SetMenu(nullptr));
    owner.GetWindowRect(&window);
    owner.GetClientRect(&client);
    EXPECT_EQ(window, windowBefore);
    EXPECT_EQ(client, clientBefore);
    EXPECT_FALSE(owner.trackMenuBarItem(0));

    // Child windows have no menu bar.
    CWnd child;
    ASSERT_TRUE(child.Create("STATIC", "", WS_CHILD, CRect(0, 0, 10, 10), &owner, 1));
    EXPECT_FALSE(child.SetMenu(&bar));
    owner.DestroyWindow();
}
