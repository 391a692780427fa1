#include "SqlTestSupport.h"
#include "sql/NumpyReference.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

class SqlLearningFunctions : public kel::test::TempDatabase {
protected:
    void SetUp() override
    {
        TempDatabase::SetUp();
        // line: v = 2x + 1; step: c = 1 above 10; flat: v = 3; down: v = -x
        exec("CREATE TABLE t(x REAL, v REAL, c INTEGER, flat REAL, down REAL)");
        for (int i = 0; i <= 20; ++i)
            exec("INSERT INTO t VALUES(" + std::to_string(i) + ", " + std::to_string(2 * i + 1)
                 + ", " + (i > 10 ? "1" : "0") + ", 3, " + std::to_string(-i) + ")");
    }

    double number(const std::string& sql) { return std::strtod(value(sql).c_str(), nullptr); }
};

TEST_F(SqlLearningFunctions, SumExpAddsPowersOfTheGroup)
{
    exec("CREATE TABLE p(a, b); INSERT INTO p VALUES(2, 3), (3, 2)");
    EXPECT_EQ(value("SELECT SumExp(a, b) FROM p"), "17.0");
    EXPECT_EQ(value("SELECT SumExp(a, b) FROM p WHERE a = 2"), "8.0");
    EXPECT_EQ(value("SELECT typeof(SumExp(a, b)) FROM p WHERE a > 5"), "null");
}

TEST_F(SqlLearningFunctions, LinearRegressReportsTheFitAndItsErrors)
{
    const std::string report = value("SELECT Linear_Regress(x, v) FROM t WHERE x > 0");
    std::istringstream in(report);
    double slope = 0, intercept = 0;
    std::string name, plus, line;
    in >> slope >> name >> plus >> intercept;
    EXPECT_NEAR(slope, 2.0, 1e-3);
    EXPECT_EQ(name, "x");
    EXPECT_EQ(plus, "+");
    EXPECT_NEAR(intercept, 1.0, 1e-3);
    std::getline(in, line);
    const char* labels[] = {"Relative Error (rerr)", "  Nb samples: ", "    Min rerr: ",
                            "   Mean rerr: ", "Std dev rerr: ", "    Max rerr: ", " Pearson's R: "};
    std::vector<double> figures;
    for (const char* label : labels) {
        ASSERT_TRUE(std::getline(in, line));
        ASSERT_EQ(line.rfind(label, 0), 0u) << line;
        figures.push_back(std::strtod(line.c_str() + std::string(label).size(), nullptr));
    }
    EXPECT_EQ(figures[1], 20);
    EXPECT_NEAR(figures[5], 0.0, 1e-3);
    EXPECT_NEAR(figures[6], 1.0, 1e-6);
}

TEST_F(SqlLearningFunctions, LinearRegressGivesTheLeastSquaresLine)
{
    std::string output;
    std::string errors;
    ASSERT_TRUE(kel::test::runNumpyReference({"polyfit", "1", "3", "2", "5", "3", "7", "4", "9.5"}, output, errors))
        << errors << "\npython3-numpy is in scripts/install-deps.sh";
    std::istringstream numpy(output);
    double expectedSlope = 0;
    double expectedIntercept = 0;
    ASSERT_TRUE(numpy >> expectedSlope >> expectedIntercept) << output;

    exec("CREATE TABLE four(x, v); INSERT INTO four VALUES(1, 3), (2, 5), (3, 7), (4, 9.5)");
    std::istringstream in(value("SELECT Linear_Regress(x, v) FROM four"));
    double slope = 0;
    double intercept = 0;
    std::string name;
    std::string plus;
    in >> slope >> name >> plus >> intercept;
    // The report shows six significant digits.
    EXPECT_NEAR(slope, expectedSlope, 1e-5);
    EXPECT_NEAR(intercept, expectedIntercept, 1e-5);
}

TEST_F(SqlLearningFunctions, KernelRidgeLearnsRunsAndTestsByName)
{
    EXPECT_EQ(value("SELECT KRR_Learn('krr line', x, v) FROM t"), "krr line learned on 21 samples.");
    EXPECT_NEAR(number("SELECT KRR_Run('krr line', 5)"), 11.0, 0.5);
    EXPECT_NEAR(number("SELECT KRR_Run('krr line', 12.5)"), 26.0, 0.5);
    EXPECT_EQ(value("SELECT KRR_Run('krr other', 5)"), "-999.0");
    const std::string report = value("SELECT KRR_Test('krr line', x, v) FROM t");
    EXPECT_EQ(report.rfind("Relative Error (rerr)\n  Nb samples: 21\n", 0), 0u) << report;
}

TEST_F(SqlLearningFunctions, LearningAgainReplacesAndNamesAreExact)
{
    value("SELECT KRR_Learn('krr m', x, v) FROM t");
    value("SELECT KRR_Learn('krr M', x, down) FROM t");
    value("SELECT KRR_Learn('krr m', x, flat) FROM t");
    EXPECT_NEAR(number("SELECT KRR_Run('krr m', 5)"), 3.0, 0.1);
    EXPECT_NEAR(number("SELECT KRR_Run('krr M', 5)"), -5.0, 0.5);
}

