#include "sets/KelSet.h"

#include "SetTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

using kel::sets::test::TestSet;

struct ValidNameCase {
    std::string oldName;
    std::string newName;
    bool result;
    bool unchanged;
    std::string normalised;
    std::string message;
};

class ValidNames : public ::testing::TestWithParam<ValidNameCase> {};

TEST_P(ValidNames, ValidatesAndNormalises)
{
    const ValidNameCase& c = GetParam();
    TestSet set;
    set.add("pit", "k1");
    set.add("A", "k2");
    set.add("B", "k3");
    std::string newName = c.newName;
    bool unchanged = true;
    std::string message;
    int32_t index = -5;
    EXPECT_EQ(set.validName(c.oldName, &newName, &unchanged, &message, &index), c.result);
    EXPECT_EQ(unchanged, c.unchanged);
    EXPECT_EQ(newName, c.normalised);
    EXPECT_EQ(message, c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ValidNames,
    ::testing::Values(
        ValidNameCase{"pit", "", false, false, "", "The name can't be empty."},
        ValidNameCase{"nothing", "Shell 2", false, false, "Shell_2", "Unknow name \"nothing\"."},
        ValidNameCase{"pit", "Shell 2", true, false, "Shell_2", ""},
        ValidNameCase{"pit", "Pit", true, false, "Pit", ""},
        ValidNameCase{"pit", "pit", true, true, "pit", ""},
        ValidNameCase{"A", "b", false, false, "b", "The element \"b\" already exist."},
        ValidNameCase{"A", "Pit/N\xC3\xA9", true, false, "Pit/N__", ""}));

TEST(KelSetNames, CaseOnlyChangeRenamesTheRow)
{
    TestSet set;
    set.add("pit", "k1");
    std::string newName = "Pit";
    std::string message;
    EXPECT_TRUE(set.rename("pit", &newName, &message));
    EXPECT_EQ(set.getNameByIndex(0), "Pit");
    EXPECT_EQ(set.findName("PIT"), 0);
    newName = "Shell 3";
    EXPECT_TRUE(set.rename("Pit", &newName, &message));
    EXPECT_EQ(set.getNameByIndex(0), "Shell_3");
    EXPECT_EQ(set.findName("pit"), -1);
    EXPECT_EQ(set.findName("shell_3"), 0);
}

TEST(KelSetNames, UniqueNamesIgnoreCase)
{
    TestSet set;
    set.add("Pit", "k1");
    set.add("Pit_1", "k2");
    EXPECT_EQ(set.getUniqueName("Pit"), "Pit_2");
    EXPECT_EQ(set.getUniqueName("Shell"), "Shell");
    TestSet other;
    other.add("PIT", "k1");
    other.add("pit_1", "k2");
    EXPECT_EQ(other.getUniqueName("Pit"), "Pit_2");
}

TEST(KelSetNames, PathsSplitAtEitherSeparator)
{
    TestSet set;
    EXPECT_EQ(set.getRealName("a/b\\c"), "c");
    EXPECT_EQ(set.getPath("a/b\\c"), "a/b");
    EXPECT_EQ(set.getPath("c"), "");
    EXPECT_EQ(set.getRealName("c"), "c");
    EXPECT_EQ(set.unnumberedString("Pit_12"), "Pit");
    EXPECT_EQ(set.unnumberedString("North2_"), "North");
    EXPECT_EQ(set.unnumberedString("2024"), "");
}

TEST(KelSetNames, LeafNameFoundInAnyFolder)
{
    TestSet set;
    set.add("Zone/Shell", "k0");
    set.add("Pit/North/Shell", "k1");
    set.add("Other", "k2");
    EXPECT_EQ(set.findNameInAnyPath("shell"), 1);   // "pit/north/shell" sorts before "zone/shell"
    EXPECT_EQ(set.findNameInAnyPath("other"), 2);
    EXPECT_EQ(set.findNameInAnyPath("none"), -1);
    set.add("shell", "k3");
    EXPECT_EQ(set.findNameInAnyPath("Shell"), 3);
}

TEST(KelSetNames, SortedNamesByLeafInByteOrder)
{
    TestSet set;
    set.add("z/Alpha", "ka");
    set.add("beta", "kb");
    set.add("Gamma", "kg");
    std::vector<std::string> names;
    std::vector<std::string> keys;
    std::vector<int32_t> indexes{42};
    set.getSortedNames(false, &names, &keys, &indexes);
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "Gamma", "beta"}));
    EXPECT_EQ(keys, (std::vector<std::string>{"ka", "kg", "kb"}));
    EXPECT_EQ(indexes, (std::vector<int32_t>{0, 2, 1}));
    set.getSortedNames(true, &names, nullptr, nullptr);
    EXPECT_EQ(names, (std::vector<std::string>{"Gamma", "beta", "z/Alpha"}));
}

TEST(KelSetNames, ListLookupsFailWhole)
{
    TestSet set;
    for (int i = 0; i < 10; ++i)
        set.add("E" + std::to_string(i), std::to_string(100 + i));
    std::vector<std::string> keys;
    for (int i = 0; i < 10; ++i)
        keys.push_back(std::to_string(100 + i));
    EXPECT_EQ(set.getNamesByKeys(keys).size(), 10u);
    EXPECT_EQ(set.getNamesByKeys(std::vector<uint32_t>{103, 101}), (std::vector<std::string>{"E3", "E1"}));
    keys[4] = "missing";
    EXPECT_TRUE(set.getNamesByKeys(keys).empty());
    EXPECT_EQ(set.getULKeysByNames({"e2", "E9"}), (std::vector<uint32_t>{102, 109}));
    EXPECT_TRUE(set.getKeysByNames({"E1", "nope"}).empty());
    EXPECT_EQ(set.getIndexByName("e7"), 7);
    EXPECT_EQ(set.getAllNames(std::set<int32_t>{8, 1, 40}), (std::vector<std::string>{"E1", "E8"}));
}

TEST(KelSetNames, TimeStampsCommentsAndDates)
{
    TestSet set;
    set.add("A", "k1")->m_timeStamp = 0;
    EXPECT_EQ(set.getTimeStamp("missing"), -1);
    EXPECT_EQ(set.getTimeStamp(5), -1);
    EXPECT_EQ(set.getTimeStamp("a"), 0);
    EXPECT_TRUE(set.setComment("A", "note"));
    EXPECT_FALSE(set.setComment("B", "note"));
    EXPECT_EQ(set.getComment("a"), "note");
    EXPECT_EQ(set.getComment("b"), "");

    const char* previous = std::getenv("TZ");
    const std::string saved = previous ? previous : "";
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(set.getDate(0), "01-01-1970 00:00");
    set.row(0)->m_timeStamp = 1614935220;   // 2021-03-05 09:07 UTC
    EXPECT_EQ(set.getDate(0), "05-03-2021 09:07");
    if (previous)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(KelSetNames, KeysAreUniqueAndNormalised)
{
    kel::sets::test::TestRow row;
    row.m_name = "Pit/North 1";
    row.m_elementSize = 7;
    const std::string first = KelSet::makekey(row);
    const std::string second = KelSet::makekey(row);
    EXPECT_NE(first, second);
    EXPECT_EQ(first.rfind("Pit_North_1_7_", 0), 0u) << first;
    EXPECT_EQ(first.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_"),
              std::string::npos);
}

} // namespace
