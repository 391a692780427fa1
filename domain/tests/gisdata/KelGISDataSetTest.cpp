#include "gisdata/KelGISDataSet.h"

#include "gisdata/KelGISData.h"

#include "GisTestSupport.h"
#include "kelui/MessageBoxTesting.h"
#include "sql/ProjectDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using flatfiles::test::ProjectDatabase;
using namespace kel::gisdata::test;

namespace {

class GisSet : public ::testing::Test {
protected:
    // A new table of that schema registered under the name; returns the display name used.
    std::string addTable(KelGISDataSet& target, const KelSchema& schema, std::string name, int32_t dataType,
                         std::string tableName = "gis")
    {
        auto* table = new KelGISData(project.db.get(), schema, &tableName, true);
        target.add(table, &tableName, &name, "", nullptr, nullptr, dataType);
        return name;
    }
    int tableCount(const std::string& name)
    {
        return std::stoi(project.value("SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name='" + name +
                                       "'"));
    }

    ProjectDatabase project;
    KelGISDataSet set;
};

TEST_F(GisSet, DisplayNamesAreUniqueWithoutRegardToCase)
{
    set.setDb(project.db.get());
    std::vector<std::string> names;
    for (const char* name : {"Assays", "Assays", "Assays", "assays"})
        names.push_back(addTable(set, intervalSchema({"Au"}), name, KelGISDataSet::DATA_CUSTOM));
    EXPECT_EQ(names, (std::vector<std::string>{"Assays", "Assays_1", "Assays_2", "assays_3"}));
    EXPECT_EQ(set.size(), 4);
    EXPECT_EQ(addTable(set, intervalSchema({}), "Fixed/My table.x", KelGISDataSet::DATA_CUSTOM), "Fixed/My_table_x");
}

TEST_F(GisSet, RegisteredSqlNameIsNotAddedTwice)
{
    set.setDb(project.db.get());
    std::string tableName = "DHD_ASSAYS";
    auto* table = new KelGISData(project.db.get(), intervalSchema({"Au"}), &tableName, true);
    std::string name = "Fixed/Assays";
    set.add(table, &tableName, &name, "", nullptr, nullptr, KelGISDataSet::DATA_ASSAYS);
    ASSERT_EQ(set.size(), 1);
    auto* other = new KelGISData(project.db.get(), intervalSchema({"Au"}), nullptr, false);
    std::string upper = "dhd_assays";
    std::string second = "Again";
    set.add(other, &upper, &second, "", nullptr, nullptr, KelGISDataSet::DATA_CUSTOM);
    EXPECT_EQ(set.size(), 1);
    EXPECT_EQ(second, "Again");
    delete other;
    EXPECT_EQ(set.findNameFromTableName("DHD_Assays"), "Fixed/Assays");
    EXPECT_EQ(set.getGISInfo(0)->m_tableName, "dhd_assays");
}

TEST_F(GisSet, KeyGivenIsKeptAndKindAndSizeComeFromTheTable)
{
    set.setDb(project.db.get());
    std::string tableName = "lith";
    auto* table = new KelGISData(project.db.get(), depthSchema({"Angle"}), &tableName, true);
    table->addLine({KelValue(std::string("DH1")), KelValue(3.0), KelValue(1.0)}, table->getSchema());
    std::string name = "Lith";
    set.add(table, &tableName, &name, "my-key", nullptr, nullptr, KelGISDataSet::DATA_CUSTOM);
    EXPECT_EQ(set.getKeyByIndex(0), "my-key");
    EXPECT_EQ(set.getTableType("lith"), KelGISData::TYPE_DEPTH);
    int32_t size = -1, kind = -2, dataType = 0;
    std::string key;
    set.resetInfoIterator();
    ASSERT_TRUE(set.getNextInfo(nullptr, nullptr, &size, nullptr, &kind, &key, &dataType));
    EXPECT_EQ(size, 1);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(dataType, KelGISDataSet::DATA_CUSTOM);
    EXPECT_FALSE(set.getNextInfo(nullptr, nullptr, &size, nullptr, nullptr, nullptr, nullptr));
    set.resetInfoIterator();
    EXPECT_TRUE(set.getNextInfo(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));

    std::string other = "other";
    auto* second = new KelGISData(project.db.get(), intervalSchema({}), &other, true);
    std::string otherName = "Other";
    set.add(second, &other, &otherName, "", nullptr, nullptr, KelGISDataSet::DATA_CUSTOM);
    EXPECT_FALSE(set.getKeyByIndex(1).empty());
    EXPECT_NE(set.getKeyByIndex(1), "my-key");
}

TEST_F(GisSet, SettingADataTypeTakesItFromItsHolder)
{
    set.setDb(project.db.get());
    const std::string collars = addTable(set, pointSchema({}), "Fixed/Collars", KelGISDataSet::DATA_COLLARS, "c1");
    const std::string copy = addTable(set, pointSchema({}), "Copy_of_collars", KelGISDataSet::DATA_CUSTOM, "c2");
    set.setDataType(copy, KelGISDataSet::DATA_COLLARS);
    EXPECT_EQ(set.getDataType(collars), KelGISDataSet::DATA_CUSTOM);
    EXPECT_EQ(set.getDataType(copy), KelGISDataSet::DATA_COLLARS);
    EXPECT_EQ(set.findNameFromDataType(KelGISDataSet::DATA_COLLARS), copy);
    EXPECT_EQ(set.getDataType("nothing"), -1);
    EXPECT_EQ(set.getShowFromDataType(KelGISDataSet::DATA_PICTURE), 0);
}

TEST_F(GisSet, ListsFollowTheDataTypes)
{
    set.setDb(project.db.get());
    const std::vector<int32_t> types = {1, 9, 10, 15, 16, 17, 18, 19, 50};
    for (size_t i = 0; i < types.size(); ++i)
        addTable(set, intervalSchema({}), "T" + std::to_string(types[i]), types[i], "t" + std::to_string(i));
    EXPECT_EQ(set.getFixedTable(), (std::vector<std::string>{"T1", "T9"}));
    EXPECT_EQ(set.getQAQCTable(), (std::vector<std::string>{"T10", "T15", "T17", "T18"}));
    EXPECT_EQ(set.getCustomTable(), (std::vector<std::string>{"T50"}));
    EXPECT_EQ(set.getAllTables().size(), types.size());
}

TEST_F(GisSet, UpdateDataTurnsAnglesOfNonDepthTablesToMarkers)
{
    set.setDb(project.db.get());
    const std::string intervals = addTable(set, intervalSchema({}), "I", KelGISDataSet::DATA_CUSTOM, "i");
    const std::string depths = addTable(set, depthSchema({}), "D", KelGISDataSet::DATA_CUSTOM, "d");
    int32_t angle = KelGISDataSet::DISPLAY_ANGLE;
    set.setDisplay(intervals, &angle, nullptr, nullptr, nullptr, nullptr);
    set.setDisplay(depths, &angle, nullptr, nullptr, nullptr, nullptr);
    set.getTable(intervals)->addLine({KelValue(std::string("DH1")), KelValue(0.0), KelValue(2.0)},
                                     set.getTable(intervals)->getSchema());
    set.updateData(intervals);
    set.updateData(depths);
    int32_t display = -1, show = -1;
    ASSERT_TRUE(set.getDisplay(intervals, &show, &display, nullptr, nullptr, nullptr));
    EXPECT_EQ(display, KelGISDataSet::DISPLAY_MARKER);
    EXPECT_EQ(set.getGISInfo(0)->m_elementSize, 1);
    ASSERT_TRUE(set.getDisplay(depths, nullptr, &display, nullptr, nullptr, nullptr));
    EXPECT_EQ(display, KelGISDataSet::DISPLAY_ANGLE);
    EXPECT_FALSE(set.getDisplay("none", &show, &display, nullptr, nullptr, nullptr));
}

TEST(GisSetInfo, ValuesOfAnotherKindLeaveTheirField)
{
    KelGISDataSetInfo row;
    std::vector<KelValue> values;
    row.getValues(&values);
    ASSERT_EQ(values.size(), 13u);
    std::vector<std::string> names;
    row.getNames(&names, 0);
    EXPECT_EQ(names, (std::vector<std::string>{"name", "comment", "Key", "m_tableName", "show", "timestamp",
                                               "display", "type", "size", "DataType", "displayThickmarks",
                                               "Rendering", "Transparency"}));
    values[0] = KelValue(std::string("Fixed/Assays"));
    values[3] = KelValue(std::string("dhd_assays"));
    values[8] = KelValue(int32_t{12});
    values[9] = KelValue(std::string("eight"));
    values[10] = KelValue(true);
    row.DataType = 8;
    row.setValues(values);
    EXPECT_EQ(row.m_name, "Fixed/Assays");
    EXPECT_EQ(row.m_tableName, "dhd_assays");
    EXPECT_EQ(row.m_elementSize, 12);
    EXPECT_EQ(row.DataType, 8);
    EXPECT_TRUE(row.displayThickmarks);
    EXPECT_EQ(row.m_rendering, 3);
}

TEST_F(GisSet, SavedSetLoadsBackAndReadsStreamsOnFirstUse)
{
    set.setDb(project.db.get());
    const std::string assays = addTable(set, intervalSchema({"Au", "Cu"}), "Fixed/Assays", 1, "DHD_ASSAYS");
    set.getTable(assays)->setFixedSize(9);
    addTable(set, pointSchema({}), "Fixed/Collars", 8, "DHD_COLLARS");
    set.saveToDB(project.db.get());

    KelGISDataSet loaded;
    loaded.loadFromDB(project.db.get());
    ASSERT_EQ(loaded.size(), 2);
    EXPECT_EQ(loaded.findNameFromDataType(8), "Fixed/Collars");
    EXPECT_EQ(loaded.getGISInfo(0)->m_tableName, "dhd_assays");
    KelGISData* table = loaded.getTable("fixed/assays");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getTableName(), "DHD_ASSAYS");
    EXPECT_EQ(table->getSchema().getIndex("Cu", true), 4);
    EXPECT_EQ(table->getFixedSize(), 9);
    EXPECT_EQ(table->findType(), KelGISData::TYPE_INTERVAL);
}

