#include "gisdata/KelGISData.h"

#include "GisTestSupport.h"
#include "sql/ProjectDatabase.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

using flatfiles::test::ProjectDatabase;
using namespace kel::gisdata::test;

namespace {

void createColourTables(ProjectDatabase& project)
{
    project.exec("CREATE TABLE TAB_INTERVAL_COLORS (idx INTEGER PRIMARY KEY, Name TEXT, GroupId INTEGER, "
                 "VisibleFormula TEXT, UseVisibleFormula INTEGER)");
    project.exec("CREATE TABLE TAB_INTERVAL_ENTRIES (ptrTable INTEGER NOT NULL, idx INTEGER NOT NULL, VarName1 TEXT, "
                 "Minimum1 DOUBLE, Maximum1 DOUBLE, VarName2 TEXT, Minimum2 DOUBLE, Maximum2 DOUBLE, ColorName TEXT, "
                 "Color INTEGER, CONSTRAINT key PRIMARY KEY (ptrTable, idx))");
    project.exec("CREATE TABLE IF NOT EXISTS TAB_DICTIONARY_COLORS ( idx INTEGER PRIMARY KEY,Name TEXT,GroupID "
                 "INTEGER,Variable TEXT);");
    project.exec("CREATE TABLE IF NOT EXISTS TAB_DICTIONARY_ENTRIES ( ptrTable INTEGER NOT NULL,idx INTEGER NOT "
                 "NULL,Expression TEXT,Color INTEGER,Pattern INTEGER,Caption TEXT,CaseSensitive BOOLEAN,Visible "
                 "BOOLEAN DEFAULT 1,CONSTRAINT key PRIMARY KEY (ptrTable, idx));");
}

// HoleName, FromDepth, ToDepth (reserved), Rock (text) and Au (user columns).
KelSchema lithologySchema()
{
    KelSchema schema = intervalSchema({});
    addText(schema, "Rock", true);
    addReal(schema, "Au", true);
    return schema;
}

CadSearchDict rocks()
{
    CadSearchDict dictionary;
    dictionary.addExpression("Granite", "granite", false, 100, 1, true);
    dictionary.addExpression("Schist", "schist", false, 200, 2, false);
    dictionary.addExpression("White", "quartz", false, 0xFFFFFF, 3, true);
    dictionary.addExpression("Number", "12", false, 300, 4, true);
    dictionary.compile();
    return dictionary;
}

class GisColours : public ::testing::Test {
protected:
    void SetUp() override
    {
        createColourTables(project);
        std::string name = "lith";
        table = std::make_unique<KelGISData>(project.db.get(), lithologySchema(), &name, true);
    }
    std::vector<KelValue> row(const std::string& rock, double au)
    {
        return {KelValue(rock), KelValue(au)};
    }

