#pragma once
#include "flow/Problem.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace flow_test {

inline flow::Problem problem(int32_t nodes, int32_t source, int32_t sink, std::vector<flow::Arc> arcs)
{
    flow::Problem p;
    p.nodeCount = nodes;
    p.source = source;
    p.sink = sink;
    p.arcs = std::move(arcs);
    return p;
}

} // namespace flow_test
