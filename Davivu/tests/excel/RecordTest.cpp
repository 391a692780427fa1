#include "excel/Record.h"

#include "ExcelTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using YExcel::Record;
using namespace YExcel::byteorder;

namespace {

Record withData(uint32_t size)
{
    Record r;
    r.recordId = 0x1234;
    r.data.resize(size);
    for (uint32_t i = 0; i < size; ++i)
        r.data[i] = char(i % 251);
    r.dataLength = size;
    return r;
}

} // namespace

struct SplitCase {
    uint32_t dataSize;
    uint32_t written;
    std::vector<uint16_t> pieceLengths;
};

class RecordSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(RecordSplit, WritesPiecesOfAtMost8224Bytes)
{
    const SplitCase& c = GetParam();
    Record r = withData(c.dataSize);
    std::vector<char> out(c.written + 16, '\x55');
    ASSERT_EQ(r.Write(out.data()), c.written);
    EXPECT_EQ(Record::FramedSize(c.dataSize), c.written);

    out.resize(c.written);
    auto records = excel_test::walkRecords(out);
    ASSERT_EQ(records.size(), c.pieceLengths.size());
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].id, i == 0 ? 0x1234 : Record::kContinueId);
        EXPECT_EQ(records[i].length, c.pieceLengths[i]);
    }

    Record back;
    ASSERT_EQ(back.Read(out.data(), uint32_t(out.size())), c.written);
    EXPECT_EQ(back.data, r.data);
}

INSTANTIATE_TEST_SUITE_P(Sizes, RecordSplit, ::testing::Values(
    SplitCase{0, 4, {0}},
    SplitCase{8224, 8228, {8224}},
    SplitCase{8225, 8233, {8224, 1}},
    SplitCase{20000, 20012, {8224, 8224, 3552}}));

TEST(Record, JoinsTheContinueRecordsThatFollow)
{
    std::vector<char> stream = excel_test::rawRecord(0x0031, std::vector<char>(6, 'a'));
    excel_test::append(stream, excel_test::rawRecord(Record::kContinueId, std::vector<char>(10, 'b')));
    excel_test::append(stream, excel_test::rawRecord(Record::kContinueId, std::vector<char>(20, 'c')));
    excel_test::append(stream, excel_test::rawRecord(0x000A, {}));

    Record r;
    ASSERT_EQ(r.Read(stream.data(), uint32_t(stream.size())), 6u + 42);
    EXPECT_EQ(r.recordId, 0x0031);
    EXPECT_EQ(r.dataLength, 36u);
    EXPECT_EQ(r.recordLength, 48u);
    EXPECT_EQ(r.continueOffsets, (std::vector<uint32_t>{6, 16}));
    EXPECT_EQ(r.data[6], 'b');
    EXPECT_EQ(r.data[35], 'c');

    // Written back at the same split points.
    std::vector<char> out(r.RecordSize());
    ASSERT_EQ(r.Write(out.data()), 48u);
    EXPECT_EQ(out, std::vector<char>(stream.begin(), stream.begin() + 48));
}

TEST(Record, RefusesRecordsThatRunPastTheStream)
{
    std::vector<char> stream = excel_test::rawRecord(0x0031, std::vector<char>(6, 'a'));
    excel_test::append(stream, excel_test::rawRecord(Record::kContinueId, std::vector<char>(10, 'b')));

    Record r;
    for (uint32_t available : {0u, 3u, 9u, 12u, 20u})
        EXPECT_EQ(r.Read(stream.data(), available), 0u) << available;
    // A record that ends the stream has no continuation.
    EXPECT_EQ(r.Read(stream.data(), 10), 10u);
    EXPECT_TRUE(r.continueOffsets.empty());
}
