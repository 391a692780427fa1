#include "util/Util.h"

#include "kelplat/Clipboard.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <string>

namespace fs = std::filesystem;

namespace {

// ---- Fixed-width records -----------------------------------------------------------

struct FieldCase {
    const char* record;
    int32_t column, width;
    double value;
    bool flagged;
};

class FixedWidthFields : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FixedWidthFields, ReadLikeTheRuntimeConversions)
{
    const FieldCase& c = GetParam();
    int32_t error = 0;
    EXPECT_EQ(Util::ReadInt(c.record, c.column, c.width, error), static_cast<int32_t>(c.value));
    EXPECT_EQ(Util::ReadLong(c.record, c.column, c.width, error), static_cast<int32_t>(c.value));
    EXPECT_EQ(error, c.flagged ? 1 : 0);
    error = 0;
    EXPECT_DOUBLE_EQ(Util::ReadDouble(c.record, c.column, c.width, error), c.value);
    EXPECT_FLOAT_EQ(Util::ReadFloat(c.record, c.column, c.width, error), static_cast<float>(c.value));
    EXPECT_EQ(error, c.flagged ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Records, FixedWidthFields,
    ::testing::Values(FieldCase{"  12  34", 1, 4, 12, false}, FieldCase{"  12  34", 5, 4, 34, false},
                      FieldCase{"  12  34", 3, 3, 12, false},    // "12 " stops at the blank
                      FieldCase{"      34", 1, 4, 0, false},     // blank field
                      FieldCase{"ab-7", 3, 2, -7, false}, FieldCase{"xx", 1, 2, 0, false},
                      FieldCase{"12", 1, 10, 12, false},         // the record ends first
                      FieldCase{"12", 9, 3, 0, false},           // beyond the record
                      FieldCase{"12", 0, 2, 0, true}, FieldCase{"12", 1, 0, 0, true},
                      FieldCase{"+3", 1, 2, 3, false}));

TEST(FixedWidthFields, RealsKeepTheirFraction)
{
    int32_t error = 0;
    EXPECT_DOUBLE_EQ(Util::ReadDouble("  -2.5e1xx", 1, 8, error), -25.0);
    EXPECT_EQ(Util::ReadInt("  -2.5e1", 1, 8, error), -2);
    EXPECT_EQ(Util::ReadInt("99999999999", 1, 11, error), 2147483647);
    EXPECT_EQ(error, 0);
}

TEST(FixedWidthFields, CharactersAndStrings)
{
    int32_t error = 0;
    EXPECT_EQ(Util::ReadChar("abc", 2, error), 'b');
    EXPECT_EQ(error, 0);
    EXPECT_EQ(Util::ReadChar("abc", 0, error), '\0');
    EXPECT_EQ(error, 1);

    char out[8];
    error = 0;
    Util::ReadString("hello", 2, 3, out, error);
    EXPECT_STREQ(out, "ell");
    Util::ReadString("hello", 4, 5, out, error);
    EXPECT_EQ(std::string(out, 6), std::string("lo\0\0\0\0", 6));
    EXPECT_EQ(error, 0);
    Util::ReadString("hello", 1, 0, out, error);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(error, 1);
}

class RecordFile : public ::testing::Test {
protected:
    void open(const std::string& bytes)
    {
        file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::rewind(file);
    }
    void TearDown() override
    {
        if (file)
            std::fclose(file);
    }
    std::FILE* file = nullptr;
};

TEST_F(RecordFile, LinesArePaddedOrCutToTheRecordWidth)
{
    open("abc\n12345678901234567890\r\nnext\r\nlast");
    char record[10];
    EXPECT_EQ(Util::ReadLine(record, 10, file), 1);
    EXPECT_STREQ(record, "abc      ");
    EXPECT_EQ(Util::ReadLine(record, 10, file), 1);
    EXPECT_STREQ(record, "123456789");
    EXPECT_EQ(Util::ReadLine(record, 10, file), 1);
    EXPECT_STREQ(record, "next     ");
    EXPECT_EQ(Util::ReadLine(record, 10, file), 0);
    EXPECT_STREQ(record, "last     ");
}

TEST_F(RecordFile, LineOfExactlyTheWidth)
{
    open("123456789\nabcdefghij\nz\n");
    char record[10];
    EXPECT_EQ(Util::ReadLine(record, 10, file), 1);
    EXPECT_STREQ(record, "123456789");
    EXPECT_EQ(Util::ReadLine(record, 10, file), 1);
    EXPECT_STREQ(record, "abcdefghi");
    EXPECT_EQ(Util::ReadLine(record, 10, file), 1);
    EXPECT_STREQ(record, "z        ");
    EXPECT_EQ(Util::ReadLine(record, 10, file), 0);
    EXPECT_STREQ(record, "         ");
}

// ---- Texts and numbers -------------------------------------------------------------

TEST(UtilText, CaseChangesOnlyAsciiLetters)
{
    EXPECT_EQ(Util::tolower("AbC-\xc3\x89"), "abc-\xc3\x89");
    EXPECT_EQ(Util::toupper("abc-\xc3\xa9z"), "ABC-\xc3\xa9Z");
}

struct RoundCase {
    double x;
    int32_t decimals;
    double expected;
};

class UtilRound : public ::testing::TestWithParam<RoundCase> {};

TEST_P(UtilRound, GoesThroughFixedText)
{
    EXPECT_EQ(Util::round(GetParam().x, GetParam().decimals), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Values, UtilRound,
                         ::testing::Values(RoundCase{2.345, 2, 2.35}, RoundCase{2.5, 0, 2.0},
                                           RoundCase{3.5, 0, 4.0}, RoundCase{-1.2345, 3, -1.234},
                                           RoundCase{1234.5678, 1, 1234.6}, RoundCase{7.75, -2, 8.0}));

TEST(UtilText, RoundLeavesValuesThatAreNotFinite)
{
    EXPECT_TRUE(std::isinf(Util::round(HUGE_VAL, 2)));
    EXPECT_TRUE(std::isnan(Util::round(std::nan(""), 2)));
}

TEST(UtilText, UnnumberedAndNormalisedStrings)
{
    EXPECT_EQ(Util::unnumberedString("Hole_12"), "Hole");
    EXPECT_EQ(Util::unnumberedString("DDH-001"), "DDH-");
    EXPECT_EQ(Util::unnumberedString("A_1_2"), "A");
    EXPECT_EQ(Util::unnumberedString("123"), "");
    EXPECT_EQ(Util::unnumberedString("Set_"), "Set");
    EXPECT_EQ(Util::unnumberedString("Set"), "Set");
    EXPECT_EQ(Util::normString("a b/c", false), "a_b_c");
    EXPECT_EQ(Util::normString("a b/c", true), "a_b/c");
    EXPECT_EQ(Util::normString("t\xc3\xa9-1", false), "t___1");
}

struct OrderCase {
    const char* a;
    const char* b;
    int32_t expected;
};

class NaturalOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(NaturalOrder, ComparesNumbersByValue)
{
    EXPECT_EQ(Util::greatherThan(GetParam().a, GetParam().b), GetParam().expected);
    EXPECT_EQ(Util::greatherThan(GetParam().b, GetParam().a), -GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, NaturalOrder,
    ::testing::Values(OrderCase{"Hole 10", "Hole 9", 1}, OrderCase{"B2", "A10", 1}, OrderCase{"x007", "x7", -1},
                      OrderCase{"a1", "a1b", -1}, OrderCase{"a2", "a10", -1}, OrderCase{"a", "a", 0},
                      OrderCase{"12-5", "12-6", 1}, OrderCase{"v1.5", "v1.25", 1},
                      OrderCase{"x-3", "x-10", 1}, OrderCase{"DH2.", "DH10.", -1},
                      OrderCase{"\xc3\xa9", "z", 1}, OrderCase{"", "a", -1}));

// ---- Program, user, clock ----------------------------------------------------------

TEST(UtilSystem, CurrentPathIsTheProgramFolder)
{
    EXPECT_EQ(fs::weakly_canonical(Util::getCurrentPath()), fs::weakly_canonical(KEL_BIN_DIR));
}

// True when the text has the pattern's shape: each '#' a decimal digit, every other
// character itself.
bool hasShape(const std::string& text, const std::string& pattern)
{
    if (text.size() != pattern.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (pattern[i] == '#' ? !(text[i] >= '0' && text[i] <= '9') : text[i] != pattern[i])
            return false;
    }
    return true;
}

TEST(UtilSystem, DatesAndKeysHaveTheirShape)
{
    EXPECT_TRUE(hasShape(Util::getCurrentDate(), "##-##-#### ##:##")) << Util::getCurrentDate();

    const std::string a = Util::makeKey("my set", 3);
    const std::string b = Util::makeKey("my set", 3);
    const size_t counterA = a.rfind('_') + 1, counterB = b.rfind('_') + 1;
    EXPECT_TRUE(hasShape(a.substr(0, counterA), "my_set_3_##_##_####_##_##_##_")) << a;
    EXPECT_TRUE(hasShape(b.substr(0, counterB), "my_set_3_##_##_####_##_##_##_")) << b;
    EXPECT_EQ(std::stol(b.substr(counterB)), std::stol(a.substr(counterA)) + 1);
    EXPECT_THAT(Util::makeKey("x/y", -4), ::testing::StartsWith("x_y__4_"));
}

TEST(UtilSystem, ClipboardReceivesTheText)
{
    auto board = std::make_shared<kel::MemoryClipboard>();
    kel::setClipboard(board);
    Util::copyTextToClipboard("line one\nline two");
    EXPECT_EQ(board->getText(), "line one\nline two");
    kel::setClipboard(nullptr);
}

TEST(UtilSystem, UserNameIsNotEmpty)
{
    EXPECT_FALSE(Util::getWindowsUsername().empty());
}

std::string fileText(const fs::path& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(UtilSystem, TimerTotalsAreWrittenAndForgotten)
{
    const fs::path path = fs::temp_directory_path() / ("kel-timer-" + std::to_string(::getpid()) + ".txt");
    Util::timerLog("load", true, "");
    Util::timerLog("load", false, "");
    Util::timerLog("save", true, "");
    Util::timerLog("", false, path.string());
    const std::string text = fileText(path);
    EXPECT_THAT(text, ::testing::MatchesRegex("load : [0-9.e-]+ seconds\nsave : 0 seconds\n"));

    Util::timerLog("", false, path.string());
    EXPECT_EQ(fileText(path), "");
    fs::remove(path);
}

TEST(UtilSystem, TestLogIsBufferedUntilAPathIsGiven)
{
    const fs::path path = fs::temp_directory_path() / ("kel-log-" + std::to_string(::getpid()) + ".txt");
    Util::logTest("first", "");
    Util::logTest("second", path.string());
    EXPECT_EQ(fileText(path), "first\nsecond\n");
    Util::logTest("third", path.string());
    EXPECT_EQ(fileText(path), "third\n");
    fs::remove(path);
}

// ---- Sample numbers ------------------------------------------------------------------

struct SampleCase {
    const char* sample;
    const char* prefix;
    int32_t number;
    const char* next;
};

class SampleNumbers : public ::testing::TestWithParam<SampleCase> {};

TEST_P(SampleNumbers, ParseAndIncrement)
{
    std::string prefix = "stale";
    int32_t number = -1;
    Util::parseSampleNumber(GetParam().sample, prefix, number);
    EXPECT_EQ(prefix, GetParam().prefix);
    EXPECT_EQ(number, GetParam().number);
    EXPECT_EQ(Util::incrementSampleNumber(GetParam().sample), GetParam().next);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, SampleNumbers,
    ::testing::Values(SampleCase{"DH0099", "DH", 99, "DH0100"}, SampleCase{"S-000", "S-", 0, "S-001"},
                      SampleCase{"DH9", "DH", 9, "DH10"}, SampleCase{"X999", "X", 999, "X1000"},
                      SampleCase{"ABC", "ABC", 0, "ABC1"}, SampleCase{"", "", 0, "1"},
                      SampleCase{"A2147483647", "A", 2147483647, "A2147483648"},
                      SampleCase{"B99999999999", "B", 0, "B00000000001"}));

TEST(SampleNumbers, GreaterByPrefixThenNumber)
{
    EXPECT_TRUE(Util::isSampleGreater("DH10", "DH9"));
    EXPECT_FALSE(Util::isSampleGreater("DH9", "DH9"));
    EXPECT_TRUE(Util::isSampleGreater("DI1", "DH99"));
    EXPECT_FALSE(Util::isSampleGreater("D1", "DH1"));  // a shorter prefix is smaller
    EXPECT_TRUE(Util::isSampleGreater("A", ""));
    EXPECT_TRUE(Util::isSampleGreater("", ""));
    EXPECT_FALSE(Util::isSampleGreater("", "A"));
    EXPECT_TRUE(Util::isSampleGreater("\xc3\xa9", "z"));  // bytes compare unsigned
}

} // namespace
