// The pseudoflow solve of DinicBlockingFlow against Boost.Graph's maximum flow, against
// the phases of the same solver, and against enumerated closures of small problems.
#include "maxflow/DinicBlockingFlow.h"
#include "maxflow/GraphFamilies.h"

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/boykov_kolmogorov_max_flow.hpp>
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

namespace {

long long boostFlow(const graphs::Graph& g)
{
    using Traits = boost::adjacency_list_traits<boost::vecS, boost::vecS, boost::directedS>;
    using G = boost::adjacency_list<
        boost::vecS, boost::vecS, boost::directedS,
        boost::property<boost::vertex_predecessor_t, Traits::edge_descriptor,
                        boost::property<boost::vertex_color_t, boost::default_color_type,
                                        boost::property<boost::vertex_distance_t, long>>>,
        boost::property<boost::edge_capacity_t, long long,
                        boost::property<boost::edge_residual_capacity_t, long long,
                                        boost::property<boost::edge_reverse_t,
                                                        Traits::edge_descriptor>>>>;
    G graph(g.vertices);
    auto capacity = boost::get(boost::edge_capacity, graph);
    auto reverse = boost::get(boost::edge_reverse, graph);
    for (const graphs::Arc& a : g.arcs) {
        auto e = boost::add_edge(a.from, a.to, graph).first;
        auto r = boost::add_edge(a.to, a.from, graph).first;
        capacity[e] = a.capacity;
        capacity[r] = 0;
        reverse[e] = r;
        reverse[r] = e;
    }
    return boost::boykov_kolmogorov_max_flow(graph, g.source, g.sink);
}

// The capacity of the cut, counted from the arcs.
long long cutCapacity(const graphs::Graph& g, const std::vector<uint8_t>& inside)
{
    long long sum = 0;
    for (const graphs::Arc& a : g.arcs)
        if (inside[a.from] && !inside[a.to])
            sum += a.capacity;
    return sum;
}

// A flow of the given value: within capacities, kept at every vertex but the terminals.
void expectValidFlow(MaxFlow& solver, int32_t source, int32_t sink, long long value)
{
    std::vector<MaxFlow::Neighbors> entries;
    for (int32_t v = 0; v < solver.getNbVertices(); ++v) {
        solver.getNeighbors(v, &entries);
        long long net = 0;
        for (const MaxFlow::Neighbors& e : entries) {
            if (e.to == v)
                continue;
            if (e.forward) {
                EXPECT_GE(e.flow, 0) << v << " -> " << e.to;
                EXPECT_LE(e.flow, e.capacity) << v << " -> " << e.to;
            }
            net += e.flow;
        }
        EXPECT_EQ(net, v == source ? value : v == sink ? -value : 0) << "vertex " << v;
    }
}

void load(DinicBlockingFlow& solver, const graphs::Graph& g)
{
    for (const graphs::Arc& a : g.arcs)
        solver.addEdge(a.from, a.to, a.capacity);
    solver.resize(g.vertices - 1);
}

// Solves g by pseudoflow and by phases: the reference value, a valid flow, and the same
// source side (the smallest of the minimum cuts) read from the arrays.
void expectSameAsPhases(const graphs::Graph& g, long long expected)
{
    DinicBlockingFlow phases, pseudo;
    load(phases, g);
    load(pseudo, g);
    ASSERT_EQ(phases.getMaxFlow(g.source, g.sink), expected);
    EXPECT_EQ(pseudo.getMaxFlowByPseudoflow(g.source, g.sink), expected);
    EXPECT_FALSE(pseudo.wasStopped());
    EXPECT_FALSE(pseudo.wasRefused());
    expectValidFlow(pseudo, g.source, g.sink, expected);
    std::vector<uint8_t> phaseSide, pseudoSide;
    phases.markSourceSide(g.source, g.sink, &phaseSide);
    EXPECT_EQ(pseudo.markSourceSide(g.source, g.sink, &pseudoSide), expected);
    EXPECT_EQ(pseudoSide, phaseSide);
    EXPECT_EQ(cutCapacity(g, pseudoSide), expected);
}

graphs::Graph reversed(const graphs::Graph& g)
{
    graphs::Graph r = g;
    std::swap(r.source, r.sink);
    for (graphs::Arc& a : r.arcs)
        std::swap(a.from, a.to);
    return r;
}

TEST(Pseudoflow, AgreesOnLayeredAndPitLikeFamilies)
{
    std::vector<graphs::Graph> family;
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        family.push_back(graphs::layered(seed, 2 + seed % 5, 3 + seed * 3, 1 + 40 * seed));
        family.push_back(graphs::gridWithPrecedence(seed, 4 + 2 * seed, 3 + seed, 1000000));
        family.push_back(graphs::gridWithPrecedence(seed + 10, 5 + seed, 4 + seed, MaxFlow::INF));
    }
    family.push_back(graphs::layered(99, 12, 40, 1000));
    family.push_back(graphs::gridWithPrecedence(77, 40, 20, 1000000));
    for (const graphs::Graph& g : family) {
        for (const graphs::Graph& h : {g, reversed(g)}) {
            SCOPED_TRACE(std::to_string(h.vertices) + " vertices, " +
                         std::to_string(h.arcs.size()) + " arcs, source " +
                         std::to_string(h.source));
            expectSameAsPhases(h, boostFlow(h));
        }
    }
}

