#pragma once
#include "flow/Problem.h"
#include "flow/Solution.h"

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace flow {

// The residual network shared by the two preflow solvers: one residual arc per ordered
// node pair joined by some problem arc, grouped by tail, heads ascending; bucket lists of
// active and inactive nodes per label; the link-cut tree fields used by send-relabel.
class Network {
public:
    static constexpr int32_t kNone = -1;
    static constexpr int32_t kInfinite = INT_MAX;

    struct Node {
        int32_t next = kNone;   // bucket list links
        int32_t prev = kNone;
        int8_t list = 0;        // 0 none, 1 active, 2 inactive
        int32_t bucket = 0;     // label of the list the node is filed in
        int32_t arcEnd = 0;     // arcs of v: [arcEnd of v - 1, arcEnd of v)
        int32_t currentArc = 0;
        int32_t label = 0;
        int32_t excess = 0;
        // Dynamic tree: splay links, the tree arc cost, the smallest cost of the splay
        // subtree and a pending addition for it.
        int32_t parent = kNone; // splay parent, or path parent when this is a splay root
        int32_t left = kNone;
        int32_t right = kNone;
        int32_t cost = kInfinite;
        int32_t subtreeMin = kInfinite;
        int32_t pendingAdd = 0;
        bool linked = false;    // has a tree parent
    };

    struct ResidualArc {
        int32_t head = 0;
        int32_t pair = 0;
        int32_t residual = 0;
    };

    explicit Network(const Problem& problem);

    const Problem& problem;
    int32_t n = 0; // nodes 1 to n
    std::vector<Node> nodes;
    std::vector<ResidualArc> arcs;
    std::vector<int32_t> arcOf; // residual arc of every problem arc
    std::vector<int32_t> activeFirst, activeLast, inactiveFirst, inactiveLast;
    int32_t highestActive = 0;
    int32_t highestLabel = 0;

    int32_t firstArc(int32_t v) const { return v > 0 ? nodes[v - 1].arcEnd : 0; }
    int32_t endArc(int32_t v) const { return nodes[v].arcEnd; }

    void remove(int32_t v);
    void appendActive(int32_t v);   // raises the marks
    void appendInactive(int32_t v);
    void raiseMarks(int32_t label);
    // Saturates the arcs leaving the source.
    void saturateSource();
    // Labels every node by its distance to the sink in the residual graph.
    void globalRelabel();
    // Relabel of v (the scan found no admissible arc), then the gap heuristic.
    void relabelAndGap(int32_t v);
    void readSolution(Solution& solution) const;
};

// Empty when the residual network of problem fits in the available memory and its
// terminals are nodes of it; otherwise the message that refuses the solve.
std::string networkRefusal(const Problem& problem);

} // namespace flow
