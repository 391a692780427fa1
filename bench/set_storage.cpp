// A project set of 20,000 elements with 4 kB streams: full write, one-element update
// and reload, beside the same rows written and read by plain prepared statements in
// one transaction.
#include "SetTestSupport.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdexcept>
#include <sstream>
#include <string>
#include <vector>

namespace {

using kel::sets::test::TestSet;

constexpr int kElements = 20000;

std::string payloadOf(int i)
{
    std::string text(4096, 'a');
    for (size_t j = 0; j < text.size(); j += 64)
        text[j] = static_cast<char>('a' + (i + static_cast<int>(j)) % 26);
    return text;
}

void fillBenchSet(TestSet& set)
{
    for (int i = 0; i < kElements; ++i)
        set.add("Element " + std::to_string(i), "key_" + std::to_string(i), payloadOf(i), i % 2, i * 0.25);
}

struct PlainRow {
    std::string name;
    std::string key;
    int show;
    double density;
    std::string stream;
};

std::vector<PlainRow> plainRows()
{
    std::vector<PlainRow> rows;
    rows.reserve(kElements);
    for (int i = 0; i < kElements; ++i) {
        kel::sets::test::TestElement element;
        element.payload = payloadOf(i);
        std::stringstream stream;
        element.setSerialMode(1);
        element.serialize(&stream, false, true);
        rows.push_back({"Element " + std::to_string(i), "key_" + std::to_string(i), i % 2, i * 0.25, stream.str()});
    }
    return rows;
}

void check(int rc, sqlite3* db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
}

void plainWrite(sqlite3* db, const std::vector<PlainRow>& rows)
{
    check(sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr), db);
    sqlite3_exec(db, "DROP TABLE P;", nullptr, nullptr, nullptr);
    check(sqlite3_exec(db, "CREATE TABLE P (Name TEXT , Key TEXT PRIMARY KEY , Show INTEGER , Density Real , Value BLOB);",
                       nullptr, nullptr, nullptr),
          db);
    sqlite3_stmt* insert = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO P VALUES (?,?,?,?,?)", -1, &insert, nullptr), db);
    for (const PlainRow& row : rows) {
        sqlite3_bind_text(insert, 1, row.name.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 2, row.key.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_int(insert, 3, row.show);
        sqlite3_bind_double(insert, 4, row.density);
        sqlite3_bind_blob(insert, 5, row.stream.data(), static_cast<int>(row.stream.size()), SQLITE_STATIC);
        check(sqlite3_step(insert), db);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    check(sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr), db);
}

void BM_SetFullWrite(benchmark::State& state)
{
    kel::sets::test::TempProject project;
    TestSet set;
    fillBenchSet(set);
    for (auto _ : state)
        set.saveToDB(project.db());
    state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_SetFullWrite)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PlainFullWrite(benchmark::State& state)
{
    kel::sets::test::TempProject project;
    const std::vector<PlainRow> rows = plainRows();
    sqlite3* db = project.handle();
    for (auto _ : state)
        plainWrite(db, rows);
    state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_PlainFullWrite)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SetOneElementUpdate(benchmark::State& state)
{
    kel::sets::test::TempProject project;
    {
        TestSet writer;
        fillBenchSet(writer);
        writer.saveToDB(project.db());
    }
    TestSet set;
    set.loadFromDB(project.db());
    int round = 0;
    for (auto _ : state) {
        const int index = (round++ * 7919) % kElements;
        set.element(index)->payload = payloadOf(index + round);
        set.element(index)->setModification(true);
        set.updateDB("key_" + std::to_string(index));
        set.element(index)->setModification(false);
    }
}
BENCHMARK(BM_SetOneElementUpdate)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_PlainOneElementUpdate(benchmark::State& state)
{
    kel::sets::test::TempProject project;
    const std::vector<PlainRow> rows = plainRows();
    sqlite3* db = project.handle();
    plainWrite(db, rows);
    sqlite3_stmt* update = nullptr;
    check(sqlite3_prepare_v2(db, "UPDATE P SET Name=?,Show=?,Density=?,Value=? WHERE Key=?", -1, &update, nullptr), db);
    int round = 0;
    for (auto _ : state) {
        const int index = (round++ * 7919) % kElements;
        const PlainRow& row = rows[static_cast<size_t>(index)];
        sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
        sqlite3_bind_text(update, 1, row.name.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_int(update, 2, row.show);
        sqlite3_bind_double(update, 3, row.density);
        sqlite3_bind_blob(update, 4, row.stream.data(), static_cast<int>(row.stream.size()), SQLITE_STATIC);
        sqlite3_bind_text(update, 5, row.key.c_str(), -1, SQLITE_STATIC);
        check(sqlite3_step(update), db);
        sqlite3_reset(update);
        sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(update);
}
BENCHMARK(BM_PlainOneElementUpdate)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_SetReload(benchmark::State& state)
{
    kel::sets::test::TempProject project;
    {
        TestSet writer;
        fillBenchSet(writer);
        writer.saveToDB(project.db());
    }
    for (auto _ : state) {
        TestSet set;
        set.loadFromDB(project.db());
        set.loadAll();
        benchmark::DoNotOptimize(set.size());
    }
    state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_SetReload)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PlainReload(benchmark::State& state)
{
    kel::sets::test::TempProject project;
    const std::vector<PlainRow> rows = plainRows();
    sqlite3* db = project.handle();
    plainWrite(db, rows);
    for (auto _ : state) {
        std::vector<PlainRow> read;
        read.reserve(kElements);
        sqlite3_stmt* select = nullptr;
        check(sqlite3_prepare_v2(db, "SELECT Name,Key,Show,Density,Value FROM P", -1, &select, nullptr), db);
        while (sqlite3_step(select) == SQLITE_ROW) {
            PlainRow row;
            row.name = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
            row.key = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
            row.show = sqlite3_column_int(select, 2);
            row.density = sqlite3_column_double(select, 3);
            row.stream.assign(static_cast<const char*>(sqlite3_column_blob(select, 4)),
                              static_cast<size_t>(sqlite3_column_bytes(select, 4)));
            read.push_back(std::move(row));
        }
        sqlite3_finalize(select);
        benchmark::DoNotOptimize(read.size());
    }
    state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_PlainReload)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
