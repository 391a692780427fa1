#include "excel/BasicExcelCell.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using YExcel::BasicExcelCell;

struct RkDecodeCase {
    uint32_t rk;
    int type;
    double value;
};

class RkDecode : public ::testing::TestWithParam<RkDecodeCase> {};

TEST_P(RkDecode, GivesAnIntegerOrADouble)
{
    BasicExcelCell cell;
    cell.SetRKValue(int32_t(GetParam().rk));
    EXPECT_EQ(cell.Type(), GetParam().type);
    EXPECT_EQ(cell.GetDouble(), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Values, RkDecode, ::testing::Values(
    RkDecodeCase{0x3FF00000, BasicExcelCell::DOUBLE, 1.0},
    RkDecodeCase{0x3FF00001, BasicExcelCell::DOUBLE, 0.01},
    RkDecodeCase{1234 * 4 + 3, BasicExcelCell::DOUBLE, 12.34},
    RkDecodeCase{1200 * 4 + 3, BasicExcelCell::INT, 12},
    RkDecodeCase{6, BasicExcelCell::INT, 1},
    RkDecodeCase{uint32_t(-7 * 4 + 2), BasicExcelCell::INT, -7},
    RkDecodeCase{uint32_t(-250 * 4 + 3), BasicExcelCell::DOUBLE, -2.5}));

struct RkEncodeCase {
    double value;
    bool eligible;
    uint32_t rk;     // when eligible
};

class RkEncode : public ::testing::TestWithParam<RkEncodeCase> {};

TEST_P(RkEncode, StoresOnlyValuesThatDecodeExactly)
{
    const RkEncodeCase& c = GetParam();
    EXPECT_EQ(BasicExcelCell::CanStoreAsRKValue(c.value), c.eligible);
    if (c.eligible) {
        EXPECT_EQ(BasicExcelCell::RKValueFromDouble(c.value), c.rk);
        BasicExcelCell cell;
        cell.SetRKValue(int32_t(c.rk));
        EXPECT_EQ(cell.GetDouble(), c.value);
    }
}

INSTANTIATE_TEST_SUITE_P(Values, RkEncode, ::testing::Values(
    RkEncodeCase{0.5, true, 0x40490001},
    RkEncodeCase{1.0, true, 0x3FF00000},
    RkEncodeCase{-2.5, true, 0xC06F4001},
    RkEncodeCase{1234.5, true, 0x40FE23A1},
    RkEncodeCase{45678.91, false, 0},                 // passes the two-decimal test only
    RkEncodeCase{3.14159, false, 0},
    RkEncodeCase{1e10, false, 0},                     // beyond 32-bit arithmetic
    RkEncodeCase{std::numeric_limits<double>::quiet_NaN(), false, 0}));

TEST(BasicExcelCell, IntegersInRkRangeEncodeAsFourTimesPlusTwo)
{
    EXPECT_TRUE(BasicExcelCell::IsRKInteger(536870911));
    EXPECT_TRUE(BasicExcelCell::IsRKInteger(-536870912));
    EXPECT_FALSE(BasicExcelCell::IsRKInteger(536870912));
    EXPECT_FALSE(BasicExcelCell::IsRKInteger(-536870913));
    EXPECT_EQ(BasicExcelCell::RKValueFromInteger(1), 6u);
    EXPECT_EQ(BasicExcelCell::RKValueFromInteger(-1), 0xFFFFFFFEu);
}

TEST(BasicExcelCell, EmptyTextMakesTheCellEmpty)
{
    BasicExcelCell cell;
    cell.Set("text");
    EXPECT_EQ(cell.Type(), BasicExcelCell::STRING);
    EXPECT_STREQ(cell.GetString(), "text");
    EXPECT_EQ(cell.GetStringLength(), 4u);
    cell.Set("");
    EXPECT_EQ(cell.Type(), BasicExcelCell::UNDEFINED);
    EXPECT_EQ(cell.GetString(), nullptr);

    cell.Set(u"Ωx");
    EXPECT_EQ(cell.Type(), BasicExcelCell::WSTRING);
    EXPECT_EQ(cell.GetStringLength(), 2u);
    EXPECT_EQ(cell.GetString(), nullptr);
    cell.Set(u"");
    EXPECT_EQ(cell.Type(), BasicExcelCell::UNDEFINED);
    EXPECT_EQ(cell.GetWString(), nullptr);
}

TEST(BasicExcelCell, GetConvertsBetweenNumbers)
{
    BasicExcelCell cell;
    int i = 99;
    double d = 99;
    cell.Set(-3.9);
    EXPECT_TRUE(cell.Get(i));
    EXPECT_EQ(i, -3);
    cell.Set(7);
    EXPECT_TRUE(cell.Get(d));
    EXPECT_EQ(d, 7.0);

    // No integer form, or no number at all: the reference is left alone.
    i = 99;
    cell.Set(1e20);
    EXPECT_FALSE(cell.Get(i));
    cell.Set("12");
    EXPECT_FALSE(cell.Get(i));
    EXPECT_FALSE(cell.Get(d));
    EXPECT_EQ(i, 99);
    EXPECT_EQ(cell.GetInteger(), 0);
    EXPECT_EQ(cell.GetDouble(), 0.0);
}

TEST(BasicExcelCell, SettingAValueKeepsFormatAndMerge)
{
    BasicExcelCell cell;
    cell.SetXFormatIdx(17);
    cell.SetMergedRows(2);
    cell.SetMergedColumns(3);
    cell.Set(1.5);
    cell.Set("x");
    cell.EraseContents();
    EXPECT_EQ(cell.Type(), BasicExcelCell::UNDEFINED);
    EXPECT_EQ(cell.GetXFormatIdx(), 17);
    EXPECT_EQ(cell.GetMergedRows(), 2);
    EXPECT_EQ(cell.GetMergedColumns(), 3);
}
