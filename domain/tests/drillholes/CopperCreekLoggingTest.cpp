// The Copper Creek drill holes written into the logging tables row by row and read back
// through the drill-hole record.
#include "drillholes/DB_DrillHole.h"

#include "sets/SchemaManager.h"
#include "sql/KelSqlDriver.h"

#include "DrillHoleTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using kel::drillholes::test::LoggingProject;
using Rows = std::vector<std::vector<std::string>>;
using Given = std::vector<std::pair<const char*, KelValue>>;

Rows readCsv(const std::string& name)
{
    std::ifstream in(std::string(KEL_PROJECT_TESTDATA_DIR) + "/drillholes/copper_creek/" + name);
    Rows rows;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> cells;
        size_t at = 0;
        while (true) {
            const size_t next = line.find(',', at);
            cells.push_back(line.substr(at, next == std::string::npos ? std::string::npos : next - at));
            if (next == std::string::npos)
                break;
            at = next + 1;
        }
        rows.push_back(cells);
    }
    return rows;
}

double number(const std::string& cell, double missing)
{
    return cell.empty() ? missing : std::stod(cell);
}

// A full row of the table: the defaults, with the named fields set.
std::vector<KelValue> rowOf(const KelSchema& schema, const std::vector<std::pair<const char*, KelValue>>& given)
{
    std::vector<KelValue> row;
    schema.getDefaultValues(&row);
    for (const auto& [name, value] : given)
        row[static_cast<size_t>(schema.getIndex(name, true))] = value;
    return row;
}

struct Loaded {
    int collars = 0, stations = 0, lithology = 0, assays = 0, refused = 0;
    std::vector<std::string> refusedKeys;
};

// One transaction per table; returns the rows accepted and refused.
template <typename Make>
void insertAll(KelGISData* table, const Rows& rows, Make make, int* accepted, int* refused,
               std::vector<std::string>* refusedKeys)
{
    const KelSchema schema = table->getSchema(false, false);
    table->getSqlDriver()->begin();
    for (const std::vector<std::string>& row : rows) {
        if (table->addLine(rowOf(schema, make(row)), schema)) {
            ++*accepted;
        } else {
            ++*refused;
            if (refusedKeys)
                refusedKeys->push_back(row[0] + " " + row[1] + "-" + row[2]);
        }
    }
    table->getSqlDriver()->commit();
}

class CopperCreekLogging : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        p = new LoggingProject();
        // The project's assay table, its variables taken from the assay file's header.
        KelSchema assay;
        assay.addField("HoleName", "", false, false, false, "", -1.0, 2, 6, 30, false);
        assay.addField("FromDepth", 0.0, false, false, false, "", -1.0, 2, 6, false, 1.0);
        assay.addField("ToDepth", 0.0, false, false, false, "", -1.0, 2, 6, false, 1.0);
        assay.addField("SampleNumber", "", false, false, false, "", -1.0, 2, 6, 30, false);
        for (const char* grade : {"Cu_pct", "Mo_pct", "Ag_ppm", "Au_ppm"})
            assay.addField(grade, 0.0, true, true, false, "", -1.0, 3, 8, false, 1.0);
        p->addGisTable(assay, "Assays", KelGISDataSet::DATA_ASSAYS, "DHD_ASSAYS");
        p->logger.createBaseTables();

        const Rows collars = readCsv("collar.csv");
        const Rows surveys = readCsv("survey.csv");
        const Rows lithology = readCsv("lithology.csv");
        const Rows assays = readCsv("assay.csv");
        std::map<std::string, double> deepest;
        std::map<std::string, std::pair<double, std::vector<std::string>>> shallowest;
        auto deeper = [&](const std::string& hole, double depth) {
            auto [it, fresh] = deepest.emplace(hole, depth);
            if (!fresh)
                it->second = std::max(it->second, depth);
        };
        for (const auto& r : surveys) {
            deeper(r[0], std::stod(r[1]));
            auto found = shallowest.find(r[0]);
            if (found == shallowest.end() || std::stod(r[1]) < found->second.first)
                shallowest[r[0]] = {std::stod(r[1]), r};
        }
        for (const auto& r : lithology)
            deeper(r[0], std::stod(r[2]));
        for (const auto& r : assays)
            deeper(r[0], std::stod(r[2]));

        int refusedOther = 0;
        insertAll(
            p->loggingTable(KelGISDataSet::DATA_COLLARS), collars,
            [&](const std::vector<std::string>& r) {
                const auto station = shallowest.find(r[0]);
                const double azimuth = station == shallowest.end() ? 0.0 : std::stod(station->second.second[2]);
                const double dip = station == shallowest.end() ? -90.0 : std::stod(station->second.second[3]);
                return Given{{"HoleName", KelValue(r[0])},     {"X", KelValue(std::stod(r[1]))},
                             {"Y", KelValue(std::stod(r[2]))}, {"Z", KelValue(std::stod(r[3]))},
                             {"Azimuth", KelValue(azimuth)},   {"Dip", KelValue(dip)},
                             {"Length", KelValue(deepest[r[0]])}};
            },
            &loaded.collars, &refusedOther, nullptr);
        insertAll(
            p->loggingTable(KelGISDataSet::DATA_DEVIATIONS), surveys,
            [](const std::vector<std::string>& r) {
                return Given{{"HoleName", KelValue(r[0])},
                             {"Depth", KelValue(std::stod(r[1]))},
                             {"Azimuth", KelValue(std::stod(r[2]))},
                             {"Dip", KelValue(std::stod(r[3]))}};
            },
            &loaded.stations, &refusedOther, nullptr);
        insertAll(
            p->loggingTable(KelGISDataSet::DATA_LITHOLOGY), lithology,
            [](const std::vector<std::string>& r) {
                return Given{{"HoleName", KelValue(r[0])},
                             {"FromDepth", KelValue(std::stod(r[1]))},
                             {"ToDepth", KelValue(std::stod(r[2]))},
                             {"Summary", KelValue(r[4])},
                             {"Title", KelValue(r[3])}};
            },
            &loaded.lithology, &refusedOther, nullptr);
        insertAll(
            p->loggingTable(KelGISDataSet::DATA_ASSAYS), assays,
            [](const std::vector<std::string>& r) {
                return Given{{"HoleName", KelValue(r[0])},
                             {"FromDepth", KelValue(std::stod(r[1]))},
                             {"ToDepth", KelValue(std::stod(r[2]))},
                             {"Cu_pct", KelValue(number(r[3], -1.0))},
                             {"Mo_pct", KelValue(number(r[4], -1.0))},
                             {"Ag_ppm", KelValue(number(r[5], -1.0))},
                             {"Au_ppm", KelValue(number(r[6], -1.0))}};
            },
            &loaded.assays, &loaded.refused, &loaded.refusedKeys);
        otherRefused = refusedOther;
        p->loggedHoles.updateInfo();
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
