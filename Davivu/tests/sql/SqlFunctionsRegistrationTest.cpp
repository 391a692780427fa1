#include "SqlTestSupport.h"

#include <set>
#include <tuple>

namespace {

class SqlFunctionsRegistration : public kel::test::TempDatabase {};

// Every connection gets the 46 scalar and 16 aggregate functions, by name and count.
TEST_F(SqlFunctionsRegistration, EveryConnectionGetsEveryFunction)
{
    using Entry = std::tuple<std::string, int, std::string>;
    const std::set<Entry> expected = {
        {"acos", 1, "s"}, {"asin", 1, "s"}, {"atan", 1, "s"}, {"atn2", 2, "s"},
        {"atan2", 2, "s"}, {"acosh", 1, "s"}, {"asinh", 1, "s"}, {"atanh", 1, "s"},
        {"difference", 2, "s"}, {"degrees", 1, "s"}, {"radians", 1, "s"}, {"cos", 1, "s"},
        {"sin", 1, "s"}, {"tan", 1, "s"}, {"cot", 1, "s"}, {"cosh", 1, "s"}, {"sinh", 1, "s"},
        {"tanh", 1, "s"}, {"coth", 1, "s"}, {"exp", 1, "s"}, {"log", 1, "s"}, {"log10", 1, "s"},
        {"power", 2, "s"}, {"sign", 1, "s"}, {"sqrt", 1, "s"}, {"square", 1, "s"},
        {"ceil", 1, "s"}, {"floor", 1, "s"}, {"round", 1, "s"}, {"pi", 1, "s"},
        {"percentile", 1, "s"}, {"replicate", 2, "s"}, {"charindex", 2, "s"},
        {"charindex", 3, "s"}, {"leftstr", 2, "s"}, {"rightstr", 2, "s"}, {"reverse", 1, "s"},
        {"proper", 1, "s"}, {"padl", 2, "s"}, {"padr", 2, "s"}, {"padc", 2, "s"},
        {"strfilter", 2, "s"}, {"match", 4, "s"}, {"krr_run", -1, "s"}, {"svr_run", -1, "s"},
        {"svc_run", -1, "s"}, {"stdev", 1, "a"}, {"variance", 1, "a"}, {"mode", 1, "a"},
        {"median", 1, "a"}, {"lower_quartile", 1, "a"}, {"upper_quartile", 1, "a"},
        {"compute_percentile", 1, "a"}, {"sumexp", 2, "a"}, {"linear_regress", -1, "a"},
        {"krr_learn", -1, "a"}, {"krr_test", -1, "a"}, {"svr_learn", -1, "a"},
        {"svr_test", -1, "a"}, {"svc_learn", -1, "a"}, {"svc_test", -1, "a"},
        {"simple_descriptors", -1, "a"}};
    ASSERT_EQ(expected.size(), 62u);
    SqlQuery query(*db);
    SqlResult result;
    query("SELECT name, narg, type FROM pragma_function_list", &result);
    std::set<Entry> listed;
    while (!result.empty()) {
        std::string name = result.fetch();
        const int narg = result.fetchInteger();
        listed.emplace(name, narg, result.fetch());
    }
    for (const Entry& e : expected)
        EXPECT_TRUE(listed.count(e)) << std::get<0>(e) << "/" << std::get<1>(e);
}

} // namespace
