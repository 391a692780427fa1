#include "excel/LargeString.h"

#include "excel/ByteOrder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using YExcel::LargeString;
using namespace YExcel::byteorder;

namespace {

std::u16string wide(const LargeString& s)
{
    return std::u16string(s.wideChars.begin(), s.wideChars.end());
}

std::string narrow(const LargeString& s)
{
    return std::string(s.narrowChars.begin(), s.narrowChars.end());
}

} // namespace

TEST(LargeString, CountOf32768OrMoreReadsAsEmpty)
{
    const char bytes[] = {0x00, char(0x80), 0, 'x', 'y'};
    LargeString s;
    EXPECT_EQ(s.Read(bytes, sizeof bytes), 3u);
    EXPECT_TRUE(s.narrowChars.empty());
    EXPECT_TRUE(s.wideChars.empty());
}

TEST(LargeString, SkipsFormattingRunsAndPhoneticBlock)
{
    // 3 characters, runs (2) and a phonetic block (5 bytes) announced.
    std::vector<char> bytes = {3, 0, 0x0C, 2, 0, 5, 0, 0, 0, 'a', 'b', 'c'};
    bytes.insert(bytes.end(), 8 + 5, '#');
    bytes.push_back('!');
    LargeString s;
    ASSERT_EQ(s.Read(bytes.data(), uint32_t(bytes.size())), bytes.size() - 1);
    EXPECT_EQ(narrow(s), "abc");
    EXPECT_EQ(s.runCount, 2);
    EXPECT_EQ(s.phoneticSize, 5u);

    // Written back plain.
    std::vector<char> out(s.DataSize());
    ASSERT_EQ(s.Write(out.data()), 6u);
    EXPECT_EQ(out, (std::vector<char>{3, 0, 0, 'a', 'b', 'c'}));
}

TEST(LargeString, RefusesStringsThatRunPastTheData)
{
    const std::vector<std::vector<char>> cases = {
        {5, 0, 0, 'a', 'b'},                 // characters
        {2, 0, 1, 'a', 0, 'b'},              // 16-bit characters
        {1, 0, 0x08, 1},                     // run count field
        {1, 0, 0x08, 1, 0, 'a', 1, 2},       // the runs themselves
        {1, 0},                              // header
    };
    for (const auto& bytes : cases) {
        LargeString s;
        EXPECT_EQ(s.Read(bytes.data(), uint32_t(bytes.size())), 0u);
    }
}

TEST(LargeString, PiecesOfTheOtherWidthJoinTheText)
{
    // A 16-bit string continued by an 8-bit piece, and the other way round.
    LargeString s;
    const char first[] = {1, 'A', 0, 'B', 0};
    ASSERT_EQ(s.ContinueRead(first, 2, sizeof first, true, false), 5u);
    const char second[] = {0, 'c', char(0xE9)};
    ASSERT_EQ(s.ContinueRead(second, 2, sizeof second, false, true), 3u);
    EXPECT_EQ(wide(s), u"ABcé");

    LargeString t;
    const char eight[] = {0, 'x'};
    ASSERT_EQ(t.ContinueRead(eight, 1, sizeof eight, true, false), 2u);
    const char sixteen[] = {1, char(0xE9), 0, char(0xA9), 0x03};
    ASSERT_EQ(t.ContinueRead(sixteen, 2, sizeof sixteen, false, true), 5u);
    EXPECT_EQ(narrow(t), std::string("x\xE9?"));
}

TEST(LargeString, WritesByTheWidthOfItsText)
{
    LargeString s;
    EXPECT_EQ(s.optionFlags, LargeString::kUnset);
    s = u"Ab";
    EXPECT_EQ(s.DataSize(), 7u);
    std::vector<char> out(s.DataSize());
    ASSERT_EQ(s.Write(out.data()), 7u);
    EXPECT_EQ(out, (std::vector<char>{2, 0, 1, 'A', 0, 'b', 0}));

    s = "Ab";
    EXPECT_EQ(s.DataSize(), 5u);
    EXPECT_EQ(s.StringSize(), 2u);

    LargeString unset;
    std::vector<char> empty(unset.DataSize());
    ASSERT_EQ(unset.Write(empty.data()), 3u);
    EXPECT_EQ(unset.optionFlags, 1);
}
