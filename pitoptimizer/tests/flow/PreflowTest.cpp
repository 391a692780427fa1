// The two preflow solvers of the flow layer, checked by an independent test of the
// preflow conditions and against the Dinic solver's value.
#include "flow/PushRelabel.h"
#include "flow/SendRelabel.h"
#include "maxflow/DinicBlockingFlow.h"

#include "FlowTesting.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <set>

namespace {

using flow_test::problem;

using Solver = bool (*)(const flow::Problem&, flow::Solution&);

struct Named {
    const char* name;
    Solver solve;
};

const Named kSolvers[] = {{"push-relabel", flow::pushRelabelPreflow},
                          {"send-relabel", flow::sendRelabelPreflow}};

// Capacity bounds, non-negative excess away from the source, the value at the sink, and
// no residual path to the sink from the source or from a node with excess.
void expectMaximumPreflow(const flow::Problem& p, const flow::Solution& s)
{
    ASSERT_EQ(s.flows.size(), p.arcs.size());
    std::vector<long long> excess(p.nodeCount + 1, 0);
    std::vector<std::vector<int32_t>> reachesVia(p.nodeCount + 1);
    for (size_t i = 0; i < p.arcs.size(); ++i) {
        const flow::Arc& a = p.arcs[i];
        EXPECT_GE(s.flows[i], 0);
        EXPECT_LE(s.flows[i], a.capacity);
        excess[a.tail] -= s.flows[i];
        excess[a.head] += s.flows[i];
        if (s.flows[i] < a.capacity)
            reachesVia[a.head].push_back(a.tail);
        if (s.flows[i] > 0)
            reachesVia[a.tail].push_back(a.head);
    }
    for (int32_t v = 1; v <= p.nodeCount; ++v)
        if (v != p.source) {
            EXPECT_GE(excess[v], 0) << "node " << v;
        }
    EXPECT_EQ(excess[p.sink], s.value);
    std::vector<char> reach(p.nodeCount + 1, 0);
    std::deque<int32_t> queue{p.sink};
    reach[p.sink] = 1;
    while (!queue.empty()) {
        const int32_t x = queue.front();
        queue.pop_front();
        for (int32_t y : reachesVia[x])
            if (!reach[y]) {
                reach[y] = 1;
                queue.push_back(y);
            }
    }
    EXPECT_FALSE(reach[p.source]) << "augmenting path from the source";
    for (int32_t v = 1; v <= p.nodeCount; ++v)
        if (v != p.sink && v != p.source && excess[v] > 0) {
            EXPECT_FALSE(reach[v]) << "node " << v << " could still send to the sink";
        }
}

long long dinicValue(const flow::Problem& p)
{
    DinicBlockingFlow d;
    for (const flow::Arc& a : p.arcs)
        d.addEdge(a.tail - 1, a.head - 1, a.capacity);
    return d.getMaxFlow(p.source - 1, p.sink - 1);
}

TEST(Preflow, ChainKeepsItsSurplus)
{
    const flow::Problem p = problem(3, 1, 3, {{1, 2, 5}, {2, 3, 3}});
    for (const Named& solver : kSolvers) {
        flow::Solution s;
        ASSERT_TRUE(solver.solve(p, s));
        EXPECT_EQ(s.value, 3) << solver.name;
        EXPECT_EQ(s.flows, (std::vector<int32_t>{5, 3})) << solver.name;
    }
}

TEST(Preflow, NarrowArcLimitsAPath)
{
    const flow::Problem p = problem(5, 1, 5, {{1, 2, 9}, {2, 3, 2}, {3, 4, 9}, {4, 5, 9}});
    for (const Named& solver : kSolvers) {
        flow::Solution s;
        ASSERT_TRUE(solver.solve(p, s));
        EXPECT_EQ(s.value, 2) << solver.name;
        expectMaximumPreflow(p, s);
    }
}

TEST(Preflow, AntiParallelArcsShareTheirResiduals)
{
    const flow::Problem p = problem(4, 1, 4, {{1, 2, 4}, {2, 1, 1}, {2, 3, 3}, {3, 4, 7}, {1, 3, 2}});
    for (const Named& solver : kSolvers) {
        flow::Solution s;
        ASSERT_TRUE(solver.solve(p, s));
        EXPECT_EQ(s.value, 5) << solver.name;
        EXPECT_EQ(s.flows[1], 0) << solver.name;
        expectMaximumPreflow(p, s);
    }
}

TEST(Preflow, RandomNetworksGiveMaximumPreflows)
{
    std::mt19937 rng(2024);
    for (int round = 0; round < 60; ++round) {
        const int32_t n = 4 + static_cast<int32_t>(rng() % 40);
        std::set<std::pair<int32_t, int32_t>> used;
        std::vector<flow::Arc> arcs;
        const int32_t m = n * (1 + static_cast<int32_t>(rng() % 4));
        for (int32_t i = 0; i < m; ++i) {
            const int32_t a = 1 + static_cast<int32_t>(rng() % n), b = 1 + static_cast<int32_t>(rng() % n);
            if (a == b || !used.insert({a, b}).second)
                continue;
            arcs.push_back({a, b, static_cast<int32_t>(rng() % 50)});
        }
        const flow::Problem p = problem(n, 1, n, arcs);
        const long long expected = dinicValue(p);
        for (const Named& solver : kSolvers) {
            SCOPED_TRACE(std::string(solver.name) + " round " + std::to_string(round));
            flow::Solution s;
            ASSERT_TRUE(solver.solve(p, s));
            EXPECT_EQ(s.value, expected);
            expectMaximumPreflow(p, s);
        }
    }
}

TEST(Preflow, RefusesCapacitySumsBeyond32Bits)
{
    const flow::Problem p = problem(3, 1, 3, {{1, 3, 2000000000}, {2, 3, 2000000000}, {1, 2, 5}});
    for (const Named& solver : kSolvers) {
        flow::Solution s;
        s.value = 77;
        EXPECT_FALSE(solver.solve(p, s)) << solver.name;
        EXPECT_EQ(s.value, 0);
        EXPECT_EQ(s.flows, (std::vector<int32_t>{0, 0, 0}));
    }
}

} // namespace
