#include "excel/CompoundFile.h"

#include "ExcelTestSupport.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace WinCompFiles;
using excel_test::TempDir;

namespace {

std::vector<char> bytes(size_t n, char fill)
{
    return std::vector<char>(n, fill);
}

// A file with a stream "Data" (its bytes) opened for reading and writing.
class OpenFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir / "file.bin";
        ASSERT_TRUE(file.Create(path.c_str()));
        ASSERT_EQ(file.MakeFile("Data"), CF_OK);
    }

    TempDir dir;
    std::string path;
    CompoundFile file;
};

} // namespace

TEST_F(OpenFile, WritesAnOle2FileThatKeepsItsStreams)
{
    std::vector<char> payload(5000);
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = char(i * 7);
    ASSERT_EQ(file.WriteFile("Data", payload, uint32_t(payload.size())), CF_OK);
    ASSERT_EQ(file.MakeFile("Small"), CF_OK);
    ASSERT_EQ(file.WriteFile("Small", "abc", 3), CF_OK);
    ASSERT_TRUE(file.Close());

    const std::vector<char> raw = excel_test::readBytes(path);
    ASSERT_GE(raw.size(), 8u);
    const unsigned char magic[] = {0xd0, 0xcf, 0x11, 0xe0, 0xa1, 0xb1, 0x1a, 0xe1};
    EXPECT_EQ(std::memcmp(raw.data(), magic, 8), 0);

    CompoundFile reader;
    ASSERT_TRUE(reader.Open(path.c_str(), 1));
    uint64_t size = 0;
    ASSERT_EQ(reader.FileSize("Data", size), CF_OK);
    EXPECT_EQ(size, payload.size());
    std::vector<char> back;
    ASSERT_EQ(reader.ReadFile("Data", back), CF_OK);
    EXPECT_EQ(back, payload);
    ASSERT_EQ(reader.ReadFile("Small", back), CF_OK);
    EXPECT_EQ(std::string(back.begin(), back.end()), "abc");
}

TEST_F(OpenFile, EmptyStreamReadsAsEmptyVector)
{
    std::vector<char> out = bytes(3, 'x');
    EXPECT_EQ(file.ReadFile("Data", out), CF_OK);
    EXPECT_TRUE(out.empty());
}

TEST_F(OpenFile, MakeFileEmptiesAStreamHoldingData)
{
    ASSERT_EQ(file.WriteFile("Data", bytes(40, 'a'), 40), CF_OK);
    ASSERT_EQ(file.MakeFile("Data"), CF_OK);
    uint64_t size = 99;
    ASSERT_EQ(file.FileSize("Data", size), CF_OK);
    EXPECT_EQ(size, 0u);
}

TEST_F(OpenFile, WritingFewerBytesLeavesExactlyThem)
{
    ASSERT_EQ(file.WriteFile("Data", bytes(300, 'o'), 300), CF_OK);
    ASSERT_EQ(file.WriteFile("Data", bytes(100, 'n'), 100), CF_OK);
    ASSERT_TRUE(file.Close());

    CompoundFile reader;
    ASSERT_TRUE(reader.Open(path.c_str(), 1));
    std::vector<char> back;
    ASSERT_EQ(reader.ReadFile("Data", back), CF_OK);
    EXPECT_EQ(back, bytes(100, 'n'));
}

TEST_F(OpenFile, ReadingIntoALargerBufferLeavesItsTail)
{
    ASSERT_EQ(file.WriteFile("Data", bytes(20, 's'), 20), CF_OK);
    std::vector<char> buffer = bytes(50, '-');
    ASSERT_EQ(file.ReadFile("Data", buffer.data(), 50), CF_OK);
    EXPECT_EQ(std::count(buffer.begin(), buffer.begin() + 20, 's'), 20);
    EXPECT_EQ(std::count(buffer.begin() + 20, buffer.end(), '-'), 30);
}

