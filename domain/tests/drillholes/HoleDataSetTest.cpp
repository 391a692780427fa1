#include "drillholes/HoleDataSet.h"

#include "drillholes/HoleLoggerSet.h"

#include "DrillHoleTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kel::drillholes::test::LoggingProject;

// Exposes the visibility filter once its condition is chosen.
class FilterHoleSet : public HoleDataSet {
public:
    using HoleDataSet::applyVisibilityCondition;
};

KelSchema projectCollarSchema()
{
    KelSchema s;
    s.addField("HoleName", "", false, false, false, "", -1.0, 2, 6, 30, false);
    for (const char* name : {"X", "Y", "Z", "Azimuth", "Dip", "Length"})
        s.addField(name, 0.0, false, false, false, "", -1.0, 2, 6, false, 1.0);
    s.addField("Zone", "", false, false, false, "", -1.0, 2, 6, 30, false);
    for (const char* name : {"Show", "Color", "TraceColor"})
        s.addField(name, int32_t{0}, false, false, false, "", -1.0, 2, 6);
    for (const char* name : {"Path", "Comment", "Layers"})
        s.addField(name, "", false, false, false, "", -1.0, 2, 6, 30, false);
    return s;
}

class ProjectHoles : public ::testing::Test {
protected:
    void SetUp() override
    {
        p.addGisTable(projectCollarSchema(), "Collars", KelGISDataSet::DATA_COLLARS, "DHD_COLLARS");
        p.project.run("INSERT INTO DHD_COLLARS (HoleName, Show, Color, TraceColor, Path, Layers) VALUES "
                      "('A', -1, -1, -1, '', ''), ('B', 0, 255, 0, 'Zone A', 'L1,L2'), ('C', 1, 0, 0, '', '')");
        HoleDataSet::getMaster(&holes);
        holes.loadFromDB(p.project.db());
    }
    void TearDown() override { HoleDataSet::getMaster(&p.holes); }

    LoggingProject p;
    FilterHoleSet holes;
};

TEST_F(ProjectHoles, MissingValuesLoadAsDefaults)
{
    EXPECT_EQ(holes.getColor("A", true), 0xff0000);
    EXPECT_EQ(holes.getColor("A", false), 0);
    EXPECT_TRUE(holes.isVisible("A"));
    EXPECT_FALSE(holes.isVisible("C"));
    EXPECT_EQ(holes.getShow("Nope"), 1);
    EXPECT_TRUE(holes.isVisible("Nope"));
    EXPECT_EQ(holes.getAllHoles(nullptr), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(holes.getVisibleHoles(nullptr), (std::vector<std::string>{"A", "B"}));
    const int32_t b = holes.findName("Other/B");
    EXPECT_EQ(holes.getNameByIndex(b), "Zone A/B");
    EXPECT_EQ(holes.getLayer(b), "L1,L2");
    int32_t red = 0, green = 0, blue = 0;
    holes.getColor(&red, &green, &blue, holes.findName("A"));
    EXPECT_EQ(red, 0);
    EXPECT_EQ(blue, 255);
}

TEST_F(ProjectHoles, ColoursAreWrittenBackWithAllTheirDigits)
{
    holes.setColor("A", 16711680, true);
    holes.setColor("A", 0x123456, false);
    holes.setComment("A", "it's here");
    EXPECT_TRUE(holes.isModified());
    EXPECT_TRUE(holes.needRepaint());
    EXPECT_FALSE(holes.needRepaint());
    ASSERT_TRUE(holes.updateDB(""));
    EXPECT_FALSE(holes.isModified());
    EXPECT_EQ(p.project.cells("SELECT Color, TraceColor, Comment FROM DHD_COLLARS WHERE HoleName = 'A'"),
              (std::vector<std::string>{"16711680", "1193046", "it's here"}));
    FilterHoleSet reloaded;
    HoleDataSet::getMaster(&reloaded);
    reloaded.loadFromDB(p.project.db());
    EXPECT_EQ(reloaded.getColor("A", true), 16711680);
    EXPECT_EQ(reloaded.getColor("A", false), 0x123456);
    EXPECT_EQ(reloaded.getComment("A"), "it's here");
}

TEST_F(ProjectHoles, VisibilityConditionIsOneReadOnlyStatementOnTheSetsOwnTable)
{
    std::string error;
    EXPECT_FALSE(holes.applyVisibilityCondition("HoleName='x'; DELETE FROM DHD_COLLARS", true, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(holes.applyVisibilityCondition("HoleName='A' -- and more", true, &error));
    EXPECT_EQ(p.count("SELECT COUNT(*) FROM DHD_COLLARS"), 3);

    EXPECT_FALSE(holes.applyVisibilityCondition("NoSuchColumn = 1", true, &error));
    EXPECT_EQ(error.rfind("There was an error in the query ", 0), 0u) << error;

    ASSERT_TRUE(holes.applyVisibilityCondition("HoleName IN ('A', 'B')", false, &error));
    EXPECT_FALSE(holes.isVisible("A"));
    EXPECT_FALSE(holes.isVisible("B"));
    ASSERT_TRUE(holes.applyVisibilityCondition("HoleName = 'C'", true, &error));
    EXPECT_TRUE(holes.isVisible("C"));
    EXPECT_TRUE(holes.needRepaint());
    EXPECT_FALSE(holes.isModified());
}

TEST(LoggedHoles, FolderNamesTheHolesPathAndLayersStayEmpty)
{
    LoggingProject p;
    p.logger.createBaseTables();
    p.project.run("INSERT INTO Log_Collars (HoleName, Folder, Color, Show) VALUES ('L-1', 'North', -1, 0), "
                  "('L-2', '', 255, 1)");
    p.loggedHoles.updateInfo();
    EXPECT_EQ(p.loggedHoles.getAllNames(), (std::vector<std::string>{"North/L-1", "L-2"}));
    EXPECT_EQ(p.loggedHoles.getColor("L-1", true), 0xff0000);
    EXPECT_EQ(p.loggedHoles.getLayer(p.loggedHoles.findName("L-1")), "");
    p.loggedHoles.setVisible("L-2", true);
    std::string moved = "South/L-2";
    ASSERT_TRUE(p.loggedHoles.rename("L-2", &moved, nullptr));
    ASSERT_TRUE(p.loggedHoles.updateDB(""));
    EXPECT_EQ(p.project.cells("SELECT Folder, Show FROM Log_Collars WHERE HoleName = 'L-2'"),
              (std::vector<std::string>{"South", "0"}));
}

} // namespace
