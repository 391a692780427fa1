#include "writers/ColFileWriter.h"

#include "readers/ColFileReader.h"

#include "FlatFileTestSupport.h"

#include <gtest/gtest.h>

using flatfiles::test::readFile;
using flatfiles::test::TempDir;

namespace {

TEST(ColFileWriter, PlacesValuesAtTheirStartPositions)
{
    TempDir dir;
    const int32_t starts[] = {1, 12, 20};
    const int32_t widths[] = {10, 8, 6};
    const int32_t decimals[] = {0, 2, 0};
    {
        ColFileWriter writer(dir / "out.dat", starts, widths, decimals, 3);
        ASSERT_FALSE(writer.inError());
        writer.putString("BH-001");
        writer.putDouble(12.5);
        writer.putLong(3);
        writer.writeLine();
    }
    EXPECT_EQ(readFile(dir / "out.dat"), "BH-001        12.50     3\r\n");
}

TEST(ColFileWriter, CutsTextsAndMarksEmptyOnes)
{
    TempDir dir;
    const int32_t starts[] = {1, 5, 9};
    const int32_t widths[] = {4, 4, 4};
    const int32_t decimals[] = {0, 0, 0};
    {
        ColFileWriter writer(dir / "out.dat", starts, widths, decimals, 3);
        writer.putString("ABCDEFG");
        writer.putString("");
        writer.putString("caf\xC3\xA9");  // the accent does not fit: cut before it
        writer.writeLine();
        writer.putString("x");
        writer.writeLine();
    }
    EXPECT_EQ(readFile(dir / "out.dat"), "ABCD-   caf \r\nx   \r\n");
}

TEST(ColFileWriter, OverlappingColumnFollowsThePreviousValue)
{
    TempDir dir;
    const int32_t starts[] = {1, 3};
    const int32_t widths[] = {5, 4};
    const int32_t decimals[] = {0, 1};
    {
        ColFileWriter writer(dir / "out.dat", starts, widths, decimals, 2);
        writer.putLong(12);
        writer.putDouble(1.24);
        writer.writeLine();
    }
    EXPECT_EQ(readFile(dir / "out.dat"), "   12 1.2\r\n");
}

TEST(ColFileWriter, WideNumbersAreWrittenWhole)
{
    TempDir dir;
    const int32_t widths[] = {3, 4, 3};
    const int32_t decimals[] = {1, 0, 0};
    {
        ColFileWriter writer(dir / "out.dat", widths, decimals, 3);
        writer.putDouble(1234.5);
        writer.putLong(7);
        writer.putString("ab");
        writer.putString("extra");  // no layout for a fourth value
        writer.fill(2);
        writer.writeLine();
    }
    EXPECT_EQ(readFile(dir / "out.dat"), "1234.5   7ab   \r\n");
}

TEST(ColFileWriter, UnwritableFileIsAnError)
{
    TempDir dir;
    const int32_t widths[] = {3};
    const int32_t decimals[] = {0};
    ColFileWriter writer(dir / "no/such/out.dat", widths, decimals, 1);
    EXPECT_TRUE(writer.inError());
    EXPECT_STREQ(writer.getError(), "Error : unable to create this file.");
}

TEST(ColFileWriter, ReaderReadsWhatWasWritten)
{
    TempDir dir;
    const int32_t starts[] = {1, 12, 21};
    const int32_t widths[] = {10, 8, 6};
    const int32_t decimals[] = {0, 3, 0};
    {
        ColFileWriter writer(dir / "out.dat", starts, widths, decimals, 3);
        for (int i = 0; i < 3; ++i) {
            writer.putString(("DH-" + std::to_string(i)).c_str());
            writer.putDouble(0.125 * i);
            writer.putLong(-i);
            writer.writeLine();
        }
    }
    ColFileReader reader(dir / "out.dat", starts, widths, 3);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(reader.readLine());
        EXPECT_EQ(reader.getStringValue(), "DH-" + std::to_string(i));
        EXPECT_DOUBLE_EQ(reader.getDouble(-1), 0.125 * i);
        EXPECT_EQ(reader.getLong(99), -i);
    }
    EXPECT_FALSE(reader.readLine());
}

} // namespace