TEST_F(GisSet, ModifiedTablesAloneAreWrittenBySaveElement)
{
    set.setDb(project.db.get());
    const std::string first = addTable(set, intervalSchema({"Au"}), "First", 50, "first");
    const std::string second = addTable(set, intervalSchema({"Au"}), "Second", 50, "second");
    set.saveToDB(project.db.get());
    set.getTable(first)->setFixedSize(4);
    set.getTable(first)->setModification(true);
    set.getTable(second)->setFixedSize(5);
    set.getTable(second)->setModification(false);
    set.saveElement(set.getKeyByName(first));
    set.saveElement(set.getKeyByName(second));
    EXPECT_LT(set.getProgressValue(), 1000);

    KelGISDataSet loaded;
    loaded.loadFromDB(project.db.get());
    EXPECT_EQ(loaded.getTable(first)->getFixedSize(), 4);
    EXPECT_EQ(loaded.getTable(second)->getFixedSize(), 6) << "the unmodified table keeps its stored stream";
}

TEST_F(GisSet, LoadingDropsOrphanedGisTablesOnly)
{
    set.setDb(project.db.get());
    addTable(set, intervalSchema({}), "Kept", 50, "GIS_Kept");
    set.saveToDB(project.db.get());
    for (const char* name : {"gis_old", "GIS_Old2", "gisx1", "other"})
        project.exec(std::string("CREATE TABLE ") + name + " (idx INTEGER)");
    KelGISDataSet loaded;
    loaded.loadFromDB(project.db.get());
    EXPECT_EQ(tableCount("gis_old"), 0);
    EXPECT_EQ(tableCount("GIS_Old2"), 0);
    EXPECT_EQ(tableCount("gisx1"), 1) << "only an underscore after gis marks a GIS table";
    EXPECT_EQ(tableCount("other"), 1);
    EXPECT_EQ(tableCount("GIS_Kept"), 1);
    EXPECT_EQ(loaded.size(), 1);
}

