// The Copper Creek drill holes imported into a GIS data set through the column matching,
// desurveyed, validated, given computed survey rows and exported.
#include "gisdata/KelGISDataSet.h"

#include "gisdata/KelDrillHoleTrace.h"
#include "gisdata/KelGISData.h"
#include "templates/KelUserFlatFile.h"

#include "FlatFileTestSupport.h"
#include "GisTestSupport.h"
#include "SheetDriving.h"
#include "kelui/CWnd.h"
#include "kelui/HtmlView.h"
#include "kelui/WindowTesting.h"
#include "sql/ProjectDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using flatfiles::test::ProjectDatabase;
using flatfiles::test::projectData;
using kel::ui::HtmlValue;
using kel::ui::HtmlView;
using kel::ui::test::ScriptedWindows;
using namespace kel::gisdata::test;

namespace {

constexpr double kNoAssay = -1.0;

void addAssay(KelSchema& schema, const std::string& name)
{
    schema.addField(name, kNoAssay, true, true, false, "", kNoAssay, 2, 6, false, 1.0);
}

KelSchema collarFields()
{
    KelSchema schema;
    addText(schema, "HoleName", false);
    for (const char* name : {"x", "y", "z"})
        addReal(schema, name, true);
    return schema;
}

KelSchema surveyFields()
{
    return depthSchema({"Azimuth", "Dip"});
}

KelSchema lithologyFields()
{
    KelSchema schema = intervalSchema({});
    for (const char* name : {"RockUnit", "RockCode", "RockClass"})
        addText(schema, name, true);
    return schema;
}

KelSchema assayFields()
{
    KelSchema schema = intervalSchema({});
    for (const char* name : {"Cu_pct", "Mo_pct", "Ag_ppm", "Au_ppm"})
        addAssay(schema, name);
    return schema;
}

// The user drops the file's columns, in order, on the table's fields and confirms.
void matchColumnsInOrder(ScriptedWindows& windows, int count)
{
    windows->expectModal([count](CWnd& window) {
        HtmlView& view = HtmlView::of(window);
        EXPECT_EQ(window.GetWindowText(), "Select columns to import");
        for (int i = 0; i < count; ++i)
            EXPECT_TRUE(view.callNative("OnDropDrag", {HtmlValue::fromString("Application_0_" + std::to_string(i)),
                                                       HtmlValue::fromString("Matching_0_" + std::to_string(i))}));
        view.click(view.root().selectById("Ok"));
    });
}

struct Imported {
    std::string name;
    int32_t dataType;
    KelSchema schema;
    std::string file;
};

class CopperCreek : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        project = new ProjectDatabase;
        set = new KelGISDataSet;
        set->setDb(project->db.get());
        const std::vector<Imported> tables = {
            {"Fixed/Collars", KelGISDataSet::DATA_COLLARS, collarFields(), "collar.csv"},
            {"Fixed/Deviations", KelGISDataSet::DATA_DEVIATIONS, surveyFields(), "survey.csv"},
            {"Fixed/Lithology", KelGISDataSet::DATA_LITHOLOGY, lithologyFields(), "lithology.csv"},
            {"Fixed/Assays", KelGISDataSet::DATA_ASSAYS, assayFields(), "assay.csv"},
        };
        reports = new std::map<std::string, std::string>;
        for (const Imported& imported : tables) {
            std::string tableName = "dhd_" + imported.file.substr(0, imported.file.find('.'));
            auto* table = new KelGISData(project->db.get(), imported.schema, &tableName, true);
            std::string name = imported.name;
            set->add(table, &tableName, &name, "", nullptr, nullptr, imported.dataType);
            ScriptedWindows windows;
            const std::string path = projectData("drillholes/copper_creek/" + imported.file);
            matchColumnsInOrder(windows, imported.schema.size());
            ASSERT_TRUE(table->importTablePrepare(path)) << imported.file;
            (*reports)[imported.name] = table->importData(path, false, false);
        }
    }
    static void TearDownTestSuite()
    {
        delete set;
        delete project;
        delete reports;
        set = nullptr;
        project = nullptr;
        reports = nullptr;
        flatfiles::test::forgetSheets();
    }

    static KelGISData* table(const std::string& name) { return set->getTable(name); }
    static std::vector<std::string> lines(const std::string& text, const std::string& start)
    {
        std::vector<std::string> found;
        std::stringstream stream(text);
        std::string line;
        while (std::getline(stream, line))
            if (line.rfind(start, 0) == 0)
                found.push_back(line);
        return found;
    }

    static ProjectDatabase* project;
    static KelGISDataSet* set;
    static std::map<std::string, std::string>* reports;
};

