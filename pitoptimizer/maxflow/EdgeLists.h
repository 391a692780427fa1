#pragma once
#include "maxflow/PushRelabelFifo.h"

#include <algorithm>
#include <vector>

// The edge store shared by the edge-list solvers.
namespace edgelists {

using Lists = std::vector<std::vector<PushRelabelFifo::Edge>>;

// Appends the residual pair of the arc from -> to; a self-loop's pair lies in one list.
inline void addPair(Lists& adjacency, int32_t from, int32_t to, long long capacity)
{
    std::vector<PushRelabelFifo::Edge>& out = adjacency[from];
    std::vector<PushRelabelFifo::Edge>& in = adjacency[to];
    const int32_t reverse = static_cast<int32_t>(in.size()) + (from == to ? 1 : 0);
    out.push_back({from, to, reverse, capacity, 0, capacity});
    const int32_t forward = static_cast<int32_t>(out.size()) - 1;
    in.push_back({to, from, forward, 0, 0, capacity});
}

inline void neighbors(const Lists& adjacency, int32_t v, std::vector<MaxFlow::Neighbors>* out)
{
    out->clear();
    if (v < 0 || static_cast<size_t>(v) >= adjacency.size())
        return;
    out->reserve(adjacency[v].size());
    for (const PushRelabelFifo::Edge& e : adjacency[v])
        out->push_back({e.head, e.capacity > 0, e.addedCapacity, e.flow});
    std::sort(out->begin(), out->end());
}

} // namespace edgelists
