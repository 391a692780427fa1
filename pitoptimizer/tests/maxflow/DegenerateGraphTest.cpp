// DIMACS files that the reader accepts but that stretch the solvers: terminals without
// arcs, isolated nodes, node numbers near the 32-bit limit, a single arc, zero capacities.
// Every solver gives the flow the file allows, or refuses with a reason; none may crash.
#include "flow/Problem.h"
#include "flow/PushRelabel.h"
#include "flow/SendRelabel.h"
#include "flow/Solution.h"
#include "flow/FixedMemory.h"
#include "maxflow/DinicBlockingFlow.h"
#include "maxflow/TestMaxFlow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

struct DegenerateCase {
    const char* name;
    const char* text;
    long long flow;    // the maximum flow, when the solver can hold the graph
    bool tooLarge;     // needs more than a machine of one gibibyte: must be refused
};

const DegenerateCase kCases[] = {
    {"terminals_without_arcs", "p max 10 1\nn 9 s\nn 10 t\na 1 2 5\n", 0, false},
    {"source_without_arcs", "p max 10 2\nn 9 s\nn 2 t\na 1 2 5\na 3 1 4\n", 0, false},
    {"isolated_nodes", "p max 6 2\nn 1 s\nn 6 t\na 1 3 4\na 3 6 2\n", 2, false},
    {"isolated_nodes_around_terminals", "p max 5 3\nn 2 s\nn 4 t\na 2 3 9\na 3 4 6\na 4 2 1\n", 6,
     false},
    {"sink_last_of_2e9_without_arc", "p max 2000000000 1\nn 1 s\nn 2000000000 t\na 1 2 5\n", 0,
     false},
    {"sink_last_of_2e9_with_arc",
     "p max 2000000000 2\nn 1 s\nn 2000000000 t\na 1 2 5\na 2 2000000000 3\n", 3, true},
    {"node_count_too_large",
     "p max 2147483646 2\nn 1 s\nn 2147483646 t\na 1 2147483645 5\na 2147483645 2147483646 4\n", 4,
     true},
    {"node_count_too_large_arcs_low", "p max 2147483646 2\nn 1 s\nn 2 t\na 1 2 7\na 2 3 1\n", 7,
     false},
    {"single_arc", "p max 2 1\nn 1 s\nn 2 t\na 1 2 7\n", 7, false},
    {"single_arc_into_the_source", "p max 2 1\nn 1 s\nn 2 t\na 2 1 7\n", 0, false},
    {"all_zero_capacities", "p max 4 4\nn 1 s\nn 4 t\na 1 2 0\na 2 4 0\na 1 3 0\na 3 4 0\n", 0,
     false},
    {"no_arcs", "p max 3 0\nn 1 s\nn 3 t\n", 0, false},
};

class DegenerateGraph : public ::testing::TestWithParam<DegenerateCase> {
protected:
    void SetUp() override
    {
        FixedMemory::installOneGiB();
        dir = std::filesystem::temp_directory_path() / "degenerate_graph_test";
        std::filesystem::create_directories(dir);
        path = (dir / (std::string(GetParam().name) + ".max")).string();
        std::ofstream(path, std::ios::binary) << GetParam().text;
    }
    void TearDown() override
    {
        kel::setMemoryStatusProvider(nullptr);
        std::filesystem::remove(path);
    }

    // The solvers that work in a DinicBlockingFlow's arrays: highest labels or pseudoflow.
    void expectInPlaceSolve(bool pseudo);

    std::filesystem::path dir;
    std::string path;
};

TEST_P(DegenerateGraph, EverySolverGivesTheFlowOrRefuses)
{
    const DegenerateCase& c = GetParam();
    for (int32_t code = 1; code <= 4; ++code) {
        SCOPED_TRACE("code " + std::to_string(code));
        std::unique_ptr<MaxFlow> solver = TestMaxFlow::getAlgorithm(code);
        int32_t source = -1, sink = -1, nodes = 0;
        std::string error;
        ASSERT_TRUE(solver->loadDimacsOrDie(path, &source, &sink, &nodes, &error)) << error;
        const long long value = solver->getMaxFlow(source, sink);
        std::vector<int32_t> sourceSide, sinkSide;
        const long long cut = solver->getMinCut(source, sink, &sourceSide, &sinkSide);
        if (c.tooLarge) {
            EXPECT_TRUE(solver->wasRefused());
            EXPECT_EQ(value, -1);
            EXPECT_NE(solver->refusalText().find("memory"), std::string::npos)
                << solver->refusalText();
            EXPECT_EQ(cut, 0);
            EXPECT_TRUE(sourceSide.empty());
            EXPECT_TRUE(sinkSide.empty());
            continue;
        }
        EXPECT_FALSE(solver->wasRefused()) << solver->refusalText();
        EXPECT_EQ(value, c.flow);
        EXPECT_EQ(cut, c.flow);
        // The sides split the vertices the solver holds; the sink is never on the source side.
        EXPECT_EQ(sourceSide.size() + sinkSide.size(),
                  static_cast<size_t>(solver->getNbVertices()));
        for (int32_t v : sourceSide)
            EXPECT_NE(v, sink);
    }
}