ProjectDatabase* CopperCreek::project = nullptr;
KelGISDataSet* CopperCreek::set = nullptr;
std::map<std::string, std::string>* CopperCreek::reports = nullptr;

// How the collar station gets its angles: field by field as stored, the way the
// drill-hole database loads a hole, or through setSurvey, the way the data set's
// computed deviation does (an azimuth of 360 becomes 0).
enum class CollarAngles { AsStored, InRange };

// The traces of the holes as the drill-hole database builds them: each collar takes the
// azimuth and dip of its survey at depth 0 (else its shallowest) and as length the deepest
// survey, assay or lithology depth.
class CopperCreekTraces {
public:
    explicit CopperCreekTraces(ProjectDatabase& project, bool oldMethod,
                               CollarAngles collarAngles = CollarAngles::AsStored)
    {
        std::map<std::string, double> lengths;
        for (const char* sql : {"SELECT HoleName, MAX(Depth) FROM dhd_survey GROUP BY HoleName",
                                "SELECT HoleName, MAX(ToDepth) FROM dhd_assay GROUP BY HoleName",
                                "SELECT HoleName, MAX(ToDepth) FROM dhd_lithology GROUP BY HoleName"})
            for (const auto& row : rows(project, sql))
                lengths[row[0]] = std::max(lengths[row[0]], std::stod(row[1]));
        std::map<std::string, std::vector<std::vector<std::string>>> surveys;
        for (auto& row : rows(project, "SELECT HoleName, Depth, Azimuth, Dip FROM dhd_survey ORDER BY HoleName, Depth"))
            surveys[row[0]].push_back(row);
        for (const auto& collar : rows(project, "SELECT HoleName, x, y, z FROM dhd_collar")) {
            const std::string& hole = collar[0];
            KelDrillHoleTrace trace;
            trace.setUseOldMethod(oldMethod);
            trace.setDrillHole(hole, lengths[hole]);
            KelDrillHoleSurvey station;
            station.setCoordinates(std::stod(collar[1]), std::stod(collar[2]), std::stod(collar[3]));
            const auto& readings = surveys[hole];
            const double azimuth = readings.empty() ? 0 : std::stod(readings[0][2]);
            const double dip = readings.empty() ? -90 : std::stod(readings[0][3]);
            if (collarAngles == CollarAngles::InRange) {
                station.setSurvey(0, azimuth, dip);
            } else {
                station.depth = 0;
                station.azimuth = azimuth;
                station.dip = dip;
            }
            trace.add(station);
            for (const auto& reading : readings) {
                KelDrillHoleSurvey next;
                next.setSurvey(std::stod(reading[1]), std::stod(reading[2]), std::stod(reading[3]));
                if (!trace.add(next))
                    ++refused;
            }
            trace.interpolate(3.048, false);
            source.traces[hole] = trace;
        }
    }
    static std::vector<std::vector<std::string>> rows(ProjectDatabase& project, const std::string& sql)
    {
        SqlQuery query(*project.db);
        SqlResult result;
        query(sql, &result);
        std::vector<std::vector<std::string>> all;
        const int columns = result.columns();
        while (!result.empty()) {
            std::vector<std::string> row;
            for (int i = 0; i < columns; ++i)
                row.push_back(result.fetch());
            all.push_back(row);
        }
        return all;
    }

    size_t points() const
    {
        size_t n = 0;
        for (const auto& [hole, trace] : source.traces)
            n += trace.getInterpolated().size();
        return n;
    }
    size_t created() const
    {
        size_t n = 0;
        for (const auto& [hole, trace] : source.traces)
            for (bool flag : trace.getComputed())
                n += flag ? 1 : 0;
        return n;
    }

    FakeDrillHoleSource source;
    int refused = 0;
};

void expectEnd(const KelDrillHoleTrace& trace, double x, double y, double z)
{
    ASSERT_FALSE(trace.getInterpolated().empty()) << trace.getName();
    const KelDrillHoleSurvey& end = trace.getInterpolated().back();
    EXPECT_NEAR(end.getX(), x, 0.001) << trace.getName();
    EXPECT_NEAR(end.getY(), y, 0.001) << trace.getName();
    EXPECT_NEAR(end.getZ(), z, 0.001) << trace.getName();
}

