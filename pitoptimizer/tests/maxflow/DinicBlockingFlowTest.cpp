#include "maxflow/DinicBlockingFlow.h"

#include <gtest/gtest.h>

namespace {

MaxFlow::Neighbors entryTo(MaxFlow& solver, int32_t v, int32_t to)
{
    std::vector<MaxFlow::Neighbors> out;
    solver.getNeighbors(v, &out);
    for (const auto& e : out)
        if (e.to == to)
            return e;
    ADD_FAILURE() << "no entry " << v << " -> " << to;
    return {};
}

TEST(DinicBlockingFlow, ParallelArcsAreAugmentedInOnePhase)
{
    DinicBlockingFlow solver;
    int32_t value = 0;
    char text[100] = {};
    solver.setProgressPtr(&value, text);
    solver.addEdge(0, 1, 3);
    solver.addEdge(0, 1, 4);
    EXPECT_EQ(solver.getMaxFlow(0, 1), 7);
    EXPECT_STREQ(text, "Solving 7");
    EXPECT_EQ(value, 100);
}

TEST(DinicBlockingFlow, UnboundedArcCarriesTheFlowExactly)
{
    DinicBlockingFlow solver;
    solver.addEdge(0, 1, 5);
    solver.addEdge(1, 2, MaxFlow::INF);
    EXPECT_EQ(solver.getMaxFlow(0, 2), 5);
    const MaxFlow::Neighbors e = entryTo(solver, 1, 2);
    EXPECT_TRUE(e.forward);
    EXPECT_EQ(e.flow, 5);
    EXPECT_EQ(e.capacity, 999999999999999999LL);
    const MaxFlow::Neighbors back = entryTo(solver, 2, 1);
    EXPECT_FALSE(back.forward);
    EXPECT_EQ(back.flow, -5);
}

TEST(DinicBlockingFlow, SelfLoopNeverCarriesFlow)
{
    DinicBlockingFlow solver;
    solver.addEdge(0, 1, 4);
    solver.addEdge(1, 1, 9);
    solver.addEdge(1, 2, 4);
    EXPECT_EQ(solver.getMaxFlow(0, 2), 4);
    std::vector<MaxFlow::Neighbors> out;
    solver.getNeighbors(1, &out);
    int loops = 0;
    for (const auto& e : out) {
        if (e.to == 1) {
            ++loops;
            EXPECT_EQ(e.flow, 0);
        }
    }
    EXPECT_EQ(loops, 2);
}

// Disjoint source-sink paths of lengths 1 to `paths`: one phase per length.
DinicBlockingFlow pathsOfEveryLength(int32_t paths)
{
    DinicBlockingFlow solver;
    int32_t next = 2; // 0 source, 1 sink
    for (int32_t length = 1; length <= paths; ++length) {
        int32_t from = 0;
        for (int32_t step = 1; step < length; ++step) {
            solver.addEdge(from, next, 1);
            from = next++;
        }
        solver.addEdge(from, 1, 1);
    }
    return solver;
}

TEST(DinicBlockingFlow, ProgressValueCyclesEveryElevenPhases)
{
    struct Case {
        int32_t phases;
        int32_t value;
    };
    for (const Case c : {Case{1, 100}, Case{10, 1000}, Case{11, 0}, Case{12, 100}}) {
        DinicBlockingFlow solver = pathsOfEveryLength(c.phases);
        int32_t value = -1;
        char text[100] = {};
        solver.setProgressPtr(&value, text);
        EXPECT_EQ(solver.getMaxFlow(0, 1), c.phases);
        EXPECT_EQ(value, c.value) << c.phases << " phases";
        EXPECT_EQ(std::string(text), "Solving " + std::to_string(c.phases));
    }
}

TEST(DinicBlockingFlow, RaisedStopFlagEndsTheSolveBetweenPhases)
{
    DinicBlockingFlow solver = pathsOfEveryLength(5);
    int32_t value = 0;
    char text[100] = {};
    bool stop = true;
    solver.setProgressPtr(&value, text, &stop);
    EXPECT_EQ(solver.getMaxFlow(0, 1), 0);
    EXPECT_TRUE(solver.wasStopped());
    stop = false;
    EXPECT_EQ(solver.getMaxFlow(0, 1), 5);
    EXPECT_FALSE(solver.wasStopped());
}

TEST(DinicBlockingFlow, SecondSolveStartsFromTheFlowsLeft)
{
    DinicBlockingFlow solver;
    solver.addEdge(0, 1, 5);
    solver.addEdge(1, 2, 3);
    EXPECT_EQ(solver.getMaxFlow(0, 2), 3);
    EXPECT_EQ(solver.getMaxFlow(0, 2), 0);
    solver.addEdge(1, 3, 9);
    solver.addEdge(3, 2, 9);
    EXPECT_EQ(solver.getMaxFlow(0, 2), 2);
    EXPECT_EQ(entryTo(solver, 1, 2).flow, 3);
    std::vector<int32_t> source, sink;
    EXPECT_EQ(solver.getMinCut(0, 2, &source, &sink), 5);
}

TEST(DinicBlockingFlow, ResizeAndClearKeepTheVertices)
{
    DinicBlockingFlow solver;
    solver.resize(4);
    EXPECT_EQ(solver.getNbVertices(), 5);
    solver.addEdge(0, 2, 1);
    solver.resize(1);
    EXPECT_EQ(solver.getNbVertices(), 5);
    solver.clear();
    EXPECT_EQ(solver.getNbVertices(), 5);
    std::vector<MaxFlow::Neighbors> out;
    solver.getNeighbors(0, &out);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(solver.getMaxFlow(0, 2), 0);
}

TEST(DinicBlockingFlow, CopiesKeepTheirOwnFlows)
{
    DinicBlockingFlow a;
    a.addEdge(0, 1, 6);
    DinicBlockingFlow b = a;
    EXPECT_EQ(a.getMaxFlow(0, 1), 6);
    EXPECT_EQ(entryTo(b, 0, 1).flow, 0);
    EXPECT_EQ(b.getMaxFlow(0, 1), 6);
}

} // namespace
