#include "flow/Network.h"

#include "flow/MemoryNeed.h"

#include <algorithm>
#include <tuple>

namespace flow {

std::string networkRefusal(const Problem& p)
{
    const int32_t n = p.nodeCount;
    if (n < 2 || p.source < 1 || p.source > n || p.sink < 1 || p.sink > n)
        return "the terminals " + std::to_string(p.source) + " and " + std::to_string(p.sink) +
               " are not both nodes of a network of " + std::to_string(n) + " nodes";
    if (p.source == p.sink)
        return "the source and the sink are the same node " + std::to_string(p.source);
    // Per node: its record and four bucket heads; per problem arc: two residual arcs, two
    // sort entries while building and the arc's index.
    const double bytes = (static_cast<double>(n) + 1.0) * (sizeof(Network::Node) + 16.0) +
                         static_cast<double>(p.arcs.size()) *
                             (2.0 * sizeof(Network::ResidualArc) + 2.0 * 16.0 + 4.0);
    if (bytes <= 64.0 * 1048576.0)
        return std::string();
    return memoryRefusal("a network of " + std::to_string(n) + " nodes and " +
                             std::to_string(p.arcs.size()) + " arcs",
                         bytes);
}

Network::Network(const Problem& p) : problem(p), n(p.nodeCount)
{
    nodes.assign(static_cast<size_t>(n) + 1, Node{});

    // Every ordered pair joined by an arc in either direction, with the capacity of the
    // problem arc from tail to head (0 when there is none; a later duplicate replaces).
    struct Entry {
        int32_t tail, head, capacity, arc; // arc: problem arc index, or -1
    };
    std::vector<Entry> entries;
    entries.reserve(p.arcs.size() * 2);
    for (size_t i = 0; i < p.arcs.size(); ++i) {
        const Arc& a = p.arcs[i];
        entries.push_back({a.tail, a.head, a.capacity, static_cast<int32_t>(i)});
        entries.push_back({a.head, a.tail, 0, -1});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& x, const Entry& y) {
        return std::tie(x.tail, x.head) < std::tie(y.tail, y.head);
    });

    arcOf.assign(p.arcs.size(), 0);
    arcs.reserve(entries.size());
    for (size_t i = 0; i < entries.size();) {
        size_t j = i;
        ResidualArc r;
        r.head = entries[i].head;
        const int32_t index = static_cast<int32_t>(arcs.size());
        for (; j < entries.size() && entries[j].tail == entries[i].tail &&
               entries[j].head == entries[i].head;
             ++j) {
            if (entries[j].arc >= 0) {
                r.residual = entries[j].capacity;
                arcOf[entries[j].arc] = index;
            }
        }
        arcs.push_back(r);
        nodes[entries[i].tail].arcEnd = index + 1;
        i = j;
    }
    // Nodes without arcs end where the previous node ends.
    for (int32_t v = 1; v <= n; ++v)
        nodes[v].arcEnd = std::max(nodes[v].arcEnd, nodes[v - 1].arcEnd);

    // Pairs: the arc (head, tail) lies in the range of head, found by binary search.
    for (int32_t v = 1; v <= n; ++v) {
        for (int32_t a = firstArc(v); a < endArc(v); ++a) {
            const int32_t h = arcs[a].head;
            auto begin = arcs.begin() + firstArc(h), end = arcs.begin() + endArc(h);
            auto it = std::lower_bound(begin, end, v, [](const ResidualArc& r, int32_t x) {
                return r.head < x;
            });
            arcs[a].pair = static_cast<int32_t>(it - arcs.begin());
        }
    }
    for (int32_t v = 1; v <= n; ++v)
        nodes[v].currentArc = firstArc(v);

    activeFirst.assign(static_cast<size_t>(n) + 1, kNone);
    activeLast = activeFirst;
    inactiveFirst = activeFirst;
    inactiveLast = activeFirst;
}

