#include "kelui/CCmdTarget.h"
#include "kelui/CCmdUI.h"
#include "kelui/CMenu.h"
#include "kelui/CWnd.h"
#include "kelui/WindowTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

enum : UINT { ID_SHOW_GRID = 0x8101, ID_COPY = 0x8102, ID_COLOUR_FIRST = 0x8110, ID_COLOUR_LAST = 0x8114, ID_APP_ONLY = 0x8120 };

// A window with a command table as a view or dialog of the system has one.
class CommandWindow : public CWnd {
public:
    std::vector<std::string> ran;
    bool grid = false;

    CommandWindow()
    {
        onCommand(ID_SHOW_GRID, [this] {
            grid = !grid;
            ran.push_back("grid");
        });
        onCommandRange(ID_COLOUR_FIRST, ID_COLOUR_LAST, [this](UINT id) { ran.push_back("colour " + std::to_string(id - ID_COLOUR_FIRST)); });
        // A later entry for an id already covered never runs.
        onCommand(ID_COLOUR_FIRST, [this] { ran.push_back("shadowed"); });
        onUpdateCommandUI(ID_SHOW_GRID, [this](CCmdUI* ui) { ui->SetCheck(grid ? 1 : 0); });
        onUpdateCommandUIRange(ID_COLOUR_FIRST, ID_COLOUR_LAST, [](CCmdUI* ui) { ui->Enable(ui->m_nID != ID_COLOUR_FIRST + 2); });
    }
};

class Application : public CCmdTarget {
public:
    std::vector<UINT> ran;
    Application()
    {
        onCommand(ID_APP_ONLY, [this] { ran.push_back(ID_APP_ONLY); });
        onCommand(ID_COPY, [this] { ran.push_back(ID_COPY); });
    }
};

class AppInstalled {
public:
    explicit AppInstalled(CCmdTarget& app) { CCmdTarget::setApplicationTarget(&app); }
    ~AppInstalled() { CCmdTarget::setApplicationTarget(nullptr); }
};

CMenu* viewMenu(CMenu& bar)
{
    const char* text = R"(M MENU
BEGIN
    POPUP "View"
    BEGIN
        MENUITEM "Grid",    33025, CHECKED
        MENUITEM "Copy",    33026
        POPUP "Colour"
        BEGIN
            MENUITEM "0", 33040
            MENUITEM "1", 33041
            MENUITEM "2", 33042
        END
        MENUITEM "Nobody",  33100
    END
END)";
    EXPECT_TRUE(bar.loadResourceText(text));
    return bar.GetSubMenu(0);
}

} // namespace

