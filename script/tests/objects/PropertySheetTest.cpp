#include "controls/CPropertyGrid.h"
#include "controls/PropertyGridTesting.h"
#include "objects/CListCtrlExDialog.h"
#include "objects/CListCtrlExPage.h"
#include "objects/CListCtrlExSheet.h"
#include "objects/PromptTesting.h"
#include "objects/ScriptObject.h"
#include "objects/ScriptParameters.h"

#include "kelui/CButton.h"
#include "kelui/CComboBox.h"
#include "kelui/CListBox.h"
#include "kelui/CPPToolTip.h"
#include "kelui/WindowTesting.h"

#include <gtest/gtest.h>

#include <filesystem>

using kel::ui::test::ScriptedMessageBoxes;
using kel::ui::test::ScriptedWindows;
using kel::script::test::ScriptedPrompts;
using kel::script::test::gridRow;

namespace {

CPropertyGrid* gridIn(CWnd& window)
{
    if (auto* grid = dynamic_cast<CPropertyGrid*>(&window))
        return grid;
    for (CWnd* child : window.children())
        if (child->IsWindowVisible() || dynamic_cast<CPropertyGrid*>(child))
            if (CPropertyGrid* grid = gridIn(*child); grid && grid->IsWindowVisible())
                return grid;
    return nullptr;
}


std::string shown(const CPropertyGrid& grid, const std::string& name)
{
    const int row = gridRow(grid, name);
    return row < 0 ? std::string("<no row>") : grid.valueText(*grid.item(row), nullptr, 1000);
}

// Types a value into a row as the user does: a click on the value, the text, Enter.
void typeInto(kel::ui::HeadlessWindows& windows, CPropertyGrid& grid, const std::string& name, const std::string& text)
{
    windows.paintAll();
    const int row = gridRow(grid, name);
    ASSERT_GE(row, 0) << name;
    windows.click(grid, grid.item(row)->valueRect.CenterPoint());
    ASSERT_NE(grid.editor(), nullptr) << name;
    grid.editor()->SetWindowText("");
    windows.type(text);
    windows.keyPress(VK_RETURN);
}

std::string tipText(CPropertyGrid& grid)
{
    return grid.toolTip() && grid.toolTip()->isShown() ? grid.toolTip()->text() : std::string();
}

class PropertySheet : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset()
    {
        ScriptParameters::clear();
        ScriptObject::setLocale(0);
        ScriptObject::m_winwidth.clear();
        ScriptObject::m_winheight.clear();
        ScriptObject::s_lastRectKnown = false;
        CListCtrlEx::s_sortedDisplay = false;
        CListCtrlEx::s_colourScheme = 0;
        CListCtrlEx::s_useFileInSheets = false;
    }

    // A pit with its block model on a second page.
    static ScriptObject twoClasses()
    {
        ScriptObject sheet;
        sheet.setTitle("Pit optimisation");
        sheet.addClass("Pit", true);
        sheet.addProperty("Depth", "Depth", 120, "m", true, true);
        sheet.addProperty("Slope", "Slope", 45.0, "deg", true, true);
        sheet.addClass("Blocks", true);
        sheet.addProperty("Model", "Block model", "", true, false, true);
        sheet.addProperty("Price", "Price", 1234567, "", true, true);
        return sheet;
    }

    ScriptedWindows windows;
    ScriptedMessageBoxes boxes;
    ScriptedPrompts prompts;
};

} // namespace

