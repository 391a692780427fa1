#include "maxflow/OptimisedMaxPreflow.h"

#include "flow/Check.h"
#include "flow/Network.h"
#include "flow/PushRelabel.h"
#include "flow/SendRelabel.h"
#include "maxflow/DinicBlockingFlow.h"

#include <algorithm>

OptimisedMaxPreflow::OptimisedMaxPreflow(int32_t m) : mode(m) {}

int32_t OptimisedMaxPreflow::getNbVertices()
{
    return vertexBound + 1;
}

void OptimisedMaxPreflow::addEdge(int32_t from, int32_t to, long long capacity)
{
    vertexBound = std::max({vertexBound, from + 1, to + 1});
    const int32_t index = static_cast<int32_t>(problem.arcs.size());
    incidence[from].push_back(index);
    incidence[to].push_back(index);
    if (capacity < 0 || capacity > 2147483647LL)
        capacityOutOfRange = true;
    problem.arcs.push_back({from + 1, to + 1, static_cast<int32_t>(capacity)});
}

void OptimisedMaxPreflow::getNeighbors(int32_t v, std::vector<Neighbors>* out)
{
    out->clear();
    auto it = incidence.find(v);
    if (it == incidence.end())
        return;
    for (int32_t index : it->second) {
        const flow::Arc& a = problem.arcs[index];
        const long long f =
            static_cast<size_t>(index) < solution.flows.size() ? solution.flows[index] : 0;
        if (a.tail == v + 1)
            out->push_back({a.head - 1, true, a.capacity, f});
        else if (a.head == v + 1)
            out->push_back({a.tail - 1, false, a.capacity, f});
    }
    std::sort(out->begin(), out->end());
}

long long OptimisedMaxPreflow::getMaxFlow(int32_t source, int32_t sink)
{
    stopped = false;
    solution.value = 0;
    solution.flows.assign(problem.arcs.size(), 0);
    const Terminals terminals = checkTerminals(source, sink, vertexBound);
    if (terminals == Terminals::Invalid)
        return -1;
    if (capacityOutOfRange) {
        refusal = "the 32-bit solver cannot hold a capacity outside 0 to 2147483647";
        return -1;
    }
    if (terminals == Terminals::Unconnected)
        return 0;
    problem.nodeCount = vertexBound;
    problem.source = source + 1;
    problem.sink = sink + 1;
    refusal = flow::networkRefusal(problem);
    if (refusal.empty()) {
        const std::vector<std::string> errors = flow::capacityErrors(problem);
        if (!errors.empty())
            refusal = "the 32-bit solver cannot hold the graph: " + errors.front();
    }
    if (!refusal.empty())
        return -1;
    if (mode == 1)
        flow::pushRelabelPreflow(problem, solution);
    else
        flow::sendRelabelPreflow(problem, solution);
    returnExcess();
    return solution.value;
}

// Sends the excess left at inner nodes back to the source along the arcs that carried it
// there: a flow problem on the reversed flow-carrying arcs, from a super source feeding
// every node with excess, to the source.
void OptimisedMaxPreflow::returnExcess()
{
    const int32_t n = problem.nodeCount;
    const int32_t s = problem.source, t = problem.sink;
    std::vector<long long> excess(static_cast<size_t>(n) + 1, 0);
    for (size_t i = 0; i < problem.arcs.size(); ++i) {
        excess[problem.arcs[i].tail] -= solution.flows[i];
        excess[problem.arcs[i].head] += solution.flows[i];
    }
    bool any = false;
    for (int32_t v = 1; v <= n; ++v)
        any = any || (v != s && v != t && excess[v] > 0);
    if (!any)
        return;

    // Vertex v - 1 for node v; vertex n is the super source.
    DinicBlockingFlow back;
    back.resize(n);
    for (size_t i = 0; i < problem.arcs.size(); ++i) {
        const flow::Arc& a = problem.arcs[i];
        if (solution.flows[i] > 0 && a.tail != t && a.head != t)
            back.addEdge(a.head - 1, a.tail - 1, solution.flows[i]);
    }
    for (int32_t v = 1; v <= n; ++v)
        if (v != s && v != t && excess[v] > 0)
            back.addEdge(n, v - 1, excess[v]);
    back.getMaxFlow(n, s - 1);

    // Read back the flow each reversed arc took. Pairs of vertices are unique here (the
    // flow layer takes no parallel arcs), so the entry of (from, to) is the arc's.
    std::map<int32_t, std::vector<Neighbors>> entriesOf;
    for (size_t i = 0; i < problem.arcs.size(); ++i) {
        const flow::Arc& a = problem.arcs[i];
        if (!(solution.flows[i] > 0 && a.tail != t && a.head != t))
            continue;
        const int32_t from = a.head - 1, to = a.tail - 1;
        auto it = entriesOf.find(from);
        if (it == entriesOf.end()) {
            std::vector<Neighbors> entries;
            back.getNeighbors(from, &entries);
            it = entriesOf.emplace(from, std::move(entries)).first;
        }
        for (Neighbors& e : it->second) {
            if (e.forward && e.to == to) {
                solution.flows[i] -= static_cast<int32_t>(e.flow);
                e.forward = false; // taken
                break;
            }
        }
    }
}
