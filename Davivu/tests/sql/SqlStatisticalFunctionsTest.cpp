#include "SqlTestSupport.h"
#include "sql/NumpyReference.h"

#include "sql/SqlFunctions.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

namespace {

struct AggregateCase {
    const char* call;   // over the column v of the rows
    const char* rows;   // values inserted in this order
    const char* type;
    const char* value;
};

std::ostream& operator<<(std::ostream& out, const AggregateCase& c)
{
    return out << c.call << " over " << c.rows;
}

class SqlAggregates : public kel::test::TempDatabase,
                      public ::testing::WithParamInterface<AggregateCase> {};

TEST_P(SqlAggregates, MatchHandComputedValues)
{
    const AggregateCase& c = GetParam();
    exec("CREATE TABLE t(i INTEGER PRIMARY KEY, v)");
    if (*c.rows)
        exec(std::string("INSERT INTO t(v) VALUES ") + c.rows);
    SqlQuery query(*db);
    SqlResult result;
    query(std::string("SELECT typeof(") + c.call + "), " + c.call + " FROM t", &result);
    EXPECT_EQ(result.fetch(), c.type);
    EXPECT_EQ(result.fetch(), c.value);
}

INSTANTIATE_TEST_SUITE_P(Spread, SqlAggregates, ::testing::Values(
    AggregateCase{"variance(v)", "(1),(2),(3),(4)", "real", "1.66666666666667"},
    AggregateCase{"variance(v) = 5.0 / 3", "(1),(2),(3),(4)", "integer", "1"},
    AggregateCase{"abs(stdev(v) - 2.138089935299395) < 1e-15", "(2),(4),(4),(4),(5),(5),(7),(9)",
                  "integer", "1"},
    AggregateCase{"variance(v)", "(1),(NULL),(3)", "real", "2.0"},
    AggregateCase{"variance(v)", "(5)", "real", "0.0"},
    AggregateCase{"stdev(v)", "", "real", "0.0"},
    AggregateCase{"variance(v)", "('abc'),(2)", "real", "2.0"}));

INSTANTIATE_TEST_SUITE_P(Order, SqlAggregates, ::testing::Values(
    AggregateCase{"mode(v)", "(1),(2),(2),(3)", "integer", "2"},
    AggregateCase{"mode(v)", "(1),(1),(2),(2)", "null", "<NULL>"},
    AggregateCase{"mode(v)", "(1.5),(1.5),(2)", "real", "1.5"},
    AggregateCase{"mode(v)", "", "null", "<NULL>"},
    AggregateCase{"median(v)", "(3),(1),(2)", "integer", "2"},
    AggregateCase{"median(v)", "(4),(1),(3),(2)", "real", "2.5"},
    AggregateCase{"median(v)", "(1),(1),(1),(5)", "integer", "1"},
    AggregateCase{"median(v)", "(1),(2),(2),(3)", "integer", "2"},
    AggregateCase{"median(v)", "(1),(2.5)", "real", "1.75"},
    AggregateCase{"median(v)", "(1),(1.9),(2.9)", "real", "1.9"},
    AggregateCase{"median(v)", "(1),(2),('2.5'),(3)", "real", "2.25"},
    AggregateCase{"median(v)", "(1),(2),(NULL),(2.5)", "real", "2.0"},
    AggregateCase{"median(v)", "(1),(2),(4.5),(5)", "real", "3.25"},
    AggregateCase{"lower_quartile(v)", "(1),(3.5),(2.25),(4)", "real", "1.625"},
    AggregateCase{"upper_quartile(v)", "(1),(3.5),(2.25),(4)", "real", "3.75"},
    AggregateCase{"mode(v)", "(1),(1.5),(1.5)", "real", "1.5"},
    AggregateCase{"mode(v)", "(2),(1),(2),(1.5)", "real", "2.0"},
    AggregateCase{"median(v)", "(2.5),(1)", "real", "1.75"},
    AggregateCase{"median(v)", "(NULL),(7),(NULL)", "integer", "7"},
    AggregateCase{"median(v)", "(5000000000)", "integer", "5000000000"},
    AggregateCase{"median(v)", "(9223372036854775807),(9223372036854775806)", "real",
                  "9.22337203685478e+18"},
    AggregateCase{"median(v)", "", "null", "<NULL>"},
    AggregateCase{"lower_quartile(v)", "(1),(2),(3),(4),(5),(6),(7),(8)", "real", "2.5"},
    AggregateCase{"upper_quartile(v)", "(1),(2),(3),(4),(5),(6),(7),(8)", "real", "6.5"},
    AggregateCase{"lower_quartile(v)", "(10),(20),(30)", "integer", "10"},
    AggregateCase{"upper_quartile(v)", "(10),(20),(30)", "integer", "30"}));

// The assay table loaded as text into a table without column types, so that each cell
// reads as an integer or a real by its own look, as after a plain CSV import.
class SqlAggregatesOnAssays : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        csv = kel::test::readCsvCells(kel::test::assayCsvPath());
        sqlite3* handle = nullptr;
        ASSERT_EQ(sqlite3_open(":memory:", &handle), SQLITE_OK);
        db.reset(handle);
        registerSqlFunctions(handle);
        std::string columns;
        std::string marks;
        for (const std::string& name : csv.header) {
            columns += (columns.empty() ? "[" : ", [") + name + "]";
            marks += marks.empty() ? "?" : ", ?";
        }
        ASSERT_EQ(sqlite3_exec(handle, ("CREATE TABLE assay(" + columns + ")").c_str(), nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(handle, ("INSERT INTO assay VALUES(" + marks + ")").c_str(), -1, &insert,
                                     nullptr),
                  SQLITE_OK);
        for (const auto& row : csv.rows) {
            for (size_t c = 0; c < row.size(); ++c) {
                const int at = static_cast<int>(c) + 1;
                if (row[c].empty())
                    sqlite3_bind_null(insert, at);
                else
                    sqlite3_bind_text(insert, at, row[c].c_str(), -1, SQLITE_TRANSIENT);
            }
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
    }

    static void TearDownTestSuite() { db.reset(); }

    struct Close {
        void operator()(sqlite3* handle) const { sqlite3_close(handle); }
    };
    static inline kel::test::CsvCells csv;
    static inline std::unique_ptr<sqlite3, Close> db;
};

// A figure of numpy (repr of a float, or NULL) against a column of our result row.
void expectSameFigure(const std::string& numpy, sqlite3_stmt* row, int column, const std::string& what)
{
    if (numpy == "NULL") {
        EXPECT_EQ(sqlite3_column_type(row, column), SQLITE_NULL) << what;
        return;
    }
    ASSERT_NE(sqlite3_column_type(row, column), SQLITE_NULL) << what;
    const double expected = std::stod(numpy);
    EXPECT_NEAR(sqlite3_column_double(row, column), expected, 1e-12 * std::max(1.0, std::fabs(expected)))
        << what;
}

TEST_F(SqlAggregatesOnAssays, AgreeWithNumpyOnEveryHole)
{
    ASSERT_EQ(csv.rows.size(), 67321u);
    for (const char* column : {"Cu_pct", "Mo_pct", "Ag_ppm", "Au_ppm"}) {
        std::string output;
        std::string errors;
        ASSERT_TRUE(kel::test::runNumpyReference({"quantiles", kel::test::assayCsvPath(), column}, output, errors))
            << errors << "\npython3-numpy is in scripts/install-deps.sh";
        std::map<std::string, std::vector<std::string>> numpy;
        std::istringstream lines(output);
        std::string hole;
        std::vector<std::string> figures(4);
        while (lines >> hole >> figures[0] >> figures[1] >> figures[2] >> figures[3])
            numpy[hole] = figures;
        ASSERT_GT(numpy.size(), 50u) << column;

        const std::string sql = std::string("SELECT hole_ID, median(c), lower_quartile(c), upper_quartile(c), "
                                            "mode(c) FROM (SELECT hole_ID, [") + column + "] AS c FROM assay) "
                                "WHERE c IS NOT NULL GROUP BY hole_ID";
        sqlite3_stmt* query = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db.get(), sql.c_str(), -1, &query, nullptr), SQLITE_OK);
        size_t holes = 0;
        while (sqlite3_step(query) == SQLITE_ROW) {
            ++holes;
            hole = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
            const auto found = numpy.find(hole);
            if (found == numpy.end()) {
                ADD_FAILURE() << column << " " << hole << " is not in numpy's list";
                continue;
            }
            const char* names[] = {"median", "lower quartile", "upper quartile", "mode"};
            for (int k = 0; k < 4; ++k)
                expectSameFigure(found->second[k], query, k + 1, std::string(column) + " " + hole + " " + names[k]);
        }
        sqlite3_finalize(query);
        EXPECT_EQ(holes, numpy.size()) << column;
    }
}

