// The column-matching dialog on screen: a small file previewed in a web view under the
// X server, its delimiter typed by the user, the proposal accepted with Ok.
#include "gui/GuiTesting.h"

#include "DialogColumnMatching.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using kel::ui::HtmlElement;
using namespace htmlgui;
namespace wx = kel::ui::wx;

namespace {

using Strings = std::vector<std::string>;

std::filesystem::path fixture(const std::string& name)
{
    return std::filesystem::path(KEL_TEST_DATA_DIR).parent_path() / "fixtures" / name;
}

// The texts of the matched column of the Matching table, row by row.
Strings shownMatching(CWnd& window)
{
    Strings texts;
    for (int row = 0;; ++row) {
        HtmlElement cell = byId(window, "Matching_0_" + std::to_string(row));
        if (!cell)
            return texts;
        texts.push_back(cell.text());
    }
}

} // namespace

TEST(ColumnMatchingGui, TypedDelimiterRebuildsTheProposalAndOkHandsItBack)
{
    if (!std::getenv("DISPLAY") || !wx::install())
        GTEST_SKIP() << "no display";
    const auto shot = screenshot("column-matching-dialog.png");
    DialogColumnMatching dialog;
    const Strings fields{"Hole", "Easting", "Northing"};
    bool useGiven = false;
    Strings matching;
    char delimiter = ',';
    bool firstLineIsTitle = true;
    bool shown = false;
    wx::setModalShownHook([&](CWnd& window) {
        if (shown)
            return;
        shown = true;
        auto* modal = dynamic_cast<CDialog*>(&window);
        ASSERT_NE(modal, nullptr);
        if (!waitFor([&] { return wx::htmlSettled(window) && byId(window, "FieldDelimiter"); })) {
            ADD_FAILURE() << "the page never showed";
            modal->EndDialog(IDCANCEL);
            return;
        }
        // Read with the wrong delimiter the file has a single column: its whole title line.
        EXPECT_EQ(byId(window, "Application_0_0").text(), "hole;x;y");
        EXPECT_FALSE(byId(window, "Application_0_1"));
        typeInto(window, byId(window, "FieldDelimiter"), ";");
        EXPECT_TRUE(waitFor([&] {
            return shownMatching(window) == Strings{"hole", "x", "y"} && wx::htmlSettled(window)
                   && wx::runPageScript(window, "document.getElementById('Matching_0_1').textContent") == "x";
        })) << ::testing::PrintToString(shownMatching(window));
        EXPECT_TRUE(takeScreenshot(window, shot));
        clickOn(window, byId(window, "Ok"));
        waitFor([&] { return modal->isEnded(); });
        if (!modal->isEnded())
            modal->EndDialog(IDCANCEL);
    });
    const bool accepted = dialog.showWindow("Import", fields, fixture("semicolon.csv").string(), &useGiven, &matching,
                                            &delimiter, &firstLineIsTitle, 0, 0);
    wx::setModalShownHook(nullptr);
    wx::uninstall();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(matching, (Strings{"hole", "x", "y"}));
    EXPECT_EQ(delimiter, ';');
    EXPECT_TRUE(firstLineIsTitle);
    EXPECT_TRUE(std::filesystem::exists(shot));
}
