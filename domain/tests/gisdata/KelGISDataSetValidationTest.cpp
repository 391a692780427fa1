#include "gisdata/KelGISDataSet.h"

#include "gisdata/KelGISData.h"

#include "GisTestSupport.h"
#include "sql/ProjectDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

using flatfiles::test::ProjectDatabase;
using namespace kel::gisdata::test;

namespace {

size_t countOf(const std::string& text, const std::string& piece)
{
    size_t count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size()))
        ++count;
    return count;
}

class Validation : public ::testing::Test {
protected:
    KelGISData* add(const KelSchema& schema, std::string name, int32_t type, std::string tableName)
    {
        auto* table = new KelGISData(project.db.get(), schema, &tableName, true);
        set.add(table, &tableName, &name, "", nullptr, nullptr, type);
        return set.getTable(name);
    }
    // A table of another program, without the uniqueness of its keys.
    KelGISData* addPlain(const std::string& columns, std::string name, int32_t type, std::string tableName)
    {
        project.exec("CREATE TABLE " + tableName + " (idx INTEGER PRIMARY KEY AUTOINCREMENT, " + columns + ")");
        auto* table = new KelGISData(project.db.get(), tableName, nullptr);
        set.add(table, &tableName, &name, "", nullptr, nullptr, type);
        return set.getTable(name);
    }
    static void row(KelGISData* table, std::vector<KelValue> values)
    {
        ASSERT_TRUE(table->addLine(values, table->getSchema()));
    }
    static KelValue text(const char* value) { return KelValue(std::string(value)); }
    static KelValue real(double value) { return KelValue(value); }

    void SetUp() override { set.setDb(project.db.get()); }

    ProjectDatabase project;
    KelGISDataSet set;
};

TEST_F(Validation, EmptySetHasNoError)
{
    EXPECT_EQ(set.validateFixedTables(), "<H1> Report Validation </H1> <br>No Error Found");
    EXPECT_EQ(set.validateTable("Missing<1>", KelGISDataSet::DATA_ASSAYS, true),
              "Error: the table Missing&lt;1&gt; cannot be read<br>");
}

TEST_F(Validation, OverlapsFromToAndGapsOfIntervals)
{
    KelGISData* assays = add(intervalSchema({"Au"}), "Fixed/Assays", KelGISDataSet::DATA_ASSAYS, "assays");
    for (auto [hole, from, to] : std::vector<std::tuple<const char*, double, double>>{
             {"B", 0, 10}, {"B", 5, 15}, {"C", 0, 10}, {"C", 2, 8},
             {"D", 0, 10}, {"D", 12, 20}, {"D", 20, 30}, {"E", 7, 7}})
        row(assays, {text(hole), real(from), real(to), real(1.0)});
    const std::string overlaps = set.validateOverlaps(assays, KelGISDataSet::DATA_ASSAYS);
    EXPECT_EQ(countOf(overlaps, "Overlaps Found at Hole B"), 2u);
    EXPECT_EQ(countOf(overlaps, "Overlaps Found at Hole C From 0 To 10<br>"), 1u);
    EXPECT_EQ(countOf(overlaps, "Overlaps Found at Hole C"), 1u);
    EXPECT_EQ(set.validateGaps(assays, KelGISDataSet::DATA_ASSAYS), "Gap Found at Hole D between depths 10 and 12<br>");
    EXPECT_EQ(set.validateFromTo(assays), "From >= to Found at Hole E From 7 To 7<br>");
    const std::string table = set.validateTable("Fixed/Assays", KelGISDataSet::DATA_ASSAYS, false);
    EXPECT_EQ(countOf(table, "Gap Found"), 0u);
    EXPECT_NE(table.find("<H3> Overlaps Validation: </H3><br>"), std::string::npos);
    EXPECT_NE(table.find("Error: no collar table to match the holes of assays against<br>"), std::string::npos)
        << "no collar table: reported, not thrown";
}

TEST_F(Validation, NegativeValuesSkipMissingValuesDipsAndUnknownAzimuths)
{
    KelGISData* assays =
        add(intervalSchema({"Au"}, -99.0), "Fixed/Assays", KelGISDataSet::DATA_ASSAYS, "assays");
    row(assays, {text("<b>&"), real(0), real(1), real(-0.5)});
    row(assays, {text("A"), real(1), real(2), real(-99.0)});
    row(assays, {text("A"), real(2), real(3), real(0.5)});
    EXPECT_EQ(set.validateValues(assays, KelGISDataSet::DATA_ASSAYS),
              "Warning : Negative Values found for variable Au: &lt;b&gt;&amp; From 0 To 1<br>");
    KelGISData* surveys =
        add(depthSchema({"Azimuth", "Dip"}), "Fixed/Deviations", KelGISDataSet::DATA_DEVIATIONS, "surveys");
    row(surveys, {text("A"), real(0), real(-999), real(-60)});
    row(surveys, {text("A"), real(10), real(-5), real(-60)});
    EXPECT_EQ(set.validateValues(surveys, KelGISDataSet::DATA_DEVIATIONS),
              "Warning : Negative Values found for variable Azimuth: A At 10<br>");
}

