#pragma once
#include "maxflow/LargeArray.h"

#include <cstdint>
#include <functional>

// Highest-label push-relabel on residual edge arrays, with global relabelling and the gap
// heuristic. The first stage finds a maximum preflow, the second settles what the first
// left unbalanced, so that the arrays end holding a maximum flow: the flow they held at
// the start plus what the solve added.
//
// It runs from the terminal whose arcs carry less: from the source, the source's arcs are
// saturated and the excesses pushed towards the sink; from the sink, the sink's arcs are
// saturated and the deficits pull their flow from the source (the same algorithm on the
// reversed graph). Pit graphs have fewer blocks of ore feeding the sink than blocks of
// waste fed by the source.
class HighestLabelPreflow {
public:
    // Edge halves of vertex v: [firstEdge[v], firstEdge[v + 1]); pair[e] is the other half
    // of e's arc, head[e] the vertex e enters. The bit pairOpen of flags[e] is kept set
    // exactly while residual[pair[e]] is positive.
    struct Arrays {
        int32_t vertices = 0;
        const int64_t* firstEdge = nullptr;
        const int32_t* head = nullptr;
        const uint32_t* pair = nullptr;
        long long* residual = nullptr;
        uint8_t* flags = nullptr;
        uint8_t pairOpen = 0;
    };
    // Polled between discharges; true stops the first stage (the second still runs).
    using StopCheck = std::function<bool()>;
    // Receives the flow added so far after each global relabelling.
    using Progress = std::function<void(long long)>;

    explicit HighestLabelPreflow(const Arrays& arrays);

    // The largest sum of residual capacities that the excesses may start from.
    static constexpr long long kExcessLimit = 4000000000000000000LL;
    // False when both the source's residual capacities and those into the sink add up to
    // more than kExcessLimit: the sums of excesses could then overflow.
    bool fits(int32_t source, int32_t sink) const;
    // Terminals are distinct vertices below `vertices`. Returns the flow added.
    long long run(int32_t source, int32_t sink, const StopCheck& stop, const Progress& progress);
    // True when the last run was stopped before its maximum preflow.
    bool wasStopped() const { return m_stopped; }

private:
    // The sums of the residual capacities leaving the source and entering the sink,
    // each at most kExcessLimit + 1.
    long long sourceSum(int32_t source) const;
    long long sinkSum(int32_t sink) const;

    // kPull: labels are distances from the target, and unbalanced vertices lack flow
    // (m_excess holds the deficit) that they pull along arcs entering them.
    template <bool kPull>
    void globalRelabel();
    template <bool kPull>
    void discharge(int32_t v);
    template <bool kPull>
    bool drain(const StopCheck& stop, const Progress& progress);
    template <bool kPull>
    long long solve(int32_t source, int32_t sink, const StopCheck& stop, const Progress& progress);
    void gap(int32_t label);
    void push(int64_t e, long long amount);
    void linkLabel(int32_t v, int32_t label);
    void unlinkLabel(int32_t v);
    void activate(int32_t v);

    Arrays m_a;
    int32_t m_n = 0;
    int32_t m_target = 0;  // the terminal the labels measure the distance to (or from)
    int32_t m_blocked = 0; // the other terminal: never labelled, never reached
    maxflow::LargeArray<int32_t> m_label; // m_n: not (or no longer) connected to the target
    maxflow::LargeArray<long long> m_excess;
    maxflow::LargeArray<int64_t> m_current;
    // Active vertices by label (singly linked), every labelled vertex by label (doubly).
    maxflow::LargeArray<int32_t> m_activeFirst, m_activeNext;
    maxflow::LargeArray<int32_t> m_labelFirst, m_labelNext, m_labelPrev;
    maxflow::LargeArray<int32_t> m_queue;
    int32_t m_topActive = -1; // highest label that may hold an active vertex
    int32_t m_topLabel = 0;   // highest label held by a vertex other than the target
    long long m_work = 0;     // since the last global relabelling
    long long m_workLimit = 0;
    bool m_stopped = false;
};
