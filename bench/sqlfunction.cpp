// Scalar SQL functions over a table of one million rows of assay grades, beside the
// same scan without a function as the reference.
#include "AssayData.h"

#include "sql/SqlQuery.h"
#include "sql/SqlResult.h"
#include "sql/Sqlite3Context.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

constexpr int kRows = 1'000'000;

class AssayTable {
public:
    AssayTable()
        : m_path(std::filesystem::temp_directory_path()
                 / ("kel-bench-" + std::to_string(::getpid()) + ".kqmd"))
    {
        // The rows are written through SQLite directly, with bound values.
        sqlite3* db = nullptr;
        sqlite3_open(m_path.c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE assay(id INTEGER PRIMARY KEY, cu REAL, mo REAL, au REAL);"
                         "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO assay(cu, mo, au) VALUES(?, ?, ?)", -1, &insert, nullptr);
        const auto& grades = kel::bench::assayGrades();
        for (int i = 0; i < kRows; ++i) {
            const kel::bench::Grades& g = grades[static_cast<size_t>(i) % grades.size()];
            for (int c = 0; c < 3; ++c)
                sqlite3_bind_double(insert, c + 1, g[static_cast<size_t>(c)]);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        m_db = std::make_unique<Sqlite3Context>(m_path.string());
    }

    ~AssayTable()
    {
        m_db.reset();
        std::filesystem::remove(m_path);
    }

    double scalar(const std::string& sql)
    {
        SqlQuery query(*m_db);
        SqlResult result;
        query(sql, &result);
        return result.fetchDouble();
    }

private:
    std::filesystem::path m_path;
    std::unique_ptr<Sqlite3Context> m_db;
};

AssayTable& table()
{
    static AssayTable t;
    return t;
}

void run(benchmark::State& state, const char* sql)
{
    AssayTable& t = table();
    for (auto _ : state)
        benchmark::DoNotOptimize(t.scalar(sql));
    state.SetItemsProcessed(state.iterations() * kRows);
}

void ReferenceScanWithoutFunction(benchmark::State& state)
{
    run(state, "SELECT sum(cu) FROM assay");
}

void SqrtOverOneMillionRows(benchmark::State& state)
{
    run(state, "SELECT sum(sqrt(abs(cu))) FROM assay");
}

void RoundOverOneMillionRows(benchmark::State& state)
{
    run(state, "SELECT sum(round(cu * 100)) FROM assay");
}

void PadlOverOneMillionRows(benchmark::State& state)
{
    run(state, "SELECT sum(length(padl(cu, 12))) FROM assay");
}

void MatchOverOneMillionRows(benchmark::State& state)
{
    run(state, "SELECT sum(Match('cu', 'c*', ' ', cu)) FROM assay");
}

BENCHMARK(ReferenceScanWithoutFunction)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(SqrtOverOneMillionRows)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(RoundOverOneMillionRows)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(PadlOverOneMillionRows)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(MatchOverOneMillionRows)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
