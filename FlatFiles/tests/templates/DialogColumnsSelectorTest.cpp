#include "dialogs/DialogColumnsSelector.h"

#include "templates/KelUserFlatFile.h"

#include "DialogDriving.h"
#include "FlatFileTestSupport.h"
#include "TemplateTesting.h"

#include "kelui/MessageBoxCodes.h"
#include "kelui/MessageBoxTesting.h"
#include "kelui/WindowTesting.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using flatfiles::test::readFile;
using flatfiles::test::TempDir;
using kel::ui::test::ScriptedMessageBoxes;
using kel::ui::test::ScriptedWindows;
using namespace templates::test;

namespace {

using Strings = std::vector<std::string>;

constexpr int kSelectorLeftId = 1002;
constexpr int kSelectorRightId = 1003;
constexpr int kSelectorBackId = 1004;
constexpr int kSelectorOutputId = 1005;
constexpr int kSelectorUpId = 1006;
constexpr int kSelectorDownId = 1007;
constexpr int kSelectorDelimiterId = 1152;
constexpr int kSelectorTableId = 1009;
constexpr int kSelectorLengthId = 1013;
constexpr int kSelectorDecimalsId = 1014;
constexpr int kSelectorPositionId = 1015;

class ColumnsSelector : public ::testing::Test {
protected:
    void fill(int32_t fileType, Strings names, std::vector<int32_t> order, std::vector<int32_t> lengths,
              std::vector<int32_t> positions, std::vector<int32_t> types = {})
    {
        dialog.title = "Select columns to export";
        dialog.fileType = fileType;
        dialog.memberCount = static_cast<int32_t>(names.size());
        dialog.names = std::move(names);
        dialog.order = std::move(order);
        dialog.lengths = std::move(lengths);
        dialog.positions = std::move(positions);
        dialog.types = types.empty() ? std::vector<int32_t>(dialog.names.size(), 3) : std::move(types);
        dialog.decimals = std::vector<int32_t>(dialog.names.size(), 2);
    }
    intptr_t run(std::function<void(CWnd&)> play)
    {
        windows->expectModal([play](CWnd& window) { play(window); });
        return dialog.DoModal();
    }
    ScriptedWindows windows;
    DialogColumnsSelector dialog;
};

TEST_F(ColumnsSelector, OrderPlacesMembersAndTheRestGoesLeftSorted)
{
    fill(2, {"zeta", "alpha", "mid", "beta"}, {2, 0, -1, -1}, {1, 1, 1, 1}, {1, 1, 1, 1});
    const intptr_t result = run([this](CWnd& window) {
        EXPECT_EQ(window.GetWindowText(), "Select columns to export");
        EXPECT_EQ(entriesOf(window, kSelectorOutputId), (Strings{"mid", "zeta"}));
        EXPECT_EQ(entriesOf(window, kSelectorLeftId), (Strings{"alpha", "beta"}));
        for (int id : {kSelectorRightId, kSelectorBackId, kSelectorUpId, kSelectorDownId})
            EXPECT_FALSE(enabled(window, id)) << id;
        EXPECT_TRUE(visible(window, kSelectorDelimiterId));
        EXPECT_FALSE(visible(window, kSelectorTableId));
        EXPECT_FALSE(visible(window, kSelectorPositionId));
        windows->clickButton(window, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(dialog.order, (std::vector<int32_t>{2, 0, -1, -1}));
}

TEST_F(ColumnsSelector, OverlappingPositionsAreSentBackAndRefused)
{
    fill(1, {"A", "B", "C"}, {0, 1, 2}, {5, 4, 2}, {1, 3, 10});
    ScriptedMessageBoxes boxes;
    boxes.expect("Invalid positions.", kel::ui::ReplyOk);
    const intptr_t result = run([this](CWnd& window) {
        EXPECT_EQ(entriesOf(window, kSelectorOutputId), (Strings{"A", "B", "C"}));
        windows->clickButton(window, IDOK);
        EXPECT_EQ(entriesOf(window, kSelectorOutputId), (Strings{"A", "C"}));
        EXPECT_EQ(entriesOf(window, kSelectorLeftId), (Strings{"B"}));
        windows->clickButton(window, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].style & kel::ui::StyleIconMask, kel::ui::iconStyle(kel::ui::IC_WARNING));
    EXPECT_EQ(dialog.order, (std::vector<int32_t>{0, 2, -1}));
}

TEST_F(ColumnsSelector, MovingUpRenumbersFixedWidthPositionsWithTheSeparators)
{
    fill(1, {"A", "B"}, {0, 1}, {5, 3}, {1, 7});
    dialog.separatorCount = 1;
    run([this](CWnd& window) {
        selectEntries(window, kSelectorOutputId, {1});
        EXPECT_TRUE(enabled(window, kSelectorUpId));
        EXPECT_FALSE(enabled(window, kSelectorDownId));
        press(window, kSelectorUpId);
        EXPECT_EQ(entriesOf(window, kSelectorOutputId), (Strings{"B", "A"}));
        EXPECT_FALSE(enabled(window, kSelectorUpId));
        EXPECT_TRUE(enabled(window, kSelectorDownId));
        EXPECT_EQ(window.GetDlgItemText(kSelectorPositionId), "1") << "B shown at its new place";
        windows->clickButton(window, IDOK);
    });
    EXPECT_EQ(dialog.positions, (std::vector<int32_t>{5, 1}));
    EXPECT_EQ(dialog.order, (std::vector<int32_t>{1, 0}));
}

TEST_F(ColumnsSelector, DelimiterLettersStandForBlankAndTab)
{
    fill(2, {"A"}, {0}, {1}, {1});
    dialog.delimiter = ' ';
    run([this](CWnd& window) {
        EXPECT_EQ(window.GetDlgItemText(kSelectorDelimiterId), "S");
        typeInto(window, kSelectorDelimiterId, "t");
        windows->clickButton(window, IDOK);
    });
    EXPECT_EQ(dialog.delimiter, '\t');
}

TEST_F(ColumnsSelector, EmptyDelimiterKeepsTheDelimiter)
{
    fill(2, {"A"}, {0}, {1}, {1});
    dialog.delimiter = ';';
    run([this](CWnd& window) {
        typeInto(window, kSelectorDelimiterId, "");
        windows->clickButton(window, IDOK);
    });
    EXPECT_EQ(dialog.delimiter, ';');
}

TEST_F(ColumnsSelector, DecimalsOnlyForDoubles)
{
    fill(1, {"T", "L", "D"}, {0, 1, 2}, {4, 4, 6}, {1, 5, 9}, {1, 2, 3});
    dialog.decimals = {7, 8, 3};
    run([this](CWnd& window) {
        for (int index : {0, 1}) {
            selectEntries(window, kSelectorOutputId, {index});
            EXPECT_FALSE(enabled(window, kSelectorDecimalsId)) << index;
            EXPECT_EQ(window.GetDlgItemText(kSelectorDecimalsId), "0");
            EXPECT_TRUE(enabled(window, kSelectorLengthId));
        }
        selectEntries(window, kSelectorOutputId, {2});
        EXPECT_TRUE(enabled(window, kSelectorDecimalsId));
        EXPECT_EQ(window.GetDlgItemText(kSelectorDecimalsId), "3");
        EXPECT_EQ(window.GetDlgItemText(kSelectorLengthId), "6");
        EXPECT_EQ(window.GetDlgItemText(kSelectorPositionId), "9");
        typeInto(window, kSelectorDecimalsId, "5");
        typeInto(window, kSelectorLengthId, "7");
        selectEntries(window, kSelectorOutputId, {});
        EXPECT_FALSE(enabled(window, kSelectorBackId));
        EXPECT_FALSE(enabled(window, kSelectorLengthId));
        windows->clickButton(window, IDOK);
    });
    EXPECT_EQ(dialog.decimals, (std::vector<int32_t>{7, 8, 5}));
    EXPECT_EQ(dialog.lengths, (std::vector<int32_t>{4, 4, 7}));
}

TEST_F(ColumnsSelector, OutOfRangeNumbersAreRefused)
{
    fill(1, {"A"}, {0}, {4}, {1});
    ScriptedMessageBoxes boxes;
    boxes.expect("between 0 and 300", kel::ui::ReplyOk);
    run([this](CWnd& window) {
        selectEntries(window, kSelectorOutputId, {0});
        typeInto(window, kSelectorLengthId, "301");
        windows->clickButton(window, IDOK);
    });
    EXPECT_EQ(dialog.lengths, (std::vector<int32_t>{4}));
}

TEST_F(ColumnsSelector, MovedMembersAreSortedByTheirPositions)
{
    fill(1, {"A", "B", "C"}, {1, -1, -1}, {2, 2, 2}, {20, 10, 1});
    run([this](CWnd& window) {
        EXPECT_EQ(entriesOf(window, kSelectorOutputId), (Strings{"B"}));
        selectEntries(window, kSelectorLeftId, {0, 1});
        EXPECT_TRUE(enabled(window, kSelectorRightId));
        press(window, kSelectorRightId);
        EXPECT_EQ(entriesOf(window, kSelectorOutputId), (Strings{"C", "B", "A"}));
        EXPECT_TRUE(entriesOf(window, kSelectorLeftId).empty());
        EXPECT_FALSE(enabled(window, kSelectorRightId));
        EXPECT_FALSE(enabled(window, kSelectorBackId));
        windows->clickButton(window, IDOK);
    });
    EXPECT_EQ(dialog.order, (std::vector<int32_t>{2, 1, 0}));
}

TEST_F(ColumnsSelector, PositionTypedResortsTheOutput)
{
    fill(1, {"A", "B"}, {0, 1}, {2, 2}, {1, 5});
    run([this](CWnd& window) {
        selectEntries(window, kSelectorOutputId, {0});
        typeInto(window, kSelectorPositionId, "9");
        EXPECT_EQ(entriesOf(window, kSelectorOutputId), (Strings{"B", "A"}));
        EXPECT_TRUE(listOf(window, kSelectorOutputId).GetSel(1)) << "the moved member stays selected";
        windows->clickButton(window, IDOK);
    });
    EXPECT_EQ(dialog.positions, (std::vector<int32_t>{9, 5}));
    EXPECT_EQ(dialog.order, (std::vector<int32_t>{1, 0}));
}

TEST_F(ColumnsSelector, MovingBackAndEmptyOutputIgnoresOk)
{
    fill(2, {"A", "B"}, {0, 1}, {1, 1}, {1, 1});
    run([this](CWnd& window) {
        selectEntries(window, kSelectorOutputId, {0, 1});
        press(window, kSelectorBackId);
        EXPECT_TRUE(entriesOf(window, kSelectorOutputId).empty());
        EXPECT_EQ(entriesOf(window, kSelectorLeftId), (Strings{"A", "B"}));
        windows->clickButton(window, IDOK);
        EXPECT_FALSE(dialog.isEnded()) << "nothing to export: OK is ignored";
        selectEntries(window, kSelectorLeftId, {1});
        press(window, kSelectorRightId);
        windows->clickButton(window, IDOK);
    });
    EXPECT_EQ(dialog.order, (std::vector<int32_t>{1, -1}));
}

TEST_F(ColumnsSelector, ClickOnAnUnselectedEntrySelectsItAlone)
{
    fill(2, {"A", "B", "C"}, {0, 1, 2}, {1, 1, 1}, {1, 1, 1});
    run([this](CWnd& window) {
        selectEntries(window, kSelectorOutputId, {0, 1});
        // A window that selects one entry at a time only moves the current entry.
        listOf(window, kSelectorOutputId).setCurrentEntry(2);
        window.SendMessage(WM_COMMAND, MAKEWPARAM(kSelectorOutputId, LBN_SELCHANGE), 0);
        EXPECT_EQ(listOf(window, kSelectorOutputId).GetSelItems(), (std::vector<int>{2}));
        EXPECT_TRUE(enabled(window, kSelectorBackId));
        press(window, kSelectorBackId);
        EXPECT_EQ(entriesOf(window, kSelectorOutputId), (Strings{"A", "B"}));
        windows->clickButton(window, IDOK);
    });
    EXPECT_EQ(dialog.order, (std::vector<int32_t>{0, 1, -1}));
}

TEST_F(ColumnsSelector, TableNameCannotBeEmptied)
{
    fill(6, {"A"}, {0}, {1}, {1});
    dialog.tableName = "Collars";
    run([this](CWnd& window) {
        EXPECT_TRUE(visible(window, kSelectorTableId));
        typeInto(window, kSelectorTableId, "");
        EXPECT_EQ(window.GetDlgItemText(kSelectorTableId), "Collars");
        typeInto(window, kSelectorTableId, "Sheet2");
        windows->clickButton(window, IDOK);
    });
    EXPECT_EQ(dialog.tableName, "Sheet2");
}

// ---- The layout view -------------------------------------------------------------------------

std::string runXsltproc(const std::string& xsl, const std::string& xml)
{
    const std::string command = "xsltproc '" + xsl + "' '" + xml + "' 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return {};
    std::string out;
    char buffer[4096];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, read);
    ::pclose(pipe);
    return out;
}

TEST(ColumnsLayoutView, StylesheetListsEveryMemberByPosition)
{
    TempDir dir;
    KelUserFlatFile kuff;
    kuff.setMembers(std::vector<std::string>{"Hole", "From", "To", "Cu"}, {1, 3, 3, 3}, {0.0, 0.0, 0.0, -1.0});
    kuff.setFieldFormat(1, 12, 2);
    kuff.columnsPosition = {40, 1, 13, 25};
    kuff.setFullPath("/data/assay.csv");
    const std::string xml = DialogColumnsSelector::writeFormatView(kuff, dir.path()).string();
    EXPECT_EQ(kuff.getSerialMode(), 0) << "the template's mode is put back";

    const std::string xmlText = readFile(xml);
    EXPECT_EQ(xmlText.substr(0, xmlText.find('\n')),
              "<?xml-stylesheet type=\"text/xsl\" href=\"flatfile.xsl\"?>\r");
    EXPECT_NE(xmlText.find("<columnsNames_3>"), std::string::npos) << "the stream keeps its layout";

    const std::string xsl = readFile(dir / "flatfile.xsl");
    std::vector<std::string> lines;
    std::stringstream in(xsl);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 28u);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[32];
    std::snprintf(date, sizeof date, "%02d-%02d-%04d \r", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
    EXPECT_EQ(lines[6], date);

    const std::string html = runXsltproc(dir / "flatfile.xsl", xml);
    const std::vector<std::string> rows{"<td>From</td><td>1</td><td>12</td><td>2</td>",
                                        "<td>To</td><td>13</td><td>10</td><td>4</td>",
                                        "<td>Cu</td><td>25</td><td>10</td><td>4</td>",
                                        "<td>Hole</td><td>40</td><td>10</td><td>4</td>"};
    std::string flat;
    for (char c : html)
        if (c != '\n' && c != '\r')
            flat += c;
    size_t at = flat.find("assay.csv");
    ASSERT_NE(at, std::string::npos) << html;
    for (const std::string& row : rows) {
        const size_t found = flat.find(row, at);
        ASSERT_NE(found, std::string::npos) << row << " missing or out of order in\n" << html;
        at = found;
    }
    // A second use overwrites both files.
    kuff.setFullPath("/data/other.csv");
    DialogColumnsSelector::writeFormatView(kuff, dir.path());
    EXPECT_NE(readFile(xml).find("other.csv"), std::string::npos);
    EXPECT_EQ(readFile(xml).find("assay.csv"), std::string::npos);
}

} // namespace