TEST_F(Validation, SuspectSurveysAndRepeatedDepths)
{
    KelGISData* surveys = addPlain("HoleName TEXT, Depth REAL, Azimuth REAL, Dip REAL", "Fixed/Deviations",
                                   KelGISDataSet::DATA_DEVIATIONS, "surveys");
    for (auto [hole, depth, azimuth, dip] : std::vector<std::tuple<const char*, double, double, double>>{
             {"A", 0, 10, -60}, {"A", 10, 25, -60}, {"B", 0, 359, -60}, {"B", 10, 1, -60},
             {"C", 5, 10, -60}, {"C", 5, 12, -60}})
        row(surveys, {text(hole), real(depth), real(azimuth), real(dip)});
    EXPECT_EQ(set.validateDeviation(),
              "The deviation at hole A between 0 And 10 is suspect <br>"
              "The deviation at hole C between 5 And 5 is suspect <br>"
              "Duplicate value found for Hole C At 5 2 Duplicates Found <br>");
}

TEST_F(Validation, OrphansAgainstTheCollars)
{
    KelSchema collars = pointSchema({});
    addText(collars, "HoleName", false);
    KelGISData* collarTable = add(collars, "Fixed/Collars", KelGISDataSet::DATA_COLLARS, "collars");
    row(collarTable, {real(0), real(0), real(0), text("A")});
    KelGISData* assays = add(intervalSchema({"Au"}), "Fixed/Assays", KelGISDataSet::DATA_ASSAYS, "assays");
    row(assays, {text("A"), real(0), real(1), real(1)});
    row(assays, {text("Z"), real(0), real(1), real(1)});
    row(assays, {text("Z"), real(1), real(2), real(1)});
    EXPECT_EQ(set.validateHoleOrphans(assays, 1), "No Matching Hole: Z<br>No Matching Hole: Z<br>");
}

TEST_F(Validation, SameCollarsAndEndsAreDuplicateHoles)
{
    KelSchema collars = pointSchema({});
    addText(collars, "HoleName", false);
    KelGISData* collarTable = add(collars, "Fixed/Collars", KelGISDataSet::DATA_COLLARS, "collars");
    FakeDrillHoleSource source;
    for (const char* hole : {"A", "B", "C", "D"}) {
        row(collarTable, {real(0), real(0), real(0), text(hole)});
        const double length = std::string(hole) == "D" ? 50 : 100;
        source.traces[hole] = straightTrace(hole, 0, 0, 0, 0, -90, length);
    }
    EXPECT_EQ(set.validateDuplicateHoles(),
              "The hole \"A\" and \"B\" are the same.<br>The hole \"A\" and \"C\" are the same.<br>");
    set.setProgressStop(true);
    EXPECT_EQ(set.validateDuplicateHoles(), "") << "stopped after the first hole";
    EXPECT_FALSE(set.getProgressStop());
}

TEST_F(Validation, FailingCheckIsReportedAndTheReportGoesOn)
{
    // A lithology table without Level: the overlap check cannot run.
    KelGISData* lithology = add(intervalSchema({"Code"}), "Fixed/Lithology", KelGISDataSet::DATA_LITHOLOGY, "lith");
    row(lithology, {text("A"), real(5), real(1), real(1)});
    KelGISData* surveys =
        add(depthSchema({"Azimuth", "Dip"}), "Fixed/Deviations", KelGISDataSet::DATA_DEVIATIONS, "surveys");
    row(surveys, {text("A"), real(0), real(10), real(-60)});
    row(surveys, {text("A"), real(10), real(25), real(-60)});
    const std::string report = set.validateFixedTables();
    EXPECT_NE(report.find("Error: the check of table lith failed"), std::string::npos);
    EXPECT_NE(report.find("From >= to Found at Hole A From 5 To 1<br>"), std::string::npos);
    EXPECT_NE(report.find("The deviation at hole A between 0 And 10 is suspect"), std::string::npos);
}

} // namespace
