#include "objects/CDlgItemResizer.h"

#include "kelui/CWnd.h"
#include "kelui/WindowTesting.h"

#include <gtest/gtest.h>

struct ResizeCase {
    int anchors;
    int dx;
    int dy;
    CRect expected;   // the child's rectangle afterwards; it starts at (100, 50)-(160, 80)
};

class Resizer : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(Resizer, MovesAndStretchesByTheGrowth)
{
    kel::ui::test::ScriptedWindows windows;
    CWnd parent;
    parent.CreateEx(0, "#32770", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0);
    CWnd child;
    child.Create("STATIC", "", WS_CHILD | WS_VISIBLE, CRect(100, 50, 160, 80), &parent, 1);
    CDlgItemResizer resizer;
    resizer.add(&child, GetParam().anchors);
    parent.MoveWindow(0, 0, 400 + GetParam().dx, 300 + GetParam().dy);
    resizer.resize(&parent);
    EXPECT_EQ(child.placement(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Anchors, Resizer,
                         ::testing::Values(ResizeCase{10, 50, 30, CRect(150, 80, 210, 110)},
                                           ResizeCase{15, 50, 30, CRect(100, 50, 210, 110)},
                                           ResizeCase{10, -20, -10, CRect(80, 40, 140, 70)},
                                           ResizeCase{5, 50, 30, CRect(100, 50, 160, 80)},
                                           ResizeCase{0, 50, 30, CRect(100, 50, 160, 80)}));

TEST(Resizer, RegisteringWithoutAnchorsAddsNothingAndHiddenChildrenReturn)
{
    kel::ui::test::ScriptedWindows windows;
    CWnd parent;
    parent.CreateEx(0, "#32770", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0);
    CWnd child;
    child.Create("STATIC", "", WS_CHILD | WS_VISIBLE, CRect(300, 250, 390, 290), &parent, 1);
    CDlgItemResizer resizer;
    resizer.add(&child, 0);
    EXPECT_TRUE(resizer.items.empty());
    EXPECT_EQ(resizer.initialWidth, 0);
    // Right-bottom anchored but left on the screen when shrinking: hidden with 0x10.
    resizer.add(&child, CDlgItemResizer::Left | CDlgItemResizer::Top | CDlgItemResizer::HideOutside);
    parent.MoveWindow(0, 0, 350, 300);
    resizer.resize(&parent);
    EXPECT_FALSE(child.IsWindowVisible());
    parent.MoveWindow(0, 0, 400, 300);
    resizer.resize(&parent);
    EXPECT_TRUE(child.IsWindowVisible());
}