class SqlPercentile : public kel::test::TempDatabase {
protected:
    void SetUp() override
    {
        TempDatabase::SetUp();
        exec("CREATE TABLE t(v, s TEXT, n);"
             "INSERT INTO t VALUES(3, 'a', NULL), (1, 'b', NULL), (5, 'c', NULL),"
             "(2, 'd', NULL), (4, 'e', NULL)");
    }
};

// The snapshot is process-wide: one test walks it through its states in order.
TEST_F(SqlPercentile, InterpolatesTheLastComputedValues)
{
    EXPECT_EQ(failure("SELECT percentile(50)"),
              "call compute_percentile(field)before call percentile(percent)");
    EXPECT_EQ(value("SELECT typeof(compute_percentile(v)) FROM t"), "null");
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"0", "1.0"}, {"10", "1.4"}, {"25", "2.0"}, {"50", "3.0"}, {"100", "5.0"}, {"'50'", "3.0"}};
    for (const auto& [p, expected] : cases)
        EXPECT_EQ(value(std::string("SELECT percentile(") + p + ")"), expected) << p;
    const char* range = "2nd argument to percentile() is not a number between 0.0 and 100.0";
    EXPECT_EQ(failure("SELECT percentile(101)"), range);
    EXPECT_EQ(failure("SELECT percentile(NULL)"), range);
    EXPECT_EQ(failure("SELECT percentile('abc')"), range);

    // Failing or empty groups leave the snapshot as it was.
    EXPECT_EQ(failure("SELECT compute_percentile(s) FROM t"), "1st argument to percentile() is not numeric");
    EXPECT_EQ(failure("SELECT compute_percentile(1e999)"), "Inf input to percentile()");
    value("SELECT compute_percentile(n) FROM t");
    EXPECT_EQ(value("SELECT percentile(100)"), "5.0");

    // The snapshot is replaced only when the feeding group ends.
    value("SELECT compute_percentile(v * 10) FROM t");
    SqlQuery query(*db);
    SqlResult result;
    query("SELECT percentile(100), (SELECT compute_percentile(v) FROM t WHERE v < 3)", &result);
    EXPECT_EQ(result.fetch(), "50.0");
    EXPECT_EQ(value("SELECT percentile(100)"), "2.0");
}

} // namespace