// The smallest cut capacity over every split of the vertices (a few vertices only).
long long enumeratedMinCut(const graphs::Graph& g)
{
    long long best = -1;
    std::vector<uint8_t> inside(static_cast<size_t>(g.vertices));
    for (uint32_t set = 0; set < (1u << g.vertices); ++set) {
        if (!(set >> g.source & 1) || (set >> g.sink & 1))
            continue;
        for (int32_t v = 0; v < g.vertices; ++v)
            inside[v] = set >> v & 1;
        const long long c = cutCapacity(g, inside);
        if (best < 0 || c < best)
            best = c;
    }
    return best;
}

// Random arcs between a few vertices: antiparallel and parallel arcs, self loops, arcs
// into the source and out of the sink, terminals anywhere. The reference is the
// enumerated minimum cut (Boost's solver misreads some of these graphs).
TEST(Pseudoflow, AgreesOnDenseRandomGraphs)
{
    std::mt19937 rng(4711);
    for (int round = 0; round < 300; ++round) {
        graphs::Graph g;
        g.vertices = 2 + static_cast<int32_t>(rng() % 9);
        g.source = static_cast<int32_t>(rng() % g.vertices);
        do
            g.sink = static_cast<int32_t>(rng() % g.vertices);
        while (g.sink == g.source);
        const int arcs = static_cast<int>(rng() % 30);
        for (int a = 0; a < arcs; ++a) {
            const int32_t from = static_cast<int32_t>(rng() % g.vertices);
            const int32_t to = static_cast<int32_t>(rng() % g.vertices);
            const long long c = rng() % 7 == 0 ? MaxFlow::INF : static_cast<long long>(rng() % 12);
            g.arcs.push_back({from, to, c});
        }
        SCOPED_TRACE("round " + std::to_string(round));
        // Cut capacities are summed in 64 bits: keep unbounded arcs off the source.
        bool bounded = true;
        for (const graphs::Arc& a : g.arcs)
            if (a.from == g.source && a.to != g.source)
                bounded = bounded && a.capacity < MaxFlow::INF;
        if (!bounded)
            continue;
        expectSameAsPhases(g, enumeratedMinCut(g));
    }
}

// Closure problems: vertex i (1..n) of weight w[i]; an arc i -> j (unbounded) means that
// taking j needs i. Source 0 feeds vertices of negative weight, vertices of positive
// weight feed the sink n + 1; the best closure is worth the positive weights less the
// maximum flow, and the largest best closure is the sink side of the smallest cut.
struct Closure {
    int32_t n = 0;
    std::vector<long long> weight; // by vertex, 0 unused
    std::vector<std::pair<int32_t, int32_t>> needs; // (needed, needing)

