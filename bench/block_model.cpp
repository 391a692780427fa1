// A 100 x 100 x 50 block model (basic fields and three doubles): fill in one
// transaction, walk, random block reads, one field set everywhere, memory load and
// write-back, hash; beside the same table filled and walked by plain prepared
// statements. RSS is reported after each run.
#include "BlockModelTestSupport.h"

#include "sql/Sqlite3Context.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

namespace {

constexpr int kNx = 100, kNy = 100, kNz = 50;

double residentMb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0.0;
}

std::string benchPath(const std::string& tag)
{
    return (std::filesystem::temp_directory_path() /
            ("bench_block_model_" + tag + "_" + std::to_string(getpid()) + ".kqmd"))
        .string();
}

KelSchema benchSchema()
{
    using kel::blockmodel::test::userBlockField;
    return kel::blockmodel::test::basicSchemaWith({userBlockField("Au", KelValue(0.0), -99.0),
                                                   userBlockField("Cu", KelValue(0.0), -99.0),
                                                   userBlockField("Ag", KelValue(0.0), -99.0)});
}

KelBlocksGrid benchGrid()
{
    KelBlocksGrid grid;
    grid.setGridA(10, 10, 5, 0, 0, 0, 1, 1, 1, kNx, kNy, kNz);
    return grid;
}

struct BenchModel {
    explicit BenchModel(const std::string& tag) : path(benchPath(tag))
    {
        std::filesystem::remove(path);
        db = std::make_unique<Sqlite3Context>(path);
        KelBlocksGrid grid = benchGrid();
        model = std::make_unique<KelBlocksModel>(db.get(), grid, benchSchema(), nullptr, true);
    }
    ~BenchModel()
    {
        model.reset();
        db.reset();
        std::filesystem::remove(path);
    }
    void fill()
    {
        std::vector<KelValue> row = {KelValue(0LL), KelValue(2.6), KelValue(int32_t{1}), KelValue(int32_t{-1}),
                                     KelValue(0.0), KelValue(0.0), KelValue(0.0)};
        model->begin();
        for (int k = 1; k <= kNz; ++k)
            for (int j = 1; j <= kNy; ++j)
                for (int i = 1; i <= kNx; ++i) {
                    row[4] = KelValue(i * 0.01);
                    row[5] = KelValue(j * 0.02);
                    row[6] = KelValue(k * 0.5);
                    if (model->putBlockFast(i, j, k, &row, false))
                        throw std::runtime_error("insert refused");
                }
        model->commit();
    }
    std::string path;
    std::unique_ptr<Sqlite3Context> db;
    std::unique_ptr<KelBlocksModel> model;
};

BenchModel& sharedModel()
{
    static BenchModel shared("shared");
    static bool filled = false;
    if (!filled) {
        shared.fill();
        filled = true;
    }
    return shared;
}

void check(int rc, sqlite3* db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
}

