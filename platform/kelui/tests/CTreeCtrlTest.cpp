#include "kelui/CEdit.h"
#include "kelui/CImageList.h"
#include "kelui/CTreeCtrl.h"
#include "kelui/WindowTesting.h"

#include "kelcanvas/Canvas.h"
#include "kelcanvas/Image.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

class TreeOwner : public CWnd {
public:
    struct Seen {
        int code;
        UINT action;
        HTREEITEM oldItem;
        HTREEITEM newItem;
        std::optional<std::string> text;
    };
    std::vector<Seen> seen;
    HTREEITEM refuseExpanding = nullptr;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_NOTIFY)
            return CWnd::WindowProc(message, wParam, lParam);
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->code == TVN_BEGINLABELEDIT || header->code == TVN_ENDLABELEDIT) {
            auto* info = reinterpret_cast<NMTVDISPINFO*>(lParam);
            seen.push_back({header->code, 0, nullptr, info->item.hItem,
                            info->item.pszText ? std::optional<std::string>(info->item.pszText) : std::nullopt});
            return header->code == TVN_ENDLABELEDIT ? 1 : 0;
        }
        if (header->code == TVN_KEYDOWN || header->code == NM_CLICK || header->code == NM_DBLCLK) {
            seen.push_back({header->code, 0, nullptr, nullptr, std::nullopt});
            return 0;
        }
        auto* info = reinterpret_cast<NMTREEVIEW*>(lParam);
        seen.push_back({header->code, info->action, info->itemOld.hItem, info->itemNew.hItem, std::nullopt});
        if (header->code == TVN_ITEMEXPANDING && info->itemNew.hItem == refuseExpanding)
            return 1;
        return 0;
    }

    std::vector<int> codes() const
    {
        std::vector<int> out;
        for (const auto& s : seen)
            out.push_back(s.code);
        return out;
    }
};

class TreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        owner.CreateEx(0, "#32770", "owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 0);
        tree.Create(static_cast<DWORD>(WS_VISIBLE) | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS,
                    CRect(0, 0, 250, 250), &owner, 7);
        project = tree.InsertItem("Project");
        holes = tree.InsertItem("Drill holes", project);
        dh1 = tree.InsertItem("DH1", holes);
        dh2 = tree.InsertItem("DH2", holes);
        models = tree.InsertItem("Block models", project);
        tree.Expand(project, TVE_EXPAND);
        owner.seen.clear();
    }

    CPoint labelCentre(HTREEITEM item)
    {
        CRect r;
        EXPECT_TRUE(tree.GetItemRect(item, &r, true));
        return r.CenterPoint();
    }

    kel::ui::test::ScriptedWindows windows;
    TreeOwner owner;
    CTreeCtrl tree;
    HTREEITEM project = nullptr, holes = nullptr, dh1 = nullptr, dh2 = nullptr, models = nullptr;
};

} // namespace

TEST_F(TreeTest, WalksItsItems)
{
    EXPECT_EQ(tree.GetCount(), 5u);
    EXPECT_EQ(tree.GetRootItem(), project);
    EXPECT_EQ(tree.GetChildItem(project), holes);
    EXPECT_EQ(tree.GetNextSiblingItem(holes), models);
    EXPECT_EQ(tree.GetPrevSiblingItem(models), holes);
    EXPECT_EQ(tree.GetNextSiblingItem(models), nullptr);
    EXPECT_EQ(tree.GetParentItem(dh2), holes);
    EXPECT_EQ(tree.GetParentItem(project), nullptr);
    EXPECT_TRUE(tree.ItemHasChildren(holes));
    EXPECT_FALSE(tree.ItemHasChildren(dh1));
    // Collapsed branches hide their items.
    EXPECT_EQ(tree.GetNextVisibleItem(holes), models);
    tree.Expand(holes, TVE_EXPAND);
    EXPECT_EQ(tree.GetNextVisibleItem(holes), dh1);
    EXPECT_EQ(tree.GetNextItem(dh2, TVGN_NEXTVISIBLE), models);
    HTREEITEM first = tree.InsertItem("DH0", holes, TVI_FIRST);
    EXPECT_EQ(tree.GetChildItem(holes), first);
    HTREEITEM sorted = tree.InsertItem("DH15", holes, TVI_SORT);
    EXPECT_EQ(tree.GetNextSiblingItem(dh1), sorted);
}

TEST_F(TreeTest, ExpandingIsAnnouncedAndMayBeRefused)
{
    EXPECT_TRUE(tree.Expand(holes, TVE_EXPAND));
    ASSERT_EQ(owner.codes(), (std::vector<int>{TVN_ITEMEXPANDING, TVN_ITEMEXPANDED}));
    EXPECT_EQ(owner.seen[0].action, static_cast<UINT>(TVE_EXPAND));
    EXPECT_EQ(owner.seen[0].newItem, holes);
    EXPECT_EQ(tree.GetItemState(holes, TVIS_EXPANDED), static_cast<UINT>(TVIS_EXPANDED));

    owner.seen.clear();
    owner.refuseExpanding = holes;
    EXPECT_FALSE(tree.Expand(holes, TVE_COLLAPSE));
    EXPECT_EQ(owner.codes(), std::vector<int>{TVN_ITEMEXPANDING});
    EXPECT_EQ(tree.GetItemState(holes, TVIS_EXPANDED), static_cast<UINT>(TVIS_EXPANDED));

    // Collapsing a branch that holds the selection selects the branch.
    owner.refuseExpanding = nullptr;
    tree.SelectItem(dh2);
    owner.seen.clear();
    EXPECT_TRUE(tree.Expand(holes, TVE_TOGGLE));
    EXPECT_EQ(tree.GetSelectedItem(), holes);
    EXPECT_EQ(owner.codes(), (std::vector<int>{TVN_ITEMEXPANDING, TVN_SELCHANGING, TVN_SELCHANGED, TVN_ITEMEXPANDED}));
}

