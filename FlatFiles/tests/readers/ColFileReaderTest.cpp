#include "readers/ColFileReader.h"

#include "FlatFileTestSupport.h"

#include <gtest/gtest.h>

using flatfiles::test::TempDir;
using flatfiles::test::writeFile;

namespace {

using flatfiles::test::kMissing;

// hole 1-6, from 8-13, to 15-20, cu 22-27
const int32_t kStarts[] = {1, 8, 15, 22};
const int32_t kWidths[] = {6, 6, 6, 6};

TEST(ColFileReader, ReadsColumnsBySlices)
{
    TempDir dir;
    writeFile(dir / "in.dat", "DH-1     0.0    1.5  0.25\r\nDH-22    1.5    3.0  12abc\n");
    ColFileReader reader(dir / "in.dat", kStarts, kWidths, 4);
    ASSERT_FALSE(reader.inError());
    ASSERT_TRUE(reader.readLine());
    EXPECT_STREQ(reader.getString(), "DH-1");
    EXPECT_DOUBLE_EQ(reader.getDouble(kMissing), 0.0);
    EXPECT_EQ(reader.getLong(-1), 1);
    EXPECT_EQ(reader.countColumns(), 1);
    EXPECT_DOUBLE_EQ(reader.getDouble(kMissing), 0.25);
    ASSERT_TRUE(reader.readLine());
    EXPECT_EQ(reader.countColumns(), 4);
    EXPECT_EQ(reader.getStringValue(), "DH-22");
    reader.getDouble(kMissing);
    reader.getDouble(kMissing);
    EXPECT_DOUBLE_EQ(reader.getDouble(kMissing), 12.0);  // leading number
    EXPECT_FALSE(reader.readLine());
}

TEST(ColFileReader, BlankAndUnreadableColumnsGiveTheMissingValue)
{
    TempDir dir;
    // A blank assay, a text where a number is expected, and a line too short for the
    // last column.
    writeFile(dir / "in.dat", "DH-1     0.0    1.5      \nDH-1     1.5    abc  0.30\nDH-1     3.0\n");
    ColFileReader reader(dir / "in.dat", kStarts, kWidths, 4);
    ASSERT_TRUE(reader.readLine());
    reader.getString();
    reader.getDouble(kMissing);
    reader.getDouble(kMissing);
    EXPECT_DOUBLE_EQ(reader.getDouble(kMissing), kMissing);
    ASSERT_TRUE(reader.readLine());
    reader.getString();
    reader.getDouble(kMissing);
    EXPECT_EQ(reader.getLong(-7), -7);
    EXPECT_DOUBLE_EQ(reader.getDouble(kMissing), 0.30);
    ASSERT_TRUE(reader.readLine());
    reader.getString();
    reader.getDouble(kMissing);
    EXPECT_TRUE(reader.isDouble());
    EXPECT_FALSE(reader.isLong());
    EXPECT_STREQ(reader.getString(), "");
    EXPECT_TRUE(reader.isDouble());
    EXPECT_DOUBLE_EQ(reader.getDouble(kMissing), kMissing);
}

TEST(ColFileReader, NumberTestsDoNotConsume)
{
    TempDir dir;
    writeFile(dir / "in.dat", "abc      2.5\n");
    const int32_t starts[] = {1, 7, 1};
    const int32_t widths[] = {6, 6, 0};
    ColFileReader reader(dir / "in.dat", starts, widths, 3);
    ASSERT_TRUE(reader.readLine());
    EXPECT_TRUE(reader.isDouble());  // a text passes both tests
    EXPECT_TRUE(reader.isLong());
    EXPECT_STREQ(reader.getString(), "abc");
    EXPECT_TRUE(reader.isDouble());
    EXPECT_TRUE(reader.isLong());
    EXPECT_DOUBLE_EQ(reader.getDouble(kMissing), 2.5);
    EXPECT_TRUE(reader.isDouble());  // width 0
    EXPECT_TRUE(reader.isLong());
}

TEST(ColFileReader, ByteValue255IsData)
{
    TempDir dir;
    writeFile(dir / "in.dat", "AB\xFF" "CD  1.5\nEF     2.5\n");
    const int32_t starts[] = {1, 6};
    const int32_t widths[] = {5, 5};
    ColFileReader reader(dir / "in.dat", starts, widths, 2);
    ASSERT_TRUE(reader.readLine());
    EXPECT_STREQ(reader.getString(), "AB\xFF" "CD");
    EXPECT_DOUBLE_EQ(reader.getDouble(kMissing), 1.5);
    ASSERT_TRUE(reader.readLine());
    EXPECT_STREQ(reader.getString(), "EF");
    EXPECT_DOUBLE_EQ(reader.getDouble(kMissing), 2.5);
    EXPECT_FALSE(reader.readLine());
}

TEST(ColFileReader, EmptyLineIsABlankRecordAndLongLinesAreCut)
{
    TempDir dir;
    writeFile(dir / "in.dat", "\n" + std::string(12000, '7') + "\nA\n");
    const int32_t starts[] = {1, 9998};
    const int32_t widths[] = {1, 5};
    ColFileReader reader(dir / "in.dat", starts, widths, 2);
    ASSERT_TRUE(reader.readLine());
    EXPECT_STREQ(reader.getString(), "");
    ASSERT_TRUE(reader.readLine());
    EXPECT_STREQ(reader.getString(), "7");
    EXPECT_STREQ(reader.getString(), "77");  // positions 9998 and 9999 only
    ASSERT_TRUE(reader.readLine());
    EXPECT_STREQ(reader.getString(), "A");
    EXPECT_FALSE(reader.readLine());
}

TEST(ColFileReader, MissingFileIsAnError)
{
    TempDir dir;
    ColFileReader reader(dir / "none.dat", kStarts, kWidths, 4);
    EXPECT_TRUE(reader.inError());
    EXPECT_STREQ(reader.getError(), "Error : unable to open this file.");
    EXPECT_FALSE(reader.readLine());
    EXPECT_DOUBLE_EQ(reader.getDouble(kMissing), kMissing);
}

} // namespace
