#include "maxflow/PushRelabelFifo.h"

#include "flow/MemoryNeed.h"

#include <algorithm>

void PushRelabelFifo::getNeighbors(int32_t v, std::vector<Neighbors>* out)
{
    out->clear();
    if (v < 0 || static_cast<size_t>(v) >= adjacency.size())
        return;
    out->reserve(adjacency[v].size());
    for (const Edge& e : adjacency[v])
        out->push_back({e.head, e.capacity > 0, e.addedCapacity, e.flow});
    std::sort(out->begin(), out->end());
}

int32_t PushRelabelFifo::getNbVertices()
{
    return vertexCount;
}

void PushRelabelFifo::addEdge(int32_t from, int32_t to, long long capacity)
{
    if (!sizeRefusal.empty())
        return;
    if (from < 0 || to < 0) {
        sizeRefusal = "the arc " + std::to_string(from) + " to " + std::to_string(to) +
                      " names a negative vertex";
        return;
    }
    const int32_t count = std::max({vertexCount, from + 1, to + 1});
    // Per vertex: the edge list, excess, label, active flag and two label counters.
    const double grown = (static_cast<double>(count) - static_cast<double>(adjacency.size())) * 48.0;
    if (grown > 64.0 * 1048576.0) {
        sizeRefusal = flow::memoryRefusal(std::to_string(count) + " vertices", grown);
        if (!sizeRefusal.empty())
            return;
    }
    vertexCount = count;
    if (adjacency.size() < static_cast<size_t>(vertexCount)) {
        adjacency.resize(vertexCount);
        excess.resize(vertexCount, 0);
        label.resize(vertexCount, 0);
        active.resize(vertexCount, 0);
        // Two spare counters: a raised source label lets a label reach 2 x vertexCount.
        labelCount.resize(2 * static_cast<size_t>(vertexCount) + 2, 0);
    }
    // The residual pair; a self-loop's pair lies in one list.
    std::vector<Edge>& out = adjacency[from];
    std::vector<Edge>& in = adjacency[to];
    const int32_t reverse = static_cast<int32_t>(in.size()) + (from == to ? 1 : 0);
    out.push_back({from, to, reverse, capacity, 0, capacity});
    const int32_t forward = static_cast<int32_t>(out.size()) - 1;
    in.push_back({to, from, forward, 0, 0, capacity});
}

void PushRelabelFifo::Enqueue(int32_t v)
{
    if (active[v] == 0 && excess[v] > 0) {
        active[v] = 1;
        fifo.push_back(v);
    }
}

void PushRelabelFifo::Push(Edge& e)
{
    const long long amount = std::min(excess[e.tail], e.capacity - e.flow);
    if (label[e.tail] <= label[e.head] || amount == 0)
        return;
    e.flow += amount;
    adjacency[e.head][e.reverseIndex].flow -= amount;
    excess[e.head] += amount;
    excess[e.tail] -= amount;
    Enqueue(e.head);
}

void PushRelabelFifo::Gap(int32_t k)
{
    for (int32_t v = 0; v < vertexCount; ++v) {
        if (label[v] < k)
            continue;
        --labelCount[label[v]];
        label[v] = std::max(label[v], vertexCount + 1);
        ++labelCount[label[v]];
        Enqueue(v);
    }
}

void PushRelabelFifo::Relabel(int32_t v)
{
    --labelCount[label[v]];
    label[v] = 2 * vertexCount;
    for (const Edge& e : adjacency[v])
        if (e.capacity - e.flow > 0)
            label[v] = std::min(label[v], label[e.head] + 1);
    ++labelCount[label[v]];
    Enqueue(v);
}

void PushRelabelFifo::Discharge(int32_t v)
{
    for (Edge& e : adjacency[v]) {
        if (excess[v] <= 0)
            break;
        Push(e);
    }
    if (excess[v] > 0) {
        if (labelCount[label[v]] == 1)
            Gap(label[v]);
        else
            Relabel(v);
    }
}

long long PushRelabelFifo::getMaxFlow(int32_t source, int32_t sink)
{
    stopped = false;
    const Terminals terminals = checkTerminals(source, sink, vertexCount);
    if (terminals == Terminals::Invalid)
        return -1;
    if (!sizeRefusal.empty()) {
        refusal = sizeRefusal;
        return -1;
    }
    if (terminals == Terminals::Unconnected)
        return 0;
    labelCount[0] = vertexCount - 1;
    labelCount[vertexCount] = 1;
    label[source] = vertexCount;
    active[sink] = 1;
    active[source] = 1;
    for (Edge& e : adjacency[source]) {
        excess[source] += e.capacity;
        Push(e);
    }
    while (!fifo.empty()) {
        const int32_t v = fifo.front();
        fifo.pop_front();
        active[v] = 0;
        Discharge(v);
    }
    long long total = 0;
    for (const Edge& e : adjacency[source])
        total += e.flow;
    return total;
}