void BM_ModelFill(benchmark::State& state)
{
    for (auto _ : state) {
        BenchModel bench("fill");
        bench.fill();
        state.counters["fileMB"] = std::filesystem::file_size(bench.path) / 1048576.0;
    }
    state.counters["rssMB"] = residentMb();
}
BENCHMARK(BM_ModelFill)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PlainFill(benchmark::State& state)
{
    for (auto _ : state) {
        const std::string path = benchPath("plain");
        std::filesystem::remove(path);
        sqlite3* db = nullptr;
        check(sqlite3_open(path.c_str(), &db), db);
        check(sqlite3_exec(db,
                           "CREATE table T([SuperIndex]  PRIMARY KEY , [FixedDensity] Real , [Classification] "
                           "INTEGER , [Type] INTEGER , [Au] Real , [Cu] Real , [Ag] Real);",
                           nullptr, nullptr, nullptr),
              db);
        check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
        sqlite3_stmt* st = nullptr;
        check(sqlite3_prepare_v2(db, "INSERT INTO T VALUES(?,?,?,?,?,?,?)", -1, &st, nullptr), db);
        KelBlocksGrid grid = benchGrid();
        for (int k = 1; k <= kNz; ++k)
            for (int j = 1; j <= kNy; ++j)
                for (int i = 1; i <= kNx; ++i) {
                    sqlite3_bind_int64(st, 1, grid.getKeyIndex(i, j, k));
                    sqlite3_bind_double(st, 2, 2.6);
                    sqlite3_bind_int(st, 3, 1);
                    sqlite3_bind_int(st, 4, -1);
                    sqlite3_bind_double(st, 5, i * 0.01);
                    sqlite3_bind_double(st, 6, j * 0.02);
                    sqlite3_bind_double(st, 7, k * 0.5);
                    check(sqlite3_step(st), db);
                    sqlite3_reset(st);
                }
        sqlite3_finalize(st);
        check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
        sqlite3_close(db);
        state.counters["fileMB"] = std::filesystem::file_size(path) / 1048576.0;
        std::filesystem::remove(path);
    }
}
BENCHMARK(BM_PlainFill)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ModelWalk(benchmark::State& state)
{
    BenchModel& bench = sharedModel();
    const double before = residentMb();
    double peak = before;
    for (auto _ : state) {
        bench.model->resetIterator();
        long long s = 0;
        long long count = 0;
        double sum = 0;
        while (bench.model->getNext(&s)) {
            ++count;
            KelValue v;
            while (bench.model->popValue(&v))
                if (v.isDouble())
                    sum += v.getNumber();
            if ((count & 0xFFFF) == 0)
                peak = std::max(peak, residentMb());
        }
        if (count != kNx * kNy * kNz)
            throw std::runtime_error("walk lost blocks");
        benchmark::DoNotOptimize(sum);
    }
    state.counters["rssGrowthMB"] = peak - before;
}
BENCHMARK(BM_ModelWalk)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PlainWalk(benchmark::State& state)
{
    BenchModel& bench = sharedModel();
    sqlite3* db = nullptr;
    check(sqlite3_open(bench.path.c_str(), &db), db);
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        check(sqlite3_prepare_v2(db, ("SELECT * FROM " + bench.model->getTableName() + " ORDER BY SuperIndex").c_str(),
                                 -1, &st, nullptr),
              db);
        double sum = 0;
        long long count = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++count;
            for (int c = 0; c < 7; ++c)
                if (sqlite3_column_type(st, c) == SQLITE_FLOAT)
                    sum += sqlite3_column_double(st, c);
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_close(db);
}
BENCHMARK(BM_PlainWalk)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RandomGetBlock(benchmark::State& state)
{
    BenchModel& bench = sharedModel();
    std::mt19937 gen(7);
    for (auto _ : state) {
        int found = 0;
        for (int n = 0; n < 10000; ++n) {
            const int i = 1 + static_cast<int>(gen() % kNx), j = 1 + static_cast<int>(gen() % kNy),
                      k = 1 + static_cast<int>(gen() % kNz);
            found += bench.model->getBlock(i, j, k) ? 1 : 0;
        }
        if (found != 10000)
            throw std::runtime_error("missing block");
    }
}
BENCHMARK(BM_RandomGetBlock)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SetValueToAll(benchmark::State& state)
{
    BenchModel& bench = sharedModel();
    for (auto _ : state)
        bench.model->setValueToAll(5, KelValue(1.25));
}
BENCHMARK(BM_SetValueToAll)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LoadSave(benchmark::State& state)
{
    BenchModel& bench = sharedModel();
    for (auto _ : state) {
        if (!bench.model->loadToRam(false))
            throw std::runtime_error("load failed");
        state.counters["rssLoadedMB"] = residentMb();
        if (bench.model->saveToDisk() != 0)
            throw std::runtime_error("save failed");
    }
}
BENCHMARK(BM_LoadSave)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Hash(benchmark::State& state)
{
    BenchModel& bench = sharedModel();
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.model->getHashCode());
}
BENCHMARK(BM_Hash)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