TEST_F(SqlLearningFunctions, SupportVectorRegressionPredictsTheLine)
{
    EXPECT_EQ(value("SELECT SVR_Learn('svr line', x, v) FROM t"), "svr line learned on 21 samples.");
    EXPECT_NEAR(number("SELECT SVR_Run('svr line', 7)"), 15.0, 0.5);
    EXPECT_NEAR(number("SELECT SVR_Run('svr line', 7.5)"), 16.0, 1.0);
    const std::string report = value("SELECT SVR_Test('svr line', x, v) FROM t");
    EXPECT_EQ(report.rfind("Relative Error (rerr)\n  Nb samples: 21\n", 0), 0u) << report;
}

TEST_F(SqlLearningFunctions, SupportVectorClassificationLearnsRunsAndTests)
{
    EXPECT_EQ(value("SELECT SVC_Learn('svc step', x, c) FROM t"), "svc step learned on 21 samples.");
    EXPECT_EQ(value("SELECT SVC_Run('svc step', 2)"), "0.0");
    // Every prediction is a class.
    EXPECT_EQ(value("SELECT count(*) FROM t WHERE SVC_Run('svc step', x) IN (0.0, 1.0)"), "21");
    const std::string report = value("SELECT SVC_Test('svc step', x, c) FROM t");
    EXPECT_EQ(report.rfind("Relative Error (rerr)\n  Nb samples: 10\n", 0), 0u) << report;
}

TEST_F(SqlLearningFunctions, LearnerFailuresBecomeErrorsOfTheCall)
{
    value("SELECT SVR_Learn('svr two', x, v) FROM t");
    EXPECT_EQ(failure("SELECT SVR_Run('svr two', 1, 2)").rfind(
                  "Error in \"SVR_Run\" (the model was learned on 2 variables, not 3)\nUsage is SVR_Run(", 0),
              0u);
    // A model of another kind cannot be read back.
    const std::string wrongKind = failure("SELECT KRR_Run('svr two', 1)");
    EXPECT_EQ(wrongKind.rfind("Error in \"KRR_Run\" (", 0), 0u) << wrongKind;
    const std::string unknown = failure("SELECT SVC_Test('never learned', x, c) FROM t");
    EXPECT_EQ(unknown.rfind("Error in \"SVC_Test\" (no model learned under the name \"never learned\")", 0), 0u)
        << unknown;
    EXPECT_EQ(value("SELECT SVC_Run('never learned', 1)"), "-999.0");
}

TEST_F(SqlLearningFunctions, RowsWithoutArgumentsGiveNoSample)
{
    EXPECT_EQ(value("SELECT Linear_Regress() FROM t"), "Syntax Error.");
    EXPECT_EQ(value("SELECT typeof(KRR_Learn('krr none', x, v)) FROM t WHERE x < 0"), "null");
}

TEST_F(SqlLearningFunctions, MatchChecksItsArgumentsAndGivesZero)
{
    EXPECT_EQ(value("SELECT Match('the red fox', 'red', ' ', 0)"), "0.0");
    const std::string error = failure("SELECT match(NULL, 'a', ' ', 0)");
    EXPECT_EQ(error.rfind("Error in \"Match\" (argument #1 can't be NULL)\nUsage is Match(value,expression,"
                          "delimiters,sensitive) return '1' if 'string' match the 'expression', '0' otherwise.\n"
                          "Value: is a string like a sentense, the delimiters in this case are \" \t.,;:\".\n",
                          0),
              0u)
        << error;
}

class SimpleDescriptorsSql : public kel::test::TempDatabase {
protected:
    void SetUp() override
    {
        TempDatabase::SetUp();
        // a separates the classes from above at 49, b from below at 151.
        exec("CREATE TABLE d(a, b, class)");
        exec("BEGIN");
        for (int i = 0; i < 50; ++i) {
            exec("INSERT INTO d VALUES(" + std::to_string(i) + ", " + std::to_string(200 - i) + ", 0)");
            exec("INSERT INTO d VALUES(" + std::to_string(100 + i) + ", " + std::to_string(100 - i) + ", 1)");
        }
        exec("COMMIT");
    }
};

TEST_F(SimpleDescriptorsSql, RefusesBadLimits)
{
    EXPECT_EQ(value("SELECT Simple_Descriptors(a, class, 0.5, 0.5) FROM d"), "Error : limit <= 1.");
    EXPECT_EQ(value("SELECT Simple_Descriptors(a, class, 1, 2) FROM d"), "Erreur : ceil >= 1.");
}

TEST_F(SimpleDescriptorsSql, NamesASingleFeatureExpression)
{
    EXPECT_EQ(value("SELECT Simple_Descriptors(a, class, 0.5, 2) FROM d"),
              "50 samples {0}, 50 samples {1}, 100 samples {0,1}\n"
              "Expression > 49\t10 = 1/0.1\n"
              "\n\nP = (10 * (Expression > 49)) / 10");
}

TEST_F(SimpleDescriptorsSql, ReportsEveryRetainedThresholdByName)
{
    EXPECT_EQ(value("SELECT Simple_Descriptors(a, b, class, 0.5, 2) FROM d"),
              "50 samples {0}, 50 samples {1}, 100 samples {0,1}\n"
              "a > 49\t10 = 1/0.1\n"
              "b < 151\t10 = 1/0.1\n"
              "\n\nP = (10 * (a > 49) + 10 * (b < 151)) / 20");
    // A limit above every ratio retains nothing.
    EXPECT_EQ(value("SELECT Simple_Descriptors(a, b, class, 0.5, 20) FROM d"),
              "50 samples {0}, 50 samples {1}, 100 samples {0,1}\n\n\nP = () / 0");
}

} // namespace
