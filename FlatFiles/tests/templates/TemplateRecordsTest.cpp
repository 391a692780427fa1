#include "templates/KelUserFlatFile.h"

#include "readers/CsvFileReader.h"

#include "FlatFileTestSupport.h"
#include "TemplateTesting.h"

#include "kelui/MessageBoxCodes.h"
#include "kelui/MessageBoxTesting.h"

#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <vector>

using flatfiles::test::readFile;
using flatfiles::test::TempDir;
using flatfiles::test::writeFile;
using kel::ui::test::ScriptedMessageBoxes;
using namespace templates::test;

namespace {

// A template of a, b, c over a headed delimited file whose columns are matched by name.
class ByNameReading : public ::testing::Test {
protected:
    void open(const std::string& bytes, std::vector<std::string> peers)
    {
        writeFile(dir / "in.csv", bytes);
        setThree(kuff);
        kuff.setFullPath(dir / "in.csv");
        kuff.header = true;
        kuff.loadtype = 1;
        kuff.columnsNamesPeers = std::move(peers);
        ASSERT_TRUE(kuff.openForReading());
        ASSERT_TRUE(kuff.readLine());
    }
    TempDir dir;
    KelUserFlatFile kuff;
};

TEST_F(ByNameReading, MemberWithoutPeerGivesItsDefaultAndConsumesNoColumn)
{
    open("A,B,C\r\nx,7,2.5\r\n", {"A", "", "C"});
    EXPECT_FALSE(kuff.isDouble()) << "a's column holds a word";
    EXPECT_EQ(kuff.getStringValue(), "x");
    EXPECT_TRUE(kuff.isDouble()) << "a member without a peer reads as a number";
    EXPECT_TRUE(kuff.isLong());
    EXPECT_EQ(kuff.getLong(5), -99);
    EXPECT_DOUBLE_EQ(kuff.getDouble(-999), 2.5) << "c still gets column C";
}

TEST_F(ByNameReading, ExplicitMissingValueIsReturnedForAMemberWithoutPeer)
{
    open("A,B,C\r\nx,7,2.5\r\n", {"A", " ", "C"});
    kuff.getString();
    EXPECT_DOUBLE_EQ(kuff.getDouble(0.0), 0.0) << "a blank peer counts as none once trimmed";
    EXPECT_DOUBLE_EQ(kuff.getDouble(-999), 2.5);
    EXPECT_EQ(kuff.columnsNamesPeers[1], "") << "the peer is kept trimmed";
}

TEST_F(ByNameReading, PeersSelectColumnsInMemberOrder)
{
    open("C,X,A,B\r\n9.5,zz,txt,4\r\n", {"A", "B", "C"});
    EXPECT_EQ(kuff.getStringValue(), "txt");
    EXPECT_EQ(kuff.getLong(-999), 4);
    EXPECT_DOUBLE_EQ(kuff.getDouble(-999), 9.5);
}

TEST_F(ByNameReading, CountColumnsAddsTheMembersWithoutPeer)
{
    open("A,B,C\r\nx,7,2.5\r\n", {"A", "", ""});
    const std::string names[] = {"A"};
    CsvFileReader reader(dir / "in.csv", ',', names, 1, true);
    ASSERT_TRUE(reader.readLine());
    EXPECT_EQ(kuff.countColumns(), reader.countColumns() + 2);
}

TEST(TemplateRecords, CountColumnsOfThreeMembersWithoutPeersOverThreeColumns)
{
    TempDir dir;
    KelUserFlatFile kuff;
    setThreeOver(kuff, dir / "in.csv", "1,2,3\r\n");
    ASSERT_TRUE(kuff.openForReading());
    ASSERT_TRUE(kuff.readLine());
    EXPECT_EQ(kuff.countColumns(), 6);
    kuff.close();
    EXPECT_EQ(kuff.countColumns(), 3) << "no reader: the members without peer alone";
}

struct CellCase {
    const char* name;
    std::string cell;
    double expected;
};

class TemplateDoubleCells : public ::testing::TestWithParam<CellCase> {};

TEST_P(TemplateDoubleCells, FallBackToTheDefault)
{
    TempDir dir;
    KelUserFlatFile kuff;
    setThreeOver(kuff, dir / "in.csv", "x,1," + GetParam().cell + "\r\n");
    ASSERT_TRUE(kuff.openForReading());
    ASSERT_TRUE(kuff.readLine());
    kuff.getString();
    kuff.getLong(-999);
    EXPECT_DOUBLE_EQ(kuff.getDouble(-999), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, TemplateDoubleCells,
    ::testing::Values(CellCase{"Number", "3.25", 3.25}, CellCase{"BeyondTheLimit", "2e51", -1.5},
                      CellCase{"BelowMinusTheLimit", "-2e51", -1.5}, CellCase{"AtTheLimit", "1e51", 1e51},
                      CellCase{"Text", "abc", -1.5}, CellCase{"Empty", "", -1.5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TemplateRecords, LongOfATextCellIsTheDefaultTruncatedWhateverTheMissingValue)
{
    TempDir dir;
    writeFile(dir / "in.csv", "abc,n/a\r\n");
    KelUserFlatFile kuff;
    kuff.setMembers(std::vector<std::string>{"p", "q"}, {2, 2}, {-7.9, 3.99});
    kuff.setFullPath(dir / "in.csv");
    ASSERT_TRUE(kuff.openForReading());
    ASSERT_TRUE(kuff.readLine());
    EXPECT_EQ(kuff.getLong(5), -7);
    EXPECT_EQ(kuff.getLong(5), 3);
}

struct KelValueCase {
    const char* name;
    std::string cell;
    double expected;
};

class TemplateKelValues : public ::testing::TestWithParam<KelValueCase> {};

TEST_P(TemplateKelValues, NumberOfTheWholeTextOrTheMissingValue)
{
    TempDir dir;
    writeFile(dir / "in.csv", "\"" + GetParam().cell + "\"\r\n");
    KelUserFlatFile kuff;
    kuff.setMembers(std::vector<std::string>{"v"}, {1}, {0.0});
    kuff.setFullPath(dir / "in.csv");
    ASSERT_TRUE(kuff.openForReading());
    ASSERT_TRUE(kuff.readLine());
    const KelValue value = kuff.getKelValue(-999.1234567);
    EXPECT_TRUE(value.isDouble());
    double number = 0.0;
    value.getValue(&number);
    EXPECT_DOUBLE_EQ(number, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TemplateKelValues,
    ::testing::Values(KelValueCase{"Decimal", "12.5", 12.5}, KelValueCase{"Word", "abc", -999.123457},
                      KelValueCase{"Zero", "0", 0.0}, KelValueCase{"ZeroWithPoint", "0.000", 0.0},
                      KelValueCase{"SignedZeroIsNotANumber", "-0", -999.123457},
                      KelValueCase{"TrailingText", "12.5 m", -999.123457}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TemplateRecords, RecordCountIsTheFilesLinesHeaderIncluded)
{
    TempDir dir;
    writeFile(dir / "in.csv", "A,B\r\n1,2\r\n3,4");
    KelUserFlatFile kuff;
    kuff.setFullPath(dir / "in.csv");
    EXPECT_EQ(kuff.getRecordCount(), 3u);
    kuff.setFileType(7);
    EXPECT_EQ(kuff.getRecordCount(), 3u) << "whatever the file type";
    kuff.setFullPath(dir / "absent.csv");
    EXPECT_EQ(kuff.getRecordCount(), 0u);
    writeFile(dir / "empty.csv", "");
    kuff.setFullPath(dir / "empty.csv");
    EXPECT_EQ(kuff.getRecordCount(), 0u);
}

TEST(TemplateRecords, ReadLineWithoutReaderFails)
{
    KelUserFlatFile kuff;
    EXPECT_FALSE(kuff.readLine());
    EXPECT_TRUE(kuff.readSideError());
    EXPECT_EQ(kuff.readSideErrorText(), "Unable to read line.");
}

TEST(TemplateRecords, StringOfAMissingColumnThrowsWithTheText)
{
    TempDir dir;
    writeFile(dir / "in.csv", "x\r\n");
    KelUserFlatFile kuff;
    kuff.setMembers(std::vector<std::string>{"a", "b"}, {1, 1}, {0.0, 0.0});
    kuff.setFullPath(dir / "in.csv");
    kuff.close();
    EXPECT_THROW(kuff.getString(), std::exception);
    EXPECT_EQ(kuff.readSideErrorText(), "Unable to read string.");
    EXPECT_THROW(kuff.getDouble(-999), std::exception);
    EXPECT_EQ(kuff.readSideErrorText(), "Unable to read double.");
}

// ---- Writing ---------------------------------------------------------------------------------

// Members a (text), b (long), c (double) written to a delimited file through output
// columns c (double, 2 decimals) then a (text).
class OrderedWriting : public ::testing::Test {
protected:
    void SetUp() override
    {
        setThree(kuff);
        kuff.perm = {2, 0, -1};
        kuff.setOutputColumns({"C", "A"}, {3, 1}, {2, 0}, {10, 10}, {1, 11});
        kuff.setFullPath(dir / "out.csv");
        ASSERT_TRUE(kuff.openForWriting());
    }
    std::string written()
    {
        kuff.close();
        return readFile(dir / "out.csv");
    }
    TempDir dir;
    KelUserFlatFile kuff;
};

TEST_F(OrderedWriting, LineFollowsTheOutputOrder)
{
    kuff.putString("alpha");
    kuff.putLong(4);
    kuff.putDouble(2.5);
    kuff.writeLine();
    EXPECT_EQ(written(), "C,A\r\n2.50,alpha\r\n");
}

TEST_F(OrderedWriting, MemberNotPutIsWrittenEmptyNotWithThePreviousValue)
{
    kuff.putString("alpha");
    kuff.putLong(4);
    kuff.putDouble(2.5);
    kuff.writeLine();
    kuff.putString("beta");
    kuff.writeLine();
    EXPECT_EQ(written(), "C,A\r\n2.50,alpha\r\n0.00,beta\r\n");
}

TEST(TemplateRecords, FixedWidthWritingPlacesTheOutputColumns)
{
    TempDir dir;
    KelUserFlatFile kuff;
    setThree(kuff);
    kuff.setFileType(1);
    kuff.perm = {0, 2, -1};
    kuff.setOutputColumns({"a", "c"}, {1, 3}, {0, 1}, {4, 6}, {1, 6});
    kuff.setFullPath(dir / "out.dat");
    ASSERT_TRUE(kuff.openForWriting());
    kuff.putString("ab");
    kuff.putLong(1);
    kuff.putDouble(3.25);
    kuff.writeLine();
    kuff.close();
    EXPECT_EQ(readFile(dir / "out.dat"), "ab      3.2\r\n");
}

TEST(TemplateRecords, WriteLineWithoutWriterThrowsWithTheText)
{
    KelUserFlatFile kuff;
    setThree(kuff);
    EXPECT_THROW(kuff.writeLine(), std::exception);
    EXPECT_TRUE(kuff.writeSideError());
    EXPECT_EQ(kuff.writeSideErrorText(), "Unable to write line.");
}

TEST(TemplateRecords, WrittenFileReadsBackThroughASecondTemplate)
{
    TempDir dir;
    KelUserFlatFile out;
    setThree(out);
    out.setOutputColumns({"a", "b", "c"}, {1, 2, 3}, {0, 0, 3}, {10, 10, 10}, {1, 11, 21});
    out.setFullPath(dir / "round.csv");
    ASSERT_TRUE(out.openForWriting());
    const std::vector<std::string> texts{"one", "two, with comma", "three"};
    for (int32_t i = 0; i < 3; ++i) {
        out.putString(texts[i].c_str());
        out.putLong(i * 10);
        out.putDouble(i + 0.125);
        out.writeLine();
    }
    out.close();

    KelUserFlatFile in;
    setThree(in);
    in.setFullPath(dir / "round.csv");
    in.header = true;
    ASSERT_TRUE(in.openForReading());
    for (int32_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(in.readLine());
        EXPECT_EQ(in.getStringValue(), texts[i]);
        EXPECT_EQ(in.getLong(-999), i * 10);
        EXPECT_DOUBLE_EQ(in.getDouble(-999), i + 0.125);
    }
    EXPECT_FALSE(in.readLine());
    EXPECT_EQ(in.getRecordCount(), 4u);
}

} // namespace
