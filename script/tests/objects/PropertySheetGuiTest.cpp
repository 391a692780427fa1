// The property sheet in real windows: wx under the X server, driven by real input.
#include "controls/CPropertyGrid.h"
#include "controls/PropertyGridTesting.h"
#include "objects/CListCtrlExPage.h"
#include "objects/CListCtrlExSheet.h"
#include "objects/ScriptObject.h"
#include "objects/ScriptParameters.h"

#include "kelui/CPPToolTip.h"
#include "kelui/KeyDelivery.h"
#include "kelui_wx/WxBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

using kel::script::test::gridRow;

namespace {

// Handles events until the condition holds; false when it never does.
bool waitFor(const std::function<bool()>& condition)
{
    for (int round = 0; round < 400; ++round) {
        if (condition())
            return true;
        kel::ui::wx::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

CPoint screenPoint(CWnd& window, CPoint client)
{
    const CRect r = kel::ui::wx::screenRectOf(window);
    return CPoint(r.left + client.x, r.top + client.y);
}


std::filesystem::path screenshotFolder()
{
    return std::filesystem::path(KEL_BIN_DIR).parent_path() / "gui-screenshots";
}

} // namespace

TEST(PropertySheetGui, OpensInARealWindowAndTakesTypedValues)
{
    if (!std::getenv("DISPLAY") || !kel::ui::wx::install())
        GTEST_SKIP() << "no display";
    ScriptParameters::clear();
    ScriptObject sheet;
    sheet.setTitle("Pit optimisation");
    sheet.addClass("Pit", true);
    sheet.addProperty("Depth", "Depth", 120, "m", true, true);
    sheet.addProperty("Slope", "Slope", 45.0, "deg", true, true);
    sheet.addProperty("Volume", "Volume", 0.0, "m3", true, true);
    sheet.addProperty("UseModel", "Use a block model", true, true, -1, true);
    sheet.addComputation("Volume", "Depth * 1000");
    sheet.addClass("Blocks", true);
    sheet.addProperty("Model", "Block model", "", true, false, true);
    sheet.addProperty("Price", "Price", 1234567, "$/t", true, true);
    sheet.addErrorConstraint("Model", "!UseModel || Model", "You must select a block model");

    const auto folder = screenshotFolder();
    std::filesystem::create_directories(folder);
    const auto shot = folder / "property-sheet.png";
    std::filesystem::remove(shot);
    bool shown = false;
    int typed = 0;
    std::string report;
    auto scenario = [&](CWnd& window) {
        auto* propertySheet = dynamic_cast<CListCtrlExSheet*>(&window);
        if (!propertySheet)
            return;
        shown = true;
        auto* page = dynamic_cast<CListCtrlExPage*>(propertySheet->GetPage(0));
        ASSERT_NE(page, nullptr);
        CPropertyGrid& grid = page->m_grid;
        ASSERT_TRUE(waitFor([&] { return grid.item(gridRow(grid, "Depth")) && !grid.item(gridRow(grid, "Depth"))->valueRect.IsRectEmpty(); }));
        // A click on the depth's value opens the in-place edit; the old text goes, the new is typed.
        const int depth = gridRow(grid, "Depth");
        kel::ui::wx::mouseClick(screenPoint(grid, grid.item(depth)->valueRect.CenterPoint()));
        ASSERT_TRUE(waitFor([&] { return grid.editor() != nullptr && CWnd::GetFocus() == grid.editor(); }));
        for (int i = 0; i < 5; ++i)
            kel::ui::wx::pressKey(VK_BACK);
        kel::ui::wx::typeText("250");
        kel::ui::wx::pressKey(VK_RETURN);
        ASSERT_TRUE(waitFor([&] { return grid.getItemInt(depth, typed) && typed == 250; }));
        // The computation ran on the change.
        double volume = 0;
        EXPECT_TRUE(waitFor([&] { return grid.getItemDouble(gridRow(grid, "Volume"), volume) && volume == 250000.0; }));
        // The picture of the sheet as the X server shows it.
        for (int i = 0; i < 20; ++i)
            kel::ui::wx::yield();
        const CRect area = kel::ui::wx::screenRectOf(window);
        const std::string command = "import -window root -crop " + std::to_string(area.Width() + 16) + "x"
                                    + std::to_string(area.Height() + 16) + "+" + std::to_string(std::max(area.left - 8, 0))
                                    + "+" + std::to_string(std::max(area.top - 8, 0)) + " '" + shot.string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        // OK while the block model is missing: the sheet stays open with its report.
        kel::ui::wx::mouseClick(screenPoint(*window.GetDlgItem(IDOK), CPoint(10, 10)));
        EXPECT_TRUE(waitFor([&] { return grid.toolTip() && grid.toolTip()->isShown(); }));
        if (grid.toolTip())
            report = grid.toolTip()->text();
        EXPECT_FALSE(propertySheet->isEnded());
        // The second tab, the model typed, then OK.
        CTabCtrl* tab = propertySheet->GetTabControl();
        kel::ui::wx::mouseClick(screenPoint(*tab, kel::ui::tabRect(*tab, 1).CenterPoint()));
        ASSERT_TRUE(waitFor([&] { return propertySheet->GetActiveIndex() == 1; }));
        auto* second = dynamic_cast<CListCtrlExPage*>(propertySheet->GetPage(1));
        CPropertyGrid& blocks = second->m_grid;
        ASSERT_TRUE(waitFor([&] { return !blocks.item(0)->valueRect.IsRectEmpty(); }));
        kel::ui::wx::mouseClick(screenPoint(blocks, blocks.item(0)->valueRect.CenterPoint()));
        ASSERT_TRUE(waitFor([&] { return blocks.editor() != nullptr && CWnd::GetFocus() == blocks.editor(); }));
        kel::ui::wx::typeText("bm1");
        kel::ui::wx::pressKey(VK_RETURN);
        ASSERT_TRUE(waitFor([&] {
            std::string model;
            return blocks.getItemString(0, model) && model == "bm1";
        }));
        kel::ui::wx::mouseClick(screenPoint(*window.GetDlgItem(IDOK), CPoint(10, 10)));
        waitFor([&] { return propertySheet->isEnded(); });
    };
    kel::ui::wx::setModalShownHook([&](CWnd& window) {
        scenario(window);
        // A scenario that failed leaves the sheet open: it is closed for the test to go on.
        if (auto* open = dynamic_cast<CListCtrlExSheet*>(&window); open && !open->isEnded())
            open->EndDialog(IDCANCEL);
    });
    const bool ok = sheet.edit();
    kel::ui::wx::setModalShownHook(nullptr);
    kel::ui::wx::uninstall();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(ok);
    EXPECT_EQ(report.rfind("<b>There is an error : </b><br>Blocks", 0), 0u) << report;
    int depth = 0;
    std::string model;
    sheet.getProperty("Depth", &depth);
    sheet.getProperty("Model", &model);
    EXPECT_EQ(depth, 250);
    EXPECT_EQ(model, "bm1");
    EXPECT_TRUE(std::filesystem::exists(shot));
    ScriptParameters::clear();
}