void Network::remove(int32_t v)
{
    Node& x = nodes[v];
    if (x.list == 0)
        return;
    std::vector<int32_t>& first = x.list == 1 ? activeFirst : inactiveFirst;
    std::vector<int32_t>& last = x.list == 1 ? activeLast : inactiveLast;
    const int32_t k = x.bucket;
    if (x.prev != kNone)
        nodes[x.prev].next = x.next;
    else
        first[k] = x.next;
    if (x.next != kNone)
        nodes[x.next].prev = x.prev;
    else
        last[k] = x.prev;
    x.next = x.prev = kNone;
    x.list = 0;
}

void Network::raiseMarks(int32_t label)
{
    if (label != n && label > highestActive) {
        highestActive = label;
        if (label > highestLabel)
            highestLabel = label;
    }
}

void Network::appendActive(int32_t v)
{
    remove(v);
    Node& x = nodes[v];
    const int32_t k = x.label;
    x.prev = activeLast[k];
    x.next = kNone;
    if (activeLast[k] != kNone)
        nodes[activeLast[k]].next = v;
    else
        activeFirst[k] = v;
    activeLast[k] = v;
    x.list = 1;
    x.bucket = k;
    raiseMarks(k);
}

void Network::appendInactive(int32_t v)
{
    remove(v);
    Node& x = nodes[v];
    const int32_t k = x.label;
    x.prev = inactiveLast[k];
    x.next = kNone;
    if (inactiveLast[k] != kNone)
        nodes[inactiveLast[k]].next = v;
    else
        inactiveFirst[k] = v;
    inactiveLast[k] = v;
    x.list = 2;
    x.bucket = k;
}

void Network::saturateSource()
{
    const int32_t s = problem.source;
    for (int32_t a = firstArc(s); a < endArc(s); ++a) {
        ResidualArc& r = arcs[a];
        nodes[r.head].excess += r.residual;
        arcs[r.pair].residual += r.residual;
        r.residual = 0;
    }
}

void Network::globalRelabel()
{
    for (int32_t k = 0; k <= n; ++k)
        while (activeFirst[k] != kNone)
            remove(activeFirst[k]);
    for (int32_t v = 1; v <= n; ++v) {
        remove(v);
        nodes[v].currentArc = firstArc(v);
        nodes[v].label = n;
    }
    const int32_t t = problem.sink;
    nodes[t].label = 0;
    appendActive(t);
    highestActive = 0;
    for (int32_t k = 0; k < n && activeFirst[k] != kNone; ++k) {
        for (int32_t x = activeFirst[k]; x != kNone;) {
            const int32_t following = nodes[x].next;
            if (nodes[x].excess == 0)
                appendInactive(x);
            for (int32_t a = firstArc(x); a < endArc(x); ++a) {
                const int32_t y = arcs[a].head;
                if (arcs[arcs[a].pair].residual > 0 && nodes[y].label == n) {
                    nodes[y].label = k + 1;
                    appendActive(y);
                }
            }
            x = following;
        }
    }
}

void Network::relabelAndGap(int32_t v)
{
    Node& x = nodes[v];
    const int32_t old = x.label;
    x.currentArc = firstArc(v);
    int32_t smallest = n - 1;
    for (int32_t a = firstArc(v); a < endArc(v); ++a)
        if (arcs[a].residual > 0)
            smallest = std::min(smallest, nodes[arcs[a].head].label);
    remove(v);
    x.label = smallest + 1;
    appendActive(v);
    if (activeFirst[old] == kNone && inactiveFirst[old] == kNone) {
        for (int32_t k = old + 1; k <= highestLabel; ++k)
            for (int32_t y = inactiveFirst[k]; y != kNone; y = nodes[y].next)
                nodes[y].label = n;
        highestLabel = old - 1;
    }
}

void Network::readSolution(Solution& solution) const
{
    solution.value = nodes[problem.sink].excess;
    solution.flows.assign(problem.arcs.size(), 0);
    for (size_t i = 0; i < problem.arcs.size(); ++i) {
        const int32_t f = problem.arcs[i].capacity - arcs[arcOf[i]].residual;
        solution.flows[i] = f > 0 ? f : 0;
    }
}

} // namespace flow
