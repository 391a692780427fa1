#include "excel/StyleList.h"

#include <gtest/gtest.h>

using namespace SimpleXlsx;

namespace {

// The two styles a new workbook starts with.
StyleList workbookDefaults()
{
    StyleList list;
    Style normal;
    normal.numFormat.id = 0;
    list.Add(normal);
    Style gray;
    gray.numFormat.id = 1;
    gray.fill.patternType = PATTERN_GRAY_125;
    list.Add(gray);
    return list;
}

Style customNumber(uint64_t decimals)
{
    Style s;
    s.numFormat.numberStyle = NUMSTYLE_NUMERIC;
    s.numFormat.numberOfDigitsAfterPoint = decimals;
    return s;
}

} // namespace

TEST(StyleList, WorkbookDefaults)
{
    const StyleList list = workbookDefaults();
    ASSERT_EQ(list.GetIndexes().size(), 2U);
    EXPECT_EQ(list.GetIndexes()[0], (std::vector<uint64_t>{0, 0, 0, 0}));
    EXPECT_EQ(list.GetIndexes()[1], (std::vector<uint64_t>{0, 0, 1, 1}));
    ASSERT_EQ(list.GetFonts().size(), 1U);
    EXPECT_EQ(list.GetFonts()[0].name, "Calibri");
    EXPECT_EQ(list.GetFonts()[0].size, 11);
    EXPECT_TRUE(list.GetFonts()[0].theme);
    ASSERT_EQ(list.GetFills().size(), 2U);
    EXPECT_STREQ(PatternWord(list.GetFills()[0].patternType), "none");
    EXPECT_STREQ(PatternWord(list.GetFills()[1].patternType), "gray125");
    EXPECT_EQ(list.GetBorders().size(), 1U);
    EXPECT_EQ(list.GetNumFormats().size(), 1U);
}

TEST(StyleList, SameStyleSameIndexAlignmentMakesANewOne)
{
    StyleList list = workbookDefaults();
    Style bold;
    bold.font.attributes = FONT_BOLD;
    bold.border.left.style = BORDER_MEDIUM;
    const uint64_t first = list.Add(bold);
    EXPECT_EQ(first, 2U);
    EXPECT_EQ(list.Add(bold), first);
    Style centred = bold;
    centred.horizAlign = ALIGN_H_CENTER;
    const uint64_t second = list.Add(centred);
    Style wrapped = bold;
    wrapped.wrapText = true;
    const uint64_t third = list.Add(wrapped);
    EXPECT_NE(second, first);
    EXPECT_NE(third, second);
    EXPECT_NE(third, first);
    const auto indexes = list.GetIndexes();
    EXPECT_EQ(indexes[first], indexes[second]);
    EXPECT_EQ(indexes[first], indexes[third]);
    EXPECT_EQ(list.GetPositions()[second], (StyleList::Position{ALIGN_H_CENTER, ALIGN_V_NONE, false}));
    EXPECT_EQ(list.GetFonts().size(), 2U);
    EXPECT_EQ(list.GetBorders().size(), 2U);
}

TEST(StyleList, CustomFormatsAreNumberedInOrderOfRegistration)
{
    StyleList list = workbookDefaults();
    Style two = customNumber(2);
    two.numFormat.id = 500;  // the caller's id is not kept
    const uint64_t a = list.Add(two);
    const uint64_t b = list.Add(customNumber(3));
    EXPECT_EQ(list.GetIndexes()[a][StyleList::STYLE_LINK_NUM_FORMAT], 164U);
    EXPECT_EQ(list.GetIndexes()[b][StyleList::STYLE_LINK_NUM_FORMAT], 165U);
    Style again = customNumber(3);
    again.numFormat.id = 164;
    const uint64_t c = list.Add(again);
    EXPECT_EQ(c, b);
    EXPECT_EQ(list.GetIndexes()[c][StyleList::STYLE_LINK_NUM_FORMAT], 165U);
    ASSERT_EQ(list.GetNumFormats().size(), 3U);
    EXPECT_EQ(list.GetNumFormats()[1].id, 164U);
    EXPECT_EQ(list.GetNumFormats()[2].id, 165U);

    // A built-in id links itself, even when an equal custom format is registered.
    Style builtIn = customNumber(3);
    builtIn.numFormat.id = 4;
    const uint64_t d = list.Add(builtIn);
    EXPECT_EQ(list.GetIndexes()[d][StyleList::STYLE_LINK_NUM_FORMAT], 4U);
    EXPECT_EQ(list.GetNumFormats().size(), 3U);
}

TEST(StyleList, ClearKeepsTheNumberFormatAndWordsCoverTheTables)
{
    Style s = customNumber(5);
    s.font.size = 20;
    s.fill.patternType = PATTERN_SOLID;
    s.border.isDiagonalUp = true;
    s.wrapText = true;
    s.Clear();
    EXPECT_EQ(s.font, Font());
    EXPECT_EQ(s.fill, Fill());
    EXPECT_EQ(s.border, Border());
    EXPECT_FALSE(s.wrapText);
    EXPECT_EQ(s.numFormat.numberOfDigitsAfterPoint, 5U);

    EXPECT_STREQ(BorderStyleWord(BORDER_NONE), "");
    EXPECT_STREQ(BorderStyleWord(BORDER_SLANT_DASH_DOT), "slantDashDot");
    EXPECT_STREQ(BorderStyleWord(14), "");
    EXPECT_STREQ(PatternWord(PATTERN_GRAY_0625), "gray0625");
    EXPECT_STREQ(PatternWord(19), "");
    EXPECT_STREQ(NumStyleColorToken(NUMSTYLE_COLOR_BLACK), "[BLACK]");
    EXPECT_STREQ(NumStyleColorToken(NUMSTYLE_COLOR_RED), "[Red]");
    EXPECT_STREQ(NumStyleColorToken(9), "");
    NumFormat x;
    NumFormat y;
    y.id = 7;
    EXPECT_EQ(x, y);
}
