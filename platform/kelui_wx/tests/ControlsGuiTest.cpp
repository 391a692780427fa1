// The progress window and the report list on screen, driven by real input; each test
// leaves a screenshot under the build folder for a person to check.
#include "kelui/CEdit.h"
#include "kelui/CImageList.h"
#include "kelui/CListCtrl.h"
#include "kelui/CMenu.h"
#include "kelui/CProgressCtrl.h"
#include "kelui/CSliderCtrl.h"
#include "kelui/CSpinButtonCtrl.h"
#include "kelui/CTreeCtrl.h"
#include "kelui/ProgressTesting.h"
#include "kelui/ProgressWindow.h"
#include "kelui_wx/WxBackend.h"

#include "GuiShots.h"

#include "kelcanvas/Canvas.h"
#include "kelcanvas/Image.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace wx = kel::ui::wx;

namespace {

class ControlsGui : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY") || !wx::install())
            GTEST_SKIP() << "no display";
    }
    void TearDown() override { wx::uninstall(); }

    static void settle() { wx::test::settle(); }
    static std::filesystem::path screenshot(CWnd& window, const std::string& name) { return wx::test::screenshot(window, name); }
};

// Colours the list's cells: every third row's second column and the fourth row.
class ColouringOwner : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Label edits are taken as typed.
        if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == LVN_ENDLABELEDIT)
            return 1;
        if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == NM_CUSTOMDRAW) {
            auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(lParam);
            if (draw->nmcd.dwDrawStage == CDDS_PREPAINT)
                return CDRF_NOTIFYITEMDRAW;
            if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
                if (draw->nmcd.dwItemSpec == 3)
                    draw->clrTextBk = RGB(255, 240, 160);
                return CDRF_NOTIFYSUBITEMDRAW;
            }
            if (draw->iSubItem == 1 && draw->nmcd.dwItemSpec % 3 == 0) {
                draw->clrTextBk = RGB(200, 40, 40);
                draw->clrText = RGB(255, 255, 255);
            }
            return CDRF_DODEFAULT;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

} // namespace

TEST_F(ControlsGui, EscOnTheProgressWindowStopsAUiThreadLoop)
{
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, "KelTestFrame", "Main window", WS_POPUP | WS_CAPTION | WS_VISIBLE, CRect(150, 150, 750, 550), nullptr, 0));
    settle();
    kel::ui::ProgressWindow progress;
    ASSERT_TRUE(progress.open("Working", &frame));
    kel::ui::test::ProgressRecordWriter record(progress);
    record.title("Reading drill holes");
    settle();
    EXPECT_FALSE(wx::takesInput(frame));
    EXPECT_TRUE(wx::takesInput(progress));

    std::filesystem::path shot;
    int steps = 0;
    bool pressed = false;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!record.stop() && std::chrono::steady_clock::now() < limit) {
        ++steps;
        record.value(std::min(1000, steps));
        record.text("Hole DH" + std::to_string(steps));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (steps == 450) {
            for (int i = 0; i < 3; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(kel::ui::ProgressWindow::kPumpIntervalMs + 2));
                record.stop();
            }
            shot = screenshot(progress, "progress-window");
        }
        if (steps == 500 && !pressed) {
            pressed = true;
            wx::pressKey(VK_ESCAPE);
        }
    }
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(progress.stopRequested());
    EXPECT_LT(steps, 5000);
    EXPECT_GE(progress.shownValue(), 450);
    progress.close();
    EXPECT_TRUE(wx::takesInput(frame));
    EXPECT_TRUE(std::filesystem::exists(shot));
}

