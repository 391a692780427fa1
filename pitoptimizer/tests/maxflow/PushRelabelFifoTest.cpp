#include "maxflow/PushRelabelFifo.h"

#include <gtest/gtest.h>

namespace {

TEST(PushRelabelFifo, SurplusFlowsBackToTheSource)
{
    PushRelabelFifo solver;
    solver.addEdge(0, 1, 4);
    solver.addEdge(1, 2, 3);
    EXPECT_EQ(solver.getMaxFlow(0, 2), 3);
    std::vector<MaxFlow::Neighbors> out;
    solver.getNeighbors(1, &out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].flow, -3); // the arc from the source carries 3, not 4
    EXPECT_EQ(out[1].flow, 3);
    std::vector<int32_t> source, sink;
    EXPECT_EQ(solver.getMinCut(0, 2, &source, &sink), 3);
}

TEST(PushRelabelFifo, CapacitiesBeyond32BitsAreExact)
{
    PushRelabelFifo solver;
    solver.addEdge(0, 1, 5000000000LL);
    solver.addEdge(1, 2, 4000000001LL);
    solver.addEdge(2, 3, 7000000000LL);
    EXPECT_EQ(solver.getMaxFlow(0, 3), 4000000001LL);
}

TEST(PushRelabelFifo, StrandedVertexTriggersTheGap)
{
    // Vertex 1 receives more than it can pass on and is alone at its label when it has to
    // rise: the gap lifts it, and its surplus returns to the source.
    PushRelabelFifo solver;
    solver.addEdge(0, 1, 10);
    solver.addEdge(0, 2, 2);
    solver.addEdge(1, 3, 1);
    solver.addEdge(2, 3, 5);
    EXPECT_EQ(solver.getMaxFlow(0, 3), 3);
    std::vector<int32_t> source, sink;
    EXPECT_EQ(solver.getMinCut(0, 3, &source, &sink), 3);
    EXPECT_EQ(source, (std::vector<int32_t>{0, 1}));
}

} // namespace
