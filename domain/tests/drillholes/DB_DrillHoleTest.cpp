#include "drillholes/DB_DrillHole.h"

#include "sets/SectionSet.h"

#include "DrillHoleTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using kel::drillholes::test::LoggingProject;

KelSchema collarSchema()
{
    KelSchema s;
    s.addField("HoleName", "", false, false, false, "", -1.0, 2, 6, 30, false);
    for (const char* name : {"X", "Y", "Z", "Azimuth", "Dip", "Length", "WedgeStart"})
        s.addField(name, 0.0, false, false, false, "", -1.0, 2, 6, false, 1.0);
    s.addField("WedgedFrom", "", false, false, false, "", -1.0, 2, 6, 30, false);
    s.addField("Show", int32_t{0}, false, false, false, "", -1.0, 2, 6);
    return s;
}

KelSchema surveySchema()
{
    KelSchema s;
    s.addField("HoleName", "", false, false, false, "", -1.0, 2, 6, 30, false);
    for (const char* name : {"Depth", "Azimuth", "Dip"})
        s.addField(name, 0.0, false, false, false, "", -1.0, 2, 6, false, 1.0);
    s.addField("Active", true, false, false, false, "", 1.0, 2, 6);
    return s;
}

// Project tables: a vertical hole O'Hara, a hole W wedged from it at 50, a hidden hole.
class ProjectRecord : public ::testing::Test {
protected:
    void SetUp() override
    {
        p.addGisTable(collarSchema(), "Collars", KelGISDataSet::DATA_COLLARS, "DHD_COLLARS");
        p.addGisTable(surveySchema(), "Surveys", KelGISDataSet::DATA_DEVIATIONS, "DHD_DEVIATIONS");
        p.project.run("INSERT INTO DHD_COLLARS (HoleName, X, Y, Z, Azimuth, Dip, Length, WedgeStart, WedgedFrom, "
                      "Show) VALUES ('O''Hara', 100, 200, 300, 0, -90, 100, 0, '', 0), "
                      "('W', 100, 200, 300, 0, -90, 150, 50, 'O''Hara', 0), "
                      "('Hidden', 0, 0, 0, 0, -90, 10, 0, '', 1)");
        p.project.run("INSERT INTO DHD_DEVIATIONS (HoleName, Depth, Azimuth, Dip, Active) VALUES "
                      "('W', 50, 0, -90, 1), ('W', 150, 90, -45, 1), ('W', 60, 45, 0, 0)");
        p.holes.loadFromDB(p.project.db());
    }
    LoggingProject p;
};

TEST_F(ProjectRecord, ApostropheIsDoubledInTheCollarAndSurveyQueries)
{
    kel::sets::test::StatementRecorder recorder(p.project.handle());
    ASSERT_TRUE(p.drill.load("O'Hara", true, false, nullptr));
    EXPECT_EQ(recorder.countContaining("WHERE HoleName = 'O''Hara';"), 2);
    EXPECT_EQ(recorder.countContaining("WHERE HoleName = 'O''Hara' AND Active<>0 ORDER BY Depth;"), 1);
    double x = 0, y = 0, z = 0;
    p.drill.getEnd(&x, &y, &z);
    EXPECT_NEAR(z, 200.0, 1e-6);
    EXPECT_EQ(p.drill.getKey(), p.drill.getIndexByName("O'Hara", true));
}

TEST_F(ProjectRecord, WedgedHoleStartsAtItsWedgePoint)
{
    ASSERT_TRUE(p.drill.load("W", true, false, nullptr));
    std::string parent;
    double depth = 0;
    EXPECT_TRUE(p.drill.isWedged(&parent, &depth));
    EXPECT_EQ(parent, "O'Hara");
    EXPECT_DOUBLE_EQ(depth, 50.0);
    double x = 0, y = 0, z = 0;
    p.drill.getCollar(&x, &y, &z);
    EXPECT_NEAR(z, 250.0, 1e-6);
    const std::vector<double> points = p.drill.getHolePoints();
    ASSERT_GE(points.size(), 6u);
    EXPECT_NEAR(points[2], 250.0, 1e-6);
    for (size_t i = 2; i < points.size(); i += 3)
        EXPECT_LE(points[i], 250.0 + 1e-9);
}

TEST_F(ProjectRecord, HiddenHolesAndTheDirectory)
{
    EXPECT_FALSE(p.drill.load("Hidden", true, false, nullptr));
    EXPECT_TRUE(p.drill.load("Hidden", false, false, nullptr));
    EXPECT_FALSE(p.drill.load("Hidden", true, false, nullptr));
    EXPECT_FALSE(p.drill.load("", false, false, nullptr));
    EXPECT_EQ(p.drill.getViewHoleNames(false), (std::vector<std::string>{"O'Hara", "W"}));
    EXPECT_EQ(p.drill.getAllHoleNames(false).size(), 3u);
    EXPECT_EQ(p.drill.getIndexByName("Hidden", true), -1);
    EXPECT_EQ(p.drill.getNbHoles(), 2);
}