    graphs::Graph graph() const
    {
        graphs::Graph g;
        g.vertices = n + 2;
        g.source = 0;
        g.sink = n + 1;
        for (int32_t v = 1; v <= n; ++v) {
            if (weight[v] < 0)
                g.arcs.push_back({0, v, -weight[v]});
            else if (weight[v] > 0)
                g.arcs.push_back({v, n + 1, weight[v]});
        }
        for (const auto& [needed, needing] : needs)
            g.arcs.push_back({needed, needing, MaxFlow::INF});
        return g;
    }
};

Closure randomClosure(std::mt19937& rng, int32_t n, int32_t needs, bool acyclic)
{
    Closure c;
    c.n = n;
    c.weight.assign(n + 1, 0);
    std::uniform_int_distribution<long long> w(-30, 20);
    for (int32_t v = 1; v <= n; ++v)
        c.weight[v] = rng() % 6 == 0 ? 0 : w(rng);
    for (int32_t a = 0; a < needs; ++a) {
        int32_t x = 1 + static_cast<int32_t>(rng() % n), y = 1 + static_cast<int32_t>(rng() % n);
        if (x == y)
            continue;
        if (acyclic && x > y)
            std::swap(x, y);
        c.needs.push_back({x, y});
    }
    return c;
}

TEST(Pseudoflow, FindsTheLargestBestClosureOfSmallProblems)
{
    std::mt19937 rng(2024);
    for (int round = 0; round < 200; ++round) {
        const int32_t n = 1 + static_cast<int32_t>(rng() % 11);
        const Closure c = randomClosure(rng, n, static_cast<int32_t>(rng() % (2 * n + 1)),
                                        round % 2 == 0);
        // Every subset: the closed ones of best value, the largest among them.
        long long best = 0;
        uint32_t bestSet = 0;
        for (uint32_t set = 0; set < (1u << n); ++set) {
            bool closed = true;
            for (const auto& [needed, needing] : c.needs)
                closed = closed && (!(set >> (needing - 1) & 1) || (set >> (needed - 1) & 1));
            if (!closed)
                continue;
            long long value = 0;
            for (int32_t v = 1; v <= n; ++v)
                if (set >> (v - 1) & 1)
                    value += c.weight[v];
            if (value > best || (value == best && __builtin_popcount(set) > __builtin_popcount(bestSet))) {
                best = value;
                bestSet = set;
            }
        }
        long long positive = 0;
        for (int32_t v = 1; v <= n; ++v)
            positive += std::max(0LL, c.weight[v]);
        SCOPED_TRACE("round " + std::to_string(round));
        const graphs::Graph g = c.graph();
        DinicBlockingFlow solver;
        load(solver, g);
        const long long flow = solver.getMaxFlowByPseudoflow(0, n + 1);
        EXPECT_EQ(positive - flow, best);
        std::vector<uint8_t> side;
        EXPECT_EQ(solver.markSourceSide(0, n + 1, &side), flow);
        uint32_t taken = 0;
        for (int32_t v = 1; v <= n; ++v)
            if (!side[v])
                taken |= 1u << (v - 1);
        EXPECT_EQ(taken, bestSet);
    }
}

TEST(Pseudoflow, AgreesOnLargerRandomClosures)
{
    std::mt19937 rng(99);
    for (int round = 0; round < 16; ++round) {
        const int32_t n = 200 + static_cast<int32_t>(rng() % 800);
        const Closure c = randomClosure(rng, n, n * (1 + round % 4), round % 3 != 0);
        SCOPED_TRACE("round " + std::to_string(round));
        expectSameAsPhases(c.graph(), boostFlow(c.graph()));
    }
}

