// The Copper Creek drill holes written into the logging tables row by row and read back
// through the drill-hole record.
#include "drillholes/DB_DrillHole.h"

#include "sets/SchemaManager.h"
#include "sql/KelSqlDriver.h"

#include "CopperCreekLogging.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using kel::drillholes::test::LoggingProject;
using kel::drillholes::test::Loaded;

class CopperCreekLogging : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        p = new LoggingProject();
        loaded = kel::drillholes::test::loadCopperCreek(p, &otherRefused);
    }
    static void TearDownTestSuite()
    {
        delete p;
        p = nullptr;
    }

    static LoggingProject* p;
    static Loaded loaded;
    static int otherRefused;
};

LoggingProject* CopperCreekLogging::p = nullptr;
Loaded CopperCreekLogging::loaded;
int CopperCreekLogging::otherRefused = 0;

TEST_F(CopperCreekLogging, CatalogueAndLoggingAssayColumnsComeFromTheAssayTable)
{
    const KelSchema catalogue = SchemaManager::getMaster().getKelSchema(false, false);
    std::vector<std::string> names;
    for (int32_t i = 0; i < catalogue.size(); ++i)
        names.push_back(catalogue.getName(i));
    EXPECT_EQ(names, (std::vector<std::string>{"Cu_pct", "Mo_pct", "Ag_ppm", "Au_ppm"}));
    const KelSchema logging = p->loggingTable(KelGISDataSet::DATA_ASSAYS)->getSchema(false, false);
    std::vector<std::string> columns;
    for (int32_t i = 0; i < logging.size(); ++i)
        columns.push_back(logging.getName(i));
    EXPECT_EQ(columns, (std::vector<std::string>{"HoleName", "FromDepth", "ToDepth", "SampleNumber", "Certificate",
                                                 "DateReported", "Cu_pct", "Mo_pct", "Ag_ppm", "Au_ppm"}));
    // In the certificate table they are text columns.
    const KelSchema certificate = p->loggingTable(KelGISDataSet::DATA_CERTIFICATE)->getSchema(false, false);
    const int32_t cu = certificate.getIndex("Cu_pct", true);
    ASSERT_GE(cu, 0);
    EXPECT_TRUE(certificate.getDefaultValue(cu).isString());
}

TEST_F(CopperCreekLogging, RowsGoInAndRepeatedIntervalsAreRefused)
{
    EXPECT_EQ(loaded.collars, 545);
    EXPECT_EQ(loaded.stations, 5822);
    EXPECT_EQ(loaded.lithology, 7150);
    EXPECT_EQ(loaded.assays, 67180);
    EXPECT_EQ(loaded.refused, 141);
    EXPECT_EQ(otherRefused, 0);
    EXPECT_NE(std::find(loaded.refusedKeys.begin(), loaded.refusedKeys.end(), "NE-6 131.67-134.11"),
              loaded.refusedKeys.end());
}

TEST_F(CopperCreekLogging, HoleRecordReadsTheLoggedHoles)
{
    DB_DrillHole& drill = p->drill;
    EXPECT_EQ(drill.getAllHoleNames(true).size(), 545u);
    EXPECT_EQ(drill.getViewHoleNames(true).size(), 545u);
    drill.load(true);
    EXPECT_EQ(drill.getNbAssays(), 67180);
    ASSERT_TRUE(drill.load("AE-1", true, true, nullptr));
    double x = 0, y = 0, z = 0;
    drill.getEnd(&x, &y, &z);
    EXPECT_NEAR(x, 549056.456, 0.01);
    EXPECT_NEAR(y, 3623375.652, 0.01);
    EXPECT_NEAR(z, 677.474, 0.01);

    double box[6];
    ASSERT_TRUE(drill.getAllHolesExtend(&box[0], &box[1], &box[2], &box[3], &box[4], &box[5], true));
    EXPECT_NEAR(box[0], 543027.170, 0.01);
    // AR-3 (collar x 551064.18) has a survey at depth 0 only and no interval: its length
    // is 0, so its trace has no station and it widens nothing. M-28 is then the easternmost.
    EXPECT_NEAR(box[1], 550450.590, 0.01);
    ASSERT_TRUE(drill.load("AR-3", true, true, nullptr));
    EXPECT_EQ(drill.getLength(), 0.0);
    EXPECT_TRUE(drill.getHolePoints().empty());
    EXPECT_NEAR(box[2], 3620627.940, 0.01);
    EXPECT_NEAR(box[3], 3629245.829, 0.01);
    EXPECT_NEAR(box[4], -626.551, 0.01);
    EXPECT_NEAR(box[5], 1475.540, 0.01);
}

TEST_F(CopperCreekLogging, LoadedHoleAndItsAssaysAreReadOnce)
{
    DB_DrillHole record;
    kel::sets::test::StatementRecorder recorder(p->project.handle());
    ASSERT_TRUE(record.load("AE-1", false, true, nullptr));
    const size_t firstRead = recorder.statements().size();
    EXPECT_GE(firstRead, 3u);
    ASSERT_TRUE(record.load("AE-1", false, true, nullptr));
    EXPECT_EQ(recorder.statements().size(), firstRead);

    recorder.reset();
    const size_t rows = record.getAssays().size();
    EXPECT_GT(rows, 0u);
    EXPECT_EQ(record.getAssays().size(), rows);
    EXPECT_EQ(recorder.countContaining("Log_Assays"), 1);

    // The same name from the project tables is another hole: it is read again.
    recorder.reset();
    EXPECT_FALSE(record.load("AE-1", false, false, nullptr));
    ASSERT_TRUE(record.load("AE-1", false, true, nullptr));
    EXPECT_GE(recorder.statements().size(), 3u);
}

} // namespace
