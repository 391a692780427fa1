#include "DialogColumnMatching.h"
#include "SciterDialogColumnMatching.h"

#include "ColumnMatchingTesting.h"

#include "controls/CPropertyGrid.h"
#include "kelui/HtmlView.h"
#include "kelui/WindowTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using kel::ui::HtmlElement;
using kel::ui::HtmlValue;
using kel::ui::HtmlView;
using kel::ui::test::ScriptedWindows;
using namespace columnmatching::test;

namespace {

using Strings = std::vector<std::string>;

// What overload 1 wrote back, with its answer.
struct FileRun {
    bool accepted = false;
    Strings matching;
    char delimiter = ',';
    bool firstLineIsTitle = true;
    Strings applicationSchema;
};

class ColumnMatchingDialog : public ::testing::Test {
protected:
    FileRun runFile(const std::string& path, const Strings& fields, bool useGiven, Strings given = {},
                    char delimiter = ',', bool firstLineIsTitle = true)
    {
        FileRun run;
        run.matching = std::move(given);
        run.delimiter = delimiter;
        run.firstLineIsTitle = firstLineIsTitle;
        run.accepted = dialog.showWindow("Import", fields, path, &useGiven, &run.matching, &run.delimiter,
                                         &run.firstLineIsTitle, 0, 0);
        run.applicationSchema = dialog.getApplicationSchema();
        return run;
    }

    // Plays the page with body, then presses the button of that id ("" leaves the window
    // to body).
    void expectPage(std::function<void(CWnd&, HtmlView&, HtmlElement)> body, std::string end = "Ok")
    {
        windows->expectModal([body = std::move(body), end](CWnd& window) {
            HtmlView& view = HtmlView::of(window);
            body(window, view, view.root());
            if (!end.empty())
                press(view, end);
        });
    }