TEST(Pseudoflow, DegenerateGraphs)
{
    struct Case {
        const char* what;
        graphs::Graph graph;
        long long flow;
    };
    const Case cases[] = {
        {"no arcs", {4, 0, 3, {}}, 0},
        {"all zero", {4, 0, 3, {{0, 1, 0}, {1, 3, 0}, {0, 2, 0}, {2, 1, MaxFlow::INF}}}, 0},
        {"single block of ore", {3, 0, 2, {{1, 2, 9}}}, 0},
        {"single block of waste", {3, 0, 2, {{0, 1, 9}}}, 0},
        {"single arc", {2, 0, 1, {{0, 1, 7}}}, 7},
        {"arc into the source", {2, 0, 1, {{1, 0, 7}}}, 0},
        {"waste over ore", {4, 0, 3, {{0, 1, 4}, {2, 3, 6}, {1, 2, MaxFlow::INF}}}, 4},
        {"ore over waste", {4, 0, 3, {{0, 1, 6}, {2, 3, 4}, {1, 2, MaxFlow::INF}}}, 4},
        {"self loops", {3, 0, 2, {{0, 1, 5}, {1, 1, 8}, {1, 2, 3}, {2, 2, 4}}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(boostFlow(c.graph), c.flow);
        expectSameAsPhases(c.graph, c.flow);
    }
}

TEST(Pseudoflow, StartsFromTheFlowsLeft)
{
    const graphs::Graph g = graphs::gridWithPrecedence(5, 12, 6, MaxFlow::INF);
    graphs::Graph firstHalf = g;
    firstHalf.arcs.resize(g.arcs.size() / 2);
    DinicBlockingFlow solver;
    load(solver, firstHalf);
    const long long first = solver.getMaxFlowByPseudoflow(g.source, g.sink);
    EXPECT_EQ(first, boostFlow(firstHalf));
    for (size_t a = firstHalf.arcs.size(); a < g.arcs.size(); ++a)
        solver.addEdge(g.arcs[a].from, g.arcs[a].to, g.arcs[a].capacity);
    const long long total = boostFlow(g);
    EXPECT_EQ(solver.getMaxFlowByPseudoflow(g.source, g.sink), total - first);
    expectValidFlow(solver, g.source, g.sink, total);
    EXPECT_EQ(solver.getMaxFlowByPseudoflow(g.source, g.sink), 0);
    expectValidFlow(solver, g.source, g.sink, total);
}

TEST(Pseudoflow, StoppedLeavesAValidFlow)
{
    const graphs::Graph g = graphs::layered(3, 10, 30, 500);
    DinicBlockingFlow solver;
    load(solver, g);
    bool stop = true;
    solver.setProgressPtr(nullptr, nullptr, &stop);
    const long long partial = solver.getMaxFlowByPseudoflow(g.source, g.sink);
    EXPECT_TRUE(solver.wasStopped());
    EXPECT_GE(partial, 0);
    EXPECT_LT(partial, boostFlow(g));
    expectValidFlow(solver, g.source, g.sink, partial);
    stop = false;
    EXPECT_EQ(partial + solver.getMaxFlowByPseudoflow(g.source, g.sink), boostFlow(g));
    EXPECT_FALSE(solver.wasStopped());
}

TEST(Pseudoflow, HandsOverWhenTheExcessesWouldOverflow)
{
    DinicBlockingFlow solver;
    for (int32_t v = 2; v < 7; ++v) {
        solver.addEdge(0, v, MaxFlow::INF);
        solver.addEdge(v, 1, MaxFlow::INF);
    }
    solver.addEdge(0, 1, 7);
    EXPECT_EQ(solver.getMaxFlowByPseudoflow(0, 1), 5 * MaxFlow::INF + 7);
    expectValidFlow(solver, 0, 1, 5 * MaxFlow::INF + 7);
}

TEST(Pseudoflow, RefusesBadTerminals)
{
    DinicBlockingFlow solver;
    solver.addEdge(0, 1, 5);
    EXPECT_EQ(solver.getMaxFlowByPseudoflow(1, 1), -1);
    EXPECT_TRUE(solver.wasRefused());
    EXPECT_EQ(solver.getMaxFlowByPseudoflow(-1, 1), -1);
    EXPECT_EQ(solver.getMaxFlowByPseudoflow(0, 9), 0);
    EXPECT_FALSE(solver.wasRefused());
    EXPECT_EQ(solver.getMaxFlowByPseudoflow(0, 1), 5);
}

} // namespace
