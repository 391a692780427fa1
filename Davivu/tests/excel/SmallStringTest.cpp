#include "excel/SmallString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using YExcel::SmallString;

TEST(SmallString, ReadsEightBitCharacters)
{
    std::vector<char> bytes = {char(200), 0};
    bytes.insert(bytes.end(), 200, 'q');
    SmallString s;
    ASSERT_EQ(s.Read(bytes.data(), uint32_t(bytes.size())), 202u);
    ASSERT_TRUE(s.narrowText);
    EXPECT_EQ(*s.narrowText, std::string(200, 'q'));
    EXPECT_FALSE(s.wideText);
    EXPECT_EQ(s.StringSize(), 200u);
}

TEST(SmallString, WideTextRoundTrips)
{
    SmallString s;
    s = u"Ωmega";
    EXPECT_EQ(s.DataSize(), 12u);
    std::vector<char> out(s.DataSize());
    ASSERT_EQ(s.Write(out.data()), 12u);
    EXPECT_EQ(out[0], 5);
    EXPECT_EQ(out[1], 1);

    SmallString back;
    ASSERT_EQ(back.Read(out.data(), uint32_t(out.size())), 12u);
    ASSERT_TRUE(back.wideText);
    EXPECT_EQ(*back.wideText, u"Ωmega");
}

TEST(SmallString, TextOfTheOtherWidthIsDropped)
{
    SmallString s;
    s = "narrow";
    s = u"wide";
    EXPECT_FALSE(s.narrowText);
    s = "narrow";
    EXPECT_FALSE(s.wideText);
    EXPECT_EQ(s.DataSize(), 8u);
}

TEST(SmallString, RefusesCharactersPastTheData)
{
    const char narrow[] = {5, 0, 'a', 'b'};
    const char wide[] = {2, 1, 'a', 0, 'b'};
    SmallString s;
    EXPECT_EQ(s.Read(narrow, sizeof narrow), 0u);
    EXPECT_EQ(s.Read(wide, sizeof wide), 0u);
    EXPECT_EQ(s.Read(narrow, 1), 0u);
}
