#include "templates/KelUserFlatFile.h"

#include "FlatFileTestSupport.h"
#include "TemplateTesting.h"

#include "kelplat/Shell.h"
#include "kelui/MessageBoxCodes.h"
#include "kelui/MessageBoxTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

using flatfiles::test::readFile;
using flatfiles::test::TempDir;
using flatfiles::test::writeFile;
using kel::ui::test::ScriptedMessageBoxes;
using namespace templates::test;

namespace {

// ---- Settings of a new template and of setMembers --------------------------------------------

TEST(UserFlatFileTemplate, NewTemplateHoldsTheDocumentedSettings)
{
    KelUserFlatFile kuff;
    EXPECT_EQ(kuff.getFileType(), 2);
    EXPECT_EQ(kuff.delimiter, ',');
    EXPECT_EQ(kuff.tableName, "DATA");
    EXPECT_EQ(kuff.tableType, 0);
    EXPECT_EQ(kuff.loadtype, 0);
    EXPECT_FALSE(kuff.header);
    EXPECT_TRUE(kuff.firstLineContainsHeader);
    EXPECT_EQ(formatOf(kuff), (std::vector<int32_t>{4, 10, 10, 10, 0}));
    EXPECT_EQ(kuff.size, 0);
    EXPECT_EQ(kuff.nbFields, 0);
    EXPECT_FALSE(kuff.hasMembers());
}

TEST(UserFlatFileTemplate, SetMembersGivesWidthsByTypeAndRunningPositions)
{
    KelUserFlatFile kuff;
    kuff.delimiter = ';';
    kuff.tableName = "Other";
    setThree(kuff);
    EXPECT_EQ(kuff.columnsLength, (std::vector<int32_t>{10, 10, 10}));
    EXPECT_EQ(kuff.columnsPosition, (std::vector<int32_t>{1, 11, 21}));
    EXPECT_EQ(kuff.columnsPrecision, (std::vector<int32_t>{4, 4, 4}));
    EXPECT_EQ(kuff.perm, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(kuff.columnsNamesPeers, (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(kuff.delimiter, ',');
    EXPECT_EQ(kuff.tableName, "DATA");

    kuff.setFormat(-1, -1, -1, -1, 2);
    EXPECT_EQ(kuff.columnsPosition, (std::vector<int32_t>{1, 11, 21})) << "existing members keep their layout";
    ASSERT_TRUE(kuff.setFieldFormat(0, 5, 1));
    EXPECT_EQ(kuff.columnsPosition, (std::vector<int32_t>{1, 8, 20}));
    EXPECT_EQ(kuff.columnsPrecision[0], 1);
    EXPECT_FALSE(kuff.setFieldFormat(3, 9, 9));
    EXPECT_EQ(kuff.columnsLength, (std::vector<int32_t>{5, 10, 10}));
}

TEST(UserFlatFileTemplate, WidthsFollowTheFormatNumbersOfEachType)
{
    KelUserFlatFile kuff;
    kuff.setFormat(2, 12, 6, 20, 1);
    setThree(kuff);
    EXPECT_EQ(kuff.columnsLength, (std::vector<int32_t>{20, 6, 12}));
    EXPECT_EQ(kuff.columnsPosition, (std::vector<int32_t>{1, 22, 29}));
    EXPECT_EQ(kuff.columnsPrecision, (std::vector<int32_t>{2, 2, 2}));
}

TEST(UserFlatFileTemplate, FormatOfMinusOnesChangesNothing)
{
    KelUserFlatFile kuff;
    kuff.setFormat(1, 2, 3, 4, 5);
    kuff.setFormat(-1, -1, -1, -1, -1);
    EXPECT_EQ(formatOf(kuff), (std::vector<int32_t>{1, 2, 3, 4, 5}));
}

TEST(UserFlatFileTemplate, SameMembersKeepPeersAndOutputColumns)
{
    KelUserFlatFile kuff;
    setThree(kuff);
    kuff.columnsNamesPeers[1] = "col_b";
    kuff.perm = {2, 0, -1};
    kuff.setOutputColumns({"c", "a"}, {3, 1}, {2, 0}, {8, 4}, {1, 9});
    setThree(kuff);
    EXPECT_EQ(kuff.columnsNamesPeers[1], "col_b");
    EXPECT_EQ(kuff.perm, (std::vector<int32_t>{2, 0, -1}));
    EXPECT_EQ(kuff.nbFields, 2);

    kuff.setMembers(std::vector<std::string>{"a", "b", "c"}, {1, 2, 3}, {0.0, -99.0, -1.0});
    EXPECT_EQ(kuff.columnsNamesPeers[1], "");
    EXPECT_EQ(kuff.perm, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(kuff.nbFields, 0);
    EXPECT_DOUBLE_EQ(kuff.defaultValues[2], -1.0);
}

TEST(UserFlatFileTemplate, MemberInfoOfTheFirstMemberOfThatName)
{
    KelUserFlatFile kuff;
    kuff.setMembers(std::vector<std::string>{"x", "y", "x"}, {3, 2, 1}, {1.5, 2.0, 3.0});
    int32_t type = 0;
    double value = 0.0;
    kuff.getMemberInfo("x", &type, &value);
    EXPECT_EQ(type, 3);
    EXPECT_DOUBLE_EQ(value, 1.5);
    type = 77;
    value = 7.0;
    kuff.getMemberInfo("none", &type, &value);
    EXPECT_EQ(type, 77);
    EXPECT_DOUBLE_EQ(value, 7.0);

    std::vector<std::string> peers{"kept"};
    std::vector<std::string> names;
    kuff.columnsNamesPeers[1] = "Y";
    kuff.getColumns(&peers, &names);
    EXPECT_EQ(peers, (std::vector<std::string>{"kept", "", "Y", ""}));
    EXPECT_EQ(names, (std::vector<std::string>{"x", "y", "x"}));
}

TEST(UserFlatFileTemplate, CopyOwnsItsTablesAndOpensNothing)
{
    TempDir dir;
    KelUserFlatFile kuff;
    setThreeOver(kuff, dir / "in.csv", "1,2,3\r\n");
    ASSERT_TRUE(kuff.openForReading());
    KelUserFlatFile copy(kuff);
    copy.columnsNames[0] = "changed";
    EXPECT_EQ(kuff.columnsNames[0], "a");
    EXPECT_EQ(copy.getFullPath(), dir / "in.csv");
    EXPECT_FALSE(copy.readLine()) << "a copy has no open reader";
    EXPECT_EQ(copy.readSideErrorText(), "Unable to read line.");
    EXPECT_TRUE(kuff.readLine());
}

// ---- Paths ----------------------------------------------------------------------------------

struct PathCase {
    const char* name;
    std::string path;
    std::string folder;
    std::string file;
    std::string full;
};

class TemplatePaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(TemplatePaths, SplitAtTheLastSeparatorAndJoinWithASlash)
{
    KelUserFlatFile kuff;
    kuff.setFullPath(GetParam().path);
    EXPECT_EQ(kuff.filepath, GetParam().folder);
    EXPECT_EQ(kuff.getFileName(), GetParam().file);
    EXPECT_EQ(kuff.getFullPath(), GetParam().full);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, TemplatePaths,
    ::testing::Values(PathCase{"Slashes", "/data/holes.csv", "/data", "holes.csv", "/data/holes.csv"},
                      PathCase{"Backslashes", "C:\\data\\holes.csv", "C:\\data", "holes.csv", "C:\\data/holes.csv"},
                      PathCase{"LastOfEitherKind", "/a\\b/c.csv", "/a\\b", "c.csv", "/a\\b/c.csv"},
                      PathCase{"BackslashAfterSlash", "/a/b\\c.csv", "/a/b", "c.csv", "/a/b/c.csv"},
                      PathCase{"NoSeparator", "holes.csv", "", "holes.csv", "/holes.csv"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UserFlatFileTemplate, FullPathOfTheShapesTheFileDialogsLeave)
{
    KelUserFlatFile kuff;
    kuff.filepath = "/data/holes.csv";
    kuff.filename = "holes.csv";
    EXPECT_EQ(kuff.getFullPath(), "/data/holes.csv") << "the folder already names the file";
    kuff.filepath = "/data/out.csv";
    kuff.filename = "/data/out.csv";
    EXPECT_EQ(kuff.getFullPath(), "/data/out.csv") << "a name that is a path";
    kuff.filepath = "/data";
    kuff.filename = "sub\\x.csv";
    EXPECT_EQ(kuff.getFullPath(), "sub\\x.csv");
}

// ---- Opening ----------------------------------------------------------------------------------

class TemplateFileTypes : public ::testing::TestWithParam<int32_t> {};

TEST_P(TemplateFileTypes, WithoutAReaderOrWriterOpeningFails)
{
    TempDir dir;
    KelUserFlatFile kuff;
    setThreeOver(kuff, dir / "x.csv", "1\r\n");
    kuff.setFileType(GetParam());
    ScriptedMessageBoxes boxes;
    boxes.expect({"Unable to open this file.", kel::ui::ReplyOk, "Error"});
    boxes.expect({"Unable to open this file.", kel::ui::ReplyOk, "Error"});
    EXPECT_FALSE(kuff.openForReading());
    EXPECT_TRUE(kuff.readSideError());
    EXPECT_FALSE(kuff.writeSideError());
    EXPECT_FALSE(kuff.openForWriting());
    EXPECT_TRUE(kuff.writeSideError());
    EXPECT_FALSE(kuff.inError()) << "nothing is open";
}

INSTANTIATE_TEST_SUITE_P(Codes, TemplateFileTypes, ::testing::Values(0, 7, -1));

TEST(UserFlatFileTemplate, ReaderErrorIsShownAndTheReaderDropped)
{
    TempDir dir;
    KelUserFlatFile kuff;
    setThreeOver(kuff, dir / "in.csv", "a,b\r\n1,2\r\n");
    kuff.header = true;
    kuff.loadtype = 1;
    kuff.columnsNamesPeers = {"a", "nope", ""};
    ScriptedMessageBoxes boxes;
    boxes.expect({"nope", kel::ui::ReplyOk, "Error"});
    EXPECT_FALSE(kuff.openForReading());
    EXPECT_FALSE(kuff.readSideError()) << "the template's own flag is left alone";
    EXPECT_FALSE(kuff.inError()) << "the failed reader is gone";
}

TEST(UserFlatFileTemplate, MissingFileReportsTheReadersText)
{
    TempDir dir;
    KelUserFlatFile kuff;
    setThree(kuff);
    kuff.setFullPath(dir / "absent.csv");
    ScriptedMessageBoxes boxes;
    boxes.expect({"unable to open this file", kel::ui::ReplyOk, "Error"});
    EXPECT_FALSE(kuff.openForReading());
}

TEST(UserFlatFileTemplate, FixedWidthReadingAlwaysTakesColumnsInOrder)
{
    TempDir dir;
    writeFile(dir / "in.dat", "abc       12        3.5       \r\n");
    KelUserFlatFile kuff;
    setThree(kuff);
    kuff.setFileType(1);
    kuff.loadtype = 1;
    kuff.setFullPath(dir / "in.dat");
    ASSERT_TRUE(kuff.openForReading());
    EXPECT_EQ(kuff.loadtype, 0);
    ASSERT_TRUE(kuff.readLine());
    EXPECT_EQ(kuff.getStringValue(), "abc");
    EXPECT_EQ(kuff.getLong(-999), 12);
    EXPECT_DOUBLE_EQ(kuff.getDouble(-999), 3.5);
}

TEST(UserFlatFileTemplate, DelimitedHeaderIsSkippedWhenColumnsGoInOrder)
{
    TempDir dir;
    writeFile(dir / "in.csv", "A;B;C\r\nx;4;2.25\r\n");
    KelUserFlatFile kuff;
    setThree(kuff);
    kuff.delimiter = ';';
    kuff.header = true;
    kuff.setFullPath(dir / "in.csv");
    ASSERT_TRUE(kuff.openForReading());
    ASSERT_TRUE(kuff.readLine());
    EXPECT_EQ(kuff.getStringValue(), "x");
    EXPECT_EQ(kuff.getLong(-999), 4);
    EXPECT_DOUBLE_EQ(kuff.getDouble(-999), 2.25);
    EXPECT_FALSE(kuff.readLine());
}

TEST(UserFlatFileTemplate, DelimitedFileWithoutHeaderFlagStillGetsTheHeadingLine)
{
    TempDir dir;
    KelUserFlatFile kuff;
    setThree(kuff);
    kuff.header = false;
    kuff.setOutputColumns({"A", "", "C"}, {1, 2, 3}, {0, 0, 2}, {10, 10, 10}, {1, 11, 21});
    kuff.perm = {0, 1, 2};
    kuff.setFullPath(dir / "out.csv");
    ASSERT_TRUE(kuff.openForWriting());
    kuff.putString("t");
    kuff.putLong(3);
    kuff.putDouble(1.5);
    kuff.writeLine();
    kuff.close();
    EXPECT_EQ(readFile(dir / "out.csv"), "A,C\r\nt,3,1.50\r\n");
}

TEST(UserFlatFileTemplate, EditOpensTheWholePathOnYesOnly)
{
    TempDir dir;
    const std::string log = dir / "opened.txt";
    const std::string opener = dir / "opener.sh";
    writeFile(opener, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + log + "'\n");
    ::chmod(opener.c_str(), 0755);
    kel::setShellOpener(opener);
    writeFile((dir.path() / "sub" / "out.csv").string(), "x\r\n");
    KelUserFlatFile kuff;
    kuff.setFullPath((dir.path() / "sub" / "out.csv").string());
    {
        ScriptedMessageBoxes boxes;
        boxes.expect({"Edit exported data?", kel::ui::ReplyNo, "Edit"});
        boxes.expect({"Edit exported data?", kel::ui::ReplyYes, "Edit"});
        kuff.edit();
        kuff.edit();
        ASSERT_EQ(boxes.shown().size(), 2u);
        EXPECT_EQ(boxes.shown()[0].style & kel::ui::StyleIconMask, kel::ui::iconStyle(kel::ui::IC_QUESTION));
    }
    kel::setShellOpener({});
    EXPECT_EQ(readFile(log), (dir.path() / "sub" / "out.csv").string() + "\n");
}

} // namespace
