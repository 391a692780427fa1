#pragma once
#include "maxflow/LargeArray.h"
#include "maxflow/MaxFlow.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The solver of the pit. Each phase labels the vertices by their residual distance to
// the sink (breadth first, stopping at the source's distance) and then saturates a
// blocking flow of shortest paths from the source (depth first with current arcs). Flows
// and capacities are 64-bit, so scaled block values and INF arcs are exact.
//
// Arcs are appended as they come and gathered into compact per-vertex arrays when the
// graph is next read; lists keep the order in which arcs reached each vertex. Arcs may
// be added after a solve: the next solve starts from the flows the last one left. Edge
// halves are numbered in 32 bits: a graph holds fewer than 2^31 arcs.
class DinicBlockingFlow : public MaxFlow {
public:
    DinicBlockingFlow() = default;

    void getNeighbors(int32_t v, std::vector<Neighbors>* out) override;
    using MaxFlow::getNeighbors;
    int32_t getNbVertices() override;
    void addEdge(int32_t from, int32_t to, long long capacity) override;
    // Runs phases until no path is left, or until the stop flag is raised between two
    // phases (wasStopped() then tells); returns the flow added. A graph whose arrays do
    // not fit in the available memory, or invalid terminals, are refused: -1.
    long long getMaxFlow(int32_t source, int32_t sink) override;
    // The same maximum flow by highest-label push-relabel (HighestLabelPreflow) on the
    // same edge arrays: the same value and minimum cut, faster on pit graphs; starts
    // from the flows left, like getMaxFlow. Polls the stop flag between
    // discharges; a stopped solve still leaves a valid flow. When the source's capacities
    // add up to more than the excesses hold, the phases solve instead.
    long long getMaxFlowByLabels(int32_t source, int32_t sink);
    // The same maximum flow by lowest-label pseudoflow (Pseudoflow) on the same edge
    // arrays, fastest on pit graphs; starts from the flows left and polls the stop flag
    // like getMaxFlowByLabels. When the source's or the sink's capacities add up to more
    // than the excesses hold, the phases solve instead.
    long long getMaxFlowByPseudoflow(int32_t source, int32_t sink);
    // The minimum cut of getMinCut read straight from the edge arrays: sets (*sourceSide)[v]
    // to 1 for the vertices of the source side and 0 for the others (one entry per
    // vertex) and returns the flow across the cut. After a refused solve the vector is
    // left empty and the result is 0.
    long long markSourceSide(int32_t source, int32_t sink, std::vector<uint8_t>* sourceSide);
    void resize(int32_t n) override;
    void clear() override;

    bool hasArcs() const { return !pending.empty() || !head.empty(); }

    // Writes generated arcs straight into the edge arrays. A generator adds its arcs
    // twice through add, the same arcs in the same order: the first round counts them, the
    // second writes them in place.
    class Loader {
    public:
        void add(int32_t from, int32_t to, long long capacity)
        {
            if (!m_head) {
                ++m_first[from + 1];
                ++m_first[to + 1];
                return;
            }
            const int64_t a = m_next[from]++;
            const int64_t b = m_next[to]++;
            // Counts given beforehand may be wrong: never write past a vertex's list.
            if (a >= m_first[from + 1] || b >= m_first[to + 1]) {
                m_overflow = true;
                return;
            }
            m_head[a] = to;
            m_pair[a] = static_cast<uint32_t>(b);
            m_residual[a] = capacity;
            m_flags[a] = kForward;
            m_head[b] = from;
            m_pair[b] = static_cast<uint32_t>(a);
            m_residual[b] = 0;
            m_flags[b] = capacity > 0 ? kPairOpen : 0;
        }

    private:
        friend class DinicBlockingFlow;
        int64_t* m_first = nullptr;
        int64_t* m_next = nullptr;
        int32_t* m_head = nullptr; // null while counting
        uint32_t* m_pair = nullptr;
        long long* m_residual = nullptr;
        uint8_t* m_flags = nullptr;
        bool m_overflow = false;
    };
    // Replaces every arc by those that generate adds to the loader (vertices 0 to
    // vertices - 1, as after resize(vertices - 1)). generate returns false in the first
    // round to give up; the graph is then empty. False when given up, or when the arrays
    // would not fit in memory (refused: refusalText says why). With halves (one count per
    // vertex: the arcs that start or end there) generate runs once, writing; it may give
    // up in that round too, and arcs that do not match the counts are refused.
    bool load(int32_t vertices, const std::function<bool(Loader&)>& generate,
              const int64_t* halves = nullptr);

private:
    // The edge arrays are filled at once and read scattered during a solve.
    template <class T>
    using Array = maxflow::LargeArray<T>;

    // Flag bits of an edge half.
    static constexpr uint8_t kPairOpen = 1; // the paired half has residual capacity
    static constexpr uint8_t kForward = 2;  // the half that leaves the arc's tail

    // False (and the refusal set) when the arrays would not fit in memory.
    bool compile();
    // Clears the stop mark and checks the terminals and the graph: -1 refused, 0 nothing
    // to solve (a terminal without arcs), 1 ready.
    int32_t startSolve(int32_t source, int32_t sink);
    bool label(int32_t source, int32_t sink);
    long long BlockingFlow(int32_t source, int32_t sink);

    int32_t vertexCount = 0;
    std::string sizeRefusal; // why compile refused the graph; empty while it fits
    // Arcs added since the graph was last gathered, in chunks that never move.
    struct PendingArc {
        int32_t from;
        int32_t to;
        long long capacity;
    };
    std::vector<std::vector<PendingArc>> pending;
    // Edge halves of vertex v: [firstEdge[v], firstEdge[v + 1]).
    Array<int64_t> firstEdge;
    Array<int32_t> head;
    Array<uint32_t> pair;
    Array<long long> residual;
    Array<uint8_t> flags;
    // Per phase: distance to the sink (-1 unknown or dead end), queue, current edges.
    std::vector<int32_t> distance;
    std::vector<int32_t> queue;
    std::vector<int64_t> currentEdge;
    std::vector<int64_t> path;
};
