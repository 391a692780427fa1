#include "sql/LineParser.h"

#include "kelplat/CrtRand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace {

constexpr double kMissing = -99.0;       // the missing argument of computeEx
constexpr double kParserMissing = -1e-100; // the parser's own missing value

struct ValueCase {
    const char* formula;
    double expected;
};

std::ostream& operator<<(std::ostream& out, const ValueCase& c)
{
    return out << c.formula;
}

class LineParserValues : public ::testing::TestWithParam<ValueCase> {
protected:
    void SetUp() override
    {
        parser.addVariable("a", 1.0, -1.0, false);
        parser.addVariable("b", 0.0, -1.0, false);
        parser.addVariable("x", 2.5, -1.0, false);
        parser.addVariable("Grade", 4.0, -1.0, false);
    }
    LineParser parser;
};

TEST_P(LineParserValues, EvaluateAndReevaluateFromTheCache)
{
    const ValueCase& c = GetParam();
    for (int pass = 0; pass < 2; ++pass) {
        std::string error = "stale";
        const double v = parser.computeEx(c.formula, &error, kMissing);
        EXPECT_EQ(error, "") << "pass " << pass;
        if (std::isinf(c.expected))
            EXPECT_EQ(v, c.expected) << "pass " << pass;
        else
            EXPECT_DOUBLE_EQ(v, c.expected) << "pass " << pass;
    }
}

INSTANTIATE_TEST_SUITE_P(Precedence, LineParserValues, ::testing::Values(
    ValueCase{"7 % 3 + 1", 3},       // the remainder is taken last
    ValueCase{"7 - 2 - 1", 4},
    ValueCase{"2 ^ 3 ^ 2", 64},
    ValueCase{"1 + 2 * 3", 7},
    ValueCase{"(1 + 2) * 3", 9},
    ValueCase{"((2))", 2},
    ValueCase{"12 / 2 / 3", 2},
    ValueCase{"2 * (-3)", -6},
    ValueCase{"0 - x", -2.5},
    ValueCase{"-3 + 1", -2},
    ValueCase{"5 - (-3)", 8},
    ValueCase{"-2 ^ 2", 4},
    ValueCase{"-.5 + 1", 0.5},
    ValueCase{"1 + 1 = 2", 1},
    ValueCase{"1 < 2 == 1", 1},
    ValueCase{"3 >= 3", 1},
    ValueCase{"2 <= 1", 0},
    ValueCase{"1 <> 1", 0},
    ValueCase{"1 != 2", 1},
    ValueCase{"a and b", 0},
    ValueCase{"A AND B", 0},
    ValueCase{"a or b", 1},
    ValueCase{"b || b", 0},
    ValueCase{"a /\\ a", 1},
    ValueCase{"b \\/ a", 1},
    ValueCase{"a && not b", 1},
    ValueCase{"!b", 1},
    ValueCase{"~a", 0},
    ValueCase{"!(a > b)", 0},
    ValueCase{"!0", 1},
    ValueCase{"grade * 2", 8},
    ValueCase{"-7 % 3", -1},
    ValueCase{"7.9 % 2.1", 1}));

