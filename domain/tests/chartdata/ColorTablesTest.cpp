#include "chartdata/ColorTables.h"

#include "sql/ProjectDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using flatfiles::test::ProjectDatabase;

namespace {

void createStoredColourTables(ProjectDatabase& project)
{
    project.exec("CREATE TABLE TAB_INTERVAL_COLORS (idx INTEGER PRIMARY KEY, Name TEXT, GroupId INTEGER, "
                 "VisibleFormula TEXT, UseVisibleFormula INTEGER)");
    project.exec("CREATE TABLE TAB_INTERVAL_ENTRIES (ptrTable INTEGER NOT NULL, idx INTEGER NOT NULL, VarName1 TEXT, "
                 "Minimum1 DOUBLE, Maximum1 DOUBLE, VarName2 TEXT, Minimum2 DOUBLE, Maximum2 DOUBLE, ColorName TEXT, "
                 "Color INTEGER, CONSTRAINT key PRIMARY KEY (ptrTable, idx))");
    project.exec("CREATE TABLE TAB_DICTIONARY_COLORS ( idx INTEGER PRIMARY KEY,Name TEXT,GroupID INTEGER,Variable "
                 "TEXT)");
    project.exec("CREATE TABLE TAB_DICTIONARY_ENTRIES ( ptrTable INTEGER NOT NULL,idx INTEGER NOT NULL,Expression "
                 "TEXT,Color INTEGER,Pattern INTEGER,Caption TEXT,CaseSensitive BOOLEAN,Visible BOOLEAN DEFAULT "
                 "1,CONSTRAINT key PRIMARY KEY (ptrTable, idx))");
}

KelSchema codeAndGrade()
{
    KelSchema schema;
    schema.addField("Code", std::string(), true, true, false, "", -1.0, 2, 6, 30, false);
    schema.addField("Au", -1.0, true, true, false, "", -1.0, 2, 6, false, 1.0);
    return schema;
}

ColorTable gradeTable(const std::string& title, double split)
{
    IntervalTable intervals;
    intervals.setTitle(title);
    intervals.addInterval("Au", 0, split, 10, "low");
    intervals.addInterval("Au", split, 100, 20, "high");
    ColorTable table;
    table.setIntervalTable(intervals);
    return table;
}

TEST(CadSearchDict, FirstMatchingEntryGivesTheColour)
{
    CadSearchDict dictionary;
    dictionary.addExpression("Granite", "gra*", false, 5, 2, true);
    dictionary.addExpression("Hidden", "sch", false, 6, 3, false);
    dictionary.addExpression("White", "qz", false, 0xFFFFFF, 4, true);
    dictionary.compile();
    int32_t colour = 99, pattern = 99;
    EXPECT_TRUE(dictionary.searchColour("Granite", &colour, &pattern));
    EXPECT_EQ(colour, 5);
    EXPECT_EQ(pattern, 2);
    pattern = 99;
    EXPECT_FALSE(dictionary.searchColour("sch", &colour, &pattern));
    EXPECT_EQ(colour, -1);
    EXPECT_EQ(pattern, 99);
    EXPECT_TRUE(dictionary.searchColour("qz", &colour, nullptr));
    EXPECT_EQ(colour, -1);
    EXPECT_FALSE(dictionary.searchColour("basalt", &colour, nullptr));
    EXPECT_EQ(colour, 0);
    EXPECT_EQ(dictionary.search("basalt;gra"), 0) << "a value of several pieces matches on any";
}

TEST(ColorTables, GroupIdsFollowTheStoredOnes)
{
    ProjectDatabase project;
    createStoredColourTables(project);
    ColorTables list;
    EXPECT_EQ(list.findUniqueGroupID(project.db.get()), 1);
    project.exec("INSERT INTO TAB_INTERVAL_COLORS (idx, GroupId) VALUES (1, 4)");
    project.exec("INSERT INTO TAB_DICTIONARY_COLORS (idx, GroupID) VALUES (1, 7)");
    EXPECT_EQ(list.findUniqueGroupID(project.db.get()), 8);
    EXPECT_EQ(list.getGroupID(), 8);
}

TEST(ColorTables, IntervalListComesBackInOrder)
{
    ProjectDatabase project;
    createStoredColourTables(project);
    ColorTables list;
    list.setGroupID(3);
    list.addTable(gradeTable("Coarse", 5));
    ColorTable fine = gradeTable("Fine", 1);
    IntervalTable withFormula = fine.getIntervalTable();
    withFormula.setVisibleFormula("Au > 0.1", true);
    fine.setIntervalTable(withFormula);
    list.addTable(fine);
    ASSERT_TRUE(list.save(project.db.get()));

    ColorTables back;
    back.setGroupID(3);
    ASSERT_TRUE(back.load(project.db.get(), true));
    back.setSchema(codeAndGrade());
    back.useGlobal(false);
    ASSERT_EQ(back.size(), 2);
    ColorTable second;
    ASSERT_TRUE(back.getTable(1, &second));
    EXPECT_EQ(second.getIntervalTable().getTitle(), "Fine");
    EXPECT_TRUE(second.getIntervalTable().isUsingVisibleFormula());
    back.setCurrent(1);
    ColorTable current = back.getCurrentTable();
    EXPECT_EQ(current.searchColour({KelValue(std::string("x")), KelValue(2.0)}), 20);
    EXPECT_EQ(current.searchColour({KelValue(std::string("x")), KelValue(0.05)}), -1) << "hidden by the formula";
    back.setCurrent(7);
    EXPECT_EQ(back.getCurrent(), 1) << "the index is kept inside the list";
}

TEST(ColorTables, DictionaryListKeepsItsFieldAndClearingTakesOneKind)
{
    ProjectDatabase project;
    createStoredColourTables(project);
    ColorTables intervals;
    intervals.setGroupID(2);
    intervals.addTable(gradeTable("Grades", 5));
    ASSERT_TRUE(intervals.save(project.db.get()));

    ColorTables dictionaries;
    dictionaries.setGlobalDictionary(CadSearchDict());
    dictionaries.setGroupID(2);
    CadSearchDict rocks;
    rocks.addExpression("Granite", "granite", false, 70, 1, true);
    ColorTable byRock;
    byRock.setDictionary(rocks);
    byRock.setDictionaryField("Code");
    dictionaries.addTable(byRock);
    ASSERT_TRUE(dictionaries.save(project.db.get()));

    ColorTables back;
    back.setGroupID(2);
    ASSERT_TRUE(back.load(project.db.get(), false));
    back.setSchema(codeAndGrade());
    ASSERT_EQ(back.size(), 1);
    ColorTable table = back.getCurrentTable();
    EXPECT_EQ(table.getDictionaryField(), "Code");
    EXPECT_EQ(table.searchColour({KelValue(std::string("Granite")), KelValue(1.0)}), 70) << "compiled on loading";

    dictionaries.clear(project.db.get());
    EXPECT_EQ(project.value("SELECT COUNT(*) FROM TAB_DICTIONARY_COLORS"), "0");
    EXPECT_EQ(project.value("SELECT COUNT(*) FROM TAB_DICTIONARY_ENTRIES"), "0");
    EXPECT_EQ(project.value("SELECT COUNT(*) FROM TAB_INTERVAL_COLORS"), "1") << "the interval tables stay";
}

} // namespace
