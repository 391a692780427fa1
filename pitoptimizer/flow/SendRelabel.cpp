#include "flow/SendRelabel.h"

#include "flow/Check.h"
#include "flow/Network.h"

#include <algorithm>

namespace flow {

namespace {

constexpr int32_t kNone = Network::kNone;
constexpr int32_t kInfinite = Network::kInfinite;

// Link-cut trees over the nodes of the network: a node's tree parent is the head of its
// current arc, its cost the residual left on that arc. Costs sit on the nodes of a splay
// tree with a pending addition for the whole subtree below.
class Forest {
public:
    explicit Forest(Network& net) : m_net(net), m_nodes(net.nodes) {}

    // The root of x's tree; afterwards the root is the root of its splay tree and its
    // right subtree holds the path from x up to, not including, the root.
    int32_t root(int32_t x)
    {
        access(x);
        int32_t r = x;
        push(r);
        while (m_nodes[r].left != kNone) {
            r = m_nodes[r].left;
            push(r);
        }
        splay(r);
        return r;
    }

    // After root(): the path below the root.
    int32_t pathBelow(int32_t r) const { return m_nodes[r].right; }

    int32_t pathMin(int32_t r) const
    {
        const int32_t p = pathBelow(r);
        return p == kNone ? kInfinite : m_nodes[p].subtreeMin;
    }

    void addToPath(int32_t r, int32_t d)
    {
        const int32_t p = pathBelow(r);
        if (p == kNone)
            return;
        apply(p, d);
        update(r);
    }

    // A node of x's path (root excluded) whose cost is 0, or none.
    int32_t firstSaturated(int32_t x)
    {
        const int32_t r = root(x);
        int32_t y = pathBelow(r);
        if (y == kNone || m_nodes[y].subtreeMin > 0)
            return kNone;
        for (;;) {
            push(y);
            const int32_t l = m_nodes[y].left;
            if (l != kNone && m_nodes[l].subtreeMin == 0)
                y = l;
            else if (m_nodes[y].cost == 0)
                break;
            else
                y = m_nodes[y].right;
        }
        splay(y);
        return y;
    }

    // Makes y the tree parent of the tree root x, over an arc of residual c.
    void link(int32_t x, int32_t y, int32_t c)
    {
        access(x);
        Network::Node& n = m_nodes[x];
        n.parent = y;
        n.cost = c;
        n.linked = true;
        update(x);
    }

    // Detaches x from its tree parent and writes the residual of its tree arc back.
    void cut(int32_t x)
    {
        access(x);
        Network::Node& n = m_nodes[x];
        if (n.linked) {
            Network::ResidualArc& a = m_net.arcs[n.currentArc];
            const int32_t sent = a.residual - n.cost;
            a.residual = n.cost;
            m_net.arcs[a.pair].residual += sent;
            if (n.left != kNone) {
                m_nodes[n.left].parent = kNone;
                n.left = kNone;
            }
            n.linked = false;
        }
        n.cost = kInfinite;
        update(x);
    }

private:
    bool isSplayRoot(int32_t x) const
    {
        const int32_t p = m_nodes[x].parent;
        return p == kNone || (m_nodes[p].left != x && m_nodes[p].right != x);
    }

    void apply(int32_t x, int32_t d)
    {
        Network::Node& n = m_nodes[x];
        n.cost += d;
        n.subtreeMin += d;
        n.pendingAdd += d;
    }

    void push(int32_t x)
    {
        Network::Node& n = m_nodes[x];
        if (n.pendingAdd != 0) {
            if (n.left != kNone)
                apply(n.left, n.pendingAdd);
            if (n.right != kNone)
                apply(n.right, n.pendingAdd);
            n.pendingAdd = 0;
        }
    }

    void update(int32_t x)
    {
        Network::Node& n = m_nodes[x];
        int32_t m = n.cost;
        if (n.left != kNone)
            m = std::min(m, m_nodes[n.left].subtreeMin);
        if (n.right != kNone)
            m = std::min(m, m_nodes[n.right].subtreeMin);
        n.subtreeMin = m;
    }

