#pragma once
#include "maxflow/LargeArray.h"

#include <cstdint>
#include <functional>

// Lowest-label pseudoflow on residual edge arrays (Hochbaum's algorithm), ending with a
// maximum flow in the arrays: the flow they held at the start plus what the solve added.
//
// The arcs of the source and the sink are saturated at once; every other vertex then
// holds an excess (strong) or a deficit or nothing (weak). The vertices form a forest in
// which only roots are unbalanced; a tree is strong when its root's excess is positive.
// The strong tree of lowest label sends its root's excess down its tree path, across a
// residual arc into a weak tree and up to that tree's root, splitting off at an edge that
// cannot carry it all the part that keeps the rest. When no excess can reach a deficit
// along residual arcs the flow into the sink, less the deficits, is a minimum cut's
// capacity; the excesses then flow back to the source and the deficits are cleared
// towards the sink, leaving a maximum flow.
//
// Labels are lower bounds on the residual distance to a vertex short of flow, recomputed
// breadth first now and then, with the gap rule; along every tree path from the root
// they never decrease. The search runs from the terminal whose arcs carry less: from
// the sink it solves the reversed graph.
class Pseudoflow {
public:
    // Edge halves of vertex v: [firstEdge[v], firstEdge[v + 1]); pair[e] is the other half
    // of e's arc, head[e] the vertex e enters. The bit pairOpen of flags[e] is kept set
    // exactly while residual[pair[e]] is positive; the bit forward marks the half that
    // leaves the arc's tail (the other half's residual is the arc's flow).
    struct Arrays {
        int32_t vertices = 0;
        const int64_t* firstEdge = nullptr;
        const int32_t* head = nullptr;
        const uint32_t* pair = nullptr;
        long long* residual = nullptr;
        uint8_t* flags = nullptr;
        uint8_t pairOpen = 0;
        uint8_t forward = 0;
    };
    // Polled between tree steps; true ends the search for the cut (the flow is still
    // made whole).
    using StopCheck = std::function<bool()>;
    // Receives, after each global relabelling, the flow so far that reaches the sink
    // without leaving a vertex short.
    using Progress = std::function<void(long long)>;

    explicit Pseudoflow(const Arrays& arrays);

    // The largest sum of residual capacities that the excesses (or deficits) start from.
    static constexpr long long kExcessLimit = 4000000000000000000LL;
    // False when the source's residual capacities or those into the sink add up to more
    // than kExcessLimit: excesses or deficits could then overflow.
    bool fits(int32_t source, int32_t sink) const;
    // Terminals are distinct vertices below `vertices`. Returns the flow added.
    long long run(int32_t source, int32_t sink, const StopCheck& stop, const Progress& progress);
    // True when the last run was stopped before its minimum cut.
    bool wasStopped() const { return m_stopped; }

private:
    long long sourceSum(int32_t source) const;
    long long sinkSum(int32_t sink) const;
    long long flowOut() const; // net flow leaving the source
    void push(int64_t e, long long amount);

    void saturateTerminals();
    // Pulling (kPull), the solve runs on the reversed graph: the residual capacity of
    // an edge half is that of its pair.
    template <bool kPull>
    void search(const StopCheck& stop, const Progress& progress, long long before);
    template <bool kPull>
    void globalRelabel();
    // Looks for a merger from the tree of root r at its label; relabels what finds none.
    template <bool kPull>
    void processTree(int32_t r);
    // The tree path m_stackNode[0, depth) (root first) and edge e from its last vertex.
    template <bool kPull>
    void merge(int32_t depth, int64_t e);

    void addChild(int32_t parent, int32_t child);
    void removeChild(int32_t child);
    void linkLabel(int32_t v);
    void unlinkLabel(int32_t v);
    void gap(int32_t label);
    void addRoot(int32_t v);
    void removeRoot(int32_t v);

    // Back to a flow: every excess returned to the source, then every deficit cleared
    // towards the sink, cancelling flow along paths and cycles of flow.
    template <bool kDeficit>
    void settle();
    template <bool kDeficit>
    void settleFrom(int32_t x);

    Arrays m_a;
    int32_t m_n = 0;
    int32_t m_source = 0;
    int32_t m_sink = 0;
    int32_t m_frozen = 0; // label of strong vertices without a residual path to a weak one
    maxflow::LargeArray<int32_t> m_parent; // -1 at a root
    maxflow::LargeArray<int64_t> m_parentEdge; // the half from a vertex to its parent
    maxflow::LargeArray<int32_t> m_firstChild, m_nextSibling, m_prevSibling;
    maxflow::LargeArray<long long> m_excess;
    maxflow::LargeArray<int32_t> m_label;
    maxflow::LargeArray<int64_t> m_current;
    // Strong roots below m_frozen by label (doubly linked); m_inBucket marks them.
    maxflow::LargeArray<int32_t> m_bucketFirst, m_bucketNext, m_bucketPrev;
    maxflow::LargeArray<uint8_t> m_inBucket;
    int32_t m_lowest = 0; // lowest label that may hold a strong root
    // Every vertex below m_frozen by label (doubly linked), terminals aside.
    maxflow::LargeArray<int32_t> m_labelFirst, m_labelNext, m_labelPrev;
    int32_t m_topLabel = 0;
    maxflow::LargeArray<int32_t> m_queue;
    // The tree path of processTree: vertices and the next child to look at.
    maxflow::LargeArray<int32_t> m_stackNode, m_stackChild;
    maxflow::LargeArray<int64_t> m_path;
    maxflow::LargeArray<uint8_t> m_onPath;
    long long m_deficit = 0; // the deficits of the weak roots, summed
    long long m_saturatedOut = 0, m_saturatedIn = 0; // what the terminals' arcs took
    long long m_saturated = 0; // that of the terminal the search starts from
    long long m_work = 0;
    long long m_workLimit = 0;
    bool m_stopped = false;
};
