// Every solver against Boost.Graph's maximum flow on generated graph families: same value,
// and a cut whose capacity (counted from the graph, not the solver) equals it.
#include "maxflow/DinicBlockingFlow.h"
#include "maxflow/OptimisedMaxPreflow.h"
#include "maxflow/PushRelabelFifo.h"
#include "maxflow/TestMaxFlow.h"
#include "maxflow/GraphFamilies.h"

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/boykov_kolmogorov_max_flow.hpp>
#include <gtest/gtest.h>

#include <filesystem>

#include <set>

namespace {

long long referenceFlow(const graphs::Graph& g)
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

long long cutCapacity(const graphs::Graph& g, const std::vector<int32_t>& sourceSide)
{
    const std::set<int32_t> side(sourceSide.begin(), sourceSide.end());
    long long sum = 0;
    for (const graphs::Arc& a : g.arcs)
        if (side.count(a.from) && !side.count(a.to))
            sum += a.capacity;
    return sum;
}

struct Family {
    const char* name;
    graphs::Graph graph;
};

std::vector<Family> families()
{
    std::vector<Family> f;
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        f.push_back({"layered", graphs::layered(seed, 2 + seed % 5, 3 + seed * 3, 1 + 40 * seed)});
        f.push_back({"grid", graphs::gridWithPrecedence(seed, 4 + 2 * seed, 3 + seed, 1000000)});
    }
    f.push_back({"wide layered", graphs::layered(99, 12, 40, 1000)});
    f.push_back({"big grid", graphs::gridWithPrecedence(77, 40, 20, 1000000)});
    return f;
}

TEST(SolverAgreement, EverySolverFindsTheReferenceFlowAndAMinimumCut)
{
    for (const Family& family : families()) {
        const graphs::Graph& g = family.graph;
        const long long expected = referenceFlow(g);
        for (int32_t code = 1; code <= 4; ++code) {
            SCOPED_TRACE(std::string(family.name) + " " + std::to_string(g.vertices) +
                         " vertices, code " + std::to_string(code));
            std::unique_ptr<MaxFlow> solver = TestMaxFlow::getAlgorithm(code);
            ASSERT_TRUE(solver);
            for (const graphs::Arc& a : g.arcs)
                solver->addEdge(a.from, a.to, a.capacity);
            EXPECT_EQ(solver->getMaxFlow(g.source, g.sink), expected);
            std::vector<int32_t> sourceSide, sinkSide;
            EXPECT_EQ(solver->getMinCut(g.source, g.sink, &sourceSide, &sinkSide), expected);
            EXPECT_EQ(cutCapacity(g, sourceSide), expected);
            EXPECT_EQ(sourceSide.size() + sinkSide.size(),
                      static_cast<size_t>(solver->getNbVertices()));
        }
    }
}

// The arcs of g reversed, source and sink swapped: the same maximum flow.
graphs::Graph reversed(const graphs::Graph& g)
{
    graphs::Graph r = g;
    std::swap(r.source, r.sink);
    for (graphs::Arc& a : r.arcs)
        std::swap(a.from, a.to);
    return r;
}

// Checks that the solver holds a flow of the given value: within the capacities, kept at
// every vertex but the terminals, leaving the source and entering the sink by that value.
void expectValidFlow(MaxFlow& solver, int32_t source, int32_t sink, long long value)
{
    std::vector<MaxFlow::Neighbors> entries;
    for (int32_t v = 0; v < solver.getNbVertices(); ++v) {
        solver.getNeighbors(v, &entries);
        long long net = 0; // leaving v
        for (const MaxFlow::Neighbors& e : entries) {
            if (e.to == v)
                continue;
            if (e.forward) {
                EXPECT_GE(e.flow, 0) << v << " -> " << e.to;
                EXPECT_LE(e.flow, e.capacity) << v << " -> " << e.to;
            }
            net += e.flow;
        }
        const long long expected = v == source ? value : v == sink ? -value : 0;
        EXPECT_EQ(net, expected) << "vertex " << v;
    }
}

TEST(SolverAgreement, HighestLabelsFindTheReferenceFlowAndThePhasesCut)
{
    for (const Family& family : families()) {
        for (const graphs::Graph& g : {family.graph, reversed(family.graph)}) {
            SCOPED_TRACE(std::string(family.name) + " " + std::to_string(g.vertices) +
                         " vertices, source " + std::to_string(g.source));
            const long long expected = referenceFlow(g);
            DinicBlockingFlow phases, labels;
            for (const graphs::Arc& a : g.arcs) {
                phases.addEdge(a.from, a.to, a.capacity);
                labels.addEdge(a.from, a.to, a.capacity);
            }
            ASSERT_EQ(phases.getMaxFlow(g.source, g.sink), expected);
            EXPECT_EQ(labels.getMaxFlowByLabels(g.source, g.sink), expected);
            EXPECT_FALSE(labels.wasStopped());
            expectValidFlow(labels, g.source, g.sink, expected);
            // Every maximum flow leaves the same vertices reachable from the source.
            std::vector<int32_t> phaseSource, phaseSink, labelSource, labelSink;
            phases.getMinCut(g.source, g.sink, &phaseSource, &phaseSink);
            EXPECT_EQ(labels.getMinCut(g.source, g.sink, &labelSource, &labelSink), expected);
            EXPECT_EQ(labelSource, phaseSource);
            EXPECT_EQ(labelSink, phaseSink);
            EXPECT_EQ(cutCapacity(g, labelSource), expected);
            // The same cut read from the arrays.
            std::vector<uint8_t> marks{7};
            EXPECT_EQ(labels.markSourceSide(g.source, g.sink, &marks), expected);
            std::vector<int32_t> marked;
            for (size_t v = 0; v < marks.size(); ++v)
                if (marks[v])
                    marked.push_back(static_cast<int32_t>(v));
            EXPECT_EQ(marks.size(), static_cast<size_t>(g.vertices));
            EXPECT_EQ(marked, labelSource);
        }
    }
}

