#pragma once
// Helpers of the column-matching tests: the page as the user sees it.
#include "controls/CPropertyGrid.h"
#include "controls/PropertyGridTesting.h"
#include "kelui/HtmlView.h"
#include "kelui/WindowTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace columnmatching::test {

// The matching list's entry of a file column that no field takes.
inline const std::string kNotUsed = "Not Used";

using kel::script::test::findGrid;
using kel::script::test::gridRow;

inline std::filesystem::path fixture(const std::string& name)
{
    return std::filesystem::path(KEL_TEST_DATA_DIR).parent_path() / "fixtures" / name;
}

inline std::filesystem::path copperCreek(const std::string& name)
{
    return std::filesystem::path(KEL_PROJECT_TESTDATA_DIR) / "drillholes" / "copper_creek" / name;
}

// The texts of one column of a generated table, row by row, up to the first missing cell.
inline std::vector<std::string> columnTexts(const kel::ui::HtmlElement& root, const std::string& table, int column)
{
    std::vector<std::string> texts;
    for (int row = 0;; ++row) {
        auto cell = root.selectById(table + "_" + std::to_string(column) + "_" + std::to_string(row));
        if (!cell)
            return texts;
        texts.push_back(cell.text());
    }
}

// The source columns the Application table offers.
inline std::vector<std::string> offeredColumns(const kel::ui::HtmlElement& root)
{
    return columnTexts(root, "Application", 0);
}

// The matched column of each row of the Matching table ("Not Used" when none).
inline std::vector<std::string> shownMatching(const kel::ui::HtmlElement& root)
{
    return columnTexts(root, "Matching", 0);
}

inline std::vector<std::string> shownFields(const kel::ui::HtmlElement& root)
{
    return columnTexts(root, "Matching", 1);
}

inline void press(kel::ui::HtmlView& view, const std::string& id)
{
    auto button = view.root().selectById(id);
    ASSERT_TRUE(button) << id;
    view.click(button);
}

inline void drop(kel::ui::HtmlView& view, const std::string& source, const std::string& target)
{
    EXPECT_TRUE(view.callNative("OnDropDrag", {kel::ui::HtmlValue::fromString(source),
                                               kel::ui::HtmlValue::fromString(target)}));
}



// Answers the next "Add Variable" sheet as the user does: types the name into its row,
// opens the type list and moves down to the type, then Ok; no name cancels the sheet.
inline void answerAddVariable(kel::ui::test::ScriptedWindows& windows, std::optional<std::string> name, int type)
{
    windows->expectModal([&windows, name, type](CWnd& window) {
        EXPECT_EQ(window.GetWindowText(), "Add Variable");
        CPropertyGrid* grid = findGrid(window);
        ASSERT_NE(grid, nullptr);
        if (!name) {
            windows->clickButton(window, IDCANCEL);
            return;
        }
        const int nameRow = gridRow(*grid, "Name");
        const int typeRow = gridRow(*grid, "Type");
        ASSERT_GE(nameRow, 0);
        ASSERT_GE(typeRow, 0);
        EXPECT_EQ(grid->item(typeRow)->options, (std::vector<std::string>{"Double", "Long", "String"}));
        windows->paintAll();
        windows->click(*grid, grid->item(nameRow)->valueRect.CenterPoint());
        ASSERT_NE(grid->editor(), nullptr);
        grid->editor()->SetWindowText("");
        windows->type(*name);
        windows->keyPress(VK_RETURN);
        windows->click(*grid, grid->item(typeRow)->valueRect.CenterPoint());
        ASSERT_NE(grid->editor(), nullptr);
        for (int step = 0; step < type; ++step)
            windows->keyPress(VK_DOWN);
        windows->keyPress(VK_RETURN);
        windows->clickButton(window, IDOK);
    });
}

} // namespace columnmatching::test
