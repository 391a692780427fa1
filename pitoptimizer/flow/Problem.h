#pragma once
#include <cstdint>
#include <vector>

namespace flow {

// One arc of a DIMACS network; nodes are numbered from 1.
struct Arc {
    int32_t tail = 0;
    int32_t head = 0;
    int32_t capacity = 0;
};

// A maximum-flow problem: nodes 1 to nodeCount, two terminals and the arcs.
struct Problem {
    int32_t nodeCount = 0;
    int32_t source = 0;
    int32_t sink = 0;
    std::vector<Arc> arcs;
};

} // namespace flow