TEST_F(ControlsGui, ListWithColouredCellsAndAnOpenEditor)
{
    ColouringOwner owner;
    ASSERT_TRUE(owner.CreateEx(0, "KelTestFrame", "Intervals", WS_POPUP | WS_CAPTION | WS_VISIBLE, CRect(0, 0, 400, 280), nullptr, 0));
    CListCtrl list;
    ASSERT_TRUE(list.Create(static_cast<DWORD>(WS_VISIBLE) | LVS_REPORT | LVS_EDITLABELS, CRect(8, 8, 388, 240), &owner, 100));
    list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    list.InsertColumn(0, "Hole", LVCFMT_LEFT, 120);
    list.InsertColumn(1, "From", LVCFMT_RIGHT, 80);
    list.InsertColumn(2, "To", LVCFMT_RIGHT, 80);
    for (int i = 0; i < 9; ++i) {
        list.InsertItem(i, "DH" + std::to_string(100 + i));
        list.SetItemText(i, 1, std::to_string(i * 2) + ".0");
        list.SetItemText(i, 2, std::to_string(i * 2 + 2) + ".0");
    }
    list.SetCheck(2, true);
    settle();
    // A real click selects the row under it.
    CRect cell;
    list.GetSubItemRect(5, 2, LVIR_LABEL, cell);
    const CRect shown = wx::screenRectOf(list);
    const CPoint at(shown.left + cell.CenterPoint().x, shown.top + cell.CenterPoint().y);
    wx::mouseClick(at);
    settle();
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 5);

    CEdit* edit = list.EditLabel(1);
    ASSERT_NE(edit, nullptr);
    settle();
    wx::typeText("DH-new");
    settle();
    const auto shot = screenshot(owner, "list-coloured-cells-editor");
    wx::pressKey(VK_RETURN);
    settle();
    EXPECT_EQ(list.GetItemText(1, 0), "DH-new");
    EXPECT_TRUE(std::filesystem::exists(shot));
}

TEST_F(ControlsGui, TreeWithImagesOpenedByItsButton)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, "KelTestFrame", "Project", WS_POPUP | WS_CAPTION | WS_VISIBLE, CRect(0, 0, 300, 260), nullptr, 0));
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(static_cast<DWORD>(WS_VISIBLE) | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, CRect(6, 6, 290, 250), &owner, 5));
    kel::canvas::Image strip(32, 16);
    {
        kel::canvas::Canvas canvas(strip);
        canvas.fillRect({0, 0, 32, 16}, RGB(255, 0, 255));
        canvas.fillRect({2, 3, 14, 13}, RGB(230, 180, 60));
        canvas.fillRect({18, 2, 30, 14}, RGB(60, 120, 200));
    }
    CImageList images;
    images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 0);
    images.Add(strip, RGB(255, 0, 255));
    tree.SetImageList(&images, TVSIL_NORMAL);
    HTREEITEM project = tree.InsertItem("Project", 0, 0);
    HTREEITEM holes = tree.InsertItem("Drill holes", 0, 0, project);
    for (int i = 1; i <= 4; ++i)
        tree.InsertItem("DH" + std::to_string(i), 1, 1, holes);
    HTREEITEM models = tree.InsertItem("Block models", 0, 0, project);
    tree.InsertItem("Grade model", 1, 1, models);
    tree.Expand(project, TVE_EXPAND);
    settle();
    // A real click on the button of "Drill holes" opens it.
    CRect row;
    tree.GetItemRect(holes, &row, false);
    const CRect shown = wx::screenRectOf(tree);
    wx::mouseClick(CPoint(shown.left + 2 * CTreeCtrl::kIndent - CTreeCtrl::kIndent / 2, shown.top + row.top + CTreeCtrl::kRowHeight / 2));
    settle();
    EXPECT_EQ(tree.GetItemState(holes, TVIS_EXPANDED), static_cast<UINT>(TVIS_EXPANDED));
    tree.SelectItem(tree.GetNextSiblingItem(tree.GetChildItem(holes)));
    settle();
    const auto shot = screenshot(owner, "tree-images-expanded");
    EXPECT_TRUE(std::filesystem::exists(shot));
}