TEST_F(OpenFile, UnknownStreamFailsAndLeavesTheSizeAlone)
{
    uint64_t size = 77;
    EXPECT_EQ(file.FileSize("Missing", size), CF_FAILED);
    EXPECT_EQ(size, 77u);
    std::vector<char> out;
    EXPECT_EQ(file.ReadFile("Missing", out), CF_FAILED);
    EXPECT_EQ(file.WriteFile("Missing", "x", 1), CF_FAILED);
}

TEST_F(OpenFile, RefusesNamesTheFormatCannotHold)
{
    EXPECT_EQ(file.MakeFile(""), CF_FAILED);
    EXPECT_EQ(file.MakeFile(std::string(32, 'n').c_str()), CF_FAILED);
    EXPECT_EQ(file.MakeFile(std::string(31, 'n').c_str()), CF_OK);
}

TEST_F(OpenFile, NamesAreTakenWhole)
{
    ASSERT_EQ(file.MakeFile("a/b"), CF_OK);
    ASSERT_EQ(file.WriteFile("a/b", "xy", 2), CF_OK);
    uint64_t size = 0;
    EXPECT_EQ(file.FileSize("a/b", size), CF_OK);
    EXPECT_EQ(size, 2u);
    EXPECT_EQ(file.FileSize("a", size), CF_FAILED);
}

TEST_F(OpenFile, WideVariantsNameTheSameStreams)
{
    ASSERT_EQ(file.WriteFile(u"Data", "wide", 4), CF_OK);
    std::vector<char> back;
    ASSERT_EQ(file.ReadFile("Data", back), CF_OK);
    EXPECT_EQ(std::string(back.begin(), back.end()), "wide");
    uint64_t size = 0;
    EXPECT_EQ(file.FileSize(u"Data", size), CF_OK);
    EXPECT_EQ(size, 4u);
}

TEST(CompoundFile, CloseReportsWhetherAFileWasOpen)
{
    TempDir dir;
    CompoundFile file;
    EXPECT_FALSE(file.Close());
    ASSERT_TRUE(file.Create((dir / "c.bin").c_str()));
    EXPECT_TRUE(file.IsOpen());
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.Close());
    EXPECT_FALSE(file.IsOpen());
}

TEST(CompoundFile, StreamOperationsOnAClosedObjectFail)
{
    CompoundFile file;
    uint64_t size = 0;
    std::vector<char> out;
    EXPECT_EQ(file.MakeFile("Workbook"), CF_FAILED);
    EXPECT_EQ(file.FileSize("Workbook", size), CF_FAILED);
    EXPECT_EQ(file.ReadFile("Workbook", out), CF_FAILED);
    EXPECT_EQ(file.WriteFile("Workbook", "x", 1), CF_FAILED);
}

TEST(CompoundFile, AccessFollowsTheOpenMode)
{
    TempDir dir;
    const std::string path = dir / "m.bin";
    ASSERT_TRUE(excel_test::writeCompoundFile(path, bytes(10, 'a'), "Data"));

    struct Case { int mode; bool canRead; bool canWrite; };
    for (const Case c : {Case{1, true, false}, Case{0, true, false}, Case{2, false, true}, Case{3, true, true}}) {
        SCOPED_TRACE(c.mode);
        CompoundFile file;
        ASSERT_TRUE(file.Open(path.c_str(), c.mode));
        std::vector<char> out;
        EXPECT_EQ(file.ReadFile("Data", out) == CF_OK, c.canRead);
        EXPECT_EQ(file.WriteFile("Data", bytes(10, 'a'), 10) == CF_OK, c.canWrite);
        EXPECT_EQ(file.MakeFile("Other") == CF_OK, c.canWrite);
    }
}

TEST(CompoundFile, OpenFileIsExclusive)
{
    TempDir dir;
    const std::string path = dir / "x.bin";
    CompoundFile first;
    ASSERT_TRUE(first.Create(path.c_str()));
    CompoundFile second;
    EXPECT_FALSE(second.Open(path.c_str(), 1));
    EXPECT_FALSE(second.Create(path.c_str()));
    EXPECT_FALSE(second.IsOpen());
    first.Close();
    EXPECT_TRUE(second.Open(path.c_str(), 1));
}