    ScriptedWindows windows;
    DialogColumnMatching dialog;
};

// ---- Splitting a line ------------------------------------------------------------------

struct SplitCase {
    const char* name;
    std::string line;
    std::string separator;
    Strings fields;
};

class SplitFields : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitFields, CutsAtTheSeparator)
{
    EXPECT_EQ(SciterDialogColumnMatching::splitFields(GetParam().line, GetParam().separator), GetParam().fields);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SplitFields,
    ::testing::Values(SplitCase{"PiecesTrimmed", "a, b ,c", ",", {"a", "b", "c"}},
                      SplitCase{"EmptyMiddleField", "a,,b", ",", {"a", "", "b"}},
                      SplitCase{"EmptyLastField", "a,b,", ",", {"a", "b", ""}},
                      SplitCase{"LineEndTrimmed", "a,b\r\n", ",", {"a", "b"}},
                      SplitCase{"NoSeparator", "abc", ",", {"abc"}},
                      SplitCase{"EmptyLine", "", ",", {}},
                      SplitCase{"BlankLine", " \t\r\n", ",", {}},
                      SplitCase{"RunOfBlanksSeparatesOnce", "a   b  c", " ", {"a", "b", "c"}},
                      SplitCase{"RunOfTabsSeparatesOnce", "a\t\tb", "\t", {"a", "b"}},
                      SplitCase{"QuotesKept", "\"a\";\"b c\"", ";", {"\"a\"", "\"b c\""}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- One file --------------------------------------------------------------------------

TEST_F(ColumnMatchingDialog, RealHeaderAgainstASchemaGivesTheProposalOnOk)
{
    KelSchema schema;
    for (const char* name : {"HoleName", "FromDepth", "ToDepth", "Cu_pct", "Au_gt"})
        ASSERT_TRUE(schema.addField(name, -1.0, true, true, false, "", -1.0, 2, 6, false, 1.0));
    dialog.setSchema(&schema);
    const Strings fields{"HoleName", "FromDepth", "ToDepth", "Cu_pct", "Au_gt"};
    expectPage([&](CWnd& window, HtmlView&, HtmlElement root) {
        EXPECT_EQ(window.GetWindowText(), "Import");
        // The byte-order mark is not part of the first column's name.
        EXPECT_EQ(offeredColumns(root),
                  (Strings{"hole_ID", "depth_from", "depth_to", "Cu_pct", "Mo_pct", "Ag_ppm", "Au_ppm"}));
        EXPECT_EQ(shownFields(root), fields);
        EXPECT_EQ(shownMatching(root), (Strings{"hole_ID", "depth_from", "depth_to", "Cu_pct", "Au_ppm"}));
        EXPECT_TRUE(root.selectById("AddVariable"));
        CRect rect;
        window.GetWindowRect(&rect);
        EXPECT_EQ(rect.Width(), 1400);
        EXPECT_EQ(rect.Height(), 900);
    });
    const FileRun run = runFile(copperCreek("assay.csv").string(), fields, false);
    EXPECT_TRUE(run.accepted);
    EXPECT_EQ(run.matching, (Strings{"hole_ID", "depth_from", "depth_to", "Cu_pct", "Au_ppm"}));
    EXPECT_EQ(run.delimiter, ',');
    EXPECT_TRUE(run.firstLineIsTitle);
    EXPECT_EQ(run.applicationSchema, fields);
}

TEST_F(ColumnMatchingDialog, CoordinatesOfACollarFileMatchThroughSynonyms)
{
    expectPage([](CWnd&, HtmlView&, HtmlElement root) {
        EXPECT_EQ(shownMatching(root), (Strings{"hole_ID", "x", "y", "z", kNotUsed}));
    });
    const FileRun run =
        runFile(copperCreek("collar.csv").string(), {"HoleName", "Easting", "Northing", "Elevation", "Azimuth"}, false);
    EXPECT_TRUE(run.accepted);
    EXPECT_EQ(run.matching, (Strings{"hole_ID", "x", "y", "z", ""}));
}

TEST_F(ColumnMatchingDialog, QuotedNamesLoseTheirQuotesAndKeepTheirBlanks)
{
    expectPage([](CWnd&, HtmlView&, HtmlElement root) {
        EXPECT_EQ(offeredColumns(root), (Strings{"Sample ID", "X", "Y"}));
        EXPECT_EQ(shownMatching(root), (Strings{"Sample ID", "X", "Y"}));
    });
    const FileRun run = runFile(fixture("quoted_semicolon.txt").string(), {"Sample_ID", "X", "Y"}, false, {}, ';');
    EXPECT_EQ(run.matching, (Strings{"Sample ID", "X", "Y"}));
    EXPECT_EQ(run.delimiter, ';');
}

TEST_F(ColumnMatchingDialog, PreviewShowsTheLinesAndAFinalEmptyLine)
{
    expectPage([](CWnd&, HtmlView&, HtmlElement root) {
        HtmlElement preview = root.selectById("filePreview");
        ASSERT_TRUE(preview);
        ASSERT_EQ(preview.childrenCount(), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(preview.child(i).tag(), "br");
        EXPECT_EQ(preview.text(), "a,b,c1,2,34,5,6");
    });
    runFile(fixture("three_lines.csv").string(), {"a"}, false);
}

TEST_F(ColumnMatchingDialog, PreviewStopsAfterTenLines)
{
    expectPage([](CWnd&, HtmlView&, HtmlElement root) {
        HtmlElement preview = root.selectById("filePreview");
        EXPECT_EQ(preview.childrenCount(), 10);
        EXPECT_EQ(preview.text().find("line11"), std::string::npos);
        EXPECT_NE(preview.text().find("line10"), std::string::npos);
    });
    runFile(fixture("twelve_lines.txt").string(), {"line1"}, false);
}

TEST_F(ColumnMatchingDialog, FileHeaderIsShownAsTextNeverAsMarkup)
{
    const Strings names{"Hole<script>alert(1)</script>", "X & Y", "<img src=x onerror=alert(2)>", "Cu"};
    expectPage([&](CWnd&, HtmlView&, HtmlElement root) {
        HtmlElement preview = root.selectById("filePreview");
        ASSERT_EQ(preview.childrenCount(), 3);
        for (int i = 0; i < preview.childrenCount(); ++i)
            EXPECT_EQ(preview.child(i).tag(), "br");
        EXPECT_EQ(preview.text().substr(0, 29), "Hole<script>alert(1)</script>");
        for (const char* area : {"filePreview", "appSchema", "FileMatching"})
            for (const char* tag : {"script", "img"})
                EXPECT_FALSE(root.selectById(area).select(tag)) << area << " holds " << tag;
        EXPECT_EQ(offeredColumns(root), names);
        EXPECT_EQ(shownMatching(root), (Strings{names[1], names[3]}));
    });
    const FileRun run = runFile(fixture("hostile_header.csv").string(), {"X_Y", "Cu"}, false);
    EXPECT_EQ(run.matching, (Strings{"X & Y", "Cu"}));
}

TEST_F(ColumnMatchingDialog, MissingFileShowsEveryFieldNotUsed)
{
    expectPage([](CWnd&, HtmlView&, HtmlElement root) {
        EXPECT_EQ(root.selectById("filePreview").childrenCount(), 0);
        EXPECT_TRUE(offeredColumns(root).empty());
        EXPECT_EQ(shownMatching(root), (Strings{kNotUsed, kNotUsed}));
    });
    const FileRun run = runFile(fixture("no_such_file.csv").string(), {"X", "Y"}, false);
    EXPECT_EQ(run.matching, (Strings{"", ""}));
}

TEST_F(ColumnMatchingDialog, TitleLineOffMatchesByPositionUnderNumberedNames)
{
    expectPage([](CWnd&, HtmlView& view, HtmlElement root) {
        view.setChecked(root.selectById("UseLineTitle"), false);
        EXPECT_EQ(offeredColumns(root), (Strings{"Column1", "Column2", "Column3"}));
        EXPECT_EQ(shownMatching(root), (Strings{"Column1", "Column2", "Column3", kNotUsed, kNotUsed}));
    });
    const FileRun run = runFile(fixture("three_lines.csv").string(), {"c", "b", "a", "d", "e"}, false);
    EXPECT_TRUE(run.accepted);
    EXPECT_FALSE(run.firstLineIsTitle);
    EXPECT_EQ(run.matching, (Strings{"Column1", "Column2", "Column3", "", ""}));
}

TEST_F(ColumnMatchingDialog, TitleLineOffGivenByTheCallerStartsByPosition)
{
    expectPage([](CWnd&, HtmlView&, HtmlElement root) {
        EXPECT_FALSE(root.selectById("UseLineTitle").state() & kel::ui::HTML_STATE_CHECKED);
        EXPECT_EQ(shownMatching(root), (Strings{"Column1", "Column2"}));
    });
    const FileRun run = runFile(fixture("three_lines.csv").string(), {"c", "b"}, false, {}, ',', false);
    EXPECT_EQ(run.matching, (Strings{"Column1", "Column2"}));
}

TEST_F(ColumnMatchingDialog, GivenMatchingIsShownAndUnknownColumnsAreNotUsed)
{
    expectPage([](CWnd&, HtmlView&, HtmlElement root) {
        EXPECT_EQ(shownMatching(root), (Strings{"Northing", "Easting", kNotUsed, kNotUsed}));
    });
    const FileRun run = runFile(fixture("coordinates.csv").string(), {"Easting", "Northing", "Elevation", "Hole"},
                                true, {"Northing", "Easting", "Depth", "", "Hole"});
    EXPECT_EQ(run.matching, (Strings{"Northing", "Easting", "", ""}));
}

TEST_F(ColumnMatchingDialog, ChangingTheDelimiterRereadsAndProposes)
{
    expectPage([](CWnd&, HtmlView& view, HtmlElement root) {
        EXPECT_EQ(offeredColumns(root), (Strings{"hole;x;y"}));
        view.change(root.selectById("FieldDelimiter"), HtmlValue::fromString(";"));
        EXPECT_EQ(offeredColumns(root), (Strings{"hole", "x", "y"}));
        // The given matching is off: the rows are the proposal.
        EXPECT_EQ(shownMatching(root), (Strings{"x", "y", "hole"}));
    });
    const FileRun run = runFile(fixture("semicolon.csv").string(), {"Easting", "Northing", "Hole"}, true,
                                {"y", "x", "hole"});
    EXPECT_EQ(run.delimiter, ';');
    EXPECT_EQ(run.matching, (Strings{"x", "y", "hole"}));
}

TEST_F(ColumnMatchingDialog, EmptyDelimiterKeepsTheOldOneButProposesAnew)
{
    expectPage([](CWnd&, HtmlView& view, HtmlElement root) {
        EXPECT_EQ(shownMatching(root), (Strings{"y", "x", "hole"}));
        view.change(root.selectById("FieldDelimiter"), HtmlValue::fromString(""));
        EXPECT_EQ(offeredColumns(root), (Strings{"hole", "x", "y"}));
        EXPECT_EQ(shownMatching(root), (Strings{"x", "y", "hole"}));
    });
    const FileRun run = runFile(fixture("semicolon.csv").string(), {"Easting", "Northing", "Hole"}, true,
                                {"y", "x", "hole"}, ';');
    EXPECT_EQ(run.delimiter, ';');
    EXPECT_EQ(run.matching, (Strings{"x", "y", "hole"}));
}

TEST_F(ColumnMatchingDialog, ResetDropsTheGivenMatchingAndTheDrops)
{
    expectPage([](CWnd&, HtmlView& view, HtmlElement root) {
        EXPECT_EQ(shownMatching(root), (Strings{"Northing", "Easting"}));
        drop(view, "Application_0_3", "Matching_0_0");
        EXPECT_EQ(shownMatching(root), (Strings{"Hole", "Easting"}));
        press(view, "ResetMatching");
        EXPECT_EQ(shownMatching(root), (Strings{"Easting", "Northing"}));
    });
    const FileRun run = runFile(fixture("coordinates.csv").string(), {"X", "Y"}, true, {"Northing", "Easting"});
    EXPECT_EQ(run.matching, (Strings{"Easting", "Northing"}));
}

TEST_F(ColumnMatchingDialog, FirstLineSwitchKeepsTheGivenMatching)
{
    expectPage([](CWnd&, HtmlView& view, HtmlElement root) {
        HtmlElement title = root.selectById("UseLineTitle");
        view.setChecked(title, false);
        EXPECT_EQ(shownMatching(root), (Strings{"Column1", "Column2"}));
        view.setChecked(title, true);
        EXPECT_EQ(shownMatching(root), (Strings{"Northing", "Easting"}));
    });
    const FileRun run = runFile(fixture("coordinates.csv").string(), {"X", "Y"}, true, {"Northing", "Easting"});
    EXPECT_TRUE(run.firstLineIsTitle);
    EXPECT_EQ(run.matching, (Strings{"Northing", "Easting"}));
}

// ---- Drag and drop ---------------------------------------------------------------------

TEST_F(ColumnMatchingDialog, PageOffersDragSourcesAndDropTargets)
{
    expectPage([](CWnd&, HtmlView&, HtmlElement root) {
        for (const char* id : {"filePreview", "Header", "MainNavigation", "footer", "appSchema", "FileMatching"})
            EXPECT_TRUE(root.selectById(id)) << id;
        EXPECT_FALSE(root.selectById("NameList"));
        for (const char* id : {"Application_0_1", "Matching_0_1"}) {
            HtmlElement cell = root.selectById(id);
            ASSERT_TRUE(cell) << id;
            EXPECT_EQ(cell.attribute("onmousedragrequest").value_or(""), "test") << id;
            const std::string classes = cell.attribute("class").value_or("");
            EXPECT_NE(classes.find("draggable"), std::string::npos) << id;
            EXPECT_NE(classes.find("drop-target"), std::string::npos) << id;
        }
        HtmlElement field = root.selectById("Matching_1_1");
        EXPECT_FALSE(field.attribute("onmousedragrequest"));
        EXPECT_EQ(field.attribute("class").value_or(""), "drop-target");
    });
    runFile(fixture("coordinates.csv").string(), {"X", "Y"}, false);
}


TEST_F(ColumnMatchingDialog, ColumnDraggedFromTheListFeedsSeveralRows)
{
    // Rows: X, Y, Z, W; the list: Easting, Northing, Elevation, Hole.
    expectPage([](CWnd&, HtmlView& view, HtmlElement root) {
        EXPECT_EQ(shownMatching(root), (Strings{"Easting", "Northing", "Elevation", kNotUsed}));
        drop(view, "Application_0_0", "Matching_0_2");
        drop(view, "Application_0_0", "Matching_0_2");
        drop(view, "Application_0_0", "Matching_1_3");
        EXPECT_EQ(shownMatching(root), (Strings{"Easting", "Northing", "Easting", "Easting"}));
        EXPECT_EQ(offeredColumns(root), (Strings{"Easting", "Northing", "Elevation", "Hole"}));
    });
    const FileRun run = runFile(fixture("coordinates.csv").string(), {"X", "Y", "Z", "W"}, false);
    EXPECT_EQ(run.matching, (Strings{"Easting", "Northing", "Easting", "Easting"}));
}

struct DropCase {
    const char* name;
    std::string source;
    std::string target;
    Strings expected;
};

class ColumnMatchingDrop : public ColumnMatchingDialog, public ::testing::WithParamInterface<DropCase> {};

TEST_P(ColumnMatchingDrop, ChangesTheRowsInPlace)
{
    // Before every drop: Easting, Northing, Elevation, not used.
    const Strings expected = GetParam().expected;
    expectPage([&](CWnd&, HtmlView& view, HtmlElement root) {
        drop(view, GetParam().source, GetParam().target);
        Strings shown = expected;
        for (auto& entry : shown)
            if (entry.empty())
                entry = kNotUsed;
        EXPECT_EQ(shownMatching(root), shown);
    });
    const FileRun run = runFile(fixture("coordinates.csv").string(), {"X", "Y", "Z", "W"}, false);
    EXPECT_EQ(run.matching, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Drops, ColumnMatchingDrop,
    ::testing::Values(
        DropCase{"OntoItsOwnCell", "Matching_0_0", "Matching_0_0", {"Easting", "Northing", "Elevation", ""}},
        DropCase{"OntoItsOwnRow", "Matching_0_0", "Matching_1_0", {"Easting", "Northing", "Elevation", ""}},
        DropCase{"OutsideTheTables", "Matching_0_0", "", {"", "Northing", "Elevation", ""}},
        DropCase{"OntoTheList", "Matching_0_1", "Application_0_2", {"Easting", "", "Elevation", ""}},
        DropCase{"MovedReplacesNotSwaps", "Matching_0_0", "Matching_1_2", {"", "Northing", "Easting", ""}},
        DropCase{"NotUsedMovedClearsTheTarget", "Matching_0_3", "Matching_0_1", {"Easting", "", "Elevation", ""}},
        DropCase{"ListOntoRow", "Application_0_3", "Matching_0_1", {"Easting", "Hole", "Elevation", ""}},
        DropCase{"ListOntoList", "Application_0_3", "Application_0_1", {"Easting", "Northing", "Elevation", ""}},
        DropCase{"ListOutsideTheTables", "Application_0_3", "", {"Easting", "Northing", "Elevation", ""}},
        DropCase{"RowPastTheTable", "Application_0_3", "Matching_0_9", {"Easting", "Northing", "Elevation", ""}},
        DropCase{"SourcePastTheList", "Application_0_9", "Matching_0_1", {"Easting", "Northing", "Elevation", ""}},
        DropCase{"NoRowNumber", "Application_0_x", "Matching", {"Easting", "Northing", "Elevation", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ColumnMatchingDialog, DroppedNamesStayTextInTheCells)
{
    expectPage([](CWnd&, HtmlView& view, HtmlElement root) {
        drop(view, "Application_0_2", "Matching_0_0");
        EXPECT_FALSE(root.selectById("FileMatching").select("img"));
        drop(view, "Matching_0_0", "Matching_0_1");
        EXPECT_FALSE(root.selectById("FileMatching").select("img"));
        EXPECT_EQ(shownMatching(root)[1], "<img src=x onerror=alert(2)>");
    });
    const FileRun run = runFile(fixture("hostile_header.csv").string(), {"X_Y", "Cu"}, false);
    EXPECT_EQ(run.matching, (Strings{"", "<img src=x onerror=alert(2)>"}));
}

// ---- Ending ----------------------------------------------------------------------------

TEST_F(ColumnMatchingDialog, CancelStillWritesBackWhatWasShown)
{
    expectPage(
        [](CWnd&, HtmlView& view, HtmlElement root) {
            view.change(root.selectById("FieldDelimiter"), HtmlValue::fromString(";"));
            view.setChecked(root.selectById("UseLineTitle"), false);
        },
        "Cancel");
    const FileRun run = runFile(fixture("semicolon.csv").string(), {"Hole", "X", "Y", "Z"}, false);
    EXPECT_FALSE(run.accepted);
    EXPECT_EQ(run.delimiter, ';');
    EXPECT_FALSE(run.firstLineIsTitle);
    EXPECT_EQ(run.matching, (Strings{"Column1", "Column2", "Column3", ""}));
}

// How the user leaves the window, and what each overload answers.
enum class Leave { Ok, Cancel, CloseMessage, SystemClose };

struct LeaveCase {
    const char* name;
    Leave leave;
    bool accepted;
};

class ColumnMatchingLeave : public ColumnMatchingDialog, public ::testing::WithParamInterface<LeaveCase> {
protected:
    void expectLeave()
    {
        const Leave leave = GetParam().leave;
        windows->expectModal([leave](CWnd& window) {
            HtmlView& view = HtmlView::of(window);
            drop(view, "Application_0_3", "Matching_0_0");
            switch (leave) {
            case Leave::Ok: press(view, "Ok"); break;
            case Leave::Cancel: press(view, "Cancel"); break;
            case Leave::CloseMessage: window.SendMessage(WM_CLOSE); break;
            case Leave::SystemClose: window.SendMessage(WM_SYSCOMMAND, SC_CLOSE); break;
            }
        });
    }
};

TEST_P(ColumnMatchingLeave, FileOverloadAcceptsOnlyOk)
{
    expectLeave();
    const FileRun run = runFile(fixture("coordinates.csv").string(), {"X", "Y"}, false);
    EXPECT_EQ(run.accepted, GetParam().accepted);
    EXPECT_EQ(run.matching, (Strings{"Hole", "Northing"}));
}

TEST_P(ColumnMatchingLeave, ColumnListOverloadAcceptsOnlyOk)
{
    expectLeave();
    bool useGiven = false;
    Strings matching;
    const bool accepted = dialog.showWindow("Import", {"X", "Y"}, {"Easting", "Northing", "Elevation", "Hole"},
                                            "table", &useGiven, &matching, 0, 0);
    EXPECT_EQ(accepted, GetParam().accepted);
    EXPECT_EQ(matching, (Strings{"Hole", "Northing"}));
}

INSTANTIATE_TEST_SUITE_P(Ends, ColumnMatchingLeave,
                         ::testing::Values(LeaveCase{"Ok", Leave::Ok, true},
                                           LeaveCase{"Cancel", Leave::Cancel, false},
                                           LeaveCase{"CloseMessage", Leave::CloseMessage, false},
                                           LeaveCase{"SystemClose", Leave::SystemClose, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Column list -----------------------------------------------------------------------

TEST_F(ColumnMatchingDialog, ColumnListHidesTheFileControlsAndProposes)
{
    windows->expectModal([](CWnd& window) {
        HtmlView& view = HtmlView::of(window);
        HtmlElement root = view.root();
        HtmlElement delimiter = root.selectById("FieldDelimiter");
        HtmlElement title = root.selectById("UseLineTitle");
        ASSERT_TRUE(delimiter);
        ASSERT_TRUE(title);
        EXPECT_EQ(delimiter.attribute("type").value_or(""), "hidden");
        EXPECT_EQ(title.attribute("type").value_or(""), "hidden");
        EXPECT_TRUE(title.state() & kel::ui::HTML_STATE_CHECKED);
        EXPECT_EQ(root.selectById("filePreview").html(), "");
        EXPECT_FALSE(root.selectById("AddVariable"));
        EXPECT_EQ(offeredColumns(root), (Strings{"BHID", "Y_UTM", "X_UTM"}));
        EXPECT_EQ(shownMatching(root), (Strings{"BHID", "X_UTM", "Y_UTM"}));
        press(view, "Ok");
    });
    bool useGiven = false;
    Strings matching;
    const bool accepted = dialog.showWindow("Import", {"HoleName", "X", "Y"}, {"BHID", "Y_UTM", "X_UTM"}, "collars",
                                            &useGiven, &matching, 0, 0);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(matching, (Strings{"BHID", "X_UTM", "Y_UTM"}));
    EXPECT_EQ(dialog.getApplicationSchema(), (Strings{"HoleName", "X", "Y"}));
}

TEST_F(ColumnMatchingDialog, ColumnListShowsTheGivenMatching)
{
    expectPage([](CWnd&, HtmlView&, HtmlElement root) {
        EXPECT_EQ(shownMatching(root), (Strings{"Y_UTM", kNotUsed}));
    });
    bool useGiven = true;
    Strings matching{"Y_UTM", "Z"};
    EXPECT_TRUE(dialog.showWindow("Import", {"X", "Y"}, {"X_UTM", "Y_UTM"}, "collars", &useGiven, &matching, 0, 0));
    EXPECT_EQ(matching, (Strings{"Y_UTM", ""}));
}

// ---- Add Variable ----------------------------------------------------------------------

struct AddCase {
    const char* name;
    std::optional<std::string> variable;
    int type;
    bool added;
    int32_t valueType;  // KelValue type code: 2 long, 3 double, 4 text
};

class ColumnMatchingAddVariable : public ColumnMatchingDialog, public ::testing::WithParamInterface<AddCase> {};

TEST_P(ColumnMatchingAddVariable, AddsToTheSchemaAndTheRows)
{
    const AddCase& c = GetParam();
    KelSchema schema;
    schema.addField("Easting", -1.0, true, true, false, "", -1.0, 2, 6, false, 1.0);
    schema.addField("Northing", -1.0, true, true, false, "", -1.0, 2, 6, false, 1.0);
    schema.addField("Internal", -1.0, true, true, false, "", -1.0, 2, 6, false, 1.0);
    dialog.setSchema(&schema);
    // "Hole" is no schema field (kept first); "Internal" is not asked for (kept out).
    const Strings fields{"Hole", "Easting", "Northing"};
    Strings expectedFields = fields;
    if (c.added)
        expectedFields.push_back(*c.variable);
    windows->expectModal([&](CWnd& window) {
        HtmlView& view = HtmlView::of(window);
        answerAddVariable(windows, c.variable, c.type);
        press(view, "AddVariable");
        EXPECT_EQ(shownFields(view.root()), expectedFields);
        press(view, "Ok");
    });
    const FileRun run = runFile(fixture("coordinates.csv").string(), fields, false);
    EXPECT_TRUE(run.accepted);
    EXPECT_EQ(run.applicationSchema, expectedFields);
    EXPECT_EQ(run.matching.size(), expectedFields.size());
    EXPECT_EQ(schema.size(), c.added ? 4 : 3);
    if (c.added) {
        EXPECT_EQ(schema.getField(3).defaultValue.getType(), c.valueType);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Variables, ColumnMatchingAddVariable,
    ::testing::Values(AddCase{"Double", std::string("Elevation"), 0, true, 3},
                      AddCase{"Long", std::string("Zone"), 1, true, 2},
                      AddCase{"String", std::string("Rock"), 2, true, 4},
                      AddCase{"RefusedName", std::string("1 bad name"), 0, false, 0},
                      AddCase{"ExistingName", std::string("Easting"), 0, false, 0},
                      AddCase{"Cancelled", std::nullopt, 0, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ColumnMatchingDialog, NewVariableIsProposedAColumn)
{
    KelSchema schema;
    schema.addField("Easting", -1.0, true, true, false, "", -1.0, 2, 6, false, 1.0);
    dialog.setSchema(&schema);
    windows->expectModal([&](CWnd& window) {
        HtmlView& view = HtmlView::of(window);
        answerAddVariable(windows, std::string("Elevation"), 0);
        press(view, "AddVariable");
        EXPECT_EQ(shownMatching(view.root()), (Strings{"Easting", "Elevation"}));
        press(view, "Ok");
    });
    const FileRun run = runFile(fixture("coordinates.csv").string(), {"Easting"}, false);
    EXPECT_EQ(run.matching, (Strings{"Easting", "Elevation"}));
}

} // namespace
