#include "SqlTestSupport.h"

#include "sql/LinearRegress.h"
#include "sql/SumExp.h"

#include <vector>

namespace {

using Names = std::vector<std::string>;

class SqlFunctionFramework : public kel::test::TempDatabase {
protected:
    void SetUp() override
    {
        TempDatabase::SetUp();
        exec("CREATE TABLE t(a, b, s TEXT); INSERT INTO t VALUES(2, 3, 'x'), (3, 2, 'y')");
    }
};

TEST_F(SqlFunctionFramework, WrongArgumentQuotesTheUsage)
{
    EXPECT_EQ(failure("SELECT SumExp(a, s) FROM t"),
              "Error in \"SumExp\" (argument #2 can't be text)\nUsage is SumExp(a,b) to compute x = x + a^b");
    EXPECT_EQ(failure("SELECT sumexp(NULL, 1)"),
              "Error in \"SumExp\" (argument #1 can't be NULL)\nUsage is SumExp(a,b) to compute x = x + a^b");
}

TEST_F(SqlFunctionFramework, TextThatReadsAsNumberIsNumeric)
{
    const std::string usage = "\nUsage is KRR_Run(name,x1,..., xn) run a kernel Ridge regression.\n"
                              "\"name\" is the named function to run.\n";
    EXPECT_EQ(failure("SELECT KRR_Run('123', 1)"),
              "Error in \"KRR_Run\" (argument #1 can't be numeric)" + usage);
    EXPECT_EQ(failure("SELECT KRR_Run('m1', NULL)"),
              "Error in \"KRR_Run\" (argument #2 can't be NULL)" + usage);
    EXPECT_EQ(failure("SELECT KRR_Run('m1', 1, 'abc')"),
              "Error in \"KRR_Run\" (argument #3 can't be text)" + usage);
}

TEST_F(SqlFunctionFramework, ArgumentCountFollowsTheKinds)
{
    EXPECT_EQ(SumExp().argumentCount(), 2);
    EXPECT_EQ(LinearRegress().argumentCount(), -1);
    // A fixed count is enforced by SQLite itself.
    EXPECT_THROW(value("SELECT SumExp(1, 2, 3)"), SqlDatabaseBadStatementException);
    EXPECT_EQ(value("SELECT Linear_Regress()"), "Syntax Error.");
}

TEST_F(SqlFunctionFramework, GroupWithoutRowsGivesNull)
{
    EXPECT_EQ(value("SELECT typeof(SumExp(a, b)) FROM t WHERE a > 100"), "null");
    EXPECT_EQ(value("SELECT typeof(Linear_Regress(a, b)) FROM t WHERE a > 100"), "null");
}

TEST_F(SqlFunctionFramework, EveryGroupGetsItsOwnInstance)
{
    exec("INSERT INTO t VALUES(2, 1, 'x')");
    SqlQuery query(*db);
    SqlResult result;
    query("SELECT s, SumExp(a, b) FROM t GROUP BY s ORDER BY s", &result);
    EXPECT_EQ(result.getLine(" "), "x 10.0"); // 2^3 + 2^1
    EXPECT_EQ(result.getLine(" "), "y 9.0");
}

TEST(FunctionDavivu, ArgumentNamesComeFromTheCurrentStatement)
{
    LinearRegress f;
    FunctionDavivu::setCurrentStatement("SELECT linear_regress( Au, Ag ,Cu) FROM t");
    EXPECT_EQ(f.argumentNames(2), (Names{"Au", "Ag", "Cu"}));
    EXPECT_EQ(f.argumentNames(3), (Names{"Au", "Ag", "Cu"}));
    EXPECT_EQ(f.argumentNames(4), (Names{"a", "b", "c", "d"}));
    FunctionDavivu::setCurrentStatement("SELECT SumExp(x, y) FROM t");
    EXPECT_EQ(f.argumentNames(2), (Names{"a", "b"}));
    // The first ")" ends the list, which then holds too few names.
    FunctionDavivu::setCurrentStatement("SELECT Linear_Regress(abs(x), y, v) FROM t");
    EXPECT_EQ(f.argumentNames(2), (Names{"a", "b"}));
}

TEST(FunctionDavivu, GeneratedNamesGoOnWithTwoLetters)
{
    LinearRegress f;
    FunctionDavivu::setCurrentStatement("");
    const Names names = f.argumentNames(48);
    EXPECT_EQ(names[22], "w");
    EXPECT_EQ(names[23], "ba");
    EXPECT_EQ(names[24], "bb");
    EXPECT_EQ(names[45], "bw");
    EXPECT_EQ(names[46], "ca");
}

TEST_F(SqlFunctionFramework, EveryQueryRecordsItsStatement)
{
    value("SELECT 42");
    EXPECT_EQ(FunctionDavivu::getCurrentStatement(), "SELECT 42");
    exec("UPDATE t SET a = a");
    EXPECT_EQ(FunctionDavivu::getCurrentStatement(), "UPDATE t SET a = a");
}

} // namespace