    void rotate(int32_t x)
    {
        const int32_t p = m_nodes[x].parent;
        const int32_t g = m_nodes[p].parent;
        const bool pRoot = isSplayRoot(p);
        if (m_nodes[p].left == x) {
            const int32_t b = m_nodes[x].right;
            m_nodes[p].left = b;
            if (b != kNone)
                m_nodes[b].parent = p;
            m_nodes[x].right = p;
        } else {
            const int32_t b = m_nodes[x].left;
            m_nodes[p].right = b;
            if (b != kNone)
                m_nodes[b].parent = p;
            m_nodes[x].left = p;
        }
        m_nodes[p].parent = x;
        m_nodes[x].parent = g;
        if (!pRoot) {
            if (m_nodes[g].left == p)
                m_nodes[g].left = x;
            else
                m_nodes[g].right = x;
        }
        update(p);
        update(x);
    }

    void splay(int32_t x)
    {
        // Pending additions travel down from the splay root first.
        m_path.clear();
        for (int32_t y = x;; y = m_nodes[y].parent) {
            m_path.push_back(y);
            if (isSplayRoot(y))
                break;
        }
        for (auto it = m_path.rbegin(); it != m_path.rend(); ++it)
            push(*it);
        while (!isSplayRoot(x)) {
            const int32_t p = m_nodes[x].parent;
            if (!isSplayRoot(p)) {
                const int32_t g = m_nodes[p].parent;
                const bool zigzig = (m_nodes[g].left == p) == (m_nodes[p].left == x);
                rotate(zigzig ? p : x);
            }
            rotate(x);
        }
    }

    void access(int32_t x)
    {
        int32_t last = kNone;
        for (int32_t y = x; y != kNone; y = m_nodes[y].parent) {
            splay(y);
            m_nodes[y].right = last;
            update(y);
            last = y;
        }
        splay(x);
    }

    Network& m_net;
    std::vector<Network::Node>& m_nodes;
    std::vector<int32_t> m_path;
};

void cutAll(Network& net, Forest& forest)
{
    for (int32_t v = 1; v <= net.n; ++v)
        forest.cut(v);
}

void discharge(Network& net, Forest& forest, int32_t v)
{
    const int32_t end = net.endArc(v);
    for (int32_t a = net.nodes[v].currentArc; a < end; ++a) {
        const Network::ResidualArc& arc = net.arcs[a];
        if (arc.residual <= 0 || net.nodes[arc.head].label >= net.nodes[v].label)
            continue;
        net.nodes[v].currentArc = a;
        forest.link(v, arc.head, arc.residual);
        for (;;) {
            const int32_t r = forest.root(v);
            if (r == v)
                break; // v's own tree arc is saturated: the scan goes on
            const int32_t before = net.nodes[v].excess;
            const int32_t least = forest.pathMin(r);
            const int32_t amount = std::min(least, before);
            net.nodes[v].excess -= amount;
            forest.addToPath(r, -amount);
            if (net.nodes[r].excess == 0)
                net.appendActive(r);
            net.nodes[r].excess += amount;
            for (int32_t y = forest.firstSaturated(v); y != kNone; y = forest.firstSaturated(v))
                forest.cut(y);
            if (least >= before) {
                net.nodes[v].currentArc = a;
                net.appendInactive(v);
                return;
            }
        }
    }
    // Arcs into v stop being admissible once v is relabelled: the nodes hanging on them
    // leave the tree first.
    for (int32_t a = net.firstArc(v); a < end; ++a) {
        const int32_t h = net.arcs[a].head;
        if (net.nodes[h].currentArc == net.arcs[a].pair)
            forest.cut(h);
    }
    net.relabelAndGap(v);
}

} // namespace

bool sendRelabelPreflow(const Problem& problem, Solution& solution)
{
    if (!networkRefusal(problem).empty() || !capacityErrors(problem).empty()) {
        solution.value = 0;
        solution.flows.assign(problem.arcs.size(), 0);
        return false;
    }
    Network net(problem);
    Forest forest(net);
    net.saturateSource();
    cutAll(net, forest);
    net.globalRelabel();
    int32_t counter = net.n;
    while (net.highestActive > 0) {
        const int32_t v = net.activeFirst[net.highestActive];
        if (v == Network::kNone) {
            --net.highestActive;
            continue;
        }
        discharge(net, forest, v);
        if (--counter == 0) {
            cutAll(net, forest);
            net.globalRelabel();
            counter = net.n;
        }
    }
    cutAll(net, forest);
    net.readSolution(solution);
    return true;
}

} // namespace flow
