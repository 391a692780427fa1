#include "sets/SectionSetInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SectionSetInfo, SchemaHasTheNineColumnsWithTheirTypesAndDefaults)
{
    SectionSetInfo row;
    const auto fields = row.getFields();
    ASSERT_EQ(fields.size(), 9u);
    struct Column {
        const char* name;
        int32_t type;  // KelValue type code: 1 bool, 2 long, 4 text
        std::string text;
        int32_t number;
    };
    const std::vector<Column> expected = {
        {"Comment", 4, "", 0},     {"Key", 4, "", 0},    {"Timestamp", 2, "", 0},
        {"Show", 2, "", 0},        {"Path", 4, "", 0},   {"ImageKey", 2, "", -1},
        {"Layers", 4, "", 0},      {"imageVisible", 1, "", 1},
        {"sectionBorderVisible", 1, "", 0}};
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        const auto& f = fields[i];
        EXPECT_EQ(f.name, expected[i].name);
        EXPECT_EQ(f.defaultValue.getType(), expected[i].type);
        EXPECT_TRUE(f.isModifiable);
        EXPECT_TRUE(f.isRemovable);
        EXPECT_FALSE(f.isCalculated);
        EXPECT_EQ(f.formula, "");
        EXPECT_EQ(f.missingValue, -1.0);
        if (expected[i].type == 4) {
            EXPECT_EQ(f.defaultValue.getStringValue(), expected[i].text);
            EXPECT_EQ(f.textSize, 30);
            EXPECT_FALSE(f.isDate);
        } else if (expected[i].type == 2) {
            EXPECT_EQ(f.defaultValue.getLong(), expected[i].number);
        } else {
            EXPECT_EQ(f.defaultValue.getBool(), expected[i].number != 0);
        }
    }
}

TEST(SectionSetInfo, NewRowValueListIsTheDefaults)
{
    SectionSetInfo row;
    std::vector<KelValue> values = {KelValue(3.5)};
    row.getValues(&values);
    ASSERT_EQ(values.size(), 9u);
    EXPECT_EQ(values[0].getStringValue(), "");
    EXPECT_EQ(values[1].getStringValue(), "");
    EXPECT_TRUE(values[2].isLong());
    EXPECT_EQ(values[2].getLong(), 0);
    EXPECT_EQ(values[3].getLong(), 0);
    EXPECT_EQ(values[4].getStringValue(), "");
    EXPECT_EQ(values[5].getLong(), -1);
    EXPECT_EQ(values[6].getStringValue(), "");
    EXPECT_TRUE(values[7].isBool());
    EXPECT_TRUE(values[7].getBool());
    EXPECT_TRUE(values[8].isBool());
    EXPECT_FALSE(values[8].getBool());
}

TEST(SectionSetInfo, ValuesRoundTripAndTimestampKeepsLow32Bits)
{
    SectionSetInfo row;
    row.m_comment = "c";
    row.m_key = "k";
    row.m_timeStamp = (5LL << 32) + 1700000000LL;
    row.m_show = 1;
    row.m_path = "A/B";
    row.m_imageKey = 7;
    row.m_layers = "0001,0002";
    row.m_imageVisible = false;
    row.m_sectionBorderVisible = true;
    std::vector<KelValue> values;
    row.getValues(&values);
    EXPECT_EQ(values[2].getLong(), 1700000000);

    SectionSetInfo other;
    other.setValues(values);
    EXPECT_EQ(other.m_comment, "c");
    EXPECT_EQ(other.m_key, "k");
    EXPECT_EQ(other.m_timeStamp, 1700000000LL);
    EXPECT_EQ(other.m_show, 1);
    EXPECT_EQ(other.m_path, "A/B");
    EXPECT_EQ(other.m_imageKey, 7);
    EXPECT_EQ(other.m_layers, "0001,0002");
    EXPECT_FALSE(other.m_imageVisible);
    EXPECT_TRUE(other.m_sectionBorderVisible);
}

TEST(SectionSetInfo, WrongTypedValueLeavesMemberAndNegativeTimestampWidens)
{
    SectionSetInfo row;
    row.m_timeStamp = 42;
    std::vector<KelValue> values;
    row.getValues(&values);
    values[2] = KelValue(std::string("x"));
    values[5] = KelValue(std::string("9"));
    values[7] = KelValue(int32_t{0});
    values[4] = KelValue(int32_t{3});
    row.m_path = "kept";
    row.setValues(values);
    EXPECT_EQ(row.m_timeStamp, 42);
    EXPECT_EQ(row.m_imageKey, -1);
    EXPECT_TRUE(row.m_imageVisible);
    EXPECT_EQ(row.m_path, "kept");

    values[2] = KelValue(int32_t{-1});
    row.setValues(values);
    EXPECT_EQ(row.m_timeStamp, -1);
}

TEST(SectionSetInfo, CopyCarriesPathImageAndSwitches)
{
    SectionSetInfo row;
    row.m_path = "F";
    row.m_imageKey = 12;
    row.m_imageVisible = false;
    row.m_sectionBorderVisible = true;
    row.m_key = "key";
    SectionSetInfo copy(row);
    SectionSetInfo assigned;
    assigned = row;
    for (const SectionSetInfo* r : {&copy, &assigned}) {
        EXPECT_EQ(r->m_path, "F");
        EXPECT_EQ(r->m_imageKey, 12);
        EXPECT_FALSE(r->m_imageVisible);
        EXPECT_TRUE(r->m_sectionBorderVisible);
        EXPECT_EQ(r->m_key, "key");
        EXPECT_EQ(r->getFields().size(), 9u);
    }
}

} // namespace
