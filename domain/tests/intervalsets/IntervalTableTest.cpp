#include "intervalsets/IntervalTable.h"

#include "sql/ProjectDatabase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using flatfiles::test::ProjectDatabase;

namespace {

constexpr int32_t kWhite = 0xFFFFFF;

IntervalTable twoRanges()
{
    IntervalTable table;
    table.addInterval("Au", 0, 10, 11, "low");
    table.addInterval("Au", 10, 20, 22, "high");
    return table;
}

KelSchema numbers(const std::vector<std::string>& names)
{
    KelSchema schema;
    for (const std::string& name : names)
        schema.addField(name, -1.0, true, true, false, "", -1.0, 2, 6, false, 1.0);
    return schema;
}

void createIntervalColourTables(ProjectDatabase& project)
{
    project.exec("CREATE TABLE TAB_INTERVAL_COLORS (idx INTEGER PRIMARY KEY, Name TEXT, GroupId INTEGER, "
                 "VisibleFormula TEXT, UseVisibleFormula INTEGER)");
    project.exec("CREATE TABLE TAB_INTERVAL_ENTRIES (ptrTable INTEGER NOT NULL, idx INTEGER NOT NULL, VarName1 TEXT, "
                 "Minimum1 DOUBLE, Maximum1 DOUBLE, VarName2 TEXT, Minimum2 DOUBLE, Maximum2 DOUBLE, ColorName TEXT, "
                 "Color INTEGER, CONSTRAINT key PRIMARY KEY (ptrTable, idx), CONSTRAINT TableInterval FOREIGN KEY "
                 "(ptrTable) REFERENCES TAB_INTERVAL_COLORS (idx))");
}

struct ValueCase {
    double value;
    int32_t colour;
};

class IntervalLookup : public ::testing::TestWithParam<ValueCase> {};

TEST_P(IntervalLookup, MinimumBelongsAndMaximumDoesNot)
{
    EXPECT_EQ(twoRanges().searchColour(GetParam().value), GetParam().colour);
}

INSTANTIATE_TEST_SUITE_P(Values, IntervalLookup,
                         ::testing::Values(ValueCase{0, 11}, ValueCase{9.999, 11}, ValueCase{10, 22}, ValueCase{20, 0},
                                           ValueCase{-0.1, 0},
                                           ValueCase{std::numeric_limits<double>::quiet_NaN(), 0}));

TEST(IntervalTable, WhiteHidesAndFastSearchGivesTheStoredColour)
{
    IntervalTable table;
    table.addInterval("Au", 0, 10, kWhite, "");
    EXPECT_EQ(table.searchColour(5.0), -1);
    table.initFastSearch();
    EXPECT_EQ(table.searchFastColor(5.0), kWhite);
}

TEST(IntervalTable, FastSearchSortsByMaximum)
{
    IntervalTable table;
    table.addInterval("Au", 0, 10, 1, "");
    table.addInterval("Au", 2, 5, 2, "");
    EXPECT_EQ(table.searchColour(3.0), 1);
    table.initFastSearch();
    EXPECT_EQ(table.searchFastColor(3.0), 2);
    EXPECT_EQ(table.searchFastColor(7.0), 1);
    EXPECT_EQ(table.searchFastColor(1.0), 0);
}

TEST(IntervalTable, SchemaLookupSkipsVariablesItCannotSee)
{
    IntervalTable table;
    table.addInterval("Missing", 0, 100, 5, "");
    table.addInterval("Cu", 0, 1, 6, "");
    table.addInterval("Au", 0, 1, 7, "");
    table.setSchema(numbers({"Au", "Cu"}));
    EXPECT_EQ(table.searchColour(std::vector<double>{0.5, 0.5}), 6);
    EXPECT_EQ(table.searchColour(std::vector<double>{0.5}), 7) << "Cu lies beyond a short list";
    EXPECT_EQ(table.searchColour(std::vector<double>{5, 5}), 0);
    EXPECT_TRUE(table.isMultiVariable());
}

TEST(IntervalTable, VisibleFormulaHidesFirst)
{
    IntervalTable table;
    table.setSchema(numbers({"Au"}));
    table.setVisibleFormula("Au > 1", true);
    EXPECT_EQ(table.searchColour(std::vector<double>{0.5}), -1) << "also without entries";
    EXPECT_EQ(table.searchColour(std::vector<double>{2.0}), 0);
    table.addInterval("Au", 0, 10, 9, "");
    EXPECT_EQ(table.searchColour(std::vector<double>{2.0}), 9);
    EXPECT_EQ(table.searchColour(std::vector<double>{-1e-100}), 0) << "a missing value is visible";
    table.setVisibleFormula("", true);
    EXPECT_EQ(table.searchColour(std::vector<double>{0.5}), 9) << "an empty formula hides nothing";
}

TEST(IntervalTable, SetIntervalGrowsAndKeepsBoundsOrdered)
{
    IntervalTable table = twoRanges();
    const double low = 5, high = 3;
    table.setInterval(4, nullptr, &low, &high, nullptr, nullptr);
    ASSERT_EQ(table.size(), 5);
    double minimum = 0, maximum = 0;
    ASSERT_TRUE(table.getInterval(4, nullptr, &minimum, &maximum, nullptr, nullptr));
    EXPECT_EQ(minimum, 3);
    EXPECT_EQ(maximum, 3);
    ASSERT_TRUE(table.getInterval(2, nullptr, &minimum, &maximum, nullptr, nullptr));
    EXPECT_EQ(minimum, 0);
    EXPECT_FALSE(table.insertInterval(5, "x", 0, 1, 1, nullptr));
    EXPECT_TRUE(table.insertInterval(0, "x", 0, 1, 1, nullptr));
    std::string name;
    table.getInterval(0, &name, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(name, "x");
}

TEST(IntervalTable, ExpandSplitsAndDarkens)
{
    IntervalTable table;
    table.addInterval("Au", 0, 30, 0x0000C8, "red"); // red 200
    ASSERT_TRUE(table.expand(0, 3));
    ASSERT_EQ(table.size(), 3);
    const std::vector<std::pair<double, int32_t>> want = {{0, 200}, {10, 166}, {20, 133}};
    for (int32_t i = 0; i < 3; ++i) {
        double minimum = 0, maximum = 0;
        int32_t colour = 0;
        std::string label = "?";
        table.getInterval(i, nullptr, &minimum, &maximum, &colour, &label);
        EXPECT_DOUBLE_EQ(minimum, want[static_cast<size_t>(i)].first);
        EXPECT_DOUBLE_EQ(maximum, want[static_cast<size_t>(i)].first + 10);
        EXPECT_EQ(colour, want[static_cast<size_t>(i)].second) << i;
        EXPECT_EQ(label, "");
    }
    EXPECT_TRUE(table.expand(0, 0));
    EXPECT_EQ(table.size(), 2);
    EXPECT_FALSE(table.expand(2, 2));
}

TEST(IntervalTable, ColourConversions)
{
    double h = 0, s = 0, v = 0;
    IntervalTable::rgb_hsv(0, 0, 0, &h, &s, &v);
    EXPECT_EQ(h, -1);
    EXPECT_EQ(s, 0);
    IntervalTable::rgb_hsv(255, 0, 0, &h, &s, &v);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(s, 1);
    EXPECT_EQ(v, 255);
    IntervalTable::rgb_hsv(0, 0, 255, &h, &s, &v);
    EXPECT_EQ(h, 240);
    double r = 0, g = 0, b = 0;
    IntervalTable::hsv_rgb(360, 1, 1, &r, &g, &b);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 0);
}

TEST(IntervalTable, SortModes)
{
    IntervalTable table;
    table.addInterval("au", 0, 1, 30, "");
    table.addInterval("Zn", 5, 6, 10, "");
    table.addInterval("Cu", 2, 3, 20, "");
    table.sort(IntervalTable::SORT_COLOR, true);
    int32_t colour = 0;
    table.getInterval(0, nullptr, nullptr, nullptr, &colour, nullptr);
    EXPECT_EQ(colour, 10);
    table.sort(IntervalTable::SORT_LABEL, false);
    std::string name;
    table.getInterval(0, &name, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(name, "Cu") << "upper case sorts first";
    table.getInterval(2, &name, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(name, "au");
    IntervalTable before = table;
    table.sort(4, true);
    EXPECT_TRUE(before == table);
}

TEST(IntervalTable, EqualityIgnoresTitleAndSchema)
{
    IntervalTable a, b;
    a.setVisibleFormula("Au > 1", true);
    b.setTitle("other");
    EXPECT_TRUE(a == b) << "no entries";
    a.addInterval("Au", 0, 1, 1, "");
    b.addInterval("Au", 0, 1, 1, "");
    EXPECT_TRUE(a != b) << "the formula counts with entries";
    b.setVisibleFormula("Au > 1", true);
    b.setSchema(numbers({"Au"}));
    EXPECT_TRUE(a == b);
}

TEST(IntervalTable, SavesFullBoundsAndQuotesAndLoadsThemBack)
{
    ProjectDatabase project;
    createIntervalColourTables(project);
    IntervalTable table;
    table.setTitle("Miner's");
    table.addInterval("Au'g", 1234.56789, 0.1234567891234, 255, "O'Brien red");
    table.addInterval("Au'g", 1e-7, 2.5, kWhite, "");
    ASSERT_TRUE(table.save(project.db.get(), 3));
    ASSERT_TRUE(table.save(project.db.get(), 3));
    EXPECT_EQ(project.value("SELECT MAX(idx) FROM TAB_INTERVAL_COLORS"), "2");
    EXPECT_EQ(project.value("SELECT Name FROM TAB_INTERVAL_COLORS WHERE idx = 1"), "Miner's");
    IntervalTable back;
    back.setTitle("kept");
    ASSERT_TRUE(back.load(project.db.get(), 2));
    EXPECT_EQ(back.getTitle(), "kept");
    ASSERT_EQ(back.size(), 2);
    std::string name, label;
    double minimum = 0, maximum = 0;
    int32_t colour = 0;
    back.getInterval(0, &name, &minimum, &maximum, &colour, &label);
    EXPECT_EQ(name, "Au'g");
    EXPECT_EQ(minimum, 1234.56789);
    EXPECT_EQ(maximum, 0.1234567891234);
    EXPECT_EQ(label, "O'Brien red");
    back.getInterval(1, nullptr, &minimum, nullptr, &colour, nullptr);
    EXPECT_EQ(minimum, 1e-7);
    EXPECT_EQ(colour, kWhite);
    EXPECT_TRUE(back.load(project.db.get(), 99));
    EXPECT_EQ(back.size(), 0);
}

TEST(IntervalTable, FailedSaveLeavesNoPartialTable)
{
    ProjectDatabase project;
    createIntervalColourTables(project);
    // A second table row of idx 1 already holds entries 0 and 1: the entry insert fails.
    project.exec("INSERT INTO TAB_INTERVAL_ENTRIES (ptrTable, idx) VALUES (1, 1)");
    IntervalTable table = twoRanges();
    EXPECT_FALSE(table.save(project.db.get(), 0));
    EXPECT_EQ(project.value("SELECT COUNT(*) FROM TAB_INTERVAL_COLORS"), "0");
    EXPECT_EQ(project.value("SELECT COUNT(*) FROM TAB_INTERVAL_ENTRIES"), "1");
}

} // namespace