TEST_F(GisSet, UnreadableCatalogueIsNotReplacedBySave)
{
    set.setDb(project.db.get());
    addTable(set, intervalSchema({}), "Kept", 50, "kept");
    set.saveToDB(project.db.get());
    // A catalogue whose rows cannot be read: a view over a column that is not there.
    project.exec("ALTER TABLE ZRM_SET_GIS RENAME TO ZRM_SET_GIS_SAVED");
    project.exec("CREATE VIEW ZRM_SET_GIS AS SELECT * FROM ZRM_SET_GIS_SAVED WHERE absent_column = 1");
    KelGISDataSet loaded;
    loaded.loadFromDB(project.db.get());
    EXPECT_EQ(loaded.size(), 0);
    loaded.saveToDB(project.db.get());
    EXPECT_FALSE(loaded.updateDB(""));
    EXPECT_EQ(project.value("SELECT COUNT(*) FROM ZRM_SET_GIS_SAVED"), "1");
    EXPECT_EQ(tableCount("kept"), 1);
}

TEST_F(GisSet, TraceAndHoleNamesComeFromTheSourceAndTheCollars)
{
    set.setDb(project.db.get());
    KelSchema collars = pointSchema({});
    addText(collars, "HoleName", false);
    const std::string name = addTable(set, collars, "Fixed/Collars", KelGISDataSet::DATA_COLLARS, "collars");
    KelGISData* table = set.getTable(name);
    for (const char* hole : {"B", "A", "C"})
        ASSERT_TRUE(table->addLine({KelValue(1.0), KelValue(2.0), KelValue(3.0), KelValue(std::string(hole))}, collars));
    EXPECT_EQ(set.loadHoleNames(), (std::vector<std::string>{"A", "B", "C"}));

    FakeDrillHoleSource source;
    source.traces["A"] = straightTrace("A", 1, 2, 3, 0, -90, 10);
    KelDrillHoleTrace trace = straightTrace("old", 5, 5, 5, 0, -90, 50);
    EXPECT_TRUE(set.loadTrace("A", &trace, true));
    EXPECT_EQ(trace.getName(), "A");
    EXPECT_DOUBLE_EQ(trace.getLength(), 10.0);
    EXPECT_FALSE(set.loadTrace("Z", &trace, true));
    EXPECT_TRUE(trace.getInterpolated().empty());
}

} // namespace

