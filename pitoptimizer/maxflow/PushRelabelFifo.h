#pragma once
#include "maxflow/MaxFlow.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

// Push-relabel with a first-in first-out queue of active vertices, exact label counts
// and the gap heuristic. One object serves one getMaxFlow. Arcs whose vertices would not
// fit in the available memory are refused, and so is the solve that follows (-1), as are
// invalid terminals.
class PushRelabelFifo : public MaxFlow {
public:
    // One half of an arc's residual pair; the paired edge always holds the negated flow.
    struct Edge {
        int32_t tail = 0;
        int32_t head = 0;
        int32_t reverseIndex = 0; // position of the paired edge in the list of head
        long long capacity = 0;   // the arc's capacity on the forward edge, 0 on the reverse
        long long flow = 0;
        long long addedCapacity = 0; // the capacity given to addEdge, on both edges
    };

    PushRelabelFifo() = default;

    void getNeighbors(int32_t v, std::vector<Neighbors>* out) override;
    using MaxFlow::getNeighbors;
    int32_t getNbVertices() override;
    void addEdge(int32_t from, int32_t to, long long capacity) override;
    long long getMaxFlow(int32_t source, int32_t sink) override;

private:
    void Enqueue(int32_t v);
    void Push(Edge& e);
    void Gap(int32_t k);
    void Relabel(int32_t v);
    void Discharge(int32_t v);

    int32_t vertexCount = 0;
    std::vector<std::vector<Edge>> adjacency;
    std::vector<long long> excess;
    std::vector<int32_t> label;
    std::vector<int32_t> active;
    std::vector<int32_t> labelCount;
    std::deque<int32_t> fifo;
    std::string sizeRefusal; // why an arc was refused; empty while the graph fits
};
