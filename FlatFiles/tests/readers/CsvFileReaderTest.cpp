#include "readers/CsvFileReader.h"

#include "FlatFileTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using flatfiles::test::projectData;
using flatfiles::test::TempDir;
using flatfiles::test::writeFile;

namespace {

using flatfiles::test::kMissing;

// Every field of every record, read as text in file order.
std::vector<std::vector<std::string>> readAll(const std::string& path, char delimiter)
{
    CsvFileReader reader(path, delimiter);
    std::vector<std::vector<std::string>> records;
    while (reader.readLine()) {
        std::vector<std::string> fields;
        for (int32_t n = reader.countColumns(), i = 0; i < n; ++i)
            fields.push_back(reader.getStringValue());
        records.push_back(fields);
    }
    EXPECT_FALSE(reader.inError()) << reader.getError();
    return records;
}

using Records = std::vector<std::vector<std::string>>;

struct ParseCase {
    const char* name;
    std::string bytes;
    char delimiter;
    Records records;
};

class CsvParsing : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CsvParsing, ReadsTheFields)
{
    TempDir dir;
    writeFile(dir / "in.csv", GetParam().bytes);
    EXPECT_EQ(readAll(dir / "in.csv", GetParam().delimiter), GetParam().records);
}

INSTANTIATE_TEST_SUITE_P(Cases, CsvParsing, ::testing::Values(
    ParseCase{"QuotedDelimiter", "a;\"b;c\";d\n", ';', {{"a", "b;c", "d"}}},
    ParseCase{"Plain", "a,b c,3\n", ',', {{"a", "b c", "3"}}},
    ParseCase{"QuotedComma", "\"Granite, coarse\",2\n", ',', {{"Granite, coarse", "2"}}},
    ParseCase{"DoubledQuoteIsOneQuote", "\"x\"\"y\",2\n", ',', {{"x\"y", "2"}}},
    ParseCase{"QuotesAndCommaTogether", "\"Dacite, \"\"fine\"\"\",1\n", ',', {{"Dacite, \"fine\"", "1"}}},
    ParseCase{"OnlyAQuote", "\"\"\"\",1\n", ',', {{"\"", "1"}}},
    ParseCase{"QuotedEmpty", "a,\"\",c\n", ',', {{"a", "", "c"}}},
    ParseCase{"QuotedBlanksKept", "\" x \",y\n", ',', {{" x ", "y"}}},
    ParseCase{"FieldSpanningLines", "\"first\nsecond\",5\r\nnext,6\r\n", ',',
              {{"first\nsecond", "5"}, {"next", "6"}}},
    ParseCase{"CrLfInsideQuotes", "\"one\r\ntwo\r\n\"\"three\"\"\",5\r\nnext,6\r\n", ',',
              {{"one\r\ntwo\r\n\"three\"", "5"}, {"next", "6"}}},
    ParseCase{"EmptyLineInsideQuotes", "\"a\n\nb\",1\n", ',', {{"a\n\nb", "1"}}},
    ParseCase{"CrLf", "a,b\r\nc,d\r\n", ',', {{"a", "b"}, {"c", "d"}}},
    ParseCase{"Lf", "a,b\nc,d\n", ',', {{"a", "b"}, {"c", "d"}}},
    ParseCase{"NoLastLineEnd", "a,b\nc,d", ',', {{"a", "b"}, {"c", "d"}}},
    ParseCase{"ApostrophesAndBlanksTrimmed", "'abc',  x \t\n", ',', {{"abc", "x"}}},
    ParseCase{"OnlyBlanksKept", "a,   ,c\n", ',', {{"a", "   ", "c"}}},
    ParseCase{"TabDelimited", "a\tb c\t3\n", '\t', {{"a", "b c", "3"}}},
    ParseCase{"EmptyLinesSkipped", "a,1\n\n\r\nb,2\n\n", ',', {{"a", "1"}, {"b", "2"}}},
    ParseCase{"ByteOrderMarkDropped", "\xEF\xBB\xBFhole,x\nA,1\n", ',', {{"hole", "x"}, {"A", "1"}}},
    ParseCase{"UnclosedQuoteEndsAtEndOfFile", "a,\"open\nstill", ',', {{"a", "open\nstill"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CsvFileReader, EmptyAndBlankFieldsInFileOrder)
{
    TempDir dir;
    writeFile(dir / "in.csv", "1.5,,   ,\"2\",abc,7x\n");
    CsvFileReader reader(dir / "in.csv", ',');
    ASSERT_TRUE(reader.readLine());
    EXPECT_EQ(reader.countColumns(), 6);
    EXPECT_DOUBLE_EQ(reader.getDouble(kMissing), 1.5);
    EXPECT_DOUBLE_EQ(reader.getDouble(kMissing), kMissing);  // empty field
    EXPECT_DOUBLE_EQ(reader.getDouble(kMissing), 0.0);       // blanks are kept
    EXPECT_DOUBLE_EQ(reader.getDouble(kMissing), 0.0);       // quotes still in place
    EXPECT_DOUBLE_EQ(reader.getDouble(kMissing), 0.0);       // no number
    EXPECT_EQ(reader.getLong(-5), 7);                         // leading number
    EXPECT_DOUBLE_EQ(reader.getDouble(kMissing), kMissing);  // no field left
    EXPECT_EQ(reader.getLong(-5), -5);
    EXPECT_STREQ(reader.getString(), "");
}

TEST(CsvFileReader, PeeksDoNotConsume)
{
    TempDir dir;
    writeFile(dir / "in.csv", "12,2.5,abc\n");
    CsvFileReader reader(dir / "in.csv", ',');
    ASSERT_TRUE(reader.readLine());
    EXPECT_TRUE(reader.isDouble());
    EXPECT_TRUE(reader.isLong());
    EXPECT_EQ(reader.getLong(0), 12);
    EXPECT_TRUE(reader.isDouble());
    EXPECT_FALSE(reader.isLong());
    EXPECT_STREQ(reader.getString(), "2.5");
    EXPECT_FALSE(reader.isDouble());
    EXPECT_STREQ(reader.getString(), "abc");
}

TEST(CsvFileReader, KelValueKeepsTheFieldText)
{
    TempDir dir;
    writeFile(dir / "in.csv", "1.5,0,abc,12abc,,1e3\n");
    CsvFileReader reader(dir / "in.csv", ',');
    ASSERT_TRUE(reader.readLine());
    struct Expected { double number; const char* text; };
    const Expected expected[] = {{1.5, "1.5"}, {0.0, "0"}, {-1.123457, "abc"},
                                 {-1.123457, "12abc"}, {-1.123457, ""}, {1000.0, "1e3"}};
    for (const auto& e : expected) {
        const KelValue value = reader.getKelValue(-1.1234567);
        EXPECT_TRUE(value.isDouble());
        EXPECT_DOUBLE_EQ(value.getNumber(), e.number) << e.text;
        EXPECT_EQ(value.getStringValue(), e.text);
    }
}

TEST(CsvFileReader, ReadsEveryRecordPastALongLine)
{
    TempDir dir;
    const std::string longText(20000, 'x');
    writeFile(dir / "in.csv", "a,1\n" + longText + ",2\nb,3\n");
    const Records records = readAll(dir / "in.csv", ',');
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1], (std::vector<std::string>{longText, "2"}));
    EXPECT_EQ(records[2], (std::vector<std::string>{"b", "3"}));
}

TEST(CsvFileReader, MissingFileIsAnError)
{
    TempDir dir;
    CsvFileReader reader(dir / "none.csv", ',');
    EXPECT_TRUE(reader.inError());
    EXPECT_STREQ(reader.getError(), "Error : unable to open this file.");
    EXPECT_FALSE(reader.readLine());
    EXPECT_STREQ(reader.getString(), "ERROR!");
    EXPECT_DOUBLE_EQ(reader.getDouble(kMissing), 999999999.0);
    EXPECT_EQ(reader.getLong(-1), 999999999);
    EXPECT_FALSE(reader.isDouble());
    EXPECT_DOUBLE_EQ(reader.getKelValue(kMissing).getNumber(), kMissing);
}

TEST(CsvFileReader, BinaryFileReadsToTheEndWithoutFailing)
{
    TempDir dir;
    std::mt19937 generator(7);
    std::string bytes;
    for (int i = 0; i < 200000; ++i)
        bytes += static_cast<char>(generator() & 0xFF);
    writeFile(dir / "in.csv", bytes);
    CsvFileReader reader(dir / "in.csv", ',');
    size_t records = 0;
    while (reader.readLine()) {
        ++records;
        for (int32_t n = reader.countColumns(), i = 0; i <= n; ++i)
            reader.getDouble(kMissing);
    }
    EXPECT_FALSE(reader.inError());
    EXPECT_GT(records, 0u);
}

TEST(CsvFileReaderSelected, ServesTheWantedColumnsInTheirOrder)
{
    TempDir dir;
    writeFile(dir / "in.csv", "Cu;Au;Hole\n0.5;1.25;A\n0.7;2.5;B\n");
    const std::string names[] = {"Au", "hole", "Cu"};
    CsvFileReader reader(dir / "in.csv", ';', names, 3, true);
    ASSERT_FALSE(reader.inError()) << reader.getError();
    EXPECT_EQ(reader.countColumns(), 3);
    ASSERT_TRUE(reader.readLine());
    EXPECT_STREQ(reader.getString(), "1.25");
    EXPECT_STREQ(reader.getString(), "A");
    EXPECT_DOUBLE_EQ(reader.getDouble(kMissing), 0.5);
    EXPECT_STREQ(reader.getString(), "");                      // past the last wanted column
    EXPECT_DOUBLE_EQ(reader.getDouble(kMissing), 999999999.0);
    ASSERT_TRUE(reader.readLine());
    EXPECT_DOUBLE_EQ(reader.getDouble(kMissing), 2.5);
    EXPECT_STREQ(reader.getString(), "B");
    EXPECT_EQ(reader.getLong(0), 0);  // 0.7 truncated
    EXPECT_FALSE(reader.readLine());
}

TEST(CsvFileReaderSelected, QuotedCellsKeepTheirInnerQuotes)
{
    TempDir dir;
    writeFile(dir / "in.csv", "\"Na\"\"me\",v\n\"say \"\"hi\"\", \"\"you\"\"\",\"a\r\nb\"\r\n");
    const std::string names[] = {"v", "Na\"me"};
    CsvFileReader reader(dir / "in.csv", ',', names, 2, true);
    ASSERT_FALSE(reader.inError()) << reader.getError();
    ASSERT_TRUE(reader.readLine());
    EXPECT_STREQ(reader.getString(), "a\r\nb");
    EXPECT_STREQ(reader.getString(), "say \"hi\", \"you\"");
    EXPECT_FALSE(reader.readLine());
}

TEST(CsvFileReaderSelected, QuotedNumbersAndNumberTests)
{
    TempDir dir;
    writeFile(dir / "in.csv", "a,b,c,d\n\"2.5\",x,,-3\n");
    const std::string names[] = {"a", "b", "c", "d"};
    CsvFileReader reader(dir / "in.csv", ',', names, 4, true);
    ASSERT_TRUE(reader.readLine());
    EXPECT_TRUE(reader.isDouble());
    EXPECT_TRUE(reader.isLong());  // every numeric field, 2.5 included
    EXPECT_DOUBLE_EQ(reader.getDouble(kMissing), 2.5);
    EXPECT_FALSE(reader.isDouble());
    EXPECT_STREQ(reader.getString(), "x");
    EXPECT_TRUE(reader.isDouble());  // an empty field counts as numeric
    reader.getString();
    EXPECT_EQ(reader.getLong(0), -3);
}

TEST(CsvFileReaderSelected, EmptyFieldsGiveTheMissingValue)
{
    TempDir dir;
    writeFile(dir / "in.csv", "a,b\n,\n-999999999,4\n");
    const std::string names[] = {"a", "b"};
    CsvFileReader reader(dir / "in.csv", ',', names, 2, true);
    ASSERT_TRUE(reader.readLine());
    EXPECT_DOUBLE_EQ(reader.getDouble(kMissing), kMissing);
    EXPECT_EQ(reader.getLong(-7), -7);
    ASSERT_TRUE(reader.readLine());
    EXPECT_DOUBLE_EQ(reader.getDouble(kMissing), -999999999.0);  // a value, not a gap
    EXPECT_EQ(reader.getLong(-7), 4);
}

TEST(CsvFileReaderSelected, ShortRecordDoesNotKeepThePreviousValues)
{
    TempDir dir;
    writeFile(dir / "in.csv", "hole,from,to,cu\nA,0,1,0.5\nB,1\nC,2,3,0.9,extra\n");
    const std::string names[] = {"cu", "hole", "to"};
    CsvFileReader reader(dir / "in.csv", ',', names, 3, true);
    ASSERT_TRUE(reader.readLine());
    EXPECT_DOUBLE_EQ(reader.getDouble(kMissing), 0.5);
    reader.getString();
    EXPECT_DOUBLE_EQ(reader.getDouble(kMissing), 1.0);
    ASSERT_TRUE(reader.readLine());
    EXPECT_DOUBLE_EQ(reader.getDouble(kMissing), kMissing);
    EXPECT_STREQ(reader.getString(), "B");
    EXPECT_EQ(reader.getLong(-1), -1);
    ASSERT_TRUE(reader.readLine());  // the extra field is ignored
    EXPECT_DOUBLE_EQ(reader.getDouble(kMissing), 0.9);
    EXPECT_STREQ(reader.getString(), "C");
    EXPECT_DOUBLE_EQ(reader.getDouble(kMissing), 3.0);
}

TEST(CsvFileReaderSelected, ColumnNumbersWithoutHeader)
{
    TempDir dir;
    writeFile(dir / "in.csv", "A,10,x\nB,20,y\n");
    const std::string names[] = {"Column3", "Column1"};
    CsvFileReader reader(dir / "in.csv", ',', names, 2, false);
    ASSERT_FALSE(reader.inError()) << reader.getError();
    // The first line is taken for matching, as with a header.
    ASSERT_TRUE(reader.readLine());
    EXPECT_STREQ(reader.getString(), "y");
    EXPECT_STREQ(reader.getString(), "B");
}

struct MissingColumn {
    const char* name;
    bool hasHeader;
};

class CsvSelectionFails : public ::testing::TestWithParam<MissingColumn> {};

TEST_P(CsvSelectionFails, NamesTheColumn)
{
    TempDir dir;
    writeFile(dir / "in.csv", "Cu,Au\n1,2\n");
    const std::string names[] = {GetParam().hasHeader ? "Cu" : "Column1", GetParam().name};
    CsvFileReader reader(dir / "in.csv", ',', names, 2, GetParam().hasHeader);
    EXPECT_TRUE(reader.inError());
    EXPECT_EQ(std::string(reader.getError()),
              "Error : field name \"" + std::string(GetParam().name) + "\" not found.");
    EXPECT_FALSE(reader.readLine());
    EXPECT_STREQ(reader.getString(), "ERROR!");
}

INSTANTIATE_TEST_SUITE_P(Cases, CsvSelectionFails, ::testing::Values(
    MissingColumn{"Zn", true}, MissingColumn{"Column9", false}, MissingColumn{"Columnx", false}));

struct DelimiterCase {
    const char* name;
    std::string bytes;
    char delimiter;
};

class DelimiterGuess : public ::testing::TestWithParam<DelimiterCase> {};

TEST_P(DelimiterGuess, FindsTheConsistentOne)
{
    TempDir dir;
    writeFile(dir / "in.csv", GetParam().bytes);
    EXPECT_EQ(CsvFileReader::getFileDelimiter(dir / "in.csv"), GetParam().delimiter);
}

INSTANTIATE_TEST_SUITE_P(Cases, DelimiterGuess, ::testing::Values(
    DelimiterCase{"CommasWin", "a,b,c;d\ne,f,g;h\ni,j,k;l\n", ','},
    DelimiterCase{"InconsistentCommas", "a,b,c;d\ne,f;h\ni,j,k;l\n", ';'},
    DelimiterCase{"Tabs", "a\tb c\nd\te f\n", '\t'},
    DelimiterCase{"Blanks", "1 2 3\n4 5 6\n", ' '},
    DelimiterCase{"EmptyFirstLine", "\na,b\nc,d\n", '?'},
    DelimiterCase{"SingleLineWithoutEnd", "a,b,c", '?'},
    DelimiterCase{"LastLineWithoutEndIgnored", "a,b\nc,d\ne", ','},
    DelimiterCase{"BlankLinesIgnored", "a;b\n   \n\nc;d\n", ';'},
    DelimiterCase{"CrLf", "a,b\r\nc,d\r\n", ','}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CsvFileReader, DelimiterOfAMissingFile)
{
    TempDir dir;
    EXPECT_EQ(CsvFileReader::getFileDelimiter(dir / "none.csv"), '?');
}

TEST(CsvFileReader, LineCount)
{
    TempDir dir;
    writeFile(dir / "a.csv", "a\n\nb\n");
    writeFile(dir / "b.csv", "a\r\n\r\nb");
    writeFile(dir / "c.csv", "");
    EXPECT_EQ(CsvFileReader::getLineCount(dir / "a.csv"), 3);
    EXPECT_EQ(CsvFileReader::getLineCount(dir / "b.csv"), 3);
    EXPECT_EQ(CsvFileReader::getLineCount(dir / "c.csv"), 0);
    EXPECT_EQ(CsvFileReader::getLineCount(dir / "none.csv"), 0);
}

TEST(CsvFileReader, LineIsFinishedCountsQuotes)
{
    TempDir dir;
    writeFile(dir / "in.csv", "");
    CsvFileReader reader(dir / "in.csv", ',');
    EXPECT_TRUE(reader.lineIsFinished(""));
    EXPECT_TRUE(reader.lineIsFinished("\"a\",\"\"\"b\"\"\""));
    EXPECT_FALSE(reader.lineIsFinished("\"a,b"));
}

struct NameCase {
    const char* caption;
    bool drop;
    const char* name;
};

class FieldName : public ::testing::TestWithParam<NameCase> {};

TEST_P(FieldName, Normalizes)
{
    EXPECT_EQ(CsvFileReader::normalizeFieldName(GetParam().caption, GetParam().drop), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Captions, FieldName, ::testing::Values(
    NameCase{"Cu %", false, "cu_pct"}, NameCase{"Cu_%", false, "cu_pct"},
    NameCase{"Cu%", false, "cu_pct"}, NameCase{"Au g/t", false, "au_gt"},
    NameCase{"Fe2O3 (%)", false, "fe2o3___pct_"}, NameCase{"Au (ppm)", false, "au__ppm_"},
    NameCase{"Au (ppm)", true, "au_ppm"}, NameCase{"Teneur \xC3\xA9", false, "teneur___"},
    NameCase{"HoleID", false, "holeid"}));

// The copper-creek assays, read with the wanted columns out of file order; every
// record is compared with a plain split of the same line.
TEST(CsvFileReaderData, ReadsTheRealAssays)
{
    const std::string path = projectData("drillholes/copper_creek/assay.csv");
    const std::string names[] = {"Cu_pct", "hole_ID", "depth_to", "Au_ppm"};
    CsvFileReader reader(path, ',', names, 4, true);
    ASSERT_FALSE(reader.inError()) << reader.getError();

    std::ifstream plain(path, std::ios::binary);
    std::string line;
    std::getline(plain, line);  // header
    size_t records = 0;
    size_t missingCu = 0;
    while (reader.readLine()) {
        ASSERT_TRUE(std::getline(plain, line));
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> fields;
        std::stringstream split(line);
        for (std::string field; std::getline(split, field, ',');)
            fields.push_back(field);
        fields.resize(7);
        const double cu = reader.getDouble(kMissing);
        if (fields[3].empty()) {
            EXPECT_EQ(cu, kMissing);
            ++missingCu;
        } else {
            EXPECT_DOUBLE_EQ(cu, std::strtod(fields[3].c_str(), nullptr));
        }
        EXPECT_EQ(reader.getStringValue(), fields[0]);
        EXPECT_DOUBLE_EQ(reader.getDouble(kMissing), std::strtod(fields[2].c_str(), nullptr));
        const double au = reader.getDouble(kMissing);
        EXPECT_EQ(au, fields[6].empty() ? kMissing : std::strtod(fields[6].c_str(), nullptr));
        ++records;
    }
    EXPECT_FALSE(reader.inError());
    EXPECT_EQ(records, 67321u);
    EXPECT_GT(missingCu, 0u);
}

} // namespace