namespace {

TEST_F(GisSet, DefaultSizeOfALithologyTableComesFromItsDataType)
{
    set.setDb(project.db.get());
    KelGISDataSet* previous = KelGISDataSet::getMaster(nullptr);
    KelGISDataSet::getMaster(&set);
    const std::string lithology = addTable(set, intervalSchema({}), "Fixed/Lithology", KelGISDataSet::DATA_LITHOLOGY,
                                           "lith");
    const std::string assays = addTable(set, intervalSchema({}), "Fixed/Assays", KelGISDataSet::DATA_ASSAYS, "assays");
    EXPECT_EQ(set.getTable(lithology)->getFixedSize(), 3);
    EXPECT_EQ(set.getTable(assays)->getFixedSize(), 6);
    set.setDataType(assays, KelGISDataSet::DATA_LITHOLOGY);
    EXPECT_EQ(set.getTable(assays)->getFixedSize(), 6) << "the chosen default is kept";
    KelGISDataSet::getMaster(previous ? previous : &set);
}

} // namespace

namespace {

TEST_F(GisSet, CorruptedTableIsDroppedFromTheLists)
{
    set.setDb(project.db.get());
    addTable(set, intervalSchema({}), "First", KelGISDataSet::DATA_ASSAYS, "first");
    addTable(set, intervalSchema({}), "Second", KelGISDataSet::DATA_COLLARS, "second");
    set.saveToDB(project.db.get());
    project.exec("UPDATE ZRM_SET_GIS SET Value = NULL WHERE name = 'First'");
    KelGISDataSet loaded;
    loaded.loadFromDB(project.db.get());
    ASSERT_EQ(loaded.size(), 2);
    kel::ui::test::ScriptedMessageBoxes boxes;
    boxes.expect("The element First is corrupted and was removed from the project", kel::ui::ReplyOk);
    EXPECT_EQ(loaded.getDataType("First"), -1);
    EXPECT_EQ(loaded.size(), 1);
    EXPECT_EQ(loaded.getDataType("Second"), KelGISDataSet::DATA_COLLARS);
    EXPECT_EQ(loaded.getFixedTable(), (std::vector<std::string>{"Second"}));
}

} // namespace