TEST_F(PropertySheet, TwoClassesOpenAsASheetWithOnePagePerClass)
{
    ScriptObject sheet = twoClasses();
    ScriptObject::setLocale(1);
    sheet.addTranslation(1, "Blocks", "Blocs");
    windows->expectModal([&](CWnd& window) {
        auto* propertySheet = dynamic_cast<CListCtrlExSheet*>(&window);
        ASSERT_NE(propertySheet, nullptr);
        EXPECT_EQ(window.GetWindowText(), "Pit optimisation");
        CTabCtrl* tab = propertySheet->GetTabControl();
        ASSERT_EQ(tab->GetItemCount(), 2);
        EXPECT_EQ(tab->GetItemText(0), "Pit");
        EXPECT_EQ(tab->GetItemText(1), "Blocs");
        CPropertyGrid* grid = gridIn(*propertySheet->GetPage(0));
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(shown(*grid, "Depth"), "120 m");
        EXPECT_EQ(gridRow(*grid, "Model"), -1);
        propertySheet->SetActivePage(1);
        grid = gridIn(*propertySheet->GetPage(1));
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(gridRow(*grid, "Model"), 0);
        EXPECT_EQ(shown(*grid, "Price"), "1 234 567");
        windows->clickButton(window, IDOK);
    });
    EXPECT_TRUE(sheet.edit());
}

TEST_F(PropertySheet, AnObjectWithoutClassesOpensOneDialogUnderGeneral)
{
    ScriptObject sheet;
    sheet.setTitle("Options");
    sheet.addProperty("Hidden", "Hidden", 1, "", true, false);
    sheet.addProperty("Depth", "Depth", -1234567, "m", true, true);
    sheet.addProperty("Grade", "Grade", 12.5, "%", true, true);
    windows->expectModal([&](CWnd& window) {
        ASSERT_NE(dynamic_cast<CListCtrlExDialog*>(&window), nullptr);
        CPropertyGrid* grid = gridIn(window);
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->sections().size(), 1u);
        EXPECT_EQ(grid->sections()[0].name, "General");
        EXPECT_EQ(gridRow(*grid, "Depth"), 0);   // the hidden property has no row
        EXPECT_EQ(shown(*grid, "Depth"), "-1 234 567 m");
        EXPECT_EQ(shown(*grid, "Grade"), "12.5 %");
        EXPECT_EQ(dynamic_cast<CButton*>(window.GetDlgItem(1019))->GetCheck(), 0);
        windows->clickButton(window, IDCANCEL);
    });
    EXPECT_FALSE(sheet.edit());
}

TEST_F(PropertySheet, EditingANumberRunsTheRulesAndReachesTheObjectOnOk)
{
    ScriptObject sheet;
    sheet.setTitle("Volume");
    sheet.addProperty("Depth", "Depth", 10, "m", true, true);
    sheet.addProperty("Volume", "Volume", 0.0, "m3", true, true);
    sheet.addComputation("Volume", "Depth * 2.5");
    windows->expectModal([&](CWnd& window) {
        CPropertyGrid* grid = gridIn(window);
        ASSERT_NE(grid, nullptr);
        typeInto(*windows, *grid, "Depth", "1 234");
        EXPECT_EQ(shown(*grid, "Depth"), "1 234 m");
        EXPECT_EQ(shown(*grid, "Volume"), "3 085 m3");
        windows->clickButton(window, IDOK);
    });
    ASSERT_TRUE(sheet.edit());
    int depth = 0;
    double volume = 0;
    sheet.getProperty("Depth", &depth);
    sheet.getProperty("Volume", &volume);
    EXPECT_EQ(depth, 1234);
    EXPECT_DOUBLE_EQ(volume, 3085.0);
}

TEST_F(PropertySheet, OkWithARuleErrorShowsTheReportAndStaysOpen)
{
    for (const long locale : {0L, 1L, 2L}) {
        ScriptObject::setLocale(locale);
        ScriptObject sheet;
        sheet.setTitle("Pit");
        sheet.addProperty("UsePitBm", "Use a block model", true, true, -1, true);
        sheet.addProperty("PitBm", "Block model", "", true, false, true);
        sheet.addErrorConstraint("PitBm", "!UsePitBm || (UsePitBm && PitBm)", "You must select a block model");
        const char* expected[] = {"<b>There are errors</b><br>", "<b>Il y a des erreurs</b><br>", "<b>Hay errores</b><br>"};
        windows->expectModal([&](CWnd& window) {
            CPropertyGrid* grid = gridIn(window);
            ASSERT_NE(grid, nullptr);
            EXPECT_TRUE(grid->item(1)->errorMark);
            windows->clickButton(window, IDOK);
            auto& dialog = dynamic_cast<CListCtrlExDialog&>(window);
            EXPECT_FALSE(dialog.isEnded());
            EXPECT_EQ(tipText(*grid), expected[locale]);
            typeInto(*windows, *grid, "PitBm", "bm1");
            EXPECT_FALSE(grid->item(1)->errorMark);
            windows->clickButton(window, IDOK);
            EXPECT_TRUE(dialog.isEnded());
        });
        EXPECT_TRUE(sheet.edit());
    }
}