TEST_P(DegenerateGraph, HighestLabelsGiveTheFlowOrRefuse)
{
    expectInPlaceSolve(false);
}

TEST_P(DegenerateGraph, PseudoflowGivesTheFlowOrRefuses)
{
    expectInPlaceSolve(true);
}

void DegenerateGraph::expectInPlaceSolve(bool pseudo)
{
    const DegenerateCase& c = GetParam();
    DinicBlockingFlow solver;
    int32_t source = -1, sink = -1, nodes = 0;
    std::string error;
    ASSERT_TRUE(solver.loadDimacsOrDie(path, &source, &sink, &nodes, &error)) << error;
    const long long value = pseudo ? solver.getMaxFlowByPseudoflow(source, sink)
                                   : solver.getMaxFlowByLabels(source, sink);
    std::vector<uint8_t> sourceSide;
    const long long cut = solver.markSourceSide(source, sink, &sourceSide);
    if (c.tooLarge) {
        EXPECT_TRUE(solver.wasRefused());
        EXPECT_EQ(value, -1);
        EXPECT_EQ(cut, 0);
        EXPECT_TRUE(sourceSide.empty());
        return;
    }
    EXPECT_FALSE(solver.wasRefused()) << solver.refusalText();
    EXPECT_EQ(value, c.flow);
    EXPECT_EQ(cut, c.flow);
    EXPECT_EQ(sourceSide.size(), static_cast<size_t>(solver.getNbVertices()));
    if (sink >= 0 && static_cast<size_t>(sink) < sourceSide.size()) {
        EXPECT_EQ(sourceSide[sink], 0);
    }
}

TEST_P(DegenerateGraph, HarnessReportsEachSolversStatus)
{
    const DegenerateCase& c = GetParam();
    TestMaxFlow harness;
    std::ostringstream report;
    std::vector<TestMaxFlow::Runtime> runtimes;
    EXPECT_EQ(harness.runAlgos(path, {1, 2, 3, 4}, &report, &runtimes), c.tooLarge);
    ASSERT_EQ(runtimes.size(), 4u);
    for (int32_t code = 1; code <= 4; ++code) {
        const TestMaxFlow::Runtime& r = runtimes[code - 1];
        EXPECT_EQ(r.algorithm, code);
        EXPECT_EQ(r.refused, c.tooLarge ? 1 : 0);
        EXPECT_EQ(r.runs, c.tooLarge ? 0 : 1);
        EXPECT_EQ(r.errors, 0);
        const std::string line = std::to_string(code) + (c.tooLarge ? " : (REFUSED) " : " : (");
        EXPECT_NE(report.str().find(line), std::string::npos) << report.str();
    }
}

INSTANTIATE_TEST_SUITE_P(Files, DegenerateGraph, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The flow layer's own solvers, as the "pr" and "sr" commands call them.
TEST(DegenerateNetwork, PreflowSolversRefuseWhatTheyCannotHold)
{
    FixedMemory::installOneGiB();
    struct Case {
        const char* what;
        flow::Problem problem;
        bool solvable;
        int32_t value;
    };
    const Case cases[] = {
        {"node count beyond memory", {2147483646, 1, 2147483646, {{1, 2147483646, 5}}}, false, 0},
        {"sink outside the nodes", {3, 1, 4, {{1, 2, 5}}}, false, 0},
        {"source equal to sink", {3, 2, 2, {{1, 2, 5}}}, false, 0},
        {"isolated nodes", {6, 1, 6, {{1, 3, 4}, {3, 6, 2}}}, true, 2},
    };
    for (const Case& c : cases) {
        for (auto solve : {flow::pushRelabelPreflow, flow::sendRelabelPreflow}) {
            flow::Solution solution;
            solution.value = 99;
            EXPECT_EQ(solve(c.problem, solution), c.solvable) << c.what;
            EXPECT_EQ(solution.value, c.value) << c.what;
            EXPECT_EQ(solution.flows.size(), c.problem.arcs.size()) << c.what;
        }
    }
    kel::setMemoryStatusProvider(nullptr);
}

} // namespace
