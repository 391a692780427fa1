#include "DialogColumnMatching.h"

#include "ColumnMatchingTesting.h"

#include "controls/CPropertyGrid.h"
#include "kelui/HtmlView.h"
#include "kelui/WindowTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using kel::ui::HtmlElement;
using kel::ui::HtmlValue;
using kel::ui::HtmlView;
using kel::ui::test::ScriptedMessageBoxes;
using kel::ui::test::ScriptedWindows;
using namespace columnmatching::test;

namespace {

using Strings = std::vector<std::string>;
using TableLists = std::map<std::string, Strings>;
using TableProperties = std::map<std::string, ScriptObject>;

std::string property(ScriptObject& properties, const std::string& name)
{
    std::string value = "<absent>";
    properties.getProperty(name, &value);
    return value;
}

// The stored matching of a table, one entry per field.
Strings stored(TableProperties& properties, const std::string& table, const Strings& fields)
{
    Strings values;
    for (const auto& field : fields)
        values.push_back(property(properties[table], field));
    return values;
}

void clickTable(HtmlView& view, const std::string& table)
{
    EXPECT_TRUE(view.callNative("onTableRowClick", {HtmlValue::fromString(table)}));
}

std::string rowClass(const HtmlElement& root, const std::string& table)
{
    return root.selectById(table).attribute("class").value_or("<none>");
}

class ColumnMatchingTables : public ::testing::Test {
protected:
    // Overload 3 with a page played by body, left with the button end.
    bool runLists(TableProperties* properties, const TableLists& fields, const TableLists& columns,
                  std::function<void(HtmlView&, HtmlElement)> body, const std::string& end = "Ok")
    {
        windows->expectModal([body, end](CWnd& window) {
            HtmlView& view = HtmlView::of(window);
            body(view, view.root());
            if (end == "close")
                window.SendMessage(WM_CLOSE);
            else
                press(view, end);
        });
        return dialog.showWindow("Drill holes", properties, fields, columns, 0, 0);
    }