TEST_F(PropertySheet, SheetOkNamesThePagesWithErrors)
{
    ScriptObject sheet = twoClasses();
    sheet.addErrorConstraint("Depth", "Depth < 100", "Too deep");
    sheet.addErrorConstraint("Model", "Model", "You must select a block model");
    windows->expectModal([&](CWnd& window) {
        auto& propertySheet = dynamic_cast<CListCtrlExSheet&>(window);
        windows->clickButton(window, IDOK);
        EXPECT_FALSE(propertySheet.isEnded());
        CPropertyGrid* grid = gridIn(*propertySheet.GetPage(0));
        EXPECT_EQ(tipText(*grid), "<b>There are errors : </b><br>1) Pit<br>2) Blocks<br>");
        typeInto(*windows, *grid, "Depth", "50");
        propertySheet.SetActivePage(1);
        typeInto(*windows, *gridIn(*propertySheet.GetPage(1)), "Model", "bm");
        windows->clickButton(window, IDOK);
        EXPECT_TRUE(propertySheet.isEnded());
    });
    ASSERT_TRUE(sheet.edit());
    std::string model;
    sheet.getProperty("Model", &model);
    EXPECT_EQ(model, "bm");
}

TEST_F(PropertySheet, CancelLeavesTheObjectAndTheStoredSetAlone)
{
    ScriptObject sheet;
    sheet.setID("cancel-test", false);
    sheet.setTitle("Cancel");
    sheet.addProperty("Depth", "Depth", 10, "", true, true);
    windows->expectModal([&](CWnd& window) {
        typeInto(*windows, *gridIn(window), "Depth", "99");
        windows->clickButton(window, IDCANCEL);
    });
    EXPECT_FALSE(sheet.edit());
    int depth = 0;
    sheet.getProperty("Depth", &depth);
    EXPECT_EQ(depth, 10);
    EXPECT_TRUE(ScriptParameters::getAllLasts(false).empty());
}

TEST_F(PropertySheet, SaveAndLoadParameterSetsBetweenPasses)
{
    ScriptObject sheet;
    sheet.setID("sets-test", false);
    sheet.setTitle("Sets");
    sheet.addProperty("Depth", "Depth", 10, "", true, true);
    // Pass 1: a value typed and saved under a name.
    windows->expectModal([&](CWnd& window) {
        typeInto(*windows, *gridIn(window), "Depth", "77");
        windows->clickButton(window, 1011);
    });
    prompts.answer("Parameters name:", "deep");
    // Pass 2: the saved value shows; another one is typed, then the set is loaded.
    windows->expectModal([&](CWnd& window) {
        EXPECT_EQ(shown(*gridIn(window), "Depth"), "77");
        typeInto(*windows, *gridIn(window), "Depth", "5");
        windows->clickButton(window, 1012);
    });
    // The chooser of the sets: "deep" is chosen.
    windows->expectModal([&](CWnd& window) {
        EXPECT_NE(window.GetWindowText().find("Load"), std::string::npos);
        CPropertyGrid* grid = gridIn(window);
        ASSERT_NE(grid, nullptr);
        windows->paintAll();
        const CRect cell = grid->item(0)->valueRect;
        windows->click(*grid, CPoint(cell.left + 3, cell.top + 3));
        windows->clickButton(window, IDOK);
    });
    // Pass 3: the loaded set shows.
    windows->expectModal([&](CWnd& window) {
        EXPECT_EQ(shown(*gridIn(window), "Depth"), "77");
        windows->clickButton(window, IDOK);
    });
    EXPECT_TRUE(sheet.edit());
    int depth = 0;
    sheet.getProperty("Depth", &depth);
    EXPECT_EQ(depth, 77);
    EXPECT_EQ(ScriptParameters::getAllParams("sets-test", false).count("deep"), 1u);
}