TEST(CompoundFile, RefusesWhatIsNoCompoundFile)
{
    TempDir dir;
    std::string valid = dir / "valid.bin";
    ASSERT_TRUE(excel_test::writeCompoundFile(valid, bytes(6000, 'v'), "Data"));
    const std::vector<char> whole = excel_test::readBytes(valid);

    struct Case { const char* name; std::vector<char> content; };
    const std::vector<Case> cases = {
        {"empty", {}},
        {"text", std::vector<char>{'h', 'e', 'l', 'l', 'o', '\n'}},
        {"header only", std::vector<char>(whole.begin(), whole.begin() + 512)},
        {"half", std::vector<char>(whole.begin(), whole.begin() + whole.size() / 2)},
        {"one byte short", std::vector<char>(whole.begin(), whole.end() - 1)},
        {"zip magic", std::vector<char>{'P', 'K', 3, 4, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / "bad.bin";
        excel_test::writeBytes(path, c.content);
        CompoundFile file;
        EXPECT_FALSE(file.Open(path.c_str(), 3));
        EXPECT_FALSE(file.IsOpen());
    }
    CompoundFile missing;
    EXPECT_FALSE(missing.Open((dir / "missing.bin").c_str(), 1));
}

TEST(CompoundFile, WritingKeepsTheOtherElementsOfTheFile)
{
    // A file from another writer: a stream and a storage holding a stream.
    TempDir dir;
    const std::string path = dir / "other.bin";
    {
        gsf_init();
        GError* error = nullptr;
        GsfOutput* sink = gsf_output_stdio_new(path.c_str(), &error);
        ASSERT_NE(sink, nullptr);
        GsfOutfile* ole = gsf_outfile_msole_new(sink);
        GsfOutput* stream = gsf_outfile_new_child(ole, "\005SummaryInformation", FALSE);
        gsf_output_write(stream, 4, reinterpret_cast<const guint8*>("summ"));
        gsf_output_close(stream);
        g_object_unref(stream);
        GsfOutput* storage = gsf_outfile_new_child(ole, "Macros", TRUE);
        GsfOutput* inner = gsf_outfile_new_child(GSF_OUTFILE(storage), "Module", FALSE);
        gsf_output_write(inner, 3, reinterpret_cast<const guint8*>("mod"));
        gsf_output_close(inner);
        g_object_unref(inner);
        gsf_output_close(storage);
        g_object_unref(storage);
        gsf_output_close(GSF_OUTPUT(ole));
        g_object_unref(ole);
        g_object_unref(sink);
    }
    {
        CompoundFile file;
        ASSERT_TRUE(file.Open(path.c_str(), 3));
        ASSERT_EQ(file.MakeFile("Workbook"), CF_OK);
        ASSERT_EQ(file.WriteFile("Workbook", "book", 4), CF_OK);
        uint64_t size = 0;
        EXPECT_EQ(file.FileSize("Macros", size), CF_FAILED);   // a storage, not a stream
    }

    GError* error = nullptr;
    GsfInput* input = gsf_input_stdio_new(path.c_str(), &error);
    ASSERT_NE(input, nullptr);
    GsfInfile* ole = gsf_infile_msole_new(input, &error);
    ASSERT_NE(ole, nullptr);
    auto streamText = [](GsfInput* in) {
        std::string s(size_t(gsf_input_size(in)), '\0');
        gsf_input_read(in, s.size(), reinterpret_cast<guint8*>(s.data()));
        return s;
    };
    GsfInput* summary = gsf_infile_child_by_name(ole, "\005SummaryInformation");
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(streamText(summary), "summ");
    GsfInput* macros = gsf_infile_child_by_name(ole, "Macros");
    ASSERT_NE(macros, nullptr);
    GsfInput* module = gsf_infile_child_by_name(GSF_INFILE(macros), "Module");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(streamText(module), "mod");
    GsfInput* workbook = gsf_infile_child_by_name(ole, "Workbook");
    ASSERT_NE(workbook, nullptr);
    EXPECT_EQ(streamText(workbook), "book");
    for (GsfInput* in : {summary, module, macros, workbook})
        g_object_unref(in);
    g_object_unref(ole);
    g_object_unref(input);
}