TEST_F(CopperCreek, ImportGivesEveryTableAndListsTheRefusedAssays)
{
    EXPECT_EQ(table("Fixed/Collars")->size(""), 545);
    EXPECT_EQ(table("Fixed/Deviations")->size(""), 5822);
    EXPECT_EQ(table("Fixed/Lithology")->size(""), 7150);
    EXPECT_EQ(table("Fixed/Assays")->size(""), 67180);
    const std::string& report = (*reports)["Fixed/Assays"];
    EXPECT_EQ(report.rfind("Table Cleared\nImported from: ", 0), 0u) << report.substr(0, 200);
    EXPECT_EQ(lines(report, "Data Appended: "), (std::vector<std::string>{"Data Appended: 67180"}));
    EXPECT_EQ(lines(report, "Data Rejected: "), (std::vector<std::string>{"Data Rejected: 141"}));
    const std::vector<std::string> refused = lines(report, "Record rejected at line ");
    ASSERT_EQ(refused.size(), 141u);
    for (const std::string& line : refused) {
        EXPECT_NE(line.find("(hole NE-6, from "), std::string::npos) << line;
        EXPECT_NE(line.find("): UNIQUE constraint failed: "), std::string::npos) << line;
        const int at = std::stoi(line.substr(std::string("Record rejected at line ").size()));
        EXPECT_GE(at, 33263);
        EXPECT_LE(at, 33413);
    }
}

TEST_F(CopperCreek, AppendingAgainAddsNothingAndAMissingSourceKeepsTheRows)
{
    KelGISData* collars = table("Fixed/Collars");
    const std::string path = projectData("drillholes/copper_creek/collar.csv");
    EXPECT_EQ(collars->reimportTable(path, false, true), "");
    EXPECT_EQ(collars->size(""), 545);
    const std::string missing = projectData("drillholes/copper_creek/no_such_file.csv");
    EXPECT_EQ(collars->reimportTable(missing, false, false), "File \"" + missing + "\" does not exist");
    EXPECT_EQ(collars->size(""), 545);
}

TEST_F(CopperCreek, TracesOfEveryHole)
{
    CopperCreekTraces traces(*project, false);
    EXPECT_EQ(traces.refused, 444);
    // Vertical holes surveyed at azimuth 360 keep 360 at the collar and 0 below it, so
    // their straight segments get points every 3.048.
    EXPECT_EQ(traces.points(), 60262u);
    EXPECT_EQ(traces.created(), 54346u);
    expectEnd(traces.source.traces["S-16"], 549094.413, 3623484.462, 334.604);
    expectEnd(traces.source.traces["LM-3"], 548332.824, 3623627.085, 372.213);
    expectEnd(traces.source.traces["REX-16-083"], 548436.524, 3623226.473, -626.551);
    CopperCreekTraces curved(*project, true);
    expectEnd(curved.source.traces["S-16"], 549097.547, 3623490.172, 336.355);
}

