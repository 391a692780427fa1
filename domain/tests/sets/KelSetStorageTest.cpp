#include "sets/KelSet.h"

#include "SetTestSupport.h"

#include "kelui/MessageBoxTesting.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>
#include <vector>

namespace {

using kel::sets::test::StatementRecorder;
using kel::sets::test::TempProject;
using kel::sets::test::TestSet;

void fillThreeSetElements(TestSet& set)
{
    set.add("North's", "k1", "payload one", 0, 1234.5678);
    set.add("South", "k2", "payload two", 1, 2.5);
    set.add("East", "k3", "payload three", 0, -3.0);
}

TEST(KelSetStorage, FullWriteIsOneTransactionAndLoadsBack)
{
    TempProject project;
    TestSet set;
    fillThreeSetElements(set);
    StatementRecorder recorder(project.handle());
    set.saveToDB(project.db());
    EXPECT_EQ(recorder.count("BEGIN"), 1);
    EXPECT_EQ(recorder.count("COMMIT"), 1);
    EXPECT_EQ(recorder.statements().front(), "BEGIN;");
    EXPECT_EQ(recorder.blobWrites(), 3);
    EXPECT_TRUE(set.getError().empty()) << set.getError();

    recorder.reset();
    TestSet loaded;
    loaded.loadFromDB(project.db());
    EXPECT_EQ(recorder.blobReads(), 0);
    ASSERT_EQ(loaded.size(), 3);
    EXPECT_EQ(loaded.getNameByIndex(0), "North's");
    EXPECT_DOUBLE_EQ(loaded.row(0)->density, 1234.5678);
    EXPECT_EQ(loaded.row(1)->m_show, 1);
    EXPECT_FALSE(loaded.row(1)->m_streamRead);
    EXPECT_EQ(project.cell("SELECT quote(Density) FROM T WHERE Key = 'k1'"), "1234.5678");

    ASSERT_NE(loaded.getElement(1), nullptr);
    EXPECT_EQ(recorder.blobReads(), 1);
    EXPECT_EQ(loaded.element(1)->payload, "payload two");
    EXPECT_EQ(loaded.element(1)->getKey(), "k2");
    EXPECT_FALSE(loaded.element(1)->isModified());
    loaded.getElement(1);
    EXPECT_EQ(recorder.blobReads(), 1);
}

TEST(KelSetStorage, UpdateWithNothingModifiedWritesNoStream)
{
    TempProject project;
    TestSet set;
    fillThreeSetElements(set);
    set.saveToDB(project.db());
    TestSet loaded;
    loaded.loadFromDB(project.db());
    loaded.getElement(0);
    StatementRecorder recorder(project.handle());
    EXPECT_TRUE(loaded.updateDB(""));
    EXPECT_EQ(recorder.blobWrites(), 0);
    EXPECT_EQ(recorder.blobReads(), 0);
    EXPECT_EQ(recorder.count("UPDATE T SET"), 3);

    // A modified element that was read is written once more; one never read keeps its stream.
    loaded.element(0)->payload = "changed";
    loaded.element(0)->setModification(true);
    recorder.reset();
    EXPECT_TRUE(loaded.updateDB(""));
    EXPECT_EQ(recorder.blobWrites(), 1);
    TestSet again;
    again.loadFromDB(project.db());
    EXPECT_EQ(again.element(0)->payload, "changed");
    EXPECT_EQ(again.element(2)->payload, "payload three");
}

TEST(KelSetStorage, IncrementalUpdateInsertsRenamesAndDeletes)
{
    TempProject project;
    TestSet set;
    set.setDb(project.db());
    fillThreeSetElements(set);
    // No table yet: the update creates it with every row and stream.
    EXPECT_TRUE(set.updateDB(""));
    EXPECT_EQ(project.cell("SELECT count(*) FROM T"), "3");

    std::string newName = "Renamed";
    ASSERT_TRUE(set.rename("South", &newName, nullptr));
    set.add("West", "k4", "payload four");
    ASSERT_TRUE(set.remove(std::string("East")));
    EXPECT_TRUE(set.updateDB(""));
    EXPECT_EQ(project.cells("SELECT Key FROM T ORDER BY Key"), (std::vector<std::string>{"k1", "k2", "k4"}));
    EXPECT_EQ(project.cell("SELECT Name FROM T WHERE Key = 'k2'"), "Renamed");

    TestSet loaded;
    loaded.loadFromDB(project.db());
    EXPECT_EQ(loaded.getElementByName("West") ? loaded.element(loaded.findName("West"))->payload : "", "payload four");

    // One key: a removed element's row goes, a key nobody has changes nothing.
    set.remove(std::string("West"));
    EXPECT_TRUE(set.updateDB("nobody"));
    EXPECT_EQ(project.cell("SELECT count(*) FROM T"), "3");
    EXPECT_TRUE(set.updateDB("k4"));
    EXPECT_EQ(project.cells("SELECT Key FROM T ORDER BY Key"), (std::vector<std::string>{"k1", "k2"}));
}

TEST(KelSetStorage, WithoutDatabaseUpdatesRefuse)
{
    TestSet set;
    fillThreeSetElements(set);
    EXPECT_FALSE(set.updateDB(""));
    EXPECT_FALSE(set.updateDBOutsider(""));
}

TEST(KelSetStorage, RemovedRowTakesItsDataTable)
{
    using TableSet = kel::sets::test::TableNameTestSet;
    TempProject project;
    TableSet set("ZRM_SET_BLOCKSMODEL");
    project.run("CREATE VIEW Blocks_3 AS SELECT 1");
    kel::sets::test::saveTwoBlockModels(set, project);
    set.remove(std::string("M1"));
    EXPECT_TRUE(set.updateDB(""));
    EXPECT_FALSE(set.tableExist("Blocks_1"));
    EXPECT_TRUE(set.tableExist("Blocks_2"));
    EXPECT_EQ(project.cells("SELECT Key FROM ZRM_SET_BLOCKSMODEL"), (std::vector<std::string>{"k2"}));

    // A row naming a view: the view goes with it.
    set.add("M3", "k3")->tableName = "Blocks_3";
    EXPECT_TRUE(set.updateDB(""));
    set.remove(std::string("M3"));
    EXPECT_TRUE(set.updateDB(""));
    EXPECT_FALSE(set.tableExist("Blocks_3"));
}

TEST(KelSetStorage, OutsiderRowsJoinTheSetAndTheTableGoes)
{
    TempProject project;
    TestSet set;
    fillThreeSetElements(set);
    set.saveToDB(project.db());

    // Another instance writes an element the project does not have yet.
    TestSet other;
    other.setDb(project.db());
    other.add("Outside", "k9", "from outside", 0, 9.0);
    other.add("South", "k2", "already stored");
    EXPECT_TRUE(other.updateDBOutsider(""));
    EXPECT_EQ(project.cells("SELECT Key FROM T_Outsider"), (std::vector<std::string>{"k9"}));

    EXPECT_TRUE(set.updateDB(""));
    EXPECT_FALSE(set.tableExist("T_Outsider"));
    ASSERT_EQ(set.size(), 4);
    TestSet loaded;
    loaded.loadFromDB(project.db());
    ASSERT_GE(loaded.findName("Outside"), 0);
    EXPECT_EQ(loaded.element(loaded.findName("Outside"))->payload, "from outside");
}

TEST(KelSetStorage, StreamMissingFromTableIsReadFromOutsider)
{
    TempProject project;
    TestSet set;
    fillThreeSetElements(set);
    set.saveToDB(project.db());
    TestSet other;
    other.setDb(project.db());
    other.add("Extra", "k5", "outsider stream");
    other.updateDBOutsider("");
    project.run("INSERT INTO T (Name,Key,Show,Density) VALUES ('Extra','k5',0,1.0)");
    TestSet loaded;
    loaded.loadFromDB(project.db());
    const int32_t index = loaded.findName("Extra");
    ASSERT_GE(index, 0);
    ASSERT_NE(loaded.getElement(index), nullptr);
    EXPECT_EQ(loaded.element(index)->payload, "outsider stream");
}

// A corrupted element is reported, removed, and the element after it still reaches
// the full write.
TEST(KelSetStorage, ElementAfterCorruptedOneSurvivesFullWrite)
{
    TempProject project;
    TestSet set;
    fillThreeSetElements(set);
    set.saveToDB(project.db());
    project.run("UPDATE T SET Value = NULL WHERE Key = 'k2'");

    TestSet loaded;
    loaded.loadFromDB(project.db());
    kel::ui::test::ScriptedMessageBoxes boxes;
    boxes.expect("The element South is corrupted and was removed from the project", 1);
    loaded.saveToDB(project.db());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "The element South is corrupted and was removed from the project");
    EXPECT_EQ(loaded.size(), 2);
    EXPECT_EQ(project.cells("SELECT Key FROM T ORDER BY Key"), (std::vector<std::string>{"k1", "k3"}));

