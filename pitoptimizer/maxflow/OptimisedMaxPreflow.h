#pragma once
#include "flow/Problem.h"
#include "flow/Solution.h"
#include "maxflow/MaxFlow.h"

#include <cstdint>
#include <map>
#include <vector>

// The preflow solvers of the flow layer behind the MaxFlow interface: mode 1 runs the
// highest-label push-relabel, any other mode send-relabel with dynamic trees. Vertex v is
// node v + 1 of the flow layer, whose arithmetic is 32-bit: a graph with a capacity
// outside 0 to 2147483647, or whose capacity sums do not fit in 32 bits, is refused
// before solving (getMaxFlow returns -1, every flow reads 0 and refusalText() says why),
// as are networks beyond the available memory and invalid terminals. A terminal that no
// arc touches gives the flow 0. The preflow found is turned into a
// flow of the same value, so that the minimum cut can be read from it.
class OptimisedMaxPreflow : public MaxFlow {
public:
    explicit OptimisedMaxPreflow(int32_t mode = 1);

    void getNeighbors(int32_t v, std::vector<Neighbors>* out) override;
    using MaxFlow::getNeighbors;
    int32_t getNbVertices() override;
    void addEdge(int32_t from, int32_t to, long long capacity) override;
    long long getMaxFlow(int32_t source, int32_t sink) override;

private:
    void returnExcess();

    int32_t mode = 1;
    int32_t vertexBound = 0;
    std::map<int32_t, std::vector<int32_t>> incidence;
    flow::Problem problem;
    flow::Solution solution;
    bool capacityOutOfRange = false;
};