TEST_F(ProjectRecord, SurveyCountFollowsTheStagingPrefix)
{
    p.drill.load(false);
    EXPECT_EQ(p.drill.getNbSurveys(), 3);
    p.project.run("CREATE TABLE temp_DHD_DEVIATIONS (x)");
    p.project.run("INSERT INTO temp_DHD_DEVIATIONS VALUES (1)");
    p.drill.setUseTempTable(true);
    EXPECT_EQ(p.drill.getNbSurveys(), 1);
    p.drill.setUseTempTable(false);
}

TEST_F(ProjectRecord, AllHiddenHolesGiveTheEmptyBox)
{
    for (const char* hole : {"O'Hara", "W"})
        p.holes.setVisible(hole, false);
    double box[6] = {0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(p.drill.getAllHolesExtend(&box[0], &box[1], &box[2], &box[3], &box[4], &box[5], false));
    EXPECT_EQ(box[0], 1e60);
    EXPECT_EQ(box[1], -1e60);
    LoggingProject none;
    EXPECT_FALSE(none.drill.getAllHolesExtend(&box[0], &box[1], &box[2], &box[3], &box[4], &box[5], false));
}

TEST_F(ProjectRecord, BestFitSectionOfAHoleIsAddedOnceUnderHoles)
{
    SectionSet sections;
    SectionSet::getMaster(&sections);
    EXPECT_EQ(sections.getBestFitSectionNameFromObject("W", -1), "Hole_W");
    EXPECT_EQ(sections.getBestFitSectionNameFromObject("W", -1), "Hole_W");
    EXPECT_EQ(sections.size(), 1);
    EXPECT_EQ(sections.getInfoPath(sections.findName("Hole_W")), "Holes");
    double azimuth = 0, dip = -1;
    sections.getSection(0).getAngles(&azimuth, &dip);
    EXPECT_DOUBLE_EQ(dip, 0.0);
    // A hole that cannot be loaded makes no section, nor does an unknown CAD object.
    EXPECT_EQ(sections.getBestFitSectionNameFromObject("Hidden", -1), "");
    EXPECT_EQ(sections.getBestFitSectionNameFromObject("", 42), "");
    EXPECT_EQ(sections.size(), 1);
}

TEST(ProjectRecordFailures, HoleWhoseWedgeCannotBeReadIsNotKept)
{
    LoggingProject p;
    KelSchema collars;
    collars.addField("HoleName", "", false, false, false, "", -1.0, 2, 6, 30, false);
    for (const char* name : {"X", "Y", "Z", "Azimuth", "Dip", "Length"})
        collars.addField(name, 0.0, false, false, false, "", -1.0, 2, 6, false, 1.0);
    p.addGisTable(collars, "Collars", KelGISDataSet::DATA_COLLARS, "DHD_COLLARS");
    p.project.run("INSERT INTO DHD_COLLARS (HoleName, Z, Dip, Length) VALUES ('H', 10, -90, 20)");
    p.holes.loadFromDB(p.project.db());
    // No WedgeStart column: the wedge query fails, so the hole is not loaded and the
    // next request reads it again instead of serving a half-read record.
    kel::sets::test::StatementRecorder recorder(p.project.handle());
    EXPECT_FALSE(p.drill.load("H", true, false, nullptr));
    const size_t first = recorder.statements().size();
    EXPECT_FALSE(p.drill.load("H", true, false, nullptr));
    EXPECT_GT(recorder.statements().size(), first);
    EXPECT_TRUE(p.drill.getTrace().getInterpolated().empty());
}

TEST(LoggedStructures, CoreAnglesOfFixedColumnsAreFoundByName)
{
    LoggingProject p;
    p.logger.createBaseTables();
    p.project.run("INSERT INTO Log_Collars (HoleName, X, Y, Z, Azimuth, Dip, Length) VALUES "
                  "('S-1', 0, 0, 0, 0, -90, 50)");
    p.project.run("INSERT INTO Log_Structures (HoleName, Depth, Type, Alpha, Beta) VALUES ('S-1', 12, 'Vein', 45, "
                  "30)");
    p.loggedHoles.updateInfo();
    ASSERT_TRUE(p.drill.load("S-1", true, true, nullptr));
    long alpha = 0, beta = 0, angle = 0, flipped = 0;
    p.drill.getStructureVarIndex(&alpha, &beta, &angle, &flipped);
    EXPECT_EQ(alpha, -1);
    const std::vector<DB_Structure>& structures = p.drill.getStructures();
    ASSERT_EQ(structures.size(), 1u);
    EXPECT_DOUBLE_EQ(structures[0].getAlpha(), 45.0);
    EXPECT_DOUBLE_EQ(structures[0].getBeta(), 30.0);
    EXPECT_DOUBLE_EQ(structures[0].getDepth(), 12.0);
}

} // namespace