    ScriptedWindows windows;
    DialogColumnMatching dialog;
};

struct OrderCase {
    const char* name;
    Strings tables;
    Strings listed;
    std::string shownFirst;
};

class ColumnMatchingTableOrder : public ColumnMatchingTables, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(ColumnMatchingTableOrder, ListsTheKnownTablesFirst)
{
    TableLists fields;
    TableLists columns;
    for (const auto& table : GetParam().tables) {
        fields[table] = {"Field of " + table};
        columns[table] = {"Column of " + table};
    }
    TableProperties properties;
    EXPECT_TRUE(runLists(&properties, fields, columns, [&](HtmlView&, HtmlElement root) {
        EXPECT_EQ(columnTexts(root, "FileList", 0), GetParam().listed);
        EXPECT_EQ(shownFields(root), Strings{"Field of " + GetParam().shownFirst});
        EXPECT_EQ(rowClass(root, GetParam().shownFirst), "selectedElement");
        for (const auto& table : GetParam().tables)
            if (table != GetParam().shownFirst) {
                EXPECT_EQ(rowClass(root, table), "clickableElement") << table;
            }
    }));
}

INSTANTIATE_TEST_SUITE_P(
    Tables, ColumnMatchingTableOrder,
    ::testing::Values(
        OrderCase{"CollarsDeviationsAssays", {"Assays", "Collars", "Fixed/Deviations"},
                  {"Collars", "Fixed/Deviations", "Assays"}, "Collars"},
        OrderCase{"FixedCollarsFirst", {"Collars", "Fixed/Collars", "Deviations"},
                  {"Fixed/Collars", "Deviations", "Collars"}, "Fixed/Collars"},
        OrderCase{"BothLithologies", {"Lithology", "Fixed/Lithology", "Alpha"},
                  {"Fixed/Lithology", "Lithology", "Alpha"}, "Alpha"},
        OrderCase{"UnknownNamesInKeyOrder", {"b", "c", "a"}, {"a", "b", "c"}, "a"},
        // Only a lower-case "fixed/" is cut from the shown name.
        OrderCase{"LowerCaseFixedCut", {"fixed/Samples", "Zones"}, {"Zones", "Samples"}, "Zones"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ColumnMatchingTables, TableNamesAreTextInTheList)
{
    const std::string name = "<img src=x onerror=alert(1)>'\"";
    TableProperties properties;
    EXPECT_TRUE(runLists(&properties, {{name, {"X"}}}, {{name, {"Easting"}}}, [&](HtmlView& view, HtmlElement root) {
        EXPECT_FALSE(root.selectById("NameList").select("img"));
        EXPECT_EQ(columnTexts(root, "FileList", 0), Strings{name});
        EXPECT_EQ(rowClass(root, name), "selectedElement");
        clickTable(view, name);
        EXPECT_EQ(shownMatching(root), Strings{"Easting"});
    }));
    EXPECT_EQ(property(properties[name], "X"), "Easting");
}

TEST_F(ColumnMatchingTables, SwitchingSavesDropsAndOkHandsBackEveryTable)
{
    const TableLists fields{{"Collars", {"HoleName", "X", "Y"}}, {"Assays", {"HoleName", "Au"}}};
    const TableLists columns{{"Collars", {"BHID", "XC", "YC", "Zone"}}, {"Assays", {"hole", "au_ppm"}}};
    TableProperties properties;
    EXPECT_TRUE(runLists(&properties, fields, columns, [&](HtmlView& view, HtmlElement root) {
        EXPECT_EQ(shownMatching(root), (Strings{"BHID", "XC", "YC"}));
        drop(view, "Application_0_3", "Matching_0_2");
        clickTable(view, "Assays");
        EXPECT_EQ(rowClass(root, "Assays"), "selectedElement");
        EXPECT_EQ(rowClass(root, "Collars"), "clickableElement");
        EXPECT_EQ(offeredColumns(root), (Strings{"hole", "au_ppm"}));
        EXPECT_EQ(shownFields(root), (Strings{"HoleName", "Au"}));
        EXPECT_EQ(shownMatching(root), (Strings{"hole", kNotUsed}));
        drop(view, "Application_0_1", "Matching_0_1");
        clickTable(view, "Collars");
        EXPECT_EQ(shownMatching(root), (Strings{"BHID", "XC", "Zone"}));
        // The table on show saves and reloads itself.
        drop(view, "Matching_0_0", "");
        clickTable(view, "Collars");
        EXPECT_EQ(shownMatching(root), (Strings{kNotUsed, "XC", "Zone"}));
        // A name that is no table changes nothing.
        clickTable(view, "Surveys");
        EXPECT_EQ(shownFields(root), (Strings{"HoleName", "X", "Y"}));
    }));
    EXPECT_EQ(stored(properties, "Collars", fields.at("Collars")), (Strings{"", "XC", "Zone"}));
    EXPECT_EQ(stored(properties, "Assays", fields.at("Assays")), (Strings{"hole", "au_ppm"}));
    EXPECT_EQ(dialog.getApplicationSchema(), fields.at("Collars"));
}

TEST_F(ColumnMatchingTables, StoredMatchingIsShownAndMissingPropertiesAreEmpty)
{
    TableProperties properties;
    properties["Collars"].addProperty("X", "X", "YC", true, false, true);
    properties["Collars"].addProperty("Other", "Other", "BHID", true, false, true);
    const TableLists fields{{"Collars", {"HoleName", "X", "Y"}}, {"Assays", {"HoleName", "Au"}}};
    const TableLists columns{{"Collars", {"BHID", "XC", "YC"}}, {"Assays", {"hole", "au"}}};
    EXPECT_TRUE(runLists(&properties, fields, columns, [&](HtmlView& view, HtmlElement root) {
        // HoleName and Y have no stored value: not used, no proposal.
        EXPECT_EQ(shownMatching(root), (Strings{kNotUsed, "YC", kNotUsed}));
        // Nothing stored for Assays: proposed.
        clickTable(view, "Assays");
        EXPECT_EQ(shownMatching(root), (Strings{"hole", "au"}));
    }));
    EXPECT_EQ(stored(properties, "Collars", {"HoleName", "X", "Y", "Other"}), (Strings{"", "YC", "", "BHID"}));
}

TEST_F(ColumnMatchingTables, ResetProposesForTheTableOnShow)
{
    TableProperties properties;
    properties["Collars"].addProperty("X", "X", "YC", true, false, true);
    EXPECT_TRUE(runLists(&properties, {{"Collars", {"X", "Y"}}}, {{"Collars", {"XC", "YC"}}},
                         [&](HtmlView& view, HtmlElement root) {
                             EXPECT_EQ(shownMatching(root), (Strings{"YC", kNotUsed}));
                             press(view, "ResetMatching");
                             EXPECT_EQ(shownMatching(root), (Strings{"XC", "YC"}));
                         }));
    EXPECT_EQ(stored(properties, "Collars", {"X", "Y"}), (Strings{"XC", "YC"}));
}

struct EndCase {
    const char* name;
    std::string end;
};

class ColumnMatchingTablesEnd : public ColumnMatchingTables, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ColumnMatchingTablesEnd, ListsOverloadHandsBackNothing)
{
    TableProperties properties;
    properties["Collars"].addProperty("X", "X", "before", true, false, true);
    EXPECT_FALSE(runLists(&properties, {{"Collars", {"X"}}}, {{"Collars", {"XC"}}},
                          [](HtmlView& view, HtmlElement) { drop(view, "Application_0_0", "Matching_0_0"); },
                          GetParam().end));
    ASSERT_EQ(properties.size(), 1u);
    EXPECT_EQ(property(properties["Collars"], "X"), "before");
}

TEST_P(ColumnMatchingTablesEnd, FilesOverloadHandsBackNothing)
{
    windows->expectModal([end = GetParam().end](CWnd& window) {
        HtmlView& view = HtmlView::of(window);
        view.change(view.root().selectById("FieldDelimiter"), HtmlValue::fromString(";"));
        clickTable(view, "Collars");
        if (end == "close")
            window.SendMessage(WM_CLOSE);
        else
            press(view, end);
    });
    std::map<std::string, bool> useGiven{{"Collars", false}};
    std::map<std::string, char> delimiters{{"Collars", ','}};
    std::map<std::string, bool> titles{{"Collars", true}};
    TableProperties properties;
    EXPECT_FALSE(dialog.showWindow("Drill holes", {{"Collars", copperCreek("collar.csv").string()}}, &useGiven,
                                   &properties, {{"Collars", {"X"}}}, &delimiters, &titles, 0, 0));
    EXPECT_TRUE(properties.empty());
    EXPECT_EQ(delimiters, (std::map<std::string, char>{{"Collars", ','}}));
    EXPECT_EQ(useGiven, (std::map<std::string, bool>{{"Collars", false}}));
}

INSTANTIATE_TEST_SUITE_P(Ends, ColumnMatchingTablesEnd,
                         ::testing::Values(EndCase{"Cancel", "Cancel"}, EndCase{"Close", "close"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ColumnMatchingTables, FilesOverloadKeepsEachTablesDelimiterAndTitleFlag)
{
    const std::string collars = copperCreek("collar.csv").string();
    const std::string surveys = fixture("semicolon.csv").string();
    windows->expectModal([&](CWnd& window) {
        HtmlView& view = HtmlView::of(window);
        HtmlElement root = view.root();
        // Collars first, read with its own delimiter.
        EXPECT_EQ(root.selectById("FieldDelimiter").value().toString(), ",");
        EXPECT_TRUE(root.selectById("UseLineTitle").state() & kel::ui::HTML_STATE_CHECKED);
        EXPECT_EQ(root.selectById("filePreview").text().substr(0, 13), "hole_ID,x,y,z");
        EXPECT_EQ(shownMatching(root), (Strings{"hole_ID", "x", "y"}));

        clickTable(view, "Surveys");
        EXPECT_EQ(root.selectById("FieldDelimiter").value().toString(), ";");
        EXPECT_FALSE(root.selectById("UseLineTitle").state() & kel::ui::HTML_STATE_CHECKED);
        EXPECT_EQ(offeredColumns(root), (Strings{"Column1", "Column2", "Column3"}));
        EXPECT_EQ(shownMatching(root), (Strings{"Column1", "Column2"}));
        // The stored matching names the numbered columns, which are gone now.
        view.setChecked(root.selectById("UseLineTitle"), true);
        EXPECT_EQ(offeredColumns(root), (Strings{"hole", "x", "y"}));
        EXPECT_EQ(shownMatching(root), (Strings{kNotUsed, kNotUsed}));
        press(view, "ResetMatching");
        EXPECT_EQ(shownMatching(root), (Strings{"hole", "x"}));

        clickTable(view, "Collars");
        EXPECT_EQ(root.selectById("FieldDelimiter").value().toString(), ",");
        EXPECT_TRUE(root.selectById("UseLineTitle").state() & kel::ui::HTML_STATE_CHECKED);
        press(view, "Ok");
    });
    std::map<std::string, bool> useGiven{{"Collars", false}, {"Surveys", false}};
    std::map<std::string, char> delimiters{{"Collars", ','}, {"Surveys", ';'}};
    std::map<std::string, bool> titles{{"Collars", true}, {"Surveys", false}};
    TableProperties properties;
    const TableLists fields{{"Collars", {"HoleName", "X", "Y"}}, {"Surveys", {"Hole", "Easting"}}};
    ASSERT_TRUE(dialog.showWindow("Drill holes", {{"Collars", collars}, {"Surveys", surveys}}, &useGiven,
                                  &properties, fields, &delimiters, &titles, 0, 0));
    EXPECT_EQ(stored(properties, "Collars", fields.at("Collars")), (Strings{"hole_ID", "x", "y"}));
    EXPECT_EQ(stored(properties, "Surveys", fields.at("Surveys")), (Strings{"hole", "x"}));
    EXPECT_EQ(delimiters, (std::map<std::string, char>{{"Collars", ','}, {"Surveys", ';'}}));
    EXPECT_EQ(titles, (std::map<std::string, bool>{{"Collars", true}, {"Surveys", true}}));
    // Surveys was left after a reset: a proposal.
    EXPECT_FALSE(useGiven.at("Surveys"));
}

TEST_F(ColumnMatchingTables, FilesOverloadWithAMissingFileReportsItAndShowsNothing)
{
    const std::string missing = fixture("no_such_assays.csv").string();
    ScriptedMessageBoxes boxes;
    boxes.expect(missing + " could not be opened", IDOK);
    std::map<std::string, bool> useGiven;
    std::map<std::string, char> delimiters;
    std::map<std::string, bool> titles;
    TableProperties properties;
    EXPECT_FALSE(dialog.showWindow("Drill holes",
                                   {{"Collars", copperCreek("collar.csv").string()},
                                    {"Assays", missing},
                                    {"Surveys", copperCreek("survey.csv").string()}},
                                   &useGiven, &properties, {{"Collars", {"X"}}, {"Assays", {"Au"}}, {"Surveys", {"Dip"}}},
                                   &delimiters, &titles, 0, 0));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(properties.empty());
    EXPECT_TRUE(delimiters.empty());
}

TEST_F(ColumnMatchingTables, AddVariableTakesTheFieldsOfTheTablesSchema)
{
    std::map<std::string, KelSchema> schemas;
    schemas["Collars"].addField("Easting", -1.0, true, true, false, "", -1.0, 2, 6, false, 1.0);
    schemas["Collars"].addField("Northing", -1.0, true, true, false, "", -1.0, 2, 6, false, 1.0);
    dialog.setSchema(&schemas);
    TableProperties properties;
    const TableLists fields{{"Collars", {"Easting", "Northing"}}, {"Assays", {"Au"}}};
    const TableLists columns{{"Collars", {"XC", "YC", "ZC"}}, {"Assays", {"au"}}};
    windows->expectModal([&](CWnd& window) {
        HtmlView& view = HtmlView::of(window);
        HtmlElement root = view.root();
        ASSERT_TRUE(root.selectById("AddVariable"));
        drop(view, "Application_0_2", "Matching_0_1");
        answerAddVariable(windows, std::string("Elevation"), 0);
        press(view, "AddVariable");
        EXPECT_EQ(shownFields(root), (Strings{"Easting", "Northing", "Elevation"}));
        // The drop made before is kept: the table was saved before it was shown again.
        EXPECT_EQ(shownMatching(root), (Strings{"XC", "ZC", kNotUsed}));
        press(view, "Ok");
    });
    ASSERT_TRUE(dialog.showWindow("Drill holes", &properties, fields, columns, 0, 0));
    EXPECT_EQ(schemas["Collars"].size(), 3);
    EXPECT_EQ(stored(properties, "Collars", {"Easting", "Northing", "Elevation"}), (Strings{"XC", "ZC", ""}));
    EXPECT_EQ(dialog.getApplicationSchema(), (Strings{"Easting", "Northing", "Elevation"}));
}

} // namespace