    TestSet again;
    again.loadFromDB(project.db());
    ASSERT_EQ(again.size(), 2);
    EXPECT_EQ(again.element(1)->payload, "payload three");
}

// A load whose SELECT fails leaves the set not loaded; its saves touch nothing.
TEST(KelSetStorage, UnreadableTableIsNeverEmptiedBySaves)
{
    using TableSet = kel::sets::test::TableNameTestSet;
    TempProject project;
    {
        TableSet set("ZRM_SET_BLOCKSMODEL");
        kel::sets::test::saveTwoBlockModels(set, project);
    }
    sqlite3* locker = nullptr;
    ASSERT_EQ(sqlite3_open(project.path().c_str(), &locker), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(locker, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
    TableSet loaded("ZRM_SET_BLOCKSMODEL");
    loaded.loadFromDB(project.db());
    sqlite3_exec(locker, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(locker);

    EXPECT_FALSE(loaded.isLoaded());
    EXPECT_EQ(loaded.size(), 0);
    StatementRecorder recorder(project.handle());
    EXPECT_FALSE(loaded.updateDB(""));
    EXPECT_FALSE(loaded.getError().empty());
    EXPECT_FALSE(loaded.updateDBOutsider(""));
    loaded.saveToDB(project.db());
    EXPECT_TRUE(recorder.statements().empty());
    EXPECT_EQ(project.cell("SELECT count(*) FROM ZRM_SET_BLOCKSMODEL"), "2");
    EXPECT_TRUE(loaded.tableExist("Blocks_1"));
    EXPECT_TRUE(loaded.tableExist("Blocks_2"));

    // Read again once the lock is gone, the set saves as usual.
    loaded.loadFromDB(project.db());
    EXPECT_TRUE(loaded.isLoaded());
    EXPECT_EQ(loaded.size(), 2);
    EXPECT_TRUE(loaded.updateDB(""));
}

TEST(KelSetStorage, MissingTableIsAnEmptyLoadedSet)
{
    TempProject project;
    TestSet set;
    set.loadFromDB(project.db());
    EXPECT_TRUE(set.isLoaded());
    EXPECT_EQ(set.size(), 0);
    set.saveToDB(project.db());
    EXPECT_FALSE(set.tableExist("T"));
    EXPECT_EQ(project.cell("SELECT Version FROM ZRM_VERSION WHERE Object = 'T'"), "0.0");
}

// A stream write that fails rolls the whole write back: the old rows stay.
TEST(KelSetStorage, FailedStreamWriteRollsTheFullWriteBack)
{
    TempProject project;
    TestSet set;
    fillThreeSetElements(set);
    set.saveToDB(project.db());
    set.add("Huge", "k4", std::string(5000, 'x'));
    set.row(0)->m_name = "Changed";
    sqlite3_limit(project.handle(), SQLITE_LIMIT_LENGTH, 2000);
    StatementRecorder recorder(project.handle());
    set.saveToDB(project.db());
    EXPECT_EQ(recorder.count("ROLLBACK"), 1);
    EXPECT_EQ(recorder.count("COMMIT"), 0);
    EXPECT_NE(set.getError().find("Huge"), std::string::npos) << set.getError();
    sqlite3_limit(project.handle(), SQLITE_LIMIT_LENGTH, 1000000000);
    EXPECT_EQ(project.cells("SELECT Name FROM T ORDER BY Key"),
              (std::vector<std::string>{"North's", "South", "East"}));
    TestSet loaded;
    loaded.loadFromDB(project.db());
    EXPECT_EQ(loaded.element(2)->payload, "payload three");
}

TEST(KelSetStorage, EnvelopeLayoutRoundTrip)
{
    TempProject project;
    TestSet set("ZRM_SET_ENVELOPE");
    set.setVersion(2);
    fillThreeSetElements(set);
    set.saveToDB(project.db());
    EXPECT_EQ(project.cell("SELECT count(*) FROM ZRM_SET_ENVELOPE_DATA"), "3");
    EXPECT_EQ(project.cell("SELECT Version FROM ZRM_VERSION WHERE Object = 'ZRM_SET_ENVELOPE'"), "2.0");

    TestSet loaded("ZRM_SET_ENVELOPE");
    loaded.loadFromDB(project.db());
    ASSERT_EQ(loaded.size(), 3);
    EXPECT_EQ(loaded.element(1)->payload, "payload two");
    loaded.row(1)->density = 7.25;
    loaded.element(2)->payload = "new three";
    loaded.element(2)->setModification(true);
    loaded.remove(std::string("North's"));
    EXPECT_TRUE(loaded.updateDB(""));
    EXPECT_EQ(project.cell("SELECT Density FROM ZRM_SET_ENVELOPE_DATA WHERE Key = 'k2'"), "7.25");
    EXPECT_EQ(project.cell("SELECT count(*) FROM Data_Blob"), "2");
    TestSet again("ZRM_SET_ENVELOPE");
    again.loadFromDB(project.db());
    ASSERT_EQ(again.size(), 2);
    EXPECT_EQ(again.element(1)->payload, "new three");
}

// An info update that fails (a column is gone) is answered by a full rewrite.
TEST(KelSetStorage, FailedInfoUpdateRewritesTheSet)
{
    TempProject project;
    TestSet set;
    fillThreeSetElements(set);
    set.saveToDB(project.db());
    project.run("ALTER TABLE T DROP COLUMN Density");
    set.row(1)->density = 8.5;
    EXPECT_TRUE(set.updateDB(""));
    EXPECT_EQ(project.cell("SELECT Density FROM T WHERE Key = 'k2'"), "8.5");
    TestSet loaded;
    loaded.loadFromDB(project.db());
    ASSERT_EQ(loaded.size(), 3);
    EXPECT_EQ(loaded.element(2)->payload, "payload three");
}

// Elements that live only in memory: names beginning with "tmp".
class TempAwareSet : public TestSet {
public:
    bool isTempElement(int32_t index) override { return getNameByIndex(index).rfind("tmp", 0) == 0; }
};

TEST(KelSetStorage, TempElementsAreNeverStored)
{
    TempProject project;
    TempAwareSet set;
    fillThreeSetElements(set);
    set.add("tmp view", "k8", "temporary");
    set.saveToDB(project.db());
    EXPECT_EQ(project.cell("SELECT count(*) FROM T WHERE Key = 'k8'"), "0");
    set.updateDB("");
    EXPECT_EQ(project.cell("SELECT count(*) FROM T WHERE Key = 'k8'"), "0");

    // A row stored under a temp element's key stays, and is not rewritten.
    project.run("INSERT INTO T (Name,Key,Show,Density) VALUES ('stored','k8',0,4.0)");
    for (int32_t i = 0; i < 3; ++i)
        set.element(i)->setModification(false);
    set.element(3)->setModification(true);
    StatementRecorder recorder(project.handle());
    EXPECT_TRUE(set.updateDB(""));
    EXPECT_EQ(recorder.blobWrites(), 0);
    EXPECT_EQ(project.cell("SELECT Name FROM T WHERE Key = 'k8'"), "stored");
}

TEST(KelSetStorage, ProgressEndsAtTheLastStep)
{
    TempProject project;
    TestSet set;
    fillThreeSetElements(set);
    set.saveToDB(project.db());
    int32_t value = -1;
    char title[256] = {};
    char text[256] = {};
    bool stop = false;
    set.setProgressPtr(&value, title, text, &stop);
    set.updateDB("");
    EXPECT_EQ(value, 750 + 2 * 250 / 3);
}

} // namespace
