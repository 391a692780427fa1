#include "kelui/CColorDialog.h"
#include "kelui/CProgressCtrl.h"
#include "kelui/CSliderCtrl.h"
#include "kelui/CSpinButtonCtrl.h"
#include "kelui/WindowTesting.h"

#include "kelcanvas/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Records scroll messages and notifications; may refuse spin steps.
class ControlsOwner : public CWnd {
public:
    struct Scroll {
        UINT message;
        int code;
        int pos;
    };
    std::vector<Scroll> scrolls;
    std::vector<std::pair<int, int>> deltas;   // position, delta
    bool refuseDelta = false;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_HSCROLL || message == WM_VSCROLL) {
            scrolls.push_back({message, LOWORD(wParam), static_cast<int16_t>(HIWORD(wParam))});
            return 0;
        }
        if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == UDN_DELTAPOS) {
            auto* info = reinterpret_cast<NMUPDOWN*>(lParam);
            deltas.emplace_back(info->iPos, info->iDelta);
            return refuseDelta ? 1 : 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class SmallControls : public ::testing::Test {
protected:
    void SetUp() override { owner.CreateEx(0, "#32770", "owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0); }
    kel::ui::test::ScriptedWindows windows;
    ControlsOwner owner;
};

} // namespace

TEST_F(SmallControls, ColourDialogAnswersAndKeepsCustomColours)
{
    COLORREF custom[16] = {};
    std::fill(std::begin(custom), std::end(custom), RGB(1, 1, 1));
    std::array<COLORREF, 16> kept{};
    kept.fill(RGB(9, 9, 9));
    kept[3] = RGB(10, 20, 30);
    windows->expectColour(std::nullopt, kept);
    CColorDialog dialog(RGB(200, 100, 50), CC_FULLOPEN, &owner);
    dialog.m_cc.lpCustColors = custom;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(windows->colourRequests().size(), 1u);
    EXPECT_EQ(windows->colourRequests()[0].initial, RGB(200, 100, 50));
    EXPECT_TRUE(windows->colourRequests()[0].fullOpen);
    EXPECT_EQ(windows->colourRequests()[0].custom[0], RGB(1, 1, 1));
    EXPECT_EQ(custom[3], RGB(10, 20, 30));      // kept even though cancelled
    EXPECT_EQ(dialog.GetColor(), RGB(200, 100, 50));

    windows->expectColour(RGB(0, 128, 255));
    CColorDialog second(RGB(1, 2, 3));
    EXPECT_EQ(second.DoModal(), IDOK);
    EXPECT_EQ(second.GetColor(), RGB(0, 128, 255));
    EXPECT_EQ(second.m_cc.lpCustColors, CColorDialog::GetSavedCustomColors());
}

TEST_F(SmallControls, SliderMovesByKeysAndMouseAndTellsItsParent)
{
    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(WS_VISIBLE, CRect(10, 10, 220, 40), &owner, 3));
    slider.SetRange(0, 200);
    slider.SetPageSize(50);
    slider.SetPos(100);
    slider.SetFocus();
    windows->keyPress(VK_RIGHT);
    EXPECT_EQ(slider.GetPos(), 101);
    windows->keyPress(VK_NEXT);
    EXPECT_EQ(slider.GetPos(), 151);
    windows->keyPress(VK_END);
    EXPECT_EQ(slider.GetPos(), 200);
    windows->keyPress(VK_RIGHT);
    EXPECT_EQ(slider.GetPos(), 200);    // clamped
    ASSERT_GE(owner.scrolls.size(), 2u);
    EXPECT_EQ(owner.scrolls[0].message, static_cast<UINT>(WM_HSCROLL));
    EXPECT_EQ(owner.scrolls[0].code, TB_LINEDOWN);
    EXPECT_EQ(owner.scrolls[1].code, TB_ENDTRACK);

    // Dragging the thumb: tracking positions, then the final one and the end.
    owner.scrolls.clear();
    slider.SetPos(0);
    const int y = 10;
    windows->press(slider, CPoint(slider.positionToPixel(0), y));
    windows->move(slider, CPoint(slider.positionToPixel(50), y));
    windows->release(slider, CPoint(slider.positionToPixel(120), y));
    ASSERT_EQ(owner.scrolls.size(), 3u);
    EXPECT_EQ(owner.scrolls[0].code, TB_THUMBTRACK);
    EXPECT_EQ(owner.scrolls[0].pos, 50);
    EXPECT_EQ(owner.scrolls[1].code, TB_THUMBPOSITION);
    EXPECT_EQ(owner.scrolls[1].pos, 120);
    EXPECT_EQ(owner.scrolls[2].code, TB_ENDTRACK);
    EXPECT_EQ(slider.GetPos(), 120);
    for (const int pos : {0, 37, 200})
        EXPECT_EQ(slider.pixelToPosition(slider.positionToPixel(pos)), pos);
}

TEST_F(SmallControls, SpinStepsAskTheParentAndFillTheBuddy)
{
    CWnd buddy;
    buddy.Create("EDIT", "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 30), &owner, 4);
    CSpinButtonCtrl spin;
    ASSERT_TRUE(spin.Create(static_cast<DWORD>(WS_VISIBLE) | UDS_SETBUDDYINT | UDS_ARROWKEYS, CRect(60, 10, 76, 30), &owner, 5));
    spin.SetRange32(1, 3);
    spin.SetBuddy(&buddy);
    spin.SetPos(2);
    EXPECT_EQ(buddy.GetWindowText(), "2");
    windows->click(spin, CPoint(8, 2));      // upper arrow
    EXPECT_EQ(spin.GetPos(), 3);
    EXPECT_EQ(buddy.GetWindowText(), "3");
    ASSERT_EQ(owner.deltas.size(), 1u);
    EXPECT_EQ(owner.deltas[0], (std::pair<int, int>{2, 1}));
    ASSERT_EQ(owner.scrolls.size(), 1u);
    EXPECT_EQ(owner.scrolls[0].message, static_cast<UINT>(WM_VSCROLL));
    EXPECT_EQ(owner.scrolls[0].pos, 3);
    windows->click(spin, CPoint(8, 2));
    EXPECT_EQ(spin.GetPos(), 3);              // no wrap: stays at the top
    owner.refuseDelta = true;
    windows->click(spin, CPoint(8, 18));      // lower arrow, refused
    EXPECT_EQ(spin.GetPos(), 3);
    owner.refuseDelta = false;
    spin.SetFocus();
    windows->keyPress(VK_DOWN);
    EXPECT_EQ(spin.GetPos(), 2);
    spin.ModifyStyle(0, UDS_WRAP);
    spin.SetPos(3);
    windows->click(spin, CPoint(8, 2));
    EXPECT_EQ(spin.GetPos(), 1);              // wrapped
}

TEST_F(SmallControls, ProgressBarStepsAndPaints)
{
    CProgressCtrl bar;
    ASSERT_TRUE(bar.Create(WS_VISIBLE, CRect(10, 10, 210, 30), &owner, 6));
    bar.SetRange32(0, 50);
    bar.SetStep(20);
    EXPECT_EQ(bar.StepIt(), 0);
    EXPECT_EQ(bar.StepIt(), 20);
    EXPECT_EQ(bar.GetPos(), 40);
    bar.StepIt();                             // past the end: starts over
    EXPECT_EQ(bar.GetPos(), 10);
    EXPECT_EQ(bar.SetPos(500), 10);
    EXPECT_EQ(bar.GetPos(), 50);
    bar.SetPos(25);
    windows->paintAll();
    const kel::canvas::Image* picture = windows->picture(bar);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->pixel(90, 10), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_NE(picture->pixel(110, 10), GetSysColor(COLOR_HIGHLIGHT));
}