TEST_F(ControlsGui, PopupMenuWithCheckMarkAndSubMenuChosenByKeys)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, "KelTestFrame", "Menus", WS_POPUP | WS_CAPTION | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    CWnd area;
    ASSERT_TRUE(area.Create("KelTestArea", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &owner, 1));
    settle();
    CMenu bar;
    ASSERT_TRUE(bar.loadResourceText(R"(M MENU
BEGIN
    POPUP "Context"
    BEGIN
        MENUITEM "Copy",            100
        MENUITEM SEPARATOR
        MENUITEM "Show grid",       101, CHECKED
        MENUITEM "Hidden command",  102, GRAYED
        POPUP "Colour"
        BEGIN
            MENUITEM "Red",         110
            MENUITEM "Blue",        111
        END
    END
END)"));
    CMenu* context = bar.GetSubMenu(0);
    const CRect shown = wx::screenRectOf(area);
    const CPoint at(shown.left + 40, shown.top + 30);
    std::filesystem::path shot;
    wx::later([&] {
        for (int i = 0; i < 30; ++i) {
            wx::yield();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const auto folder = std::filesystem::path(KEL_BIN_DIR).parent_path() / "gui-screenshots";
        std::filesystem::create_directories(folder);
        shot = folder / "popup-menu.png";
        std::filesystem::remove(shot);
        const std::string command = "import -window root -crop 260x200+" + std::to_string(at.x - 10) + "+" + std::to_string(at.y - 10)
                                    + " '" + shot.string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        // Down to "Copy", then Enter.
        wx::pressKey(VK_DOWN);
        wx::pressKey(VK_RETURN);
    });
    const int chosen = context->TrackPopupMenu(TPM_RETURNCMD, at.x, at.y, &area);
    EXPECT_EQ(chosen, 100);
    EXPECT_TRUE(std::filesystem::exists(shot));
}

TEST_F(ControlsGui, TrackbarSpinAndProgressBarAreNativeControls)
{
    // Records the spin's steps as its parent.
    class Owner : public CWnd {
    public:
        int deltas = 0;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == UDN_DELTAPOS)
                ++deltas;
            return CWnd::WindowProc(message, wParam, lParam);
        }
    };
    Owner owner;
    ASSERT_TRUE(owner.CreateEx(0, "KelTestFrame", "Controls", WS_POPUP | WS_CAPTION | WS_VISIBLE, CRect(0, 0, 320, 200), nullptr, 0));
    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(WS_VISIBLE, CRect(10, 10, 300, 50), &owner, 1));
    slider.SetRange(0, 10);
    slider.SetPos(7);
    CWnd buddy;
    ASSERT_TRUE(buddy.Create("EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 70, 80, 96), &owner, 2));
    CSpinButtonCtrl spin;
    ASSERT_TRUE(spin.Create(static_cast<DWORD>(WS_VISIBLE) | UDS_SETBUDDYINT, CRect(84, 66, 124, 100), &owner, 3));
    spin.SetRange32(0, 9);
    spin.SetBuddy(&buddy);
    spin.SetPos(4);
    CProgressCtrl bar;
    ASSERT_TRUE(bar.Create(WS_VISIBLE, CRect(10, 120, 300, 140), &owner, 4));
    bar.SetRange32(0, 100);
    bar.SetPos(65);
    settle();
    EXPECT_EQ(buddy.GetWindowText(), "4");
    const auto shot = screenshot(owner, "trackbar-spin-progress");
    EXPECT_TRUE(std::filesystem::exists(shot));
    // A real click on the spin steps it through the model (which arrow sits where is the
    // toolkit's choice).
    const CRect shown = wx::screenRectOf(spin);
    wx::mouseClick(CPoint(shown.left + shown.Width() / 2, shown.top + shown.Height() / 4));
    settle();
    EXPECT_EQ(owner.deltas, 1);
    EXPECT_EQ(std::abs(spin.GetPos() - 4), 1);
    EXPECT_EQ(buddy.GetWindowText(), std::to_string(spin.GetPos()));
}

TEST_F(ControlsGui, WindowsTouchedOffTheUiThreadStopTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            std::thread worker([] {
                CWnd window;
                window.CreateEx(0, "KelTestFrame", "off thread", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0);
            });
            worker.join();
        },
        "off the UI thread");
}
