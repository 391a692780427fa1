#include "drillholes/KelLoggerTableSet.h"

#include "DrillHoleTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kel::drillholes::test::LoggingProject;

class LoggingEdits : public ::testing::Test {
protected:
    void SetUp() override { p.logger.createBaseTables(); }

    std::vector<KelValue> assayRow(const std::string& hole, double from, double to, const std::string& sample)
    {
        return {KelValue(hole), KelValue(from), KelValue(to), KelValue(sample), KelValue(""), KelValue("")};
    }
    std::vector<std::string> intervals(const std::string& hole)
    {
        return p.project.cells("SELECT FromDepth || '-' || ToDepth || ':' || SampleNumber FROM Log_Assays WHERE "
                               "HoleName = '" + hole + "' ORDER BY FromDepth");
    }

    LoggingProject p;
};

TEST_F(LoggingEdits, RenameHoleChangesEveryTableOrNone)
{
    p.project.run("INSERT INTO Log_Collars (HoleName) VALUES ('O''Brien-1')");
    p.project.run("INSERT INTO Log_Assays (HoleName, FromDepth, ToDepth) VALUES ('O''Brien-1', 0, 1)");
    p.project.run("INSERT INTO Log_Lithology (HoleName, FromDepth, ToDepth) VALUES ('O''Brien-1', 0, 1)");
    ASSERT_TRUE(p.logger.renameHole("O'Brien-1", "D'Arcy-1"));
    EXPECT_EQ(p.count("SELECT COUNT(*) FROM Log_Collars WHERE HoleName = 'D''Arcy-1'"), 1);
    EXPECT_EQ(p.count("SELECT COUNT(*) FROM Log_Lithology WHERE HoleName = 'D''Arcy-1'"), 1);

    // A table that refuses the change leaves every table as it was.
    p.project.run("CREATE TRIGGER refuse BEFORE UPDATE ON Log_Lithology BEGIN SELECT RAISE(ABORT, 'locked'); END");
    EXPECT_FALSE(p.logger.renameHole("D'Arcy-1", "X-1"));
    EXPECT_EQ(p.count("SELECT COUNT(*) FROM Log_Collars WHERE HoleName = 'D''Arcy-1'"), 1);
    EXPECT_EQ(p.count("SELECT COUNT(*) FROM Log_Assays WHERE HoleName = 'D''Arcy-1'"), 1);
    EXPECT_EQ(p.count("SELECT COUNT(*) FROM Log_Collars WHERE HoleName = 'X-1'"), 0);
}

TEST_F(LoggingEdits, RemoveCollarGoesOnPastATableThatRefuses)
{
    p.project.run("INSERT INTO Log_Collars (HoleName) VALUES ('H')");
    p.project.run("INSERT INTO Log_Assays (HoleName, FromDepth, ToDepth) VALUES ('H', 0, 1)");
    p.project.run("INSERT INTO Log_Lithology (HoleName, FromDepth, ToDepth) VALUES ('H', 0, 1)");
    p.project.run("CREATE TRIGGER keep BEFORE DELETE ON Log_Assays BEGIN SELECT RAISE(ABORT, 'locked'); END");
    p.logger.removeCollar("H");
    EXPECT_EQ(p.count("SELECT COUNT(*) FROM Log_Collars"), 0);
    EXPECT_EQ(p.count("SELECT COUNT(*) FROM Log_Lithology"), 0);
    EXPECT_EQ(p.count("SELECT COUNT(*) FROM Log_Assays"), 1);
}

