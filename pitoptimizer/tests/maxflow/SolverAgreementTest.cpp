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