INSTANTIATE_TEST_SUITE_P(Functions, LineParserValues, ::testing::Values(
    ValueCase{"min(3, 1, 2)", 1},
    ValueCase{"max(3, 1; 2)", 3},
    ValueCase{"min(2, sqrt(0 - 1), 1)", kParserMissing}, // a NaN value is missing at once
    ValueCase{"ind(2.5, 3, 2, 2, 1, 0)", 3},
    ValueCase{"ind(0.5, 3, 2, 2, 1, 0)", 0},
    ValueCase{"ind(1.5, 3, 2, 2, 1, 0)", 2},
    ValueCase{"cat(1, 0, 2)", 2},
    ValueCase{"cat(1, 0, 5, a, 2)", 5},
    ValueCase{"if(b, 1, 2)", 2},
    ValueCase{"?(a, 1, 2)", 1},
    ValueCase{"not(b)", 1},
    ValueCase{"!!(a)", 1},
    ValueCase{"~not(a)", 1},
    ValueCase{"floor(-2.5) + ceil(2.1)", 0},
    ValueCase{"abs(0 - 3)", 3},
    ValueCase{"log(exp(2))", 2},
    ValueCase{"log10(100)", 2},
    ValueCase{"sin(0) + cos(0) + tan(0)", 1},
    ValueCase{"asin(0) + acos(1) + atan(0)", 0},
    ValueCase{"sinh(0) + cosh(0) + tanh(0)", 1},
    ValueCase{"dist2d(3, 4)", 5},
    ValueCase{"dist3d(2, 3, 6)", 7},
    ValueCase{"sqrt(0 - 1)", kParserMissing},
    ValueCase{"1 / 0", std::numeric_limits<double>::infinity()},
    ValueCase{"0 / 0", kParserMissing}));

struct ParserErrorCase {
    const char* formula;
    const char* message;
};

std::ostream& operator<<(std::ostream& out, const ParserErrorCase& c)
{
    return out << c.formula;
}

class LineParserErrors : public ::testing::TestWithParam<ParserErrorCase> {};