TEST_F(CopperCreek, ValidationFindsTheKnownFaults)
{
    CopperCreekTraces traces(*project, false);
    const std::string report = set->validateFixedTables();
    auto count = [&report](const std::string& piece) {
        size_t n = 0;
        for (size_t at = report.find(piece); at != std::string::npos; at = report.find(piece, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(report.find("<H1> Report Validation </H1> <br>"), 0u);
    EXPECT_EQ(count("Overlaps Found at Hole "), 31u);
    EXPECT_EQ(count("Negative Values found for variable Cu_pct: "), 331u);
    EXPECT_EQ(count("Negative Values found for variable Mo_pct: "), 7804u);
    EXPECT_EQ(count("Negative Values found for variable Ag_ppm: "), 242u);
    EXPECT_EQ(count("Negative Values found for variable Au_ppm: "), 1489u);
    EXPECT_EQ(count(" is suspect <br>"), 332u);
    EXPECT_EQ(count("No Matching Hole"), 0u);
    EXPECT_EQ(count("are the same"), 0u);
    // The lithology table has no Level: its overlap check cannot run and says so.
    EXPECT_EQ(count("Error: "), 1u);
    EXPECT_NE(report.find("Error: the check of table dhd_lithology failed: "), std::string::npos);
}

TEST_F(CopperCreek, ComputedSurveyRows)
{
    // The collars get the direction of their first survey and the hole length; the
    // surveys get their coordinates and the computed flag.
    KelGISData* collars = table("Fixed/Collars");
    KelSchema wider = collars->getSchema();
    for (const char* name : {"Azimuth", "Dip", "Length"})
        addReal(wider, name, true);
    collars->updateSchema(wider);
    CopperCreekTraces traces(*project, false);
    // The collars table gets the azimuth as surveyed, 360 for A-11.
    ASSERT_EQ(traces.source.traces["A-11"].getStations().front().getAzimuth(), 360);
    project->exec("BEGIN");
    for (const auto& [hole, trace] : traces.source.traces) {
        const KelDrillHoleSurvey& collar = trace.getStations().front();
        char sql[400];
        std::snprintf(sql, sizeof sql, "UPDATE dhd_collar SET Azimuth = %.17g, Dip = %.17g, Length = %.17g WHERE "
                      "HoleName = '%s'", collar.getAzimuth(), collar.getDip(), trace.getLength(), hole.c_str());
        project->exec(sql);
    }
    project->exec("COMMIT");
    KelGISData* surveys = table("Fixed/Deviations");
    KelSchema given = surveys->getSchema();
    for (const char* name : {"X", "Y", "Z"})
        addReal(given, name, true);
    addLong(given, "Computed", true);
    surveys->updateSchema(given);
    project->exec("UPDATE dhd_survey SET Computed = 0");

    // One computed row per point that the traces of the holes create, their collars set
    // through setSurvey: an azimuth of 360 is 0 there, and fewer points are created than
    // on the drill-hole database's traces.
    const size_t created = CopperCreekTraces(*project, false, CollarAngles::InRange).created();
    EXPECT_LT(created, traces.created());
    ASSERT_TRUE(set->regenerateComputedDeviation());
    EXPECT_EQ(project->value("SELECT COUNT(*) FROM dhd_survey WHERE Computed = 1"), std::to_string(created));
    ASSERT_TRUE(set->regenerateComputedDeviation());
    EXPECT_EQ(project->value("SELECT COUNT(*) FROM dhd_survey WHERE Computed = 1"), std::to_string(created));
    EXPECT_EQ(project->value("SELECT COUNT(*) FROM dhd_survey WHERE Computed = 0"), "5822");
    const auto row = CopperCreekTraces::rows(
        *project, "SELECT X, Y, Z FROM dhd_survey WHERE HoleName = 'S-16' AND ABS(Depth - 935.13) < 1e-6");
    ASSERT_EQ(row.size(), 1u);
    EXPECT_NEAR(std::stod(row[0][0]), 549089.723, 0.001);
    EXPECT_NEAR(std::stod(row[0][1]), 3623483.293, 0.001);
    EXPECT_NEAR(std::stod(row[0][2]), 345.461, 0.001);
}

TEST_F(CopperCreek, ExportedAssaysReadBackByAnOutsideCsvReader)
{
    flatfiles::test::TempDir dir;
    const std::string path = (dir / "assays.csv");
    KelGISData* assays = table("Fixed/Assays");
    {
        ScriptedWindows windows;
        windows->expectModal([&windows](CWnd& window) {
            EXPECT_EQ(window.GetWindowText(), "Select columns to export");
            windows->clickButton(window, IDOK);
        });
        ASSERT_TRUE(assays->prepareKuff(path, 2, ""));
    }
    // The numbers with six decimals, as the user sets them in the template's format.
    KelUserFlatFile* kuff = assays->getExportKuff();
    ASSERT_EQ(kuff->nbFields, 7);
    for (int32_t column = 1; column < 7; ++column)
        kuff->fieldsPrecision[static_cast<size_t>(column)] = 6;
    assays->exportTable(path, 2, "");
    // Python's csv module reads the file; each row is written back with six decimals.
    const std::string script = dir / "read.py";
    const std::string normalised = dir / "normalised.txt";
    {
        std::ofstream out(script);
        out << "import csv, sys\n"
               "rows = list(csv.reader(open(sys.argv[1], newline='')))\n"
               "if rows and rows[0][0] == 'HoleName': rows = rows[1:]\n"
               "with open(sys.argv[2], 'w') as out:\n"
               "    for r in rows:\n"
               "        out.write(r[0] + ',' + ','.join('%.6f' % float(v) for v in r[1:]) + '\\n')\n";
    }
    const std::string command = "/usr/bin/python3 " + script + " " + path + " " + normalised;
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(normalised);
    std::stringstream read;
    read << in.rdbuf();
    std::string stored;
    for (const auto& row : CopperCreekTraces::rows(
             *project, "SELECT HoleName || printf(',%.6f,%.6f,%.6f,%.6f,%.6f,%.6f', FromDepth, ToDepth, Cu_pct, "
                       "Mo_pct, Ag_ppm, Au_ppm) FROM dhd_assay ORDER BY idx"))
        stored += row[0] + "\n";
    EXPECT_EQ(std::count(stored.begin(), stored.end(), '\n'), 67180);
    std::stringstream got(read.str()), want(stored);
    std::string gotLine, wantLine;
    size_t line = 0;
    while (std::getline(want, wantLine)) {
        ++line;
        ASSERT_TRUE(std::getline(got, gotLine)) << "the file ends before row " << line;
        ASSERT_EQ(gotLine, wantLine) << "row " << line;
    }
    EXPECT_FALSE(std::getline(got, gotLine)) << "more rows than stored";
}

} // namespace