TEST_F(PropertySheet, SaveAndLoadThroughAParameterFile)
{
    const auto path = std::filesystem::temp_directory_path() / "property_sheet_test.par";
    std::filesystem::remove(path);
    ScriptObject sheet;
    sheet.setTitle("Files");
    sheet.addProperty("Name", "Name", "first", true, false, true);
    windows->expectModal([&](CWnd& window) {
        windows->clickButton(window, 1019);   // File
        typeInto(*windows, *gridIn(window), "Name", "saved");
        windows->clickButton(window, 1011);
    });
    windows->expectFile(kel::ui::FileChoice{path.string(), 1});
    windows->expectModal([&](CWnd& window) {
        // A new dialog starts with File unticked.
        EXPECT_EQ(dynamic_cast<CButton*>(window.GetDlgItem(1019))->GetCheck(), 0);
        typeInto(*windows, *gridIn(window), "Name", "changed");
        windows->clickButton(window, 1019);
        windows->clickButton(window, 1012);
    });
    windows->expectFile(kel::ui::FileChoice{path.string(), 1});
    windows->expectModal([&](CWnd& window) {
        EXPECT_EQ(shown(*gridIn(window), "Name"), "saved");
        windows->clickButton(window, IDCANCEL);
    });
    EXPECT_FALSE(sheet.edit());
    ASSERT_EQ(windows->fileRequests().size(), 2u);
    EXPECT_FALSE(windows->fileRequests()[0].open);
    EXPECT_EQ(windows->fileRequests()[0].filter, "Parameters Files (*.par)|*.par||");
    EXPECT_TRUE(windows->fileRequests()[1].open);
    EXPECT_TRUE(std::filesystem::exists(path));
    std::filesystem::remove(path);
}

namespace {

// A sheet whose only class is a group of benches with a height each.
ScriptObject benchSheet(const std::vector<std::pair<std::string, int>>& benches)
{
    ScriptObject bench;
    bench.addCategory("Bench");
    bench.addProperty("Height", "Height", 10, "m", true, true);
    ScriptObject sheet;
    sheet.setTitle("Benches");
    sheet.addClass("Benches", true);
    sheet.addGroup("Benches", bench, true, true, true, true);
    for (const auto& [name, height] : benches) {
        ScriptObject element = bench;
        element.setTitle(name);
        element.setProperty("Height", height);
        sheet.addGroupElement(element, "Benches", name);
    }
    return sheet;
}

std::vector<std::string> boxTexts(CWnd& window)
{
    auto* box = dynamic_cast<CComboBox*>(window.GetDlgItem(1004));
    std::vector<std::string> texts;
    for (int i = 0; box && i < box->GetCount(); ++i)
        texts.push_back(box->GetLBText(i));
    return texts;
}

std::vector<std::string> titles(ScriptObject& sheet)
{
    std::vector<std::string> out;
    ScriptObject element;
    for (long i = 0; i < sheet.getGroupSize(std::string("Benches")); ++i)
        if (sheet.getGroup("Benches", i, &element))
            out.push_back(element.getTitle());
    return out;
}

} // namespace