TEST(SolverAgreement, HighestLabelsStartFromTheFlowsLeft)
{
    const graphs::Graph g = graphs::gridWithPrecedence(5, 12, 6, MaxFlow::INF);
    const size_t half = g.arcs.size() / 2;
    graphs::Graph firstHalf = g;
    firstHalf.arcs.resize(half);
    DinicBlockingFlow solver;
    for (size_t a = 0; a < half; ++a)
        solver.addEdge(g.arcs[a].from, g.arcs[a].to, g.arcs[a].capacity);
    solver.resize(g.vertices - 1);
    const long long first = solver.getMaxFlowByLabels(g.source, g.sink);
    EXPECT_EQ(first, referenceFlow(firstHalf));
    for (size_t a = half; a < g.arcs.size(); ++a)
        solver.addEdge(g.arcs[a].from, g.arcs[a].to, g.arcs[a].capacity);
    const long long total = referenceFlow(g);
    EXPECT_EQ(solver.getMaxFlowByLabels(g.source, g.sink), total - first);
    expectValidFlow(solver, g.source, g.sink, total);
    EXPECT_EQ(solver.getMaxFlowByLabels(g.source, g.sink), 0);
}

TEST(SolverAgreement, HighestLabelsStoppedLeaveAValidFlow)
{
    const graphs::Graph g = graphs::layered(3, 10, 30, 500);
    DinicBlockingFlow solver;
    for (const graphs::Arc& a : g.arcs)
        solver.addEdge(a.from, a.to, a.capacity);
    bool stop = true;
    solver.setProgressPtr(nullptr, nullptr, &stop);
    const long long partial = solver.getMaxFlowByLabels(g.source, g.sink);
    EXPECT_TRUE(solver.wasStopped());
    EXPECT_GE(partial, 0);
    EXPECT_LT(partial, referenceFlow(g));
    expectValidFlow(solver, g.source, g.sink, partial);
    stop = false;
    EXPECT_EQ(partial + solver.getMaxFlowByLabels(g.source, g.sink), referenceFlow(g));
    EXPECT_FALSE(solver.wasStopped());
}

// Unbounded arcs out of the source and into the sink add up beyond what excesses hold:
// the phases solve instead, exactly.
TEST(SolverAgreement, HighestLabelsHandOverWhenTheExcessesWouldOverflow)
{
    DinicBlockingFlow solver;
    for (int32_t v = 2; v < 7; ++v) {
        solver.addEdge(0, v, MaxFlow::INF);
        solver.addEdge(v, 1, MaxFlow::INF);
    }
    solver.addEdge(0, 1, 7);
    EXPECT_EQ(solver.getMaxFlowByLabels(0, 1), 5 * MaxFlow::INF + 7);
    expectValidFlow(solver, 0, 1, 5 * MaxFlow::INF + 7);
}

TEST(SolverAgreement, HighestLabelsRefuseBadTerminals)
{
    DinicBlockingFlow solver;
    solver.addEdge(0, 1, 5);
    EXPECT_EQ(solver.getMaxFlowByLabels(1, 1), -1);
    EXPECT_TRUE(solver.wasRefused());
    std::vector<uint8_t> marks{1};
    EXPECT_EQ(solver.markSourceSide(0, 1, &marks), 0);
    EXPECT_TRUE(marks.empty());
    EXPECT_EQ(solver.getMaxFlowByLabels(-1, 1), -1);
    EXPECT_EQ(solver.getMaxFlowByLabels(0, 9), 0);
    EXPECT_FALSE(solver.wasRefused());
    EXPECT_EQ(solver.getMaxFlowByLabels(0, 1), 5);
    EXPECT_EQ(solver.markSourceSide(0, 1, &marks), 5);
    EXPECT_EQ(marks, (std::vector<uint8_t>{1, 0}));
}

TEST(SolverAgreement, EverySolverAgreesOnTheTestFiles)
{
    for (const char* file : {"chain.max", "routes.max", "random40.max"}) {
        const std::string path = (std::filesystem::path(KEL_TEST_DATA_DIR) / "dimacs" / file).string();
        long long first = -1;
        for (int32_t code = 1; code <= 4; ++code) {
            std::unique_ptr<MaxFlow> solver = TestMaxFlow::getAlgorithm(code);
            int32_t source = 0, sink = 0, nodes = 0;
            ASSERT_TRUE(solver->loadDimacsOrDie(path, &source, &sink, &nodes));
            const long long value = solver->getMaxFlow(source, sink);
            std::vector<int32_t> sourceSide, sinkSide;
            EXPECT_EQ(solver->getMinCut(source, sink, &sourceSide, &sinkSide), value) << file << code;
            if (first < 0)
                first = value;
            EXPECT_EQ(value, first) << file << " code " << code;
        }
        EXPECT_GT(first, 0) << file;
    }
}

TEST(SolverAgreement, UnreachableSinkGivesZero)
{
    for (int32_t code = 1; code <= 4; ++code) {
        std::unique_ptr<MaxFlow> solver = TestMaxFlow::getAlgorithm(code);
        solver->addEdge(0, 1, 5);
        solver->addEdge(2, 3, 5);
        EXPECT_EQ(solver->getMaxFlow(0, 3), 0) << code;
        std::vector<int32_t> s, t;
        EXPECT_EQ(solver->getMinCut(0, 3, &s, &t), 0) << code;
    }
}

} // namespace