TEST(CommandRouting, CommandsReachTheirHandlersThenTheApplication)
{
    kel::ui::test::ScriptedWindows windows;
    Application app;
    AppInstalled installed(app);
    CommandWindow frame;
    frame.CreateEx(0, "KelFrame", "frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0);
    frame.SendMessage(WM_COMMAND, ID_SHOW_GRID, 0);
    frame.SendMessage(WM_COMMAND, ID_COLOUR_FIRST, 0);
    frame.SendMessage(WM_COMMAND, ID_COLOUR_FIRST + 3, 0);
    EXPECT_EQ(frame.ran, (std::vector<std::string>{"grid", "colour 0", "colour 3"}));
    EXPECT_TRUE(frame.grid);
    // Not the window's: the application has the last say.
    frame.SendMessage(WM_COMMAND, ID_APP_ONLY, 0);
    EXPECT_EQ(app.ran, std::vector<UINT>{ID_APP_ONLY});
    // A control's notification is no command.
    frame.SendMessage(WM_COMMAND, MAKEWPARAM(ID_COPY, 5), 0);
    EXPECT_EQ(app.ran.size(), 1u);
    // A child window does not pass commands to the application.
    CommandWindow child;
    child.Create("KelChild", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &frame, 3);
    child.SendMessage(WM_COMMAND, ID_COPY, 0);
    EXPECT_EQ(app.ran.size(), 1u);
}

TEST(CommandRouting, UpdateHandlersClearAMenuCheckBeforeThePopupShows)
{
    kel::ui::test::ScriptedWindows windows;
    CommandWindow frame;
    frame.CreateEx(0, "KelFrame", "frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0);
    CMenu bar;
    CMenu* view = viewMenu(bar);
    // The resource ids are the window's: map them through the test's numbers.
    view->ModifyMenu(0, MF_BYPOSITION | MF_CHECKED, ID_SHOW_GRID, "Grid");
    for (UINT i = 0; i < 3; ++i)
        view->GetSubMenu(2)->ModifyMenu(i, MF_BYPOSITION, ID_COLOUR_FIRST + i, std::to_string(i));
    ASSERT_EQ(view->GetMenuState(ID_SHOW_GRID, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));

    UINT stateSeen = 0;
    UINT colourTwoSeen = 0;
    windows->expectPopup([&](CMenu& menu) {
        stateSeen = menu.GetMenuState(ID_SHOW_GRID, MF_BYCOMMAND);
        colourTwoSeen = menu.GetMenuState(ID_COLOUR_FIRST + 2, MF_BYCOMMAND);
        return ID_COLOUR_FIRST + 1;
    });
    EXPECT_EQ(view->TrackPopupMenu(TPM_RETURNCMD, 0, 0, &frame), static_cast<int>(ID_COLOUR_FIRST + 1));
    EXPECT_EQ(stateSeen & MF_CHECKED, 0u);                 // grid is off: the check went
    EXPECT_EQ(colourTwoSeen & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(view->GetMenuState(ID_COLOUR_FIRST + 1, MF_BYCOMMAND) & MF_GRAYED, 0u);
}

TEST(CommandRouting, ItemsWithoutHandlersAreDisabledWhenAsked)
{
    CommandWindow target;
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING | MF_GRAYED, ID_SHOW_GRID, "Grid");
    menu.AppendMenu(MF_STRING, ID_COPY, "Copy");
    menu.AppendMenu(MF_STRING | MF_GRAYED, ID_COLOUR_FIRST + 4, "Colour 4");
    kel::ui::updateMenuCommands(menu, target, true);
    EXPECT_EQ(menu.GetMenuState(ID_COPY, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));   // no handler at all
    EXPECT_EQ(menu.GetMenuState(ID_SHOW_GRID, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED)); // its update left it
    EXPECT_EQ(menu.GetMenuState(ID_COLOUR_FIRST + 4, MF_BYCOMMAND) & MF_GRAYED, 0u);
    // Without the rule an item keeps its state.
    menu.EnableMenuItem(ID_COPY, MF_ENABLED);
    kel::ui::updateMenuCommands(menu, target, false);
    EXPECT_EQ(menu.GetMenuState(ID_COPY, MF_BYCOMMAND) & MF_GRAYED, 0u);
    // Handler lookup alone runs nothing.
    AFX_CMDHANDLERINFO info;
    EXPECT_TRUE(target.OnCmdMsg(ID_SHOW_GRID, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, &target);
    EXPECT_TRUE(target.ran.empty());
}

TEST(CommandRouting, IdleUpdatesReachButtonsBelowTheWindows)
{
    kel::ui::test::ScriptedWindows windows;
    // A bar that, on idle, asks its frame about its button's command.
    class Bar : public CWnd {
    public:
        CWnd* button = nullptr;
        CCmdTarget* frame = nullptr;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == WM_IDLEUPDATECMDUI) {
                CCmdUI ui;
                ui.m_pOther = button;
                ui.m_nID = static_cast<UINT>(button->GetDlgCtrlID());
                ui.DoUpdate(frame, true);
                return 0;
            }
            return CWnd::WindowProc(message, wParam, lParam);
        }
    };
    CommandWindow frame;
    frame.CreateEx(0, "KelFrame", "frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0);
    Bar bar;
    bar.Create("KelBar", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), &frame, 1);
    CWnd grid;
    grid.Create("BUTTON", "Grid", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(0, 0, 40, 20), &bar, ID_SHOW_GRID);
    CWnd copy;
    copy.Create("BUTTON", "Copy", WS_CHILD | WS_VISIBLE, CRect(40, 0, 80, 20), &bar, ID_COPY);
    bar.frame = &frame;
    bar.button = &grid;
    frame.grid = true;
    kel::ui::sendIdleUpdates();
    EXPECT_EQ(grid.control().check, 1);
    bar.button = &copy;
    kel::ui::sendIdleUpdates();
    EXPECT_FALSE(copy.IsWindowEnabled());
}

TEST(Timers, FireOnTheVirtualClockInTimeOrder)
{
    kel::ui::test::ScriptedWindows windows;
    class Ticking : public CWnd {
    public:
        std::vector<std::pair<uintptr_t, uint64_t>> ticks;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == WM_TIMER && wParam != 9)
                ticks.emplace_back(wParam, kel::ui::headlessWindows().clockMs());
            return CWnd::WindowProc(message, wParam, lParam);
        }
    };
    static int procCalls = 0;
    procCalls = 0;
    Ticking window;
    window.CreateEx(0, "KelFrame", "t", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
    EXPECT_EQ(window.SetTimer(1, 100), 1u);
    EXPECT_EQ(window.SetTimer(2, 150), 2u);
    window.SetTimer(9, 40, [](CWnd*, UINT, uintptr_t id, DWORD) { procCalls += id == 9 ? 1 : 100; });
    windows->advanceClock(99);
    EXPECT_TRUE(window.ticks.empty());
    windows->advanceClock(221);   // to 320
    const std::vector<std::pair<uintptr_t, uint64_t>> expected{{1, 100}, {2, 150}, {1, 200}, {1, 300}, {2, 300}};
    EXPECT_EQ(window.ticks, expected);
    EXPECT_EQ(procCalls, 8);
    EXPECT_TRUE(window.KillTimer(1));
    EXPECT_FALSE(window.KillTimer(1));
    windows->advanceClock(200);   // to 520: timer 2 at 450
    EXPECT_EQ(window.ticks.back(), (std::pair<uintptr_t, uint64_t>{2, 450}));
    window.DestroyWindow();
    EXPECT_EQ(windows->timerCount(), 0u);
}

