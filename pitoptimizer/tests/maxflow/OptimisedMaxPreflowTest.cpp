#include "maxflow/OptimisedMaxPreflow.h"

#include <gtest/gtest.h>

namespace {

TEST(OptimisedMaxPreflow, CountsOneVertexBeyondTheLargestNumber)
{
    OptimisedMaxPreflow solver;
    solver.addEdge(0, 5, 1);
    solver.addEdge(2, 3, 1);
    EXPECT_EQ(solver.getNbVertices(), 7);
    std::vector<MaxFlow::Neighbors> out{{1, true, 1, 1}};
    solver.getNeighbors(6, &out);
    EXPECT_TRUE(out.empty());
}

TEST(OptimisedMaxPreflow, BothModesReportAFlowWhoseCutMatches)
{
    for (int32_t mode : {1, 2}) {
        OptimisedMaxPreflow solver(mode);
        solver.addEdge(0, 1, 5);
        solver.addEdge(1, 2, 3);
        ASSERT_EQ(solver.getMaxFlow(0, 2), 3) << mode;
        // The surplus that the preflow left at vertex 1 went back to the source.
        std::vector<MaxFlow::Neighbors> out;
        solver.getNeighbors(1, &out);
        ASSERT_EQ(out.size(), 2u);
        EXPECT_FALSE(out[0].forward);
        EXPECT_EQ(out[0].flow, 3); // arc flows are reported unchanged on both ends
        EXPECT_TRUE(out[1].forward);
        EXPECT_EQ(out[1].flow, 3);
        EXPECT_EQ(solver.difference(1), 0);
        std::vector<int32_t> source, sink;
        EXPECT_EQ(solver.getMinCut(0, 2, &source, &sink), 3);
        EXPECT_EQ(source, (std::vector<int32_t>{0, 1}));
    }
}

TEST(OptimisedMaxPreflow, RefusesGraphsBeyond32Bits)
{
    struct Case {
        const char* what;
        long long first, second;
    };
    for (const Case c : {Case{"capacity", 3000000000LL, 1}, Case{"negative", -4, 1},
                         Case{"incoming sum", 2000000000LL, 2000000000LL}}) {
        OptimisedMaxPreflow solver;
        solver.addEdge(0, 2, c.first);
        solver.addEdge(1, 2, c.second);
        solver.addEdge(0, 1, 7);
        EXPECT_EQ(solver.getMaxFlow(0, 2), -1) << c.what;
        std::vector<MaxFlow::Neighbors> out;
        solver.getNeighbors(2, &out);
        for (const auto& e : out)
            EXPECT_EQ(e.flow, 0) << c.what;
    }
}

} // namespace