TEST_P(LineParserErrors, ReportTheFirstErrorAndGiveMissing)
{
    LineParser parser;
    parser.addVariable("x", 1.0, -1.0, false);
    for (int pass = 0; pass < 2; ++pass) { // an erroneous formula is not cached
        std::string error;
        EXPECT_EQ(parser.computeEx(GetParam().formula, &error, kMissing), kMissing);
        EXPECT_EQ(error, GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(Messages, LineParserErrors, ::testing::Values(
    ParserErrorCase{"(1 + 2", "Bad parenthesed expression: \"(1+2\""},
    ParserErrorCase{"1) + (2", "Bad parenthesed expression: \"1)+(2\""},
    ParserErrorCase{"1e5", "Unknown identifier: \"1e5\""},
    ParserErrorCase{"y + 1", "Unknown identifier: \"y\""},
    ParserErrorCase{"2 * -3", "Syntax error in expression: \"2*\""},
    ParserErrorCase{"5 - -3", "Syntax error in expression: \"5-\""},
    ParserErrorCase{"-2 - -3", "Syntax error in expression: \"-2-\""},
    ParserErrorCase{"1e-3", "Unknown identifier: \"1e\""},
    ParserErrorCase{"1 + ", "Syntax error in expression: \"1+\""},
    ParserErrorCase{"!", "Syntax error in expression."},
    ParserErrorCase{"min()", "Syntax error in function \"min\" parameters"},
    ParserErrorCase{"max(1, y)", "Syntax error in function \"max\" parameters \"y\":\n\tUnknown identifier: \"y\""},
    ParserErrorCase{"ind(1, 2, 3)", "Odd number of parameters in function \"ind\""},
    ParserErrorCase{"cat(1, 0)", "Even number of parameters in function \"cat\""},
    ParserErrorCase{"foo(1, 2, 3, 4)", "Unknow function \"foo\" with 1 parameter"},
    ParserErrorCase{"sqrt(1, 2)", "Unknow function \"sqrt\" with 2 parameters"},
    ParserErrorCase{"dist2d(1, 2, 3)", "Unknow function \"dist2d\" with 3 parameters"}));

TEST(LineParser, EmptyFormulaIsAnError)
{
    LineParser parser;
    std::string error;
    EXPECT_EQ(parser.computeEx("", &error, kMissing), 0.0);
    EXPECT_EQ(error, "Empty expression.");
}

TEST(LineParser, VariableHoldingItsMissingValueMakesTheResultMissing)
{
    LineParser parser;
    parser.addVariable("x", -1.0, -1.0, false);
    std::string error;
    EXPECT_EQ(parser.computeEx("x", &error, kMissing), kMissing);
    EXPECT_EQ(parser.computeEx("x * 2 + 1", &error, kMissing), kMissing);
    EXPECT_EQ(parser.computeEx("missing(x)", &error, kMissing), 1.0);
    EXPECT_EQ(parser.computeEx("val(x, 5)", &error, kMissing), 5.0);
    EXPECT_EQ(parser.computeEx("val(x;7)", &error, kMissing), 7.0);
    EXPECT_EQ(parser.computeEx("val(x)", &error, kMissing), 0.0);
    EXPECT_EQ(error, "");
    parser.setValue("x", 3.0, -1.0); // the cached trees see the new value
    EXPECT_EQ(parser.computeEx("x * 2 + 1", &error, kMissing), 7.0);
    EXPECT_EQ(parser.computeEx("missing(x)", &error, kMissing), 0.0);
    EXPECT_EQ(parser.computeEx("val(x, 5)", &error, kMissing), 3.0);
}

TEST(LineParser, NaNVariableGivesTheParsersMissingValue)
{
    LineParser parser;
    parser.addVariable("x", std::numeric_limits<double>::quiet_NaN(), -1.0, false);
    std::string error;
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(parser.computeEx("x", &error, kMissing), kParserMissing);
        EXPECT_EQ(parser.computeEx("x + 1", &error, kMissing), 1.0);
    }
}

TEST(LineParser, RemainderByZeroAndRandOfZeroAreMissing)
{
    LineParser parser;
    parser.addVariable("n", 0.0, -1.0, false);
    std::string error;
    EXPECT_EQ(parser.computeEx("7 % 0", &error, kMissing), kParserMissing);
    EXPECT_EQ(parser.computeEx("7 % 0.4", &error, kMissing), kParserMissing);
    EXPECT_EQ(parser.computeEx("(7 % n) + 1", &error, kMissing), kParserMissing + 1);
    EXPECT_EQ(parser.computeEx("rand(0)", &error, kMissing), kParserMissing);
    EXPECT_EQ(parser.computeEx("rand(n)", &error, kMissing), kParserMissing);
    EXPECT_EQ(parser.computeEx("rand(3, 2)", &error, kMissing), kParserMissing);
    // The smallest integer divided by minus one.
    EXPECT_EQ(parser.computeEx("(0 - 2147483648) % (0 - 1)", &error, kMissing), 0.0);
    EXPECT_EQ(error, "");
}

TEST(LineParser, RandDrawsFromTheProcessGenerator)
{
    LineParser parser;
    std::string error;
    kel::crt::srand(7);
    const int first = kel::crt::rand();
    const int second = kel::crt::rand();
    kel::crt::srand(7);
    EXPECT_EQ(parser.computeEx("rand(1000)", &error, kMissing), first % 1000);
    EXPECT_EQ(parser.computeEx("rand(10, 12)", &error, kMissing), 10 + second % 3);
    for (int i = 0; i < 50; ++i) {
        const double v = parser.computeEx("rand(10, 12)", &error, kMissing);
        EXPECT_TRUE(v == 10 || v == 11 || v == 12) << v;
    }
}

TEST(LineParser, TextVariablesCountTheirBytesAndReadAsNumbers)
{
    LineParser parser;
    parser.addVariable("code", std::string("12.5"), 0.0, false);
    parser.addVariable("empty", std::string(""), 0.0, false);
    parser.addVariable("num", 3.0, -1.0, false);
    std::string error;
    EXPECT_EQ(parser.computeEx("tonum(code)", &error, kMissing), 12.5);
    EXPECT_EQ(parser.computeEx("code", &error, kMissing), 4.0);
    EXPECT_EQ(parser.computeEx("tonum(num)", &error, kMissing), 0.0);
    EXPECT_EQ(parser.computeEx("empty + 1", &error, kMissing), kMissing); // empty text is missing
    parser.setValue("code", std::string("7x"), 0.0);
    EXPECT_EQ(parser.computeEx("tonum(code)", &error, kMissing), 7.0);
}

TEST(LineParser, VariablesAreAddedOnlyUnderValidNames)
{
    LineParser parser;
    EXPECT_TRUE(parser.addVariable("Au", 1.0, -1.0, false));
    EXPECT_TRUE(parser.addVariable("au", 2.0, -1.0, false)); // exists: kept without overwrite
    std::string error;
    EXPECT_EQ(parser.computeEx("AU", &error, kMissing), 1.0);
    EXPECT_TRUE(parser.addVariable("au", 2.0, -1.0, true));
    EXPECT_EQ(parser.computeEx("au", &error, kMissing), 2.0);
    EXPECT_FALSE(parser.addVariable("1x", 1.0, -1.0, false));
    EXPECT_FALSE(parser.addVariable("", 1.0, -1.0, false));
    EXPECT_FALSE(parser.setValue("a-b", 1.0, -1.0));
    EXPECT_TRUE(parser.setValue("unknown", 1.0, -1.0));
    EXPECT_EQ(parser.computeEx("unknown", &error, kMissing), kMissing);
}

TEST(LineParser, FormulaNamingALaterVariableCompilesOnceItExists)
{
    LineParser parser;
    std::string error;
    EXPECT_EQ(parser.computeEx("cu * 2", &error, kMissing), kMissing);
    EXPECT_EQ(error, "Unknown identifier: \"cu\"");
    parser.addVariable("cu", 4.0, -1.0, false);
    EXPECT_EQ(parser.computeEx("cu * 2", &error, kMissing), 8.0);
}

TEST(LineParser, CurrentExpressionUsesTheParsersMissingValue)
{
    LineParser parser;
    parser.addVariable("x", -5.0, -5.0, false);
    parser.setExpression("x + 1", -7.0);
    std::string error = "stale";
    EXPECT_EQ(parser.compute(&error), -7.0);
    EXPECT_EQ(error, "");
    parser.setExpression("sqrt(0 - 1)", -7.0);
    EXPECT_EQ(parser.compute(&error), -7.0);
    parser.clearAll();
    EXPECT_EQ(parser.compute(&error), 0.0);
    EXPECT_EQ(error, "Empty expression.");
}

TEST(LineParser, FullCacheKeepsOnlyTheNewestFormula)
{
    LineParser parser(2);
    parser.addVariable("x", 1.0, -1.0, false);
    std::string error;
    EXPECT_EQ(parser.computeEx("x + 1", &error, kMissing), 2.0);
    EXPECT_EQ(parser.computeEx("x + 2", &error, kMissing), 3.0);
    EXPECT_EQ(parser.computeEx("x + 3", &error, kMissing), 4.0);
    parser.setValue("x", 10.0, -1.0);
    EXPECT_EQ(parser.computeEx("x + 1", &error, kMissing), 11.0);
    EXPECT_EQ(parser.computeEx("x + 3", &error, kMissing), 13.0);
}

TEST(LineParser, NameRules)
{
    EXPECT_TRUE(LineParser::isValidName("_x1"));
    EXPECT_TRUE(LineParser::isValidName("Grade"));
    EXPECT_FALSE(LineParser::isValidName("1x"));
    EXPECT_FALSE(LineParser::isValidName(""));
    EXPECT_FALSE(LineParser::isValidName("a b"));
    EXPECT_EQ(LineParser::normalizeName("1 ab-c"), "__ab_c");
    EXPECT_EQ(LineParser::normalizeName("Au_ppm"), "Au_ppm");
    EXPECT_EQ(LineParser::normalizeName(""), "");
    EXPECT_EQ(LineParser::getNameInside("Au * 2 + cu"), (std::set<std::string>{"au", "cu"}));
    EXPECT_EQ(LineParser::getNameInside("sqrt(2ab) + x_1 and y"),
              (std::set<std::string>{"sqrt", "ab", "x_1", "y"}));
}

} // namespace
