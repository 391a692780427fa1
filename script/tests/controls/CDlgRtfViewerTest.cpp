#include "controls/CDlgRtfViewer.h"

#include "kelui/WindowTesting.h"

#include <gtest/gtest.h>

TEST(CDlgRtfViewer, PlacesTextAndButtonForTheSizeAndShowsTheTextToItsFirstNul)
{
    kel::ui::test::ScriptedWindows windows;
    CDlgRtfViewer dialog;
    static const char withNul[] = "Grade   1.5\r\nTonnes 20\0hidden";
    dialog.setText(std::string(withNul, sizeof withNul - 1));
    dialog.setTitle("Report");
    windows->expectModal([&](CWnd& window) {
        CRect r;
        window.GetWindowRect(&r);
        EXPECT_EQ(r.Width(), 1000);
        EXPECT_EQ(r.Height(), 350);
        EXPECT_EQ(dialog.m_text.placement(), CRect(10, 10, 970, 275));
        EXPECT_EQ(dialog.m_ok.placement(), CRect(900, 280, 970, 305));
        EXPECT_EQ(dialog.m_text.shownText(), "Grade   1.5\r\nTonnes 20");
        EXPECT_EQ(dialog.m_text.defaultCharFormat().szFaceName, "Lucida console");
        EXPECT_EQ(dialog.m_text.defaultCharFormat().yHeight, 180);
        EXPECT_EQ(window.GetWindowText(), "Report");
        EXPECT_TRUE(dialog.m_text.GetStyle() & ES_READONLY);
        windows->keyPress(VK_RETURN);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST(CDlgRtfViewer, SizesAreUsedAsGiven)
{
    kel::ui::test::ScriptedWindows windows;
    CDlgRtfViewer dialog;
    dialog.setSize(90, 60);
    windows->expectModal([&](CWnd&) {
        EXPECT_EQ(dialog.m_text.placement().Width(), 50);
        EXPECT_EQ(dialog.m_text.placement().Height(), -25);
        EXPECT_EQ(dialog.m_ok.placement().left, -10);
        windows->keyPress(VK_ESCAPE);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}
