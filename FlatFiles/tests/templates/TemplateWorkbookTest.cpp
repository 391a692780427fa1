// Templates over Excel workbooks and Access databases.
#include "templates/KelUserFlatFile.h"

#include "FlatFileTestSupport.h"
#include "TemplateTesting.h"

#include "kelui/MessageBoxCodes.h"
#include "kelui/MessageBoxTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using flatfiles::test::TempDir;
using kel::ui::test::ScriptedMessageBoxes;
using namespace templates::test;

namespace {

// Writes two records of a, b, c into the sheet DATA of a workbook.
void writeWorkbook(const std::string& path, int32_t tableType)
{
    KelUserFlatFile out;
    setThree(out);
    out.setFileType(6);
    out.tableType = tableType;
    out.setOutputColumns({"a", "b", "c"}, {1, 2, 3}, {0, 0, 2}, {10, 10, 10}, {1, 11, 21});
    out.setFullPath(path);
    ASSERT_TRUE(out.openForWriting());
    out.putString("first");
    out.putLong(7);
    out.putDouble(1.25);
    out.writeLine();
    out.putString("second");
    out.putLong(-3);
    out.putDouble(0.5);
    out.writeLine();
    ASSERT_FALSE(out.inError()) << out.getError();
    out.close();
}

TEST(WorkbookTemplate, SheetWrittenUnderTheTableNameReadsBackAsAWorksheet)
{
    TempDir dir;
    // Writing uses the table name as it stands, whatever its kind.
    writeWorkbook(dir / "out.xlsx", 1);
    KelUserFlatFile in;
    setThree(in);
    in.setFileType(6);
    in.tableType = 0;
    in.setFullPath(dir / "out.xlsx");
    ASSERT_TRUE(in.openForReading());
    ASSERT_TRUE(in.readLine());
    EXPECT_EQ(in.getStringValue(), "first");
    EXPECT_EQ(in.getLong(-999), 7);
    EXPECT_DOUBLE_EQ(in.getDouble(-999), 1.25);
    ASSERT_TRUE(in.readLine());
    EXPECT_EQ(in.getStringValue(), "second");
    EXPECT_EQ(in.getLong(-999), -3);
    EXPECT_DOUBLE_EQ(in.getDouble(-999), 0.5);
    EXPECT_FALSE(in.readLine());
}

TEST(WorkbookTemplate, ColumnsMatchedByNameThroughThePeers)
{
    TempDir dir;
    writeWorkbook(dir / "out.xlsx", 0);
    KelUserFlatFile in;
    in.setMembers(std::vector<std::string>{"value", "label", "missing"}, {3, 1, 3}, {0.0, 0.0, -5.0});
    in.setFileType(6);
    in.loadtype = 1;
    in.columnsNamesPeers = {"c", "a", ""};
    in.setFullPath(dir / "out.xlsx");
    ASSERT_TRUE(in.openForReading());
    ASSERT_TRUE(in.readLine());
    EXPECT_DOUBLE_EQ(in.getDouble(-999), 1.25);
    EXPECT_EQ(in.getStringValue(), "first");
    EXPECT_DOUBLE_EQ(in.getDouble(-999), -5.0);
}

TEST(WorkbookTemplate, NamedRangeKindUsesTheNameUnchanged)
{
    TempDir dir;
    writeWorkbook(dir / "out.xlsx", 0);
    KelUserFlatFile in;
    setThree(in);
    in.setFileType(6);
    in.tableType = 1;
    in.setFullPath(dir / "out.xlsx");
    ScriptedMessageBoxes boxes;
    boxes.expect({"Unable to open", kel::ui::ReplyOk, "Error"});
    EXPECT_FALSE(in.openForReading()) << "the workbook has a sheet DATA, no range of that name";
}

TEST(AccessTemplate, MissingDatabaseShowsTheReadersText)
{
    TempDir dir;
    KelUserFlatFile in;
    setThree(in);
    in.setFileType(3);
    in.setFullPath(dir / "absent.mdb");
    ScriptedMessageBoxes boxes;
    boxes.expect({"Unable to open file: \"" + (dir / "absent.mdb") + "\"", kel::ui::ReplyOk, "Error"});
    EXPECT_FALSE(in.openForReading());
}

} // namespace
