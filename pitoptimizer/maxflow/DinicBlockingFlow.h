#pragma once
#include "maxflow/MaxFlow.h"
#include "maxflow/PushRelabelFifo.h"

#include <cstdint>
#include <vector>

// The solver of the pit: per-vertex lists of paired residual edges with 64-bit
// capacities; each phase builds a breadth-first tree from the source and augments along
// the tree path of every edge that enters the sink.
class DinicBlockingFlow : public MaxFlow {
public:
    using Edge = PushRelabelFifo::Edge;

    DinicBlockingFlow() = default;

    void getNeighbors(int32_t v, std::vector<Neighbors>* out) override;
    using MaxFlow::getNeighbors;
    int32_t getNbVertices() override;
    void addEdge(int32_t from, int32_t to, long long capacity) override;
    // Runs phases until none adds flow, or until the stop flag is raised between two
    // phases (wasStopped() then tells); returns the flow added.
    long long getMaxFlow(int32_t source, int32_t sink) override;
    void resize(int32_t n) override;
    void clear() override;

private:
    long long BlockingFlow(int32_t source, int32_t sink);
    void grow();

    int32_t vertexCount = 0;
    std::vector<std::vector<Edge>> adjacency;
    std::vector<const Edge*> parentEdge;
    std::vector<int32_t> bfsQueue;
};
