#include "kelui/CButton.h"
#include "kelui/CDialog.h"
#include "kelui/CEdit.h"
#include "kelui/DataExchange.h"
#include "kelui/WindowTesting.h"

#include <gtest/gtest.h>

namespace {

// A dialog with a name, a count and a factor, as a prompt would have.
class NumbersDialog : public CDialog {
public:
    NumbersDialog()
        : CDialog(DialogTemplate{"Numbers", 200, 80, WS_POPUP | WS_CAPTION | DS_MODALFRAME, "MS Shell Dlg", 8,
                                 {{"EDIT", "", 100, CRect(7, 7, 100, 21), WS_CHILD | WS_VISIBLE | WS_TABSTOP},
                                  {"EDIT", "", 101, CRect(7, 25, 100, 39), WS_CHILD | WS_VISIBLE | WS_TABSTOP},
                                  {"EDIT", "", 102, CRect(7, 43, 100, 57), WS_CHILD | WS_VISIBLE | WS_TABSTOP},
                                  {"BUTTON", "OK", IDOK, CRect(110, 60, 150, 74), WS_CHILD | WS_VISIBLE | WS_TABSTOP},
                                  {"BUTTON", "Cancel", IDCANCEL, CRect(155, 60, 195, 74), WS_CHILD | WS_VISIBLE | WS_TABSTOP}}})
    {
    }
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Text(dx, 100, name);
        DDX_Text(dx, 101, count);
        DDX_Text(dx, 102, factor);
    }
    std::string name = "pit";
    int count = 3;
    double factor = 1.5;
};

} // namespace

TEST(CDialog, ShowsValuesAndTakesThemBackOnOk)
{
    kel::ui::test::ScriptedWindows windows;
    NumbersDialog dialog;
    windows->expectModal([&](CWnd& window) {
        EXPECT_EQ(window.GetWindowText(), "Numbers");
        EXPECT_EQ(window.GetDlgItemText(100), "pit");
        EXPECT_EQ(window.GetDlgItemText(101), "3");
        EXPECT_EQ(window.GetDlgItemText(102), "1.5");
        window.SetDlgItemText(101, " 42 ");
        window.SetDlgItemText(102, "-2.25");
        windows->clickButton(window, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.count, 42);
    EXPECT_DOUBLE_EQ(dialog.factor, -2.25);
    EXPECT_FALSE(dialog.IsWindow());
}

TEST(CDialog, RefusesTextThatIsNotANumberAndStaysOpen)
{
    kel::ui::test::ScriptedWindows windows;
    kel::ui::test::ScriptedMessageBoxes boxes;
    boxes.expect("Please enter an integer.", kel::ui::ReplyOk);
    NumbersDialog dialog;
    windows->expectModal([&](CWnd& window) {
        window.SetDlgItemText(101, "12x");
        windows->clickButton(window, IDOK);
        EXPECT_FALSE(dialog.isEnded());
        EXPECT_EQ(CWnd::GetFocus(), window.GetDlgItem(101));
        windows->clickButton(window, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.count, 3);
}

TEST(CDialog, TypingGoesToTheFocusedEditAndTabMovesOn)
{
    kel::ui::test::ScriptedWindows windows;
    NumbersDialog dialog;
    windows->expectModal([&](CWnd& window) {
        EXPECT_EQ(CWnd::GetFocus(), window.GetDlgItem(100));
        windows->keyPress(VK_TAB);
        EXPECT_EQ(CWnd::GetFocus(), window.GetDlgItem(101));
        window.SetDlgItemText(101, "");
        windows->type("7é");
        windows->keyPress(VK_BACK);
        windows->keyPress(VK_RETURN);   // the dialog's OK
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.count, 7);
}

TEST(CDialog, EscapeCancels)
{
    kel::ui::test::ScriptedWindows windows;
    NumbersDialog dialog;
    windows->expectModal([&](CWnd&) { windows->keyPress(VK_ESCAPE); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST(CDialog, UnexpectedWindowIsReportedAndCancelled)
{
    kel::ui::HeadlessWindows& headless = kel::ui::headlessWindows();
    kel::ui::setWindowBackend(nullptr);
    headless.reset();
    std::vector<std::string> reported;
    headless.setFailureHandler([&](const std::string& message) { reported.push_back(message); });
    NumbersDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    headless.expectModal([](CWnd&) {});
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    headless.setFailureHandler(nullptr);
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_NE(reported[0].find("no test expected"), std::string::npos);
    EXPECT_NE(reported[1].find("left open"), std::string::npos);
}

TEST(CWnd, FocusChangesSendKillAndSetFocus)
{
    struct Recorder : CWnd {
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == WM_KILLFOCUS || message == WM_SETFOCUS)
                messages.push_back(message);
            return CWnd::WindowProc(message, wParam, lParam);
        }
        std::vector<UINT> messages;
    };
    CWnd parent;
    parent.CreateEx(0, "#32770", "", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0);
    Recorder a;
    Recorder b;
    a.Create("Rec", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &parent, 1);
    b.Create("Rec", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &parent, 2);
    a.SetFocus();
    b.SetFocus();
    EXPECT_EQ(a.messages, (std::vector<UINT>{WM_SETFOCUS, WM_KILLFOCUS}));
    EXPECT_EQ(b.messages, (std::vector<UINT>{WM_SETFOCUS}));
    EXPECT_EQ(CWnd::GetFocus(), &b);
    b.DestroyWindow();
    EXPECT_EQ(CWnd::GetFocus(), nullptr);
}

TEST(CWnd, ChildPlacementConvertsBetweenClientAndScreen)
{
    CWnd top;
    top.CreateEx(0, "#32770", "", WS_POPUP | WS_CAPTION, CRect(100, 50, 400, 300), nullptr, 0);
    CWnd child;
    child.Create("STATIC", "", WS_CHILD | WS_VISIBLE, CRect(10, 20, 60, 40), &top, 5);
    const CRect frame = top.frame();
    CRect screen;
    child.GetWindowRect(&screen);
    EXPECT_EQ(screen, CRect(100 + frame.left + 10, 50 + frame.top + 20, 100 + frame.left + 60, 50 + frame.top + 40));
    CPoint p(3, 4);
    child.ClientToScreen(&p);
    child.ScreenToClient(&p);
    EXPECT_EQ(p, CPoint(3, 4));
    EXPECT_EQ(top.GetDlgItem(5), &child);
}
