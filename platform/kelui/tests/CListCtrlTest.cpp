#include "kelui/CDC.h"
#include "kelui/CEdit.h"
#include "kelui/CImageList.h"
#include "kelui/CListCtrl.h"
#include "kelui/KeyDelivery.h"
#include "kelui/WindowTesting.h"

#include "kelcanvas/Canvas.h"
#include "kelcanvas/Image.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// A dialog that records the list's notifications and answers as a test tells it.
class ListOwner : public CWnd {
public:
    struct Seen {
        int code;
        int item;
        int subItem;
        UINT newState;
        UINT oldState;
        std::optional<std::string> text;
    };
    std::vector<Seen> seen;
    int vetoChangingOf = -1;
    bool refuseBeginEdit = false;
    bool acceptEndEdit = true;
    // Cells painted in colours of their own: (item, sub-item) -> back colour.
    std::vector<std::tuple<int, int, COLORREF>> cellBacks;
    int rowWithTextBack = -1;
    bool clearSelectedState = false;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_NOTIFY)
            return CWnd::WindowProc(message, wParam, lParam);
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        switch (header->code) {
        case NM_CUSTOMDRAW: {
            auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(lParam);
            if (draw->nmcd.dwDrawStage == CDDS_PREPAINT)
                return CDRF_NOTIFYITEMDRAW;
            const int item = static_cast<int>(draw->nmcd.dwItemSpec);
            if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
                if (item == rowWithTextBack)
                    draw->clrTextBk = RGB(0, 200, 0);
                if (clearSelectedState)
                    draw->nmcd.uItemState &= ~CDIS_SELECTED;
                return CDRF_NOTIFYSUBITEMDRAW;
            }
            if (draw->nmcd.dwDrawStage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM))
                for (const auto& [i, s, colour] : cellBacks)
                    if (i == item && s == draw->iSubItem)
                        draw->clrTextBk = colour;
            return CDRF_DODEFAULT;
        }
        case LVN_BEGINLABELEDIT:
        case LVN_ENDLABELEDIT: {
            auto* info = reinterpret_cast<NMLVDISPINFO*>(lParam);
            seen.push_back({header->code, info->item.iItem, 0, 0, 0,
                            info->item.pszText ? std::optional<std::string>(info->item.pszText) : std::nullopt});
            if (header->code == LVN_BEGINLABELEDIT)
                return refuseBeginEdit ? 1 : 0;
            return acceptEndEdit ? 1 : 0;
        }
        case LVN_KEYDOWN: {
            auto* info = reinterpret_cast<NMLVKEYDOWN*>(lParam);
            seen.push_back({header->code, info->wVKey, 0, 0, 0, std::nullopt});
            return 0;
        }
        default: {
            auto* info = reinterpret_cast<NMLISTVIEW*>(lParam);
            seen.push_back({header->code, info->iItem, info->iSubItem, info->uNewState, info->uOldState, std::nullopt});
            if (header->code == LVN_ITEMCHANGING && info->iItem == vetoChangingOf)
                return 1;
            return 0;
        }
        }
    }

    std::vector<int> codes() const
    {
        std::vector<int> out;
        for (const auto& s : seen)
            out.push_back(s.code);
        return out;
    }
};

class ListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        owner.CreateEx(0, "#32770", "owner", WS_POPUP | WS_VISIBLE, CRect(100, 100, 500, 400), nullptr, 0);
        list.Create(static_cast<DWORD>(WS_VISIBLE) | LVS_REPORT | LVS_EDITLABELS, CRect(10, 10, 310, 210), &owner, 42);
        list.InsertColumn(0, "Hole", LVCFMT_LEFT, 80);
        list.InsertColumn(1, "From", LVCFMT_RIGHT, 60);
        list.InsertColumn(2, "To", LVCFMT_RIGHT, 60);
        for (int i = 0; i < 5; ++i) {
            list.InsertItem(i, "DH" + std::to_string(i));
            list.SetItemText(i, 1, std::to_string(i * 10));
            list.SetItemText(i, 2, std::to_string(i * 10 + 5));
            list.SetItemData(i, static_cast<uintptr_t>(100 - i));
        }
    }

    CPoint cellCentre(int item, int subItem)
    {
        CRect r;
        list.GetSubItemRect(item, subItem, LVIR_LABEL, r);
        return r.CenterPoint();
    }

    kel::ui::test::ScriptedWindows windows;
    ListOwner owner;
    CListCtrl list;
};

} // namespace