TEST_F(TreeTest, MouseAndKeysSelectAndExpand)
{
    windows->click(tree, labelCentre(models));
    ASSERT_GE(owner.seen.size(), 3u);
    EXPECT_EQ(owner.seen[0].code, TVN_SELCHANGING);
    EXPECT_EQ(owner.seen[1].code, TVN_SELCHANGED);
    EXPECT_EQ(owner.seen[1].action, static_cast<UINT>(TVC_BYMOUSE));
    EXPECT_EQ(owner.seen[1].oldItem, nullptr);
    EXPECT_EQ(owner.seen[1].newItem, models);
    EXPECT_EQ(owner.seen[2].code, NM_CLICK);
    EXPECT_EQ(tree.GetSelectedItem(), models);

    // The button opens the branch without selecting it.
    CRect row;
    tree.GetItemRect(holes, &row, false);
    const int buttonX = 2 * CTreeCtrl::kIndent - CTreeCtrl::kIndent / 2;
    windows->click(tree, CPoint(buttonX, row.top + CTreeCtrl::kRowHeight / 2));
    EXPECT_EQ(tree.GetItemState(holes, TVIS_EXPANDED), static_cast<UINT>(TVIS_EXPANDED));
    EXPECT_EQ(tree.GetSelectedItem(), models);

    owner.seen.clear();
    windows->keyPress(VK_UP);
    EXPECT_EQ(owner.seen.front().code, TVN_KEYDOWN);
    EXPECT_EQ(tree.GetSelectedItem(), dh2);
    windows->keyPress(VK_LEFT);
    EXPECT_EQ(tree.GetSelectedItem(), holes);
    windows->keyPress(VK_LEFT);
    EXPECT_EQ(tree.GetItemState(holes, TVIS_EXPANDED), 0u);
    windows->keyPress(VK_RIGHT);
    EXPECT_EQ(tree.GetItemState(holes, TVIS_EXPANDED), static_cast<UINT>(TVIS_EXPANDED));
    windows->keyPress(VK_RIGHT);
    EXPECT_EQ(tree.GetSelectedItem(), dh1);

    // A double click on a label toggles its branch.
    windows->doubleClick(tree, labelCentre(holes));
    EXPECT_EQ(tree.GetItemState(holes, TVIS_EXPANDED), 0u);
}

TEST_F(TreeTest, LabelEditAndDeletion)
{
    CEdit* edit = tree.EditLabel(models);
    ASSERT_NE(edit, nullptr);
    windows->type("Models");
    windows->keyPress(VK_RETURN);
    ASSERT_EQ(owner.codes(), (std::vector<int>{TVN_BEGINLABELEDIT, TVN_ENDLABELEDIT}));
    EXPECT_EQ(owner.seen[1].text, "Models");
    EXPECT_EQ(tree.GetItemText(models), "Models");

    tree.SelectItem(dh1);
    owner.seen.clear();
    EXPECT_TRUE(tree.DeleteItem(holes));
    // Children are told first, then the branch; the selection inside it goes.
    ASSERT_EQ(owner.codes(), (std::vector<int>{TVN_DELETEITEM, TVN_DELETEITEM, TVN_DELETEITEM}));
    EXPECT_EQ(owner.seen[0].oldItem, dh1);
    EXPECT_EQ(owner.seen[2].oldItem, holes);
    EXPECT_EQ(tree.GetSelectedItem(), nullptr);
    EXPECT_EQ(tree.GetCount(), 2u);
    EXPECT_EQ(tree.GetItemText(dh1), "");     // a handle of a deleted item is refused
    EXPECT_FALSE(tree.Expand(dh1, TVE_EXPAND));
    EXPECT_EQ(tree.GetChildItem(project), models);
}

TEST_F(TreeTest, PaintsImagesAndTheSelection)
{
    kel::canvas::Image strip(32, 16);
    {
        kel::canvas::Canvas canvas(strip);
        canvas.fillRect({0, 0, 16, 16}, RGB(0, 160, 0));
        canvas.fillRect({16, 0, 32, 16}, RGB(160, 0, 160));
    }
    CImageList images;
    images.Create(16, 16, ILC_COLOR32, 2, 0);
    images.Add(strip);
    tree.SetImageList(&images, TVSIL_NORMAL);
    tree.SetItemImage(models, 0, 1);
    tree.SelectItem(holes);
    windows->paintAll();
    const kel::canvas::Image* picture = windows->picture(tree);
    ASSERT_NE(picture, nullptr);
    CRect label;
    tree.GetItemRect(holes, &label, true);
    EXPECT_EQ(picture->pixel(label.left + 1, label.top + 2), GetSysColor(COLOR_HIGHLIGHT));
    CRect row;
    tree.GetItemRect(models, &row, false);
    const int imageX = 2 * CTreeCtrl::kIndent + 8;
    EXPECT_EQ(picture->pixel(imageX, row.top + 9), RGB(0, 160, 0));
    tree.SelectItem(models);
    windows->paintAll();
    EXPECT_EQ(picture->pixel(imageX, row.top + 9), RGB(160, 0, 160));   // the selected image
}