TEST_F(LoggingEdits, CompletedHolesAndLastSampleNumber)
{
    p.project.run("INSERT INTO Log_Collars (HoleName, Completed) VALUES ('A', 0), ('B', 1), ('C', -1)");
    EXPECT_FALSE(p.logger.isHoleCompleted("A"));
    EXPECT_TRUE(p.logger.isHoleCompleted("B"));
    EXPECT_TRUE(p.logger.isHoleCompleted("C"));
    EXPECT_FALSE(p.logger.isHoleCompleted("None"));

    EXPECT_EQ(p.logger.findLastSampleNumber(), "");
    p.project.run("INSERT INTO Log_Assays (HoleName, FromDepth, ToDepth, SampleNumber) VALUES ('A', 0, 1, 'A10')");
    p.project.run("INSERT INTO Log_Duplicates (SampleNumber) VALUES ('A9')");
    EXPECT_EQ(p.logger.findLastSampleNumber(), "A10");
    p.project.run("INSERT INTO Log_Duplicates (SampleNumber) VALUES ('B1')");
    EXPECT_EQ(p.logger.findLastSampleNumber(), "B1");
}

TEST_F(LoggingEdits, DuplicateAppendsBelowTheDeepestRow)
{
    KelGISData* assays = p.loggingTable(KelGISDataSet::DATA_ASSAYS);
    ASSERT_NE(assays, nullptr);
    ASSERT_TRUE(assays->addLine(assayRow("H", 10, 12.5, "S1"), assays->getSchema(false, false)));
    std::vector<KelValue> values = assayRow("H", 0, 0, "S2");
    ASSERT_TRUE(p.logger.duplicateData("H", assays, values));
    EXPECT_DOUBLE_EQ(values[1].getNumber(), 12.5);
    EXPECT_DOUBLE_EQ(values[2].getNumber(), 13.5);
    EXPECT_EQ(intervals("H"), (std::vector<std::string>{"10.0-12.5:S1", "12.5-13.5:S2"}));
}

struct SplitCase {
    double splitFrom, splitTo;
    std::vector<std::string> rows;
};

class LoggingSplits : public LoggingEdits, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(LoggingSplits, RowIsReplacedByItsPieces)
{
    KelGISData* assays = p.loggingTable(KelGISDataSet::DATA_ASSAYS);
    ASSERT_NE(assays, nullptr);
    ASSERT_TRUE(assays->addLine(assayRow("H", 10, 20, "S1"), assays->getSchema(false, false)));
    const int32_t key = p.count("SELECT idx FROM Log_Assays");
    ASSERT_TRUE(p.logger.splitData(key, assays, 10, 20, GetParam().splitFrom, GetParam().splitTo,
                                   assayRow("H", 10, 20, "S1")));
    EXPECT_EQ(intervals("H"), GetParam().rows);
    EXPECT_EQ(p.count("SELECT COUNT(*) FROM Log_Assays WHERE idx = " + std::to_string(key)), 0);
}

INSTANTIATE_TEST_SUITE_P(Pieces, LoggingSplits,
                         ::testing::Values(SplitCase{12, 15, {"10.0-12.0:S1", "12.0-15.0:S1", "15.0-20.0:S1"}},
                                           SplitCase{10, 20, {"10.0-20.0:S1"}},
                                           SplitCase{10, 15, {"10.0-15.0:S1", "15.0-20.0:S1"}}));

TEST_F(LoggingEdits, FailedSplitKeepsTheRow)
{
    KelGISData* assays = p.loggingTable(KelGISDataSet::DATA_ASSAYS);
    ASSERT_NE(assays, nullptr);
    ASSERT_TRUE(assays->addLine(assayRow("H", 10, 20, "S1"), assays->getSchema(false, false)));
    const int32_t key = p.count("SELECT idx FROM Log_Assays");
    // A row over the middle piece already exists: its insert breaks the uniqueness key.
    ASSERT_TRUE(assays->addLine(assayRow("H", 12, 15, "S9"), assays->getSchema(false, false)));
    EXPECT_FALSE(p.logger.splitData(key, assays, 10, 20, 12, 15, assayRow("H", 10, 20, "S1")));
    EXPECT_EQ(intervals("H"), (std::vector<std::string>{"10.0-20.0:S1", "12.0-15.0:S9"}));
    EXPECT_EQ(p.count("SELECT COUNT(*) FROM Log_Assays WHERE idx = " + std::to_string(key)), 1);
}

} // namespace