TEST_F(ListTest, AClickMovesTheSelectionInWindowsOrder)
{
    list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    owner.seen.clear();
    windows->click(list, cellCentre(2, 0));
    ASSERT_EQ(owner.codes(), (std::vector<int>{LVN_ITEMCHANGING, LVN_ITEMCHANGED, LVN_ITEMCHANGING, LVN_ITEMCHANGED, NM_CLICK}));
    EXPECT_EQ(owner.seen[0].item, 0);
    EXPECT_EQ(owner.seen[0].oldState, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(owner.seen[0].newState, 0u);
    EXPECT_EQ(owner.seen[2].item, 2);
    EXPECT_EQ(owner.seen[3].newState, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(owner.seen[4].item, 2);
    EXPECT_EQ(list.GetSelectedCount(), 1);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2);
}

TEST_F(ListTest, TheParentCanRefuseAChangeOfState)
{
    owner.vetoChangingOf = 3;
    EXPECT_FALSE(list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_EQ(list.GetItemState(3, LVIS_SELECTED), 0u);
    EXPECT_EQ(owner.codes(), std::vector<int>{LVN_ITEMCHANGING});
    EXPECT_TRUE(list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_EQ(list.GetItemState(1, LVIS_SELECTED), LVIS_SELECTED);
}

TEST_F(ListTest, KeysHeaderDoubleClickAndDrag)
{
    list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetFocus();
    owner.seen.clear();
    windows->keyPress(VK_DOWN);
    // The key is told before the list acts on it.
    ASSERT_GE(owner.seen.size(), 5u);
    EXPECT_EQ(owner.seen[0].code, LVN_KEYDOWN);
    EXPECT_EQ(owner.seen[0].item, VK_DOWN);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2);

    owner.seen.clear();
    CRect column;
    list.GetHeaderCtrl()->GetItemRect(2, &column);
    windows->click(list, column.CenterPoint());
    ASSERT_FALSE(owner.seen.empty());
    EXPECT_EQ(owner.seen[0].code, LVN_COLUMNCLICK);
    EXPECT_EQ(owner.seen[0].subItem, 2);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2);   // the header does not select

    owner.seen.clear();
    windows->doubleClick(list, cellCentre(4, 1));
    const auto codes = owner.codes();
    ASSERT_EQ(std::count(codes.begin(), codes.end(), NM_DBLCLK), 1);
    for (const auto& s : owner.seen)
        if (s.code == NM_DBLCLK) {
            EXPECT_EQ(s.item, 4);
            EXPECT_EQ(s.subItem, 1);
        }

    owner.seen.clear();
    const CPoint from = cellCentre(0, 0);
    windows->press(list, from);
    windows->move(list, CPoint(from.x + 2, from.y));
    windows->move(list, CPoint(from.x + 20, from.y + 30));
    windows->move(list, CPoint(from.x + 30, from.y + 40));
    windows->release(list, CPoint(from.x + 30, from.y + 40));
    const auto dragCodes = owner.codes();
    EXPECT_EQ(std::count(dragCodes.begin(), dragCodes.end(), LVN_BEGINDRAG), 1);
    EXPECT_EQ(std::count(dragCodes.begin(), dragCodes.end(), NM_CLICK), 0);
}

TEST_F(ListTest, CellColoursOfTheParentReachThePicture)
{
    owner.cellBacks = {{1, 2, RGB(220, 0, 0)}, {3, 0, RGB(0, 0, 180)}};
    owner.rowWithTextBack = 4;
    windows->paintAll();
    const kel::canvas::Image* picture = windows->picture(list);
    ASSERT_NE(picture, nullptr);
    auto colourNear = [&](int item, int subItem) {
        CRect r;
        list.GetSubItemRect(item, subItem, LVIR_LABEL, r);
        return picture->pixel(r.left + 2, r.top + 2);
    };
    EXPECT_EQ(colourNear(1, 2), RGB(220, 0, 0));
    EXPECT_NE(colourNear(1, 1), RGB(220, 0, 0));
    EXPECT_EQ(colourNear(3, 0), RGB(0, 0, 180));
    EXPECT_NE(colourNear(3, 1), RGB(0, 0, 180));
    // The item's colour runs through all its cells.
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(colourNear(4, s), RGB(0, 200, 0)) << s;

    // The selection shows over the parent's colour, unless the parent takes it away.
    list.SetItemState(4, LVIS_SELECTED, LVIS_SELECTED);
    windows->paintAll();
    EXPECT_EQ(colourNear(4, 0), GetSysColor(COLOR_HIGHLIGHT));
    owner.clearSelectedState = true;
    list.Invalidate();
    windows->paintAll();
    EXPECT_EQ(colourNear(4, 0), RGB(0, 200, 0));

    COLORREF text = 0;
    COLORREF back = 0;
    list.cellColours(1, 2, &text, &back);
    EXPECT_EQ(back, RGB(220, 0, 0));
}

TEST_F(ListTest, SubItemPlacesAndHits)
{
    CRect whole;
    CRect first;
    CRect second;
    ASSERT_TRUE(list.GetSubItemRect(2, 0, LVIR_BOUNDS, whole));
    ASSERT_TRUE(list.GetSubItemRect(2, 0, LVIR_LABEL, first));
    ASSERT_TRUE(list.GetSubItemRect(2, 1, LVIR_BOUNDS, second));
    EXPECT_EQ(whole.Width(), 200);            // sub-item 0 bounds: the whole row
    EXPECT_EQ(first.Width(), 80);
    EXPECT_EQ(second.left, 80);
    EXPECT_EQ(second.right, 140);
    EXPECT_EQ(first.top, CListCtrl::kHeaderHeight + 2 * CListCtrl::kRowHeight);
    EXPECT_FALSE(list.GetSubItemRect(9, 0, LVIR_BOUNDS, whole));

    struct Case {
        CPoint at;
        int item;
        int subItem;
    };
    const Case cases[] = {
        {{5, 5}, -1, -1},                                         // header
        {{5, CListCtrl::kHeaderHeight + 1}, 0, 0},
        {{100, CListCtrl::kHeaderHeight + CListCtrl::kRowHeight * 3 + 2}, 3, 1},
        {{199, CListCtrl::kHeaderHeight + CListCtrl::kRowHeight * 4 + 17}, 4, 2},
        {{210, CListCtrl::kHeaderHeight + 1}, -1, -1},            // right of the columns
        {{5, CListCtrl::kHeaderHeight + CListCtrl::kRowHeight * 5 + 1}, -1, -1},
    };
    for (const auto& c : cases) {
        LVHITTESTINFO info;
        info.pt = c.at;
        EXPECT_EQ(list.SubItemHitTest(&info), c.item) << c.at.x << "," << c.at.y;
        EXPECT_EQ(info.iItem, c.item);
        EXPECT_EQ(info.iSubItem, c.subItem);
    }
    EXPECT_EQ(list.HitTest(CPoint(100, CListCtrl::kHeaderHeight + 1)), -1);   // not on the label, no full-row select
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    EXPECT_EQ(list.HitTest(CPoint(100, CListCtrl::kHeaderHeight + 1)), 0);
}

TEST_F(ListTest, LabelEditing)
{
    CEdit* edit = list.EditLabel(1);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(CWnd::GetFocus(), edit);
    EXPECT_EQ(edit->GetWindowText(), "DH1");
    windows->type("NEW");
    windows->keyPress(VK_RETURN);
    ASSERT_EQ(owner.codes(), (std::vector<int>{LVN_BEGINLABELEDIT, LVN_ENDLABELEDIT}));
    EXPECT_EQ(owner.seen[0].text, "DH1");
    EXPECT_EQ(owner.seen[1].text, "NEW");
    EXPECT_EQ(list.GetItemText(1, 0), "NEW");
    EXPECT_EQ(list.GetEditControl(), nullptr);
    EXPECT_TRUE(owner.IsWindow());     // Enter did not close the dialog

    owner.seen.clear();
    ASSERT_NE(list.EditLabel(2), nullptr);
    windows->type("X");
    windows->keyPress(VK_ESCAPE);
    ASSERT_EQ(owner.seen.size(), 2u);
    EXPECT_EQ(owner.seen[1].text, std::nullopt);
    EXPECT_EQ(list.GetItemText(2, 0), "DH2");

    owner.acceptEndEdit = false;
    ASSERT_NE(list.EditLabel(3), nullptr);
    windows->type("Y");
    windows->keyPress(VK_RETURN);
    EXPECT_EQ(list.GetItemText(3, 0), "DH3");

    owner.refuseBeginEdit = true;
    EXPECT_EQ(list.EditLabel(0), nullptr);
}

TEST_F(ListTest, CheckBoxesToggleByClickAndSpace)
{
    list.SetExtendedStyle(LVS_EX_CHECKBOXES);
    EXPECT_FALSE(list.GetCheck(0));
    owner.seen.clear();
    CRect row;
    list.GetItemRect(0, &row, LVIR_BOUNDS);
    windows->click(list, CPoint(5, row.top + 5));
    EXPECT_TRUE(list.GetCheck(0));
    ASSERT_GE(owner.seen.size(), 2u);
    EXPECT_EQ(owner.seen[1].code, LVN_ITEMCHANGED);
    EXPECT_EQ(owner.seen[1].newState & LVIS_STATEIMAGEMASK, INDEXTOSTATEIMAGEMASK(2));
    EXPECT_EQ(owner.seen[1].oldState & LVIS_STATEIMAGEMASK, INDEXTOSTATEIMAGEMASK(1));
    EXPECT_EQ(list.GetSelectedCount(), 0);

    list.SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetFocus();
    windows->keyPress(VK_SPACE);
    EXPECT_TRUE(list.GetCheck(2));
    windows->keyPress(VK_SPACE);
    EXPECT_FALSE(list.GetCheck(2));
}

TEST_F(ListTest, SortsByDataAndWalksTheSelection)
{
    list.SortItems([](LPARAM a, LPARAM b, LPARAM) { return a < b ? -1 : a > b ? 1 : 0; }, 0);
    EXPECT_EQ(list.GetItemText(0, 0), "DH4");
    EXPECT_EQ(list.GetItemText(4, 2), "5");
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    std::vector<int> selected;
    for (POSITION p = list.GetFirstSelectedItemPosition(); p;)
        selected.push_back(list.GetNextSelectedItem(p));
    EXPECT_EQ(selected, (std::vector<int>{1, 3}));
    HDITEM header;
    header.mask = HDI_FORMAT;
    header.fmt = HDF_SORTUP;
    EXPECT_TRUE(list.GetHeaderCtrl()->SetItem(1, &header));
    HDITEM back;
    back.mask = HDI_FORMAT | HDI_TEXT | HDI_WIDTH;
    ASSERT_TRUE(list.GetHeaderCtrl()->GetItem(1, &back));
    EXPECT_EQ(back.fmt, HDF_SORTUP);
    EXPECT_EQ(back.pszText, "From");
    EXPECT_EQ(back.cxy, 60);
    EXPECT_EQ(list.GetHeaderCtrl()->GetItemCount(), 3);
}

TEST(CImageList, CutsABitmapAndLeavesMaskedPixelsAlone)
{
    kel::canvas::Image strip(32, 16);
    {
        kel::canvas::Canvas canvas(strip);
        canvas.fillRect({0, 0, 32, 16}, RGB(255, 0, 255));           // mask colour
        canvas.fillRect({2, 2, 6, 6}, RGB(10, 20, 30));
        canvas.fillRect({16 + 8, 8, 16 + 12, 12}, RGB(200, 100, 0));
    }
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 2));
    EXPECT_EQ(images.Add(strip, RGB(255, 0, 255)), 0);
    EXPECT_EQ(images.GetImageCount(), 2);

    kel::canvas::Image target(40, 20);
    CDC dc(target);
    dc.FillSolidRect(CRect(0, 0, 40, 20), RGB(1, 2, 3));
    ASSERT_TRUE(images.Draw(&dc, 1, CPoint(20, 2), ILD_NORMAL));
    EXPECT_EQ(target.pixel(20 + 9, 2 + 9), RGB(200, 100, 0));
    EXPECT_EQ(target.pixel(20 + 1, 2 + 1), RGB(1, 2, 3));     // masked: the background stays
    EXPECT_FALSE(images.Draw(&dc, 2, CPoint(0, 0), ILD_NORMAL));
    EXPECT_TRUE(images.Remove(0));
    EXPECT_EQ(images.GetImageCount(), 1);
}
