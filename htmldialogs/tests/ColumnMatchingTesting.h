#pragma once
// Helpers of the column-matching tests: the page as the user sees it.
#include "kelui/HtmlView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace columnmatching::test {

inline std::filesystem::path fixture(const std::string& name)
{
    return std::filesystem::path(KEL_TEST_DATA_DIR).parent_path() / "fixtures" / name;
}

inline std::filesystem::path copperCreek(const std::string& name)
{
    return std::filesystem::path(KEL_SHARED_DATA_DIR) / "drillholes" / "copper_creek" / name;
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

} // namespace columnmatching::test
