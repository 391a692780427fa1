#include "sets/KelRecycleBin.h"

#include "ProjectDatabase.h"
#include "RecycleBinTestSupport.h"
#include "ScriptObjectAdapter.h"
#include "kelui/MessageBoxTesting.h"
#include "sql/SqliteConnection.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

using flatfiles::test::ProjectDatabase;
using kel::sets::test::loggingSchema;

namespace {

class RecycleBinTest : public ::testing::Test {
protected:
    std::string cell(const std::string& sql) { return project.value(sql); }
    int count(const std::string& sql) { return std::stoi(cell(sql)); }

    ProjectDatabase project;
    std::shared_ptr<KelSqlDriver> driver = std::make_shared<SqliteConnection>(project.db.get());
};

} // namespace

TEST_F(RecycleBinTest, CreatesItsTableOnceWithTheExactStatement)
{
    KelRecycleBin bin(driver, "RecycleBin");
    KelRecycleBin again(driver, "recyclebin");
    EXPECT_EQ(cell("SELECT sql FROM sqlite_master WHERE name = 'RecycleBin'"),
              "CREATE TABLE RecycleBin (ID INTEGER PRIMARY KEY AUTOINCREMENT,TableName TEXT NOT NULL, "
              "DeletedTime TEXT NOT NULL, Data TEXT NOT NULL, User TEXT )");
    EXPECT_EQ(count("SELECT count(*) FROM sqlite_master WHERE type = 'index'"), 0);
}

TEST_F(RecycleBinTest, StoresTheRowAsSortedCompactJson)
{
    KelRecycleBin bin(driver, "RecycleBin");
    const KelSchema schema = loggingSchema({"HoleName", "FromDepth", "ToDepth", "Note"});
    ASSERT_TRUE(bin.add({KelValue("DH-01"), KelValue(12.5), KelValue(int32_t{14}), KelValue("broken core")},
                        schema, "Lithology", "don't"));
    EXPECT_EQ(cell("SELECT Data FROM RecycleBin"),
              R"({"FromDepth":12.5,"HoleName":"DH-01","Note":"broken core","ToDepth":14.0})");
    EXPECT_EQ(cell("SELECT TableName || '|' || User FROM RecycleBin"), "Lithology|don't");
    EXPECT_TRUE(std::regex_match(cell("SELECT DeletedTime FROM RecycleBin"),
                                 std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})")));
}

TEST_F(RecycleBinTest, ValueTypesAndCountMismatch)
{
    KelRecycleBin bin(driver, "RecycleBin");
    struct Case {
        std::vector<KelValue> values;
        std::vector<std::string> names;
        bool stored;
        const char* json;
    };
    const Case cases[] = {
        {{KelValue(), KelValue(true), KelValue(false)}, {"a", "b", "c"}, true, R"({"a":0.0,"b":1.0,"c":0.0})"},
        {{KelValue(7LL), KelValue("it's \"q\" \\ é")}, {"n", "t"}, true, R"({"n":7.0,"t":"it's \"q\" \\ é"})"},
        {{}, {}, true, "null"},
        {{KelValue(1.0), KelValue(2.0)}, {"a"}, false, ""},
    };
    int stored = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(bin.add(c.values, loggingSchema(c.names), "T", "u"), c.stored) << c.json;
        if (!c.stored)
            continue;
        ++stored;
        EXPECT_EQ(cell("SELECT Data FROM RecycleBin ORDER BY ID DESC LIMIT 1"), c.json);
    }
    EXPECT_EQ(count("SELECT count(*) FROM RecycleBin"), stored);
}

TEST(RecycleDataText, PreviewsHoleNamesAndHtmlRows)
{
    struct Case {
        const char* data;
        const char* hole;
        const char* preview;
        const char* row;
    };
    const Case cases[] = {
        {R"({"FromDepth":12.5,"HoleName":"DH-01","Note":"broken core","ToDepth":14.0})", "DH-01",
         "DH-01: 12.5 - 14.0",
         "<b>FromDepth</b>=12.5<br> <b>HoleName</b>=DH-01<br> <b>Note</b>=broken core<br> <b>ToDepth</b>=14.0"},
        {R"({"Depth":33.0,"HoleName":"DH-01"})", "DH-01", "DH-01 : 33.0",
         "<b>Depth</b>=33.0<br> <b>HoleName</b>=DH-01"},
        {R"({"id":1.0,"x":1.5,"y":2.0,"z":-3.25})", "", "1.5, 2.0, -3.25",
         "<b>id</b>=1.0<br> <b>x</b>=1.5<br> <b>y</b>=2.0<br> <b>z</b>=-3.25"},
        {R"({"Grade":0.4,"SampleNumber":"S-9"})", "", "\"S-9\"", "<b>Grade</b>=0.4<br> <b>SampleNumber</b>=S-9"},
        {R"({"a":1.0,"b":"two","c":3.0,"d":4.0,"e":5.0})", "", "a: 1.0, b: \"two\", c: 3.0",
         "<b>a</b>=1.0<br> <b>b</b>=two<br> <b>c</b>=3.0<br> <b>d</b>=4.0<br> <b>e</b>=5.0"},
        {R"({"HoleName":"H","Note":"n"})", "H", "HoleName: \"H\", Note: \"n\"", "<b>HoleName</b>=H<br> <b>Note</b>=n"},
        {"null", "", "", ""},
        {"{}", "", "", ""},
    };
    for (const Case& c : cases) {
        const RecycleData row(3, "T", "2024-03-05 09:07:31", "u", c.data);
        EXPECT_EQ(row.getHoleName(), c.hole) << c.data;
        EXPECT_EQ(row.getDataPreview(), c.preview) << c.data;
        EXPECT_EQ(row.getDataRow(), c.row) << c.data;
    }
}
