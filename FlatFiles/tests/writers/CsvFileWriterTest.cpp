#include "writers/CsvFileWriter.h"

#include "readers/CsvFileReader.h"

#include "FlatFileTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include <sys/wait.h>

using flatfiles::test::readFile;
using flatfiles::test::TempDir;

namespace {

struct WriteCase {
    const char* name;
    std::function<void(CsvFileWriter&)> put;
    std::string bytes;
};

class CsvWriting : public ::testing::TestWithParam<WriteCase> {};

TEST_P(CsvWriting, WritesTheBytes)
{
    TempDir dir;
    const int32_t decimals[] = {0, 2, 3};
    {
        CsvFileWriter writer(dir / "out.csv", decimals, ';', 3);
        ASSERT_FALSE(writer.inError());
        GetParam().put(writer);
    }
    EXPECT_EQ(readFile(dir / "out.csv"), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, CsvWriting, ::testing::Values(
    WriteCase{"LongThenDouble", [](CsvFileWriter& w) { w.putLong(12); w.putDouble(2.5); w.writeLine(); },
              "12;2.50\r\n"},
    WriteCase{"DecimalsPerColumn",
              [](CsvFileWriter& w) { w.putDouble(1.26); w.putDouble(1.005); w.putDouble(2.5); w.putDouble(1.0); w.writeLine(); },
              "1;1.00;2.500;1.0000\r\n"},
    WriteCase{"DelimiterQuoted", [](CsvFileWriter& w) { w.putString("a;b"); w.writeLine(); },
              "\"a;b\"\r\n"},
    WriteCase{"QuotesDoubled", [](CsvFileWriter& w) { w.putString("say \"hi\" now"); w.writeLine(); },
              "\"say \"\"hi\"\" now\"\r\n"},
    WriteCase{"LoneQuote", [](CsvFileWriter& w) { w.putString("\""); w.writeLine(); },
              "\"\"\"\"\r\n"},
    WriteCase{"EmptyFirstValue", [](CsvFileWriter& w) { w.putString(""); w.putString("x"); w.writeLine(); },
              ";x\r\n"},
    WriteCase{"BlanksAndApostrophesAsTheyAre", [](CsvFileWriter& w) { w.putString("it's a, b"); w.writeLine(); },
              "it's a, b\r\n"},
    WriteCase{"EveryLineEndsWithCrLf",
              [](CsvFileWriter& w) { w.putLong(1); w.writeLine(); w.putLong(-2); w.putLong(3); w.writeLine(); },
              "1\r\n-2;3\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CsvFileWriter, WithoutTableDoublesGetFourDecimals)
{
    TempDir dir;
    {
        CsvFileWriter writer(dir / "out.csv", ',');
        writer.putDouble(1);
        writer.putDouble(-0.00004);
        writer.putDouble(123456789.123456);
        writer.writeLine();
    }
    EXPECT_EQ(readFile(dir / "out.csv"), "1.0000,-0.0000,123456789.1235\r\n");
}

TEST(CsvFileWriter, UnwritableFileIsAnError)
{
    TempDir dir;
    CsvFileWriter writer(dir / "missing/folder/out.csv", ',');
    EXPECT_TRUE(writer.inError());
    EXPECT_STREQ(writer.getError(), "Error : unable to create this file.");
    writer.putLong(1);  // harmless
    writer.writeLine();
}

TEST(CsvFileWriter, OurReaderReadsWhatWasWritten)
{
    TempDir dir;
    {
        CsvFileWriter writer(dir / "out.csv", ',');
        writer.putString("hole");
        writer.putString("note");
        writer.putString("cu");
        writer.writeLine();
        writer.putString("A-1");
        writer.putString("fault, sheared");
        writer.putDouble(0.25);
        writer.writeLine();
    }
    const std::string names[] = {"cu", "note", "hole"};
    CsvFileReader reader(dir / "out.csv", ',', names, 3, true);
    ASSERT_TRUE(reader.readLine());
    EXPECT_DOUBLE_EQ(reader.getDouble(-1), 0.25);
    EXPECT_STREQ(reader.getString(), "fault, sheared");
    EXPECT_STREQ(reader.getString(), "A-1");
    EXPECT_FALSE(reader.readLine());
}

// Python's csv module, written by nobody here, reads our quoting as we mean it.
TEST(CsvFileWriter, PythonCsvReadsTheQuoting)
{
    TempDir dir;
    {
        CsvFileWriter writer(dir / "out.csv", ';');
        writer.putString("a;b");
        writer.putString("say \"hi\"");
        writer.putString("");
        writer.putLong(7);
        writer.writeLine();
    }
    const std::string script = dir / "read.py";
    {
        std::FILE* f = std::fopen(script.c_str(), "w");
        std::fputs("import csv, sys\n"
                   "rows = list(csv.reader(open(sys.argv[1], newline=''), delimiter=';'))\n"
                   "print('|'.join(rows[0]), len(rows))\n", f);
        std::fclose(f);
    }
    const std::string command = "python3 " + script + " " + (dir / "out.csv") + " > " + (dir / "seen.txt");
    const int status = std::system(command.c_str());
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
        GTEST_SKIP() << "python3 is not available";
    ASSERT_EQ(status, 0);
    EXPECT_EQ(readFile(dir / "seen.txt"), "a;b|say \"hi\"||7 1\n");
}

} // namespace
