#include "sets/KelLayers.h"

#include "SheetDriving.h"
#include "controls/CCheckBoxItem.h"
#include "sql/ProjectDatabase.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using flatfiles::test::ProjectDatabase;

namespace {

struct Visit {
    std::string id;
    std::string name;
    std::string active;
    bool operator==(const Visit&) const = default;
};

std::vector<Visit> visit(KelLayers& layers)
{
    std::vector<Visit> visits;
    layers.resetIterator();
    Visit v;
    while (layers.getNext(&v.id, &v.name, &v.active))
        visits.push_back(v);
    return visits;
}

const std::string kOn(1, '\1');
const std::string kOff(1, '\0');

TEST(KelLayersIds, FourDigitTexts)
{
    const std::pair<int, const char*> cases[] = {
        {1, "0001"}, {7, "0007"}, {9, "0009"}, {10, "0010"}, {42, "0042"}, {99, "0099"},
        {100, "0100"}, {512, "0512"}, {999, "0999"}, {1000, "1000"}, {2048, "2048"}, {9999, "9999"}};
    for (const auto& [n, text] : cases)
        EXPECT_EQ(KelLayers::getStringIDFromNumber(n), text) << n;
}

TEST(KelLayersNames, IdsAreHandedOutInOrderAndNotReused)
{
    KelLayers layers;
    EXPECT_TRUE(layers.add("A"));
    EXPECT_TRUE(layers.add("B"));
    EXPECT_EQ(layers.getIDByName("A"), "0001");
    EXPECT_EQ(layers.getIDByName("B"), "0002");
    layers.remove("0001");
    EXPECT_EQ(layers.getIDByName("A"), "");
    EXPECT_TRUE(layers.add("C"));
    EXPECT_EQ(layers.getIDByName("C"), "0003");
    EXPECT_TRUE(layers.add("A"));   // the name is free again, its ID is not
    EXPECT_EQ(layers.getIDByName("A"), "0004");
    EXPECT_EQ(layers.size(), 3);
}

TEST(KelLayersNames, EmptyAndExistingNamesAreRefused)
{
    KelLayers layers;
    ASSERT_TRUE(layers.add("Pit"));
    EXPECT_FALSE(layers.add(""));
    EXPECT_FALSE(layers.add("Pit"));
    EXPECT_TRUE(layers.add("pit"));   // names compare byte by byte
    EXPECT_EQ(layers.size(), 2);
    EXPECT_EQ(layers.getIDByName("pit"), "0002");
}

TEST(KelLayersNames, RenameRules)
{
    KelLayers layers;
    ASSERT_TRUE(layers.add("A"));
    ASSERT_TRUE(layers.add("B"));
    EXPECT_FALSE(layers.rename("A", "B"));
    EXPECT_EQ(layers.getIDByName("A"), "0001");
    EXPECT_EQ(layers.getIDByName("B"), "0002");
    EXPECT_FALSE(layers.rename("Missing", "C"));
    EXPECT_EQ(layers.getIDByName("C"), "");
    EXPECT_TRUE(layers.rename("A", "North"));
    EXPECT_EQ(layers.getIDByName("A"), "");
    EXPECT_EQ(layers.getIDByName("North"), "0001");
    EXPECT_TRUE(layers.rename("North", ""));   // nothing more is asked of the new name
    EXPECT_EQ(layers.getIDByName(""), "0001");
    EXPECT_EQ(visit(layers), (std::vector<Visit>{{"0001", "", kOff}, {"0002", "B", kOff}}));
}

TEST(KelLayersActive, CurrentLayersInIdOrder)
{
    KelLayers layers;
    for (const char* name : {"a", "b", "c", "d", "e"})
        ASSERT_TRUE(layers.add(name));
    EXPECT_FALSE(layers.isUsingLayer());
    EXPECT_EQ(layers.getCurrentLayers(), "");
    layers.setActiveLayer("0005", true);
    layers.setActiveLayer("0002", true);
    layers.setActiveLayer("0042", true);   // no such layer: nothing changes
    EXPECT_TRUE(layers.isUsingLayer());
    EXPECT_EQ(layers.getCurrentLayers(), "0002,0005");
    EXPECT_TRUE(layers.isActive("0002"));
    EXPECT_FALSE(layers.isActive("0003"));
    EXPECT_FALSE(layers.isActive(""));
    EXPECT_FALSE(layers.isActive("0042"));
    layers.remove("0042");
    EXPECT_EQ(layers.size(), 5);
    layers.setActiveLayer("0002", false);
    layers.setActiveLayer("0005", false);
    EXPECT_FALSE(layers.isUsingLayer());
    EXPECT_EQ(layers.getCurrentLayers(), "");
}

TEST(KelLayersIterator, VisitsInByteOrderOfIds)
{
    KelLayers layers;
    ProjectDatabase project;
    project.exec("CREATE TABLE TAB_LAYERS(LayerID TEXT PRIMARY KEY, LayerName TEXT UNIQUE NOT NULL, Active INTEGER)");
    project.exec("INSERT INTO TAB_LAYERS VALUES ('1000','late',1),('0100','mid',0),('0020','early',1)");
    layers.loadFromDB(project.db.get());
    EXPECT_EQ(visit(layers), (std::vector<Visit>{{"0020", "early", kOn}, {"0100", "mid", kOff},
                                                 {"1000", "late", kOn}}));
    // Outputs not given are left alone; the walk ends behind the last layer.
    layers.resetIterator();
    std::string id;
    EXPECT_TRUE(layers.getNext(&id, nullptr, nullptr));
    EXPECT_EQ(id, "0020");
    layers.remove("0100");   // the layer the cursor stands on
    EXPECT_TRUE(layers.getNext(&id, nullptr, nullptr));
    EXPECT_EQ(id, "1000");
    EXPECT_FALSE(layers.getNext(&id, nullptr, nullptr));
}

class KelLayersDatabase : public ::testing::Test {
protected:
    std::string value(const std::string& sql) { return project.value(sql); }
    ProjectDatabase project;
};

TEST_F(KelLayersDatabase, LoadedIdsRaiseTheCounter)
{
    project.exec("CREATE TABLE TAB_LAYERS(LayerID TEXT PRIMARY KEY, LayerName TEXT UNIQUE NOT NULL, Active INTEGER)");
    project.exec("INSERT INTO TAB_LAYERS VALUES ('0012','Twelve',0),('0004','Four',1)");
    KelLayers layers;
    ASSERT_TRUE(layers.add("stale"));
    layers.loadFromDB(project.db.get());
    EXPECT_EQ(layers.size(), 2);
    EXPECT_EQ(layers.getIDByName("stale"), "");
    EXPECT_EQ(layers.getCurrentLayers(), "0004");
    ASSERT_TRUE(layers.add("Next"));
    EXPECT_EQ(layers.getIDByName("Next"), "0013");
}

TEST_F(KelLayersDatabase, BadIdStopsLoadingAfterItsRow)
{
    project.exec("CREATE TABLE TAB_LAYERS(LayerID TEXT PRIMARY KEY, LayerName TEXT UNIQUE NOT NULL, Active INTEGER)");
    project.exec("INSERT INTO TAB_LAYERS VALUES ('0002','two',1)");
    project.exec("INSERT INTO TAB_LAYERS VALUES ('abc','letters',0)");
    project.exec("INSERT INTO TAB_LAYERS VALUES ('0005','five',0)");
    KelLayers layers;
    layers.loadFromDB(project.db.get());
    EXPECT_EQ(layers.size(), 2);
    EXPECT_EQ(layers.getIDByName("letters"), "abc");
    EXPECT_EQ(layers.getIDByName("five"), "");
    ASSERT_TRUE(layers.add("new"));
    EXPECT_EQ(layers.getIDByName("new"), "0003");
}

TEST_F(KelLayersDatabase, MissingTableLoadsNothing)
{
    KelLayers layers;
    ASSERT_TRUE(layers.add("old"));
    layers.loadFromDB(project.db.get());
    EXPECT_EQ(layers.size(), 0);
    ASSERT_TRUE(layers.add("first"));
    EXPECT_EQ(layers.getIDByName("first"), "0001");
}

TEST_F(KelLayersDatabase, NamesWithQuotesRoundTrip)
{
    KelLayers layers;
    const std::vector<std::string> names = {"Geologist's pit", "'); DROP TABLE TAB_LAYERS; --",
                                            "d\xC3\xA9j\xC3\xA0 \"vu\"", "O''Brien"};
    for (const std::string& name : names)
        ASSERT_TRUE(layers.add(name));
    layers.setActiveLayer("0002", true);
    layers.setActiveLayer("0004", true);
    layers.saveToDB(project.db.get());
    EXPECT_EQ(value("SELECT sql FROM sqlite_master WHERE name = 'TAB_LAYERS'"),
              "CREATE TABLE TAB_LAYERS(LayerID TEXT PRIMARY KEY, LayerName TEXT UNIQUE NOT NULL, Active INTEGER )");
    EXPECT_EQ(value("SELECT LayerName FROM TAB_LAYERS WHERE LayerID = '0001'"), names[0]);
    EXPECT_EQ(value("SELECT Active FROM TAB_LAYERS WHERE LayerID = '0004'"), "1");
    EXPECT_EQ(value("SELECT Active FROM TAB_LAYERS WHERE LayerID = '0003'"), "0");

    KelLayers loaded;
    loaded.loadFromDB(project.db.get());
    EXPECT_EQ(visit(loaded), visit(layers));
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(loaded.getIDByName(names[i]), KelLayers::getStringIDFromNumber(static_cast<int32_t>(i + 1)));

    // A second save rewrites the table: removed layers leave it.
    layers.remove("0001");
    layers.saveToDB(project.db.get());
    EXPECT_EQ(value("SELECT COUNT(*) FROM TAB_LAYERS"), "3");
}

TEST_F(KelLayersDatabase, FailedSaveKeepsTheStoredLayers)
{
    KelLayers layers;
    ASSERT_TRUE(layers.add("kept"));
    layers.saveToDB(project.db.get());
    project.exec("CREATE TRIGGER refuse BEFORE INSERT ON TAB_LAYERS WHEN NEW.LayerName = 'bad' "
                 "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    ASSERT_TRUE(layers.add("bad"));
    layers.remove("0001");
    EXPECT_ANY_THROW(layers.saveToDB(project.db.get()));
    EXPECT_EQ(value("SELECT LayerName FROM TAB_LAYERS"), "kept");
    EXPECT_EQ(value("SELECT COUNT(*) FROM TAB_LAYERS"), "1");
    // No transaction was left open.
    EXPECT_NO_THROW(project.exec("BEGIN;"));
    project.exec("COMMIT;");
}

TEST(KelLayersStream, ReadingReplacesEveryLayer)
{
    for (const int mode : {0, 1, 2}) {
        KelLayers written;
        ASSERT_TRUE(written.add("North"));
        ASSERT_TRUE(written.add("It's south"));
        ASSERT_TRUE(written.add("Gone"));
        written.remove("0003");
        written.setActiveLayer("0002", true);
        written.setSerialMode(mode);
        std::stringstream stream;
        written.serialize(&stream, false, true);

        KelLayers read;
        for (const char* name : {"x", "y", "z", "w", "v"})
            ASSERT_TRUE(read.add(name));
        read.setSerialMode(mode);
        stream.seekg(0);
        read.serialize(&stream, true, true);
        EXPECT_EQ(visit(read), visit(written)) << "mode " << mode;
        EXPECT_EQ(read.getIDByName("It's south"), "0002") << "mode " << mode;
        EXPECT_EQ(read.getIDByName("x"), "") << "mode " << mode;
        // Reading leaves the counter where it was: at 5, now free again.
        ASSERT_TRUE(read.add("after"));
        EXPECT_EQ(read.getIDByName("after"), "0005") << "mode " << mode;
    }
}

TEST(KelLayersMaster, FirstInstanceUntilReplaced)
{
    KelLayers* const before = KelLayers::getMaster(nullptr);
    {
        KelLayers first;
        if (!before) {
            EXPECT_EQ(KelLayers::getMaster(nullptr), &first);
        }
        KelLayers copy(first);
        KelLayers other;
        EXPECT_EQ(KelLayers::getMaster(&other), &other);
        EXPECT_EQ(KelLayers::getMaster(nullptr), &other);
        EXPECT_NE(KelLayers::getMaster(nullptr), &copy);
    }
    // The destroyed master leaves no dangling pointer behind.
    EXPECT_EQ(KelLayers::getMaster(nullptr), nullptr);
    if (before)
        KelLayers::getMaster(before);
}

class KelLayersSheet : public ::testing::Test {
protected:
    void SetUp() override { flatfiles::test::forgetSheets(); }
    void TearDown() override { flatfiles::test::forgetSheets(); }
    kel::ui::test::ScriptedWindows windows;
};

TEST_F(KelLayersSheet, TicksChangeActiveFlagsOnlyOnOk)
{
    KelLayers layers;
    ASSERT_TRUE(layers.add("North"));
    ASSERT_TRUE(layers.add("South"));
    layers.setActiveLayer("0001", true);

    windows->expectModal([&](CWnd& window) {
        EXPECT_EQ(window.GetWindowText(), "Layers");
        flatfiles::test::SheetDriver user(*windows, window);
        EXPECT_EQ(user.rows("General"), (std::vector<std::string>{"0001", "0002"}));
        ASSERT_NE(user.item("0002"), nullptr);
        EXPECT_EQ(user.item("0001")->caption, "North");
        EXPECT_EQ(user.item("0002")->caption, "South");
        const auto checked = [&](const char* id) {
            auto* box = dynamic_cast<CCheckBoxItem*>(user.item(id)->custom);
            return box && box->isChecked();
        };
        EXPECT_TRUE(checked("0001"));
        EXPECT_FALSE(checked("0002"));
        user.tick("0002");
        user.tick("0001");
        user.cancel();
    });
    EXPECT_FALSE(layers.edit());
    EXPECT_EQ(layers.getCurrentLayers(), "0001");

    windows->expectModal([&](CWnd& window) {
        flatfiles::test::SheetDriver user(*windows, window);
        user.tick("0002");
        user.tick("0001");
        user.ok();
    });
    EXPECT_TRUE(layers.edit());
    EXPECT_EQ(layers.getCurrentLayers(), "0002");
}

} // namespace
