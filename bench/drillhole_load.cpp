// Every Copper Creek hole of the logging tables with its assays, read through the
// drill-hole record, beside the same SELECTs on prepared sqlite3 statements with the
// trace built from their rows.
#include "CopperCreekLogging.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using kel::drillholes::test::LoggingProject;

LoggingProject& project()
{
    static LoggingProject* p = [] {
        auto* made = new LoggingProject();
        int refused = 0;
        kel::drillholes::test::loadCopperCreek(made, &refused);
        return made;
    }();
    return *p;
}

void BM_HoleRecord(benchmark::State& state)
{
    LoggingProject& p = project();
    const std::vector<std::string> names = p.drill.getAllHoleNames(true);
    size_t assays = 0;
    for (auto _ : state) {
        DB_DrillHole record;
        for (const std::string& name : names) {
            record.load(name, false, true, nullptr);
            assays += record.getAssays().size();
            benchmark::DoNotOptimize(record.getTrace().getInterpolated().size());
        }
    }
    state.counters["assays"] = static_cast<double>(assays) / static_cast<double>(state.iterations());
}

struct Statement {
    Statement(sqlite3* db, const char* sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt); }
    void bind(const std::string& name)
    {
        sqlite3_reset(stmt);
        sqlite3_bind_text(stmt, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    }
    sqlite3_stmt* stmt = nullptr;
};

void BM_PreparedStatements(benchmark::State& state)
{
    LoggingProject& p = project();
    const std::vector<std::string> names = p.drill.getAllHoleNames(true);
    sqlite3* db = nullptr;
    sqlite3_open_v2(p.project.path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    {
        Statement collar(db, "SELECT Idx, X, Y, Z, HoleName, Azimuth, Dip, Length FROM Log_Collars WHERE HoleName = ?");
        Statement wedge(db, "SELECT Depth, WedgedFrom FROM Log_Wedge WHERE HoleName = ?");
        Statement surveys(db, "SELECT Idx, Azimuth, Dip, Depth FROM Log_Deviations WHERE HoleName = ? AND Active<>0 "
                              "ORDER BY Depth");
        Statement assays(db, "SELECT idx, HoleName, FromDepth, ToDepth, SampleNumber, Certificate, DateReported, "
                             "Cu_pct, Mo_pct, Ag_ppm, Au_ppm FROM Log_Assays WHERE HoleName = ? ORDER BY FromDepth");
        size_t rows = 0;
        for (auto _ : state) {
            for (const std::string& name : names) {
                collar.bind(name);
                if (sqlite3_step(collar.stmt) != SQLITE_ROW)
                    continue;
                const double x = sqlite3_column_double(collar.stmt, 1);
                const double y = sqlite3_column_double(collar.stmt, 2);
                const double z = sqlite3_column_double(collar.stmt, 3);
                const double azimuth = sqlite3_column_double(collar.stmt, 5);
                const double dip = sqlite3_column_double(collar.stmt, 6);
                const double length = sqlite3_column_double(collar.stmt, 7);
                wedge.bind(name);
                sqlite3_step(wedge.stmt);
                KelDrillHoleTrace trace;
                KelDrillHoleSurvey top;
                top.setSurvey(0.0, azimuth, dip);
                top.setCoordinates(x, y, z);
                trace.add(top);
                trace.setDrillHole(name, length);
                surveys.bind(name);
                while (sqlite3_step(surveys.stmt) == SQLITE_ROW) {
                    KelDrillHoleSurvey station;
                    station.setSurvey(sqlite3_column_double(surveys.stmt, 3), sqlite3_column_double(surveys.stmt, 1),
                                      sqlite3_column_double(surveys.stmt, 2));
                    station.setCoordinates(-1, -1, -1);
                    trace.add(station);
                }
                trace.interpolate(3.048, false);
                benchmark::DoNotOptimize(trace.getInterpolated().size());
                assays.bind(name);
                std::vector<std::vector<double>> values;
                while (sqlite3_step(assays.stmt) == SQLITE_ROW) {
                    std::string hole = reinterpret_cast<const char*>(sqlite3_column_text(assays.stmt, 1));
                    values.push_back({sqlite3_column_double(assays.stmt, 2), sqlite3_column_double(assays.stmt, 3),
                                      sqlite3_column_double(assays.stmt, 7), sqlite3_column_double(assays.stmt, 8),
                                      sqlite3_column_double(assays.stmt, 9), sqlite3_column_double(assays.stmt, 10)});
                    benchmark::DoNotOptimize(hole);
                }
                rows += values.size();
            }
        }
        state.counters["assays"] = static_cast<double>(rows) / static_cast<double>(state.iterations());
    }
    sqlite3_close(db);
}

BENCHMARK(BM_HoleRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreparedStatements)->Unit(benchmark::kMillisecond);

} // namespace
