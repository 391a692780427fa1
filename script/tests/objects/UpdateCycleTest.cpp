#include "controls/CCheckBoxItem.h"
#include "controls/CPropertyGrid.h"
#include "objects/CListCtrlExDialog.h"
#include "objects/KelStampListener.h"
#include "objects/ScriptObject.h"
#include "objects/ScriptParameters.h"

#include "kelui/WindowTesting.h"

#include <gtest/gtest.h>

using kel::ui::test::ScriptedWindows;

namespace {

// A sheet shown in a property dialog, as edit shows it, for the test to drive.
struct ShownDialog : ScriptObject {
    explicit ShownDialog(const ScriptObject& sheet) : ScriptObject(sheet) {}
    void show(CListCtrlExDialog& dialog)
    {
        dialog.m_caption = getTitle();
        dialog.m_evaluate = true;
        makePage(&dialog, 0, getPropertiesCount() - 1);
    }
};

CRect boxOf(CPropertyGrid& grid, int row)
{
    kel::ui::headlessWindows().paintAll();
    const CRect cell = grid.item(row)->valueRect;
    return CRect(cell.left, cell.top, cell.left + cell.Height(), cell.bottom);
}

class ButtonListener : public KelStampListener {
public:
    std::string onButtonClick(std::string name, std::string value) override
    {
        calls.push_back(name + "=" + value);
        seenTexts = textValues;
        for (const auto& [property, options] : pendingOptions)
            optionLists[property] = options;
        return answer.empty() ? value : answer;
    }
    std::vector<std::string> calls;
    std::vector<std::string> seenTexts;
    std::string answer;
    std::map<std::string, std::vector<std::string>> pendingOptions;
};

class UpdateCycle : public ::testing::Test {
protected:
    void TearDown() override
    {
        ScriptParameters::clear();
        kel::ui::headlessWindows().setKeyDown(VK_SHIFT, false);
    }
    ScriptedWindows windows;
};

} // namespace

TEST_F(UpdateCycle, ShiftClickSetsTheRunOfCheckBoxesToTheTopRowsState)
{
    ScriptObject sheet;
    for (int i = 0; i < 4; ++i)
        sheet.addProperty("Use" + std::to_string(i), "Use " + std::to_string(i), true, true, -1, true);
    sheet.addProperty("Last", "Last", true, true, -1, true);
    CListCtrlExDialog dialog;
    ShownDialog(sheet).show(dialog);
    windows->expectModal([&](CWnd&) {
        CPropertyGrid& grid = dialog.m_grid;
        windows->click(grid, boxOf(grid, 0).CenterPoint());   // row 0 off, the anchor
        windows->setKeyDown(VK_SHIFT, true);
        windows->click(grid, boxOf(grid, 3).CenterPoint());
        windows->setKeyDown(VK_SHIFT, false);
        const auto& values = CListCtrlEx::workingCopy().m_boolValues;
        EXPECT_EQ(std::vector<bool>(values.begin(), values.begin() + 5), (std::vector<bool>{false, false, false, false, true}));
        for (int row = 0; row < 4; ++row)
            EXPECT_FALSE(dynamic_cast<CCheckBoxItem*>(grid.getCustomItem(row))->isChecked()) << row;
        // A completed range leaves no anchor: the next shift-click only sets one.
        windows->setKeyDown(VK_SHIFT, true);
        windows->click(grid, boxOf(grid, 4).CenterPoint());
        windows->setKeyDown(VK_SHIFT, false);
        EXPECT_EQ(dialog.m_shiftAnchor, 4);
        EXPECT_TRUE(dynamic_cast<CCheckBoxItem*>(grid.getCustomItem(0))->isChecked() == false);
        windows->clickButton(dialog, IDCANCEL);
    });
    dialog.DoModal();
}

TEST_F(UpdateCycle, RangeWithARadioRowChangesNothing)
{
    ScriptObject sheet;
    sheet.addProperty("A", "A", true, true, -1, true);
    sheet.addProperty("B", "B", true, true, 0, true);
    sheet.addProperty("C", "C", true, true, -1, true);
    CListCtrlExDialog dialog;
    ShownDialog(sheet).show(dialog);
    windows->expectModal([&](CWnd&) {
        CPropertyGrid& grid = dialog.m_grid;
        windows->click(grid, boxOf(grid, 0).CenterPoint());
        windows->setKeyDown(VK_SHIFT, true);
        windows->click(grid, boxOf(grid, 2).CenterPoint());
        windows->setKeyDown(VK_SHIFT, false);
        const auto& values = CListCtrlEx::workingCopy().m_boolValues;
        EXPECT_FALSE(values[0]);
        EXPECT_FALSE(values[2]);   // its own click only
        EXPECT_TRUE(values[1]);
        windows->clickButton(dialog, IDCANCEL);
    });
    dialog.DoModal();
}

TEST_F(UpdateCycle, NegativeRowsAndChangesWhileBusyDoNothing)
{
    ScriptObject sheet;
    sheet.addProperty("Depth", "Depth", 10, "", true, true);
    CListCtrlExDialog dialog;
    ShownDialog(sheet).show(dialog);
    windows->expectModal([&](CWnd&) {
        dialog.m_grid.setItemInt(0, 99);
        dialog.onValueChanged(-1);
        EXPECT_EQ(CListCtrlEx::workingCopy().m_longValues[0], 10);
        dialog.m_busy = true;
        dialog.onValueChanged(0);
        EXPECT_EQ(CListCtrlEx::workingCopy().m_longValues[0], 10);
        dialog.m_busy = false;
        dialog.onValueChanged(0);
        EXPECT_EQ(CListCtrlEx::workingCopy().m_longValues[0], 99);
        windows->clickButton(dialog, IDCANCEL);
    });
    dialog.DoModal();
}

TEST_F(UpdateCycle, ButtonsAskTheirListener)
{
    ButtonListener listener;
    ScriptObject sheet;
    sheet.addClass("Shown", true);
    sheet.addProperty("Pick", "Pick", "start", true, true, true);
    sheet.addOptionProperty("Field", "Field", 2, true, true);
    sheet.addClass("Other", true);
    sheet.addOptionProperty("Elsewhere", "Elsewhere", 0, true, true);
    sheet.addListener("Pick", &listener);
    CListCtrlExDialog dialog;
    ShownDialog(sheet).show(dialog);
    dialog.m_lastIndex = 1;   // the first class only, as its page shows it
    windows->expectModal([&](CWnd&) {
        CPropertyGrid& grid = dialog.m_grid;
        // The same value back: nothing else happens.
        windows->click(grid, grid.item(0)->valueRect.CenterPoint());
        windows->click(grid, grid.buttonRect().CenterPoint());
        ASSERT_EQ(listener.calls, (std::vector<std::string>{"Pick=start"}));
        EXPECT_EQ(listener.seenTexts.at(0), "start");
        // A new value, new options for the shown combo and for a property not shown.
        listener.answer = "chosen";
        listener.pendingOptions = {{"Field", {"x", "y"}}, {"Elsewhere", {"z"}}};
        windows->click(grid, grid.buttonRect().CenterPoint());
        std::string value;
        ASSERT_TRUE(grid.getItemString(0, value));
        EXPECT_EQ(value, "chosen");
        EXPECT_EQ(CListCtrlEx::workingCopy().m_strValues[0], "chosen");
        EXPECT_EQ(grid.item(1)->options, (std::vector<std::string>{"x", "y"}));
        windows->clickButton(dialog, IDCANCEL);
    });
    dialog.DoModal();
}
