#include "util/ColorUtil.h"

#include <gtest/gtest.h>

namespace {

using Values = std::vector<int32_t>;

TEST(ColorUtil, NamesMapHoldsTheKeywordsInGraySpelling)
{
    const auto colors = ColorUtil::getRGBNamesMap();
    EXPECT_EQ(colors.size(), 139u);
    EXPECT_EQ(colors.at("salmon"), 250 + 256 * 128 + 65536 * 114);
    EXPECT_EQ(colors.at("red"), 255);
    EXPECT_EQ(colors.at("aqua"), 16776960);
    EXPECT_EQ(colors.at("cyan"), 16776960);
    EXPECT_EQ(colors.at("fuchsia"), colors.at("magenta"));
    EXPECT_EQ(colors.at("darkslategray"), 0x2F + 256 * 0x4F + 65536 * 0x4F);
    EXPECT_EQ(colors.count("grey"), 0u);
    EXPECT_EQ(colors.count("darkgoldenrod"), 0u);
    EXPECT_EQ(colors.begin()->first, "aliceblue");
    EXPECT_EQ(colors.rbegin()->first, "yellowgreen");
}

struct TableCase {
    const char* text;
    Values values;
};

class ColorTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(ColorTable, LooksUpEveryPieceExactly)
{
    EXPECT_EQ(ColorUtil::getRGBtable(GetParam().text), GetParam().values);
}

INSTANTIATE_TEST_SUITE_P(Cases, ColorTable,
                         ::testing::Values(TableCase{"red;lime;blue", {255, 65280, 16711680}},
                                           TableCase{"red; blue", {255}},
                                           TableCase{"  red;blue \r\n", {255, 16711680}},
                                           TableCase{"Red", {}},
                                           TableCase{"darkgoldenrod", {}},
                                           TableCase{"", {}},
                                           TableCase{"red;;nothing;white", {255, 16777215}}));

} // namespace
