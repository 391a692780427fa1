#include "SqlTestSupport.h"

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
    AggregateCase{"median(v)", "(1),(2.5)", "real", "1.5"},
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