TEST_F(PropertySheet, GroupElementsAreAddedDeletedAndReordered)
{
    ScriptObject sheet = benchSheet({{"A", 10}, {"B", 20}, {"C", 30}});
    windows->expectModal([&](CWnd& window) {
        auto& dialog = dynamic_cast<CListCtrlExDialog&>(window);
        EXPECT_EQ(boxTexts(window), (std::vector<std::string>{"A", "B", "C"}));
        EXPECT_EQ(window.GetDlgItem(1004)->GetWindowText(), "A");
        // Element C shown, its height changed.
        dynamic_cast<CComboBox*>(window.GetDlgItem(1004))->choose(2);
        EXPECT_EQ(shown(*gridIn(window), "Height"), "30 m");
        typeInto(*windows, *gridIn(window), "Height", "35");
        // Reorder A, B, C into C, A, B: "Up" twice on C.
        windows->expectModal([&](CWnd& order) {
            auto* list = dynamic_cast<CListBox*>(order.GetDlgItem(1000));
            ASSERT_NE(list, nullptr);
            list->SetCurSel(2);
            windows->clickButton(order, 1007);
            windows->clickButton(order, 1007);
            windows->clickButton(order, IDOK);
        });
        windows->clickButton(window, 1010);
        EXPECT_EQ(boxTexts(window), (std::vector<std::string>{"C", "A", "B"}));
        EXPECT_EQ(dialog.m_currentElement, 0);   // C stays shown
        // Add "D"; a second "D" is refused without a message.
        prompts.answer("", "D");
        windows->clickButton(window, 1008);
        prompts.answer("", "D");
        windows->clickButton(window, 1008);
        EXPECT_EQ(boxTexts(window), (std::vector<std::string>{"C", "A", "B", "D"}));
        // Delete A.
        dynamic_cast<CComboBox*>(window.GetDlgItem(1004))->choose(1);
        boxes.expect("Are you sure to delete \"A\"", kel::ui::ReplyYes);
        windows->clickButton(window, 1009);
        EXPECT_EQ(boxTexts(window), (std::vector<std::string>{"C", "B", "D"}));
        windows->clickButton(window, IDOK);
    });
    ASSERT_TRUE(sheet.edit());
    EXPECT_EQ(titles(sheet), (std::vector<std::string>{"C", "B", "D"}));
    ScriptObject c;
    ASSERT_TRUE(sheet.getGroup("Benches", 0, &c));
    int height = 0;
    c.getProperty("Height", &height);
    EXPECT_EQ(height, 35);
}

TEST_F(PropertySheet, DeletingTheLastElementEmptiesTheBox)
{
    ScriptObject sheet = benchSheet({{"Only", 5}});
    ASSERT_EQ(sheet.getPropertiesCount(), 1);
    windows->expectModal([&](CWnd& window) {
        boxes.expect("Are you sure to delete \"Only\"", kel::ui::ReplyYes);
        windows->clickButton(window, 1009);
        EXPECT_EQ(window.GetDlgItem(1004)->GetWindowText(), "");
        EXPECT_EQ(dynamic_cast<CListCtrlExDialog&>(window).m_currentElement, -1);
        windows->clickButton(window, IDOK);
    });
    ASSERT_TRUE(sheet.edit());
    EXPECT_TRUE(titles(sheet).empty());
}

TEST_F(PropertySheet, RenamingToAnotherElementsTitleIsIgnored)
{
    ScriptObject sheet = benchSheet({{"A", 1}, {"B", 2}});
    windows->expectModal([&](CWnd& window) {
        CWnd* box = window.GetDlgItem(1004);
        box->SetFocus();
        box->SetWindowText("");
        windows->type("B");
        EXPECT_EQ(boxTexts(window), (std::vector<std::string>{"A", "B"}));
        windows->type("X");
        EXPECT_EQ(boxTexts(window), (std::vector<std::string>{"BX", "B"}));
        windows->clickButton(window, IDOK);
    });
    ASSERT_TRUE(sheet.edit());
    EXPECT_EQ(titles(sheet), (std::vector<std::string>{"BX", "B"}));
}

TEST_F(PropertySheet, SecondEditOpensAtTheSizeTheFirstClosedWith)
{
    ScriptObject sheet;
    sheet.setID("size-test", true);
    sheet.setTitle("Size");
    sheet.addProperty("Depth", "Depth", 10, "", true, true);
    CRect closed;
    windows->expectModal([&](CWnd& window) {
        CRect r;
        window.GetWindowRect(&r);
        window.MoveWindow(CRect(r.left, r.top, r.left + 640, r.top + 480));
        windows->clickButton(window, IDOK);
    });
    windows->expectModal([&](CWnd& window) { window.GetWindowRect(&closed); windows->clickButton(window, IDOK); });
    sheet.edit();
    sheet.edit();
    EXPECT_EQ(closed.Width(), 640);
    EXPECT_EQ(closed.Height(), 480);
}
