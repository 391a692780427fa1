#include "flow/Check.h"
#include "flow/FixedMemory.h"

#include "FlowTesting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>

namespace {

using flow_test::problem;

flow::Solution solution(int32_t value, std::vector<int32_t> flows)
{
    flow::Solution s;
    s.value = value;
    s.flows = std::move(flows);
    return s;
}

// Runs a check that must pass: it returns and the process goes on.
void passes(const flow::Problem& p, bool isFlow, const flow::Solution& s)
{
    EXPECT_EXIT(
        {
            flow::checkFlow("in", p, isFlow, s);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "^$");
}

TEST(CapacityCheck, AntiParallelOverflowIsReportedOnceForTheSecondArc)
{
    const flow::Problem p =
        problem(3, 1, 3, {{1, 2, 2000000000}, {2, 1, 200000000}, {2, 3, 5}, {1, 3, 4}});
    EXPECT_EQ(flow::capacityErrors(p),
              std::vector<std::string>{"the total capacity on edge 2 1 is too large for an int"});
}

TEST(CapacityCheck, NodeSumsAreCheckedInNodeOrder)
{
    const flow::Problem p =
        problem(4, 1, 4, {{1, 3, 2000000000}, {2, 3, 2000000000}, {1, 2, 2000000000}, {2, 4, 200000000}});
    EXPECT_EQ(flow::capacityErrors(p),
              (std::vector<std::string>{"the total outgoing capacity at node 1 is too large for an int",
                                        "the total outgoing capacity at node 2 is too large for an int",
                                        "the total incoming capacity at node 3 is too large for an int"}));
    EXPECT_EXIT(flow::checkCapacities("net", p), ::testing::ExitedWithCode(1),
                "net: error: the total outgoing capacity at node 1 is too large for an int\n"
                "net: error: the total outgoing capacity at node 2 is too large for an int\n"
                "net: error: the total incoming capacity at node 3 is too large for an int\n");
}

TEST(FlowCheck, SinkValueMismatch)
{
    const flow::Problem p = problem(3, 1, 3, {{1, 2, 5}, {2, 3, 5}});
    EXPECT_EXIT(flow::checkFlow("in", p, true, solution(5, {4, 4})), ::testing::ExitedWithCode(1),
                "in: error: the flow excess at the sink is 4, but the objective value is 5\n");
}

// A node count beyond the memory of the machine ends the check with a message, and the
// capacity test, which sums only the nodes that arcs touch, still passes.
TEST(FlowCheck, NodeCountBeyondMemoryIsReported)
{
    const flow::Problem p = problem(2147483646, 1, 2147483646, {{1, 2147483646, 5}});
    EXPECT_EXIT(
        {
            FixedMemory::installOneGiB();
            flow::checkFlow("in", p, true, solution(5, {5}));
        },
        ::testing::ExitedWithCode(1), "in: error: checking a network of 2147483646 nodes needs .* MiB of memory");
    EXPECT_TRUE(flow::capacityErrors(p).empty());
}

TEST(FlowCheck, UnsaturatedPathIsAnAugmentingPath)
{
    const flow::Problem p = problem(3, 1, 3, {{1, 2, 5}, {2, 3, 5}});
    EXPECT_EXIT(flow::checkFlow("in", p, true, solution(4, {4, 4})), ::testing::ExitedWithCode(1),
                "^in: error: augmenting path: 1 2 3\n$");
}

TEST(FlowCheck, ExcessIsAnErrorOfAFlowOnly)
{
    const flow::Problem p = problem(3, 1, 3, {{1, 2, 5}, {2, 3, 3}});
    EXPECT_EXIT(flow::checkFlow("in", p, true, solution(3, {5, 3})), ::testing::ExitedWithCode(1),
                "^in: error: the flow excess at node 2 is positive\n$");
    passes(p, false, solution(3, {5, 3}));
    EXPECT_EXIT(flow::checkFlow("in", p, false, solution(3, {2, 3})), ::testing::ExitedWithCode(1),
                "in: error: the flow excess at node 2 is negative\n");
}

TEST(FlowCheck, PreflowExcessMustNotReachTheSink)
{
    // Node 2 keeps 2 but can still send over the arc 2 -> 4.
    const flow::Problem p = problem(4, 1, 3, {{1, 2, 5}, {2, 3, 3}, {2, 4, 4}, {4, 3, 4}});
    EXPECT_EXIT(flow::checkFlow("in", p, false, solution(3, {5, 3, 0, 0})),
                ::testing::ExitedWithCode(1), "in: error: augmenting path: 2 4 3\n");
}

TEST(FlowCheck, CyclesAreReportedForFlowsOnly)
{
    const flow::Problem p =
        problem(5, 1, 5, {{1, 5, 1}, {2, 3, 1}, {3, 4, 1}, {4, 2, 1}, {1, 2, 1}});
    const flow::Solution s = solution(1, {1, 1, 1, 1, 0});
    EXPECT_EXIT(flow::checkFlow("in", p, true, s), ::testing::ExitedWithCode(1),
                "^in: error: flow cycle: 2 3 4 2\n$");
    passes(p, false, s);
}

TEST(FlowCheck, ReadAndVerifyReadsProblemAndSolution)
{
    const std::string text = "p max 3 2\nn 1 s\nn 3 t\na 1 2 5\na 2 3 3\ns 3\nf 1 2 5\nf 2 3 3\n";
    EXPECT_EXIT(
        {
            std::istringstream in(text);
            flow::readAndVerify("in", in, false);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "^$");
    EXPECT_EXIT(
        {
            std::istringstream in(text);
            flow::readAndVerify("in", in, true);
        },
        ::testing::ExitedWithCode(1), "the flow excess at node 2 is positive");
    EXPECT_EXIT(
        {
            std::istringstream in("p max 3 2\nn 1 s\nn 3 t\na 1 2 5\na 2 3 3\ns 3\n");
            flow::readAndVerify("in", in, false);
        },
        ::testing::ExitedWithCode(1), "in:7:1: error: flow assignment 'f' expected before end of file");
}

} // namespace