    ProjectDatabase project;
    std::unique_ptr<KelGISData> table;
};

TEST_F(GisColours, SearchSchemaHoldsTheOwnFields)
{
    std::vector<std::string> names;
    table->getSchemaForSearchColor().getNames(&names, 0);
    EXPECT_EQ(names, (std::vector<std::string>{"Rock", "Au"}));
}

TEST_F(GisColours, IntervalColouringUsesTheGlobalTableWhenItStandsIn)
{
    IntervalTable grades;
    grades.addInterval("Au", 0, 1, 50, "");
    grades.addInterval("Au", 1, 5, 0xFFFFFF, "");
    ASSERT_TRUE(table->setGlobalSearchTable(grades, table->getSchemaForSearchColor()));
    table->useGlobalColor(true);
    EXPECT_EQ(table->searchColor(row("x", 0.5)), 50);
    EXPECT_EQ(table->searchColor(row("x", 2)), -1);
    EXPECT_EQ(table->searchColor(row("x", 9)), 0);

    ColorTables own = table->getIntervalColor();
    IntervalTable other;
    other.addInterval("Au", 0, 10, 77, "");
    ColorTable listed;
    listed.setIntervalTable(other);
    listed.setSchema(table->getSchemaForSearchColor());
    own.addTable(listed);
    own.setGroupID(42);
    table->setIntervalTables(own);
    EXPECT_EQ(table->getIntervalColor().getGroupID(), -1) << "the table keeps its group";
    EXPECT_EQ(table->searchColor(row("x", 0.5)), 50) << "the global table still stands in";
    table->useGlobalColor(false);
    EXPECT_EQ(table->searchColor(row("x", 0.5)), 77);
}

TEST_F(GisColours, DictionaryColouringLooksUpTheFirstTablesField)
{
    table->useIntervalColor(false);
    table->setGlobalDictionary(rocks());
    table->setDictionaryVariable("Rock");
    table->useGlobalColor(true);
    EXPECT_EQ(table->getDictionaryVariable(), "Rock");
    EXPECT_EQ(table->searchColor(row("Granite", 0)), 100);
    EXPECT_EQ(table->searchColor(row("schist", 0)), -1) << "a hidden entry";
    EXPECT_EQ(table->searchColor(row("quartz", 0)), -1) << "white";
    EXPECT_EQ(table->searchColor(row("basalt", 0)), 0);
    table->setDictionaryVariable("Au");
    EXPECT_EQ(table->searchColor(row("x", 12.7)), 300) << "a number is looked up by its integer part";
    table->setDictionaryVariable("Nothing");
    EXPECT_EQ(table->searchColor(row("Granite", 0)), 0);
}

TEST_F(GisColours, DictionaryValuesAreSplitAndLowerCased)
{
    const KelSchema schema = table->getSchema();
    double from = 0;
    for (const char* rock : {"Granite; Schist", "Qz,Py", "Qz,Py;Cal", "GRANITE", ""}) {
        ASSERT_TRUE(table->addLine({KelValue(std::string("DH1")), KelValue(from), KelValue(from + 1),
                                    KelValue(std::string(rock)), KelValue(1.0)},
                                   schema));
        from += 1;
    }
    EXPECT_TRUE(table->getAllDictionaryValues().empty()) << "no dictionary field yet";
    table->setDictionaryVariable("Rock");
    EXPECT_EQ(table->getAllDictionaryValues(),
              (std::set<std::string>{"cal", "granite", "py", "qz", "qz,py", "schist"}));
}

TEST_F(GisColours, CopyGetsItsOwnStorageGroup)
{
    IntervalTable grades;
    grades.addInterval("Au", 0, 1, 50, "");
    ColorTables list = table->getIntervalColor();
    ColorTable listed;
    listed.setSchema(table->getSchemaForSearchColor());
    listed.setIntervalTable(grades);
    list.addTable(list.getCurrentTable());
    list.setTable(0, listed);
    table->setIntervalTables(list);
    table->useGlobalColor(false);
    table->setFixedSize(4);
    table->addLine({KelValue(std::string("DH1")), KelValue(0.0), KelValue(1.0), KelValue(std::string("a")),
                    KelValue(0.5)},
                   table->getSchema());
    std::stringstream stream;
    table->setSerialMode(1);
    table->serialize(&stream, false, true);
    const int32_t group = table->getIntervalColor().getGroupID();
    ASSERT_GE(group, 1);

    std::unique_ptr<KelGISData> copy(table->copyTable());
    EXPECT_EQ(copy->getIntervalColor().getGroupID(), -1);
    EXPECT_EQ(copy->getFixedSize(), 4);
    EXPECT_EQ(copy->searchColor(row("a", 0.5)), 50);
    EXPECT_EQ(copy->size(""), 1);
    std::stringstream copied;
    copy->setSerialMode(1);
    copy->serialize(&copied, false, true);
    EXPECT_NE(copy->getIntervalColor().getGroupID(), group);
    EXPECT_EQ(project.value("SELECT COUNT(*) FROM TAB_INTERVAL_COLORS WHERE GroupId = " + std::to_string(group)), "1")
        << "the copy did not replace the source's stored tables";
}

TEST_F(GisColours, StreamKeepsColourTablesInTheProject)
{
    IntervalTable grades;
    grades.setTitle("Gold");
    grades.addInterval("Au", 0, 1.25, 50, "low");
    ColorTables list = table->getIntervalColor();
    ColorTable listed;
    listed.setIntervalTable(grades);
    list.addTable(listed);
    table->setIntervalTables(list);
    table->setDictionaryVariable("Rock");
    table->useGlobalColor(false);
    std::stringstream stream;
    table->setSerialMode(1);
    table->serialize(&stream, false, true);

    KelGISData back(project.db.get());
    back.setSerialMode(1);
    stream.seekg(0);
    back.serialize(&stream, true, true);
    EXPECT_EQ(back.getIntervalColor().size(), 1);
    EXPECT_EQ(back.getDictionaryVariable(), "Rock");
    EXPECT_FALSE(back.isUsingIntervalGlobalTable());
    EXPECT_EQ(back.searchColor(row("a", 1.0)), 50);
    EXPECT_EQ(back.searchColor(row("a", 1.25)), 0);
}

} // namespace

namespace {

// Reading rows: the sample text is the dictionary variable's cell, with the variable
// as it stood when the query ran.
TEST_F(GisColours, RowsCarryTheDictionaryVariableAsSample)
{
    const KelSchema schema = table->getSchema();
    ASSERT_TRUE(table->addLine({KelValue(std::string("DH1")), KelValue(0.0), KelValue(1.0),
                                KelValue(std::string("Granite")), KelValue(2.0)},
                               schema));
    ASSERT_TRUE(table->addLine({KelValue(std::string("DH1")), KelValue(1.0), KelValue(2.0),
                                KelValue(std::string("Schist")), KelValue(3.0)},
                               schema));
    auto samples = [this] {
        std::vector<std::string> texts;
        int32_t idx = 0, level = 0;
        double from = 0, to = 0;
        std::string hole, sample = "unset";
        std::vector<KelValue> values;
        while (table->getNext(&idx, &hole, &from, &to, &level, &sample, &values)) {
            texts.push_back(sample);
            sample = "unset";
        }
        return texts;
    };
    table->setDictionaryVariable("Rock");
    table->resetIterator("DH1", "", true, "");
    EXPECT_EQ(samples(), (std::vector<std::string>{"Granite", "Schist"}));

    table->resetIterator("DH1", "", true, "");
    int32_t idx = 0, level = 0;
    double from = 0, to = 0;
    std::string sample;
    std::vector<KelValue> values;
    ASSERT_TRUE(table->getNext(&idx, &from, &to, &level, &sample, &values));
    EXPECT_EQ(sample, "Granite");
    // A change of variable applies from the next query on.
    table->setDictionaryVariable("Au");
    ASSERT_TRUE(table->getNext(&idx, &from, &to, &level, &sample, &values));
    EXPECT_EQ(sample, "Schist");
    table->resetIterator("DH1", "", true, "");
    EXPECT_EQ(samples(), (std::vector<std::string>{"unset", "unset"})) << "Au is no text column";

    table->setDictionaryVariable("Rock");
    std::string hole;
    ASSERT_TRUE(table->getData(idx, &hole, &from, &to, &level, &sample, &values));
    EXPECT_EQ(hole, "DH1");
    EXPECT_EQ(sample, "Schist");
}

} // namespace
