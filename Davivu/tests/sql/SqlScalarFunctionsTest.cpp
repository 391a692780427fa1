#include "SqlTestSupport.h"

#include <cerrno>
#include <cstring>

namespace {

struct Case {
    const char* expression;
    const char* type;  // SQLite's typeof() of the result
    const char* value; // the result as SQLite shows it
};

std::ostream& operator<<(std::ostream& out, const Case& c)
{
    return out << c.expression;
}

class SqlScalarFunctions : public kel::test::TempDatabase,
                           public ::testing::WithParamInterface<Case> {};

TEST_P(SqlScalarFunctions, GiveTheDocumentedResult)
{
    const Case& c = GetParam();
    const std::string e = c.expression;
    SqlQuery query(*db);
    SqlResult result;
    query("SELECT typeof(" + e + "), " + e, &result);
    EXPECT_EQ(result.fetch(), c.type);
    EXPECT_EQ(result.fetch(), c.value);
}

INSTANTIATE_TEST_SUITE_P(Mathematics, SqlScalarFunctions, ::testing::Values(
    Case{"round(2.5)", "integer", "3"},
    Case{"round(-2.5)", "integer", "-3"},
    Case{"round(2.49)", "integer", "2"},
    Case{"round(7)", "integer", "7"},
    Case{"round(2.567, 1)", "real", "2.6"}, // two arguments stay SQLite's own
    Case{"ceil(2.1)", "integer", "3"},
    Case{"ceil(-2.1)", "integer", "-2"},
    Case{"floor(-2.1)", "integer", "-3"},
    Case{"floor(5)", "integer", "5"},
    Case{"sign(-5)", "integer", "-1"},
    Case{"sign(0)", "integer", "0"},
    Case{"sign(9)", "integer", "1"},
    Case{"sign(-0.5)", "real", "-1.0"},
    Case{"sign('abc')", "real", "0.0"},
    Case{"square(3)", "integer", "9"},
    Case{"square(1.5)", "real", "2.25"},
    Case{"pi(0)", "real", "3.14159265358979"},
    Case{"pi(NULL)", "real", "3.14159265358979"},
    Case{"degrees(pi(0))", "real", "180.0"},
    Case{"radians(180) = pi(0)", "integer", "1"},
    Case{"atan2(1, 0) = pi(0) / 2", "integer", "1"},
    Case{"atn2(0, -1) = pi(0)", "integer", "1"},
    Case{"power(2, 10)", "real", "1024.0"},
    Case{"sqrt(16)", "real", "4.0"},
    Case{"log10(1000)", "real", "3.0"},
    Case{"exp(0)", "real", "1.0"},
    Case{"cot(0) > 1e308", "integer", "1"},
    Case{"coth(0) > 1e308", "integer", "1"},
    Case{"cos(0) + sin(0) + tan(0)", "real", "1.0"},
    Case{"cosh(0) - sinh(0) - tanh(0)", "real", "1.0"},
    Case{"acosh(1) + asinh(0) + atanh(0)", "real", "0.0"},
    Case{"acos(1) + asin(0) + atan(0)", "real", "0.0"},
    Case{"cos('x')", "real", "1.0"},
    Case{"sqrt(NULL)", "null", "<NULL>"},
    Case{"power(2, NULL)", "null", "<NULL>"},
    Case{"atan2(NULL, 1)", "null", "<NULL>"},
    Case{"round(NULL)", "null", "<NULL>"},
    Case{"square(NULL)", "null", "<NULL>"},
    Case{"sign(NULL)", "null", "<NULL>"}));

// Integral results beyond the 64-bit range stay reals; halves round away from zero.
INSTANTIATE_TEST_SUITE_P(Rounding, SqlScalarFunctions, ::testing::Values(
    Case{"round(1e19)", "real", "1.0e+19"},
    Case{"round(-1e19)", "real", "-1.0e+19"},
    Case{"ceil(1e19)", "real", "1.0e+19"},
    Case{"floor(-1e19)", "real", "-1.0e+19"},
    Case{"ceil(9223372036854775807.0)", "real", "9.22337203685478e+18"},
    Case{"round(-9223372036854775808.0)", "integer", "-9223372036854775808"},
    Case{"floor(9.2e18)", "integer", "9200000000000000000"},
    Case{"round(0.49999999999999994)", "integer", "0"},
    Case{"round(-0.49999999999999994)", "integer", "0"},
    Case{"round(0.5)", "integer", "1"},
    Case{"round(-0.5)", "integer", "-1"},
    Case{"round(4503599627370497.0)", "integer", "4503599627370497"},
    Case{"ceil(-0.5)", "integer", "0"}));

INSTANTIATE_TEST_SUITE_P(Text, SqlScalarFunctions, ::testing::Values(
    Case{"charindex('b', 'abcb')", "integer", "2"},
    Case{"charindex('b', 'abcb', 3)", "integer", "4"},
    Case{"charindex('', 'abc')", "integer", "0"},
    Case{"charindex('x', 'abc', -4)", "integer", "0"},
    Case{"charindex('cb', 'abcb', -4)", "integer", "3"},
    Case{"charindex('b', '\xC3\xA9\xC3\xA9" "b')", "integer", "3"},
    Case{"charindex(NULL, 'abc')", "null", "<NULL>"},
    Case{"leftstr('h\xC3\xA9llo', 2)", "text", "h\xC3\xA9"},
    Case{"leftstr('abc', -1)", "text", ""},
    Case{"leftstr('abc', 9)", "text", "abc"},
    Case{"rightstr('h\xC3\xA9llo', 4)", "text", "\xC3\xA9llo"},
    Case{"rightstr('abc', 0)", "text", ""},
    Case{"rightstr('abc', -1)", "text", ""},
    Case{"rightstr('abc', 9)", "text", "abc"},
    Case{"rightstr(NULL, 1)", "null", "<NULL>"},
    Case{"reverse('a\xC3\xB1" "b')", "text", "b\xC3\xB1" "a"},
    Case{"reverse(NULL)", "null", "<NULL>"},
    Case{"proper('hELLO wORLD')", "text", "Hello World"},
    Case{"proper('x\ty  z')", "text", "X\tY  Z"},
    Case{"padl('ab', 4)", "text", "  ab"},
    Case{"padr('ab', 4)", "text", "ab  "},
    Case{"padc('ab', 5)", "text", " ab  "},
    Case{"padl('abc', 2)", "text", "abc"},
    Case{"padl('\xC3\xA9', 2)", "text", " \xC3\xA9"},
    Case{"padr(NULL, 3)", "null", "<NULL>"},
    Case{"replicate('ab', 3)", "text", "ababab"},
    Case{"replicate('ab', 0)", "text", ""},
    Case{"replicate(NULL, 3)", "null", "<NULL>"},
    Case{"strfilter('abcabc', 'ca')", "text", "acac"},
    Case{"strfilter('\xC3\xA9t\xC3\xA9', '\xC3\xA9')", "text", "\xC3\xA9\xC3\xA9"},
    Case{"strfilter('abc', NULL)", "null", "<NULL>"},
    Case{"difference('river', 'rover')", "integer", "4"},
    Case{"difference('Robert', 'Rupert')", "integer", "4"},
    Case{"difference('river', 'lake')", "integer", "0"},
    Case{"difference('123', '456')", "integer", "4"},
    Case{"difference('ab', 'ac')", "integer", "3"},
    Case{"difference(NULL, 'a')", "null", "<NULL>"}));

class SqlScalarFunctionErrors : public kel::test::TempDatabase {};

TEST_F(SqlScalarFunctionErrors, MathErrorsCarryTheLibraryText)
{
    const std::string domain = std::strerror(EDOM);
    const std::string range = std::strerror(ERANGE);
    EXPECT_EQ(failure("SELECT acos(2)"), domain);
    EXPECT_EQ(failure("SELECT sqrt(-1)"), domain);
    EXPECT_EQ(failure("SELECT log(0)"), range);
    EXPECT_EQ(failure("SELECT exp(1000)"), range);
    EXPECT_EQ(failure("SELECT power(0, -1)"), range);
}

TEST_F(SqlScalarFunctionErrors, NegativeCountsAreDomainErrors)
{
    for (const char* call : {"replicate('ab', -1)", "padl('ab', -1)", "padr('ab', -1)", "padc('ab', -1)"})
        EXPECT_EQ(failure(std::string("SELECT ") + call), "domain error") << call;
}

TEST_F(SqlScalarFunctionErrors, HugeCountsAreRefusedBeforeAnythingIsBuilt)
{
    EXPECT_EQ(failure("SELECT replicate('ab', 4611686018427387904)"), "out of memory");
    EXPECT_EQ(failure("SELECT padl('ab', 9000000000000000000)"), "out of memory");
}

TEST_F(SqlScalarFunctionErrors, PiTakesExactlyOneArgument)
{
    EXPECT_THROW(value("SELECT pi(1, 2)"), SqlDatabaseBadStatementException);
}

} // namespace