TEST(TrackMouseEvent, LeavingTheWindowIsToldOnce)
{
    kel::ui::test::ScriptedWindows windows;
    class Tracked : public CWnd {
    public:
        int leaves = 0;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == WM_MOUSELEAVE)
                ++leaves;
            return CWnd::WindowProc(message, wParam, lParam);
        }
    };
    CWnd top;
    top.CreateEx(0, "KelFrame", "top", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 0);
    Tracked hot;
    hot.Create("KelHot", "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 60), &top, 1);
    CWnd other;
    other.Create("KelOther", "", WS_CHILD | WS_VISIBLE, CRect(100, 100, 150, 150), &top, 2);
    TRACKMOUSEEVENT track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = &hot;
    EXPECT_TRUE(TrackMouseEvent(&track));
    windows->move(hot, CPoint(5, 5));
    EXPECT_EQ(hot.leaves, 0);
    windows->move(other, CPoint(5, 5));
    EXPECT_EQ(hot.leaves, 1);
    windows->move(hot, CPoint(6, 6));
    windows->move(other, CPoint(6, 6));
    EXPECT_EQ(hot.leaves, 1);          // not tracked again
    track.dwFlags = TME_LEAVE | TME_CANCEL;
    TrackMouseEvent(&track);
    track.dwFlags = TME_LEAVE;
    TrackMouseEvent(&track);
    track.dwFlags = TME_LEAVE | TME_CANCEL;
    TrackMouseEvent(&track);
    windows->move(other, CPoint(7, 7));
    EXPECT_EQ(hot.leaves, 1);          // cancelled
}
