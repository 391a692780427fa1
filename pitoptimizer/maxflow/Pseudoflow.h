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
// A strong tree of lowest label sends its root's excess along its tree path and a
// residual arc into a weak tree, up to that tree's root, splitting off what a saturated
// edge holds back. When no residual arc leads from a strong vertex to a weak one the
// strong vertices are a minimum cut's source side; the excesses then flow back to the
// source and the deficits are cleared towards the sink, leaving a flow.
//
// Labels are lower bounds on the residual distance to a weak vertex, recomputed
// breadth first now and then; along every tree path from the root they never decrease.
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
    // Marks every vertex of a strong tree in m_strong.
    void classify();
    void globalRelabel();
    // True when no residual arc leads from a strong vertex to a weak one.
    bool isCut();
    // Looks for a merger from the tree of root r at its label; relabels what finds none.
    void processTree(int32_t r);
    // The tree path m_stackNode[0, depth) (root first) and edge e from its last vertex.
    void merge(int32_t depth, int64_t e);

    void addChild(int32_t parent, int32_t child);
    void removeChild(int32_t child);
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
    maxflow::LargeArray<uint8_t> m_strong;
    // Strong roots below m_frozen by label (doubly linked); m_inBucket marks them.
    maxflow::LargeArray<int32_t> m_bucketFirst, m_bucketNext, m_bucketPrev;
    maxflow::LargeArray<uint8_t> m_inBucket;
    int32_t m_lowest = 0; // lowest label that may hold a strong root
    maxflow::LargeArray<int32_t> m_queue;
    // The tree path of processTree: vertices and the next child to look at.
    maxflow::LargeArray<int32_t> m_stackNode, m_stackChild;
    maxflow::LargeArray<int64_t> m_path;
    maxflow::LargeArray<uint8_t> m_onPath;
    long long m_deficit = 0; // the deficits of the weak roots, summed
    long long m_saturated = 0; // what the sink's arcs took at the start
    long long m_work = 0;
    long long m_workLimit = 0;
    bool m_stopped = false;
};
