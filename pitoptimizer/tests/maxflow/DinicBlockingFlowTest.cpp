#include "maxflow/DinicBlockingFlow.h"

#include <gtest/gtest.h>

namespace {

MaxFlow::Neighbors entryTo(MaxFlow& solver, int32_t v, int32_t to)
{
    std::vector<MaxFlow::Neighbors> out;
    solver.getNeighbors(v, &out);
    for (const auto& e : out)
        if (e.to == to)
            return e;
    ADD_FAILURE() << "no entry " << v << " -> " << to;
    return {};
}

TEST(DinicBlockingFlow, ParallelArcsAreAugmentedInOnePhase)
{
    DinicBlockingFlow solver;
    int32_t value = 0;
    char text[100] = {};
    solver.setProgressPtr(&value, text);
    solver.addEdge(0, 1, 3);
    solver.addEdge(0, 1, 4);
    EXPECT_EQ(solver.getMaxFlow(0, 1), 7);
    EXPECT_STREQ(text, "Solving 7");
    EXPECT_EQ(value, 100);
}

TEST(DinicBlockingFlow, UnboundedArcCarriesTheFlowExactly)
{
    DinicBlockingFlow solver;
    solver.addEdge(0, 1, 5);
    solver.addEdge(1, 2, MaxFlow::INF);
    EXPECT_EQ(solver.getMaxFlow(0, 2), 5);
    const MaxFlow::Neighbors e = entryTo(solver, 1, 2);
    EXPECT_TRUE(e.forward);
    EXPECT_EQ(e.flow, 5);
    EXPECT_EQ(e.capacity, 999999999999999999LL);
    const MaxFlow::Neighbors back = entryTo(solver, 2, 1);
    EXPECT_FALSE(back.forward);
    EXPECT_EQ(back.flow, -5);
}

TEST(DinicBlockingFlow, SelfLoopNeverCarriesFlow)
{
    DinicBlockingFlow solver;
    solver.addEdge(0, 1, 4);
    solver.addEdge(1, 1, 9);
    solver.addEdge(1, 2, 4);
    EXPECT_EQ(solver.getMaxFlow(0, 2), 4);
    std::vector<MaxFlow::Neighbors> out;
    solver.getNeighbors(1, &out);
    int loops = 0;
    for (const auto& e : out) {
        if (e.to == 1) {
            ++loops;
            EXPECT_EQ(e.flow, 0);
        }
    }
    EXPECT_EQ(loops, 2);
}

// Disjoint source-sink paths of lengths 1 to `paths`: one phase per length.
DinicBlockingFlow pathsOfEveryLength(int32_t paths)
{
    DinicBlockingFlow solver;
    int32_t next = 2; // 0 source, 1 sink
    for (int32_t length = 1; length <= paths; ++length) {
        int32_t from = 0;
        for (int32_t step = 1; step < length; ++step) {
            solver.addEdge(from, next, 1);
            from = next++;
        }
        solver.addEdge(from, 1, 1);
    }
    return solver;
}

TEST(DinicBlockingFlow, ProgressValueCyclesEveryElevenPhases)
{
    struct Case {
        int32_t phases;
        int32_t value;
    };
    for (const Case c : {Case{1, 100}, Case{10, 1000}, Case{11, 0}, Case{12, 100}}) {
        DinicBlockingFlow solver = pathsOfEveryLength(c.phases);
        int32_t value = -1;
        char text[100] = {};
        solver.setProgressPtr(&value, text);
        EXPECT_EQ(solver.getMaxFlow(0, 1), c.phases);
        EXPECT_EQ(value, c.value) << c.phases << " phases";
        EXPECT_EQ(std::string(text), "Solving " + std::to_string(c.phases));
    }
}

TEST(DinicBlockingFlow, RaisedStopFlagEndsTheSolveBetweenPhases)
{
    DinicBlockingFlow solver = pathsOfEveryLength(5);
    int32_t value = 0;
    char text[100] = {};
    bool stop = true;
    solver.setProgressPtr(&value, text, &stop);
    EXPECT_EQ(solver.getMaxFlow(0, 1), 0);
    EXPECT_TRUE(solver.wasStopped());
    stop = false;
    EXPECT_EQ(solver.getMaxFlow(0, 1), 5);
    EXPECT_FALSE(solver.wasStopped());
}

TEST(DinicBlockingFlow, SecondSolveStartsFromTheFlowsLeft)
{
    DinicBlockingFlow solver;
    solver.addEdge(0, 1, 5);
    solver.addEdge(1, 2, 3);
    EXPECT_EQ(solver.getMaxFlow(0, 2), 3);
    EXPECT_EQ(solver.getMaxFlow(0, 2), 0);
    solver.addEdge(1, 3, 9);
    solver.addEdge(3, 2, 9);
    EXPECT_EQ(solver.getMaxFlow(0, 2), 2);
    EXPECT_EQ(entryTo(solver, 1, 2).flow, 3);
    std::vector<int32_t> source, sink;
    EXPECT_EQ(solver.getMinCut(0, 2, &source, &sink), 5);
}

TEST(DinicBlockingFlow, ResizeAndClearKeepTheVertices)
{
    DinicBlockingFlow solver;
    solver.resize(4);
    EXPECT_EQ(solver.getNbVertices(), 5);
    solver.addEdge(0, 2, 1);
    solver.resize(1);
    EXPECT_EQ(solver.getNbVertices(), 5);
    solver.clear();
    EXPECT_EQ(solver.getNbVertices(), 5);
    std::vector<MaxFlow::Neighbors> out;
    solver.getNeighbors(0, &out);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(solver.getMaxFlow(0, 2), 0);
}

TEST(DinicBlockingFlow, CopiesKeepTheirOwnFlows)
{
    DinicBlockingFlow a;
    a.addEdge(0, 1, 6);
    DinicBlockingFlow b = a;
    EXPECT_EQ(a.getMaxFlow(0, 1), 6);
    EXPECT_EQ(entryTo(b, 0, 1).flow, 0);
    EXPECT_EQ(b.getMaxFlow(0, 1), 6);
}

} // namespace

namespace {

struct LoadArc {
    int32_t from, to;
    long long capacity;
};

// Source 0, sink 5: two paths and a cross arc; vertex 6 has no arc.
const std::vector<LoadArc> kLoadArcs = {{0, 1, 4}, {0, 2, 6}, {1, 3, MaxFlow::INF},
                                        {2, 3, 2}, {2, 4, 5}, {3, 5, 5},
                                        {4, 5, 3}, {1, 4, 1}};

std::vector<int64_t> halvesOf(const std::vector<LoadArc>& arcs, int32_t vertices)
{
    std::vector<int64_t> halves(static_cast<size_t>(vertices), 0);
    for (const LoadArc& a : arcs) {
        ++halves[a.from];
        ++halves[a.to];
    }
    return halves;
}

// Every vertex's list as getNeighbors gives it.
std::vector<std::vector<MaxFlow::Neighbors>> listsOf(DinicBlockingFlow& solver)
{
    std::vector<std::vector<MaxFlow::Neighbors>> lists(solver.getNbVertices());
    for (int32_t v = 0; v < solver.getNbVertices(); ++v)
        solver.getNeighbors(v, &lists[v]);
    return lists;
}

bool sameLists(const std::vector<std::vector<MaxFlow::Neighbors>>& a,
               const std::vector<std::vector<MaxFlow::Neighbors>>& b)
{
    auto same = [](const MaxFlow::Neighbors& x, const MaxFlow::Neighbors& y) {
        return x.to == y.to && x.forward == y.forward && x.capacity == y.capacity &&
               x.flow == y.flow;
    };
    if (a.size() != b.size())
        return false;
    for (size_t v = 0; v < a.size(); ++v)
        if (!std::equal(a[v].begin(), a[v].end(), b[v].begin(), b[v].end(), same))
            return false;
    return true;
}

} // namespace

// Arcs loaded in place with their counts given need one round and give the graph of the
// two rounds (count, then write) and of addEdge.
TEST(DinicBlockingFlow, LoadWithCountedHalvesBuildsTheSameGraph)
{
    auto generate = [](DinicBlockingFlow::Loader& loader) {
        for (const LoadArc& a : kLoadArcs)
            loader.add(a.from, a.to, a.capacity);
        return true;
    };
    DinicBlockingFlow added, twoRounds, counted;
    added.resize(6);
    for (const LoadArc& a : kLoadArcs)
        added.addEdge(a.from, a.to, a.capacity);
    int rounds = 0;
    ASSERT_TRUE(twoRounds.load(7, [&](DinicBlockingFlow::Loader& l) { ++rounds; return generate(l); }));
    EXPECT_EQ(rounds, 2);
    const std::vector<int64_t> halves = halvesOf(kLoadArcs, 7);
    rounds = 0;
    ASSERT_TRUE(counted.load(
        7, [&](DinicBlockingFlow::Loader& l) { ++rounds; return generate(l); }, halves.data()));
    EXPECT_EQ(rounds, 1);
    EXPECT_TRUE(sameLists(listsOf(counted), listsOf(added)));
    EXPECT_TRUE(sameLists(listsOf(counted), listsOf(twoRounds)));
    // 4 through 1 (to 3, and 1 across to 4), 6 through 2 of which 2 to 3 and 4 to 4:
    // the sink's arcs (5 and 3) bound it.
    EXPECT_EQ(counted.getMaxFlowByLabels(0, 5), 8);
    EXPECT_EQ(added.getMaxFlow(0, 5), 8);
    std::vector<uint8_t> side;
    EXPECT_EQ(counted.markSourceSide(0, 5, &side), 8);
}

// Counts that do not match the arcs never let a write past a vertex's list: the graph is
// refused and left empty. A generator that gives up in its one round leaves it empty too.
TEST(DinicBlockingFlow, LoadRefusesArcsThatDoNotMatchTheirCounts)
{
    struct Case {
        int32_t vertex;
        int64_t change;
    };
    for (const Case c : {Case{3, -1}, Case{3, 1}, Case{0, -2}, Case{6, 1}}) {
        SCOPED_TRACE(std::to_string(c.vertex) + " " + std::to_string(c.change));
        std::vector<int64_t> halves = halvesOf(kLoadArcs, 7);
        halves[c.vertex] += c.change;
        DinicBlockingFlow solver;
        EXPECT_FALSE(solver.load(
            7,
            [](DinicBlockingFlow::Loader& loader) {
                for (const LoadArc& a : kLoadArcs)
                    loader.add(a.from, a.to, a.capacity);
                return true;
            },
            halves.data()));
        EXPECT_TRUE(solver.wasRefused());
        EXPECT_FALSE(solver.hasArcs());
        EXPECT_EQ(solver.getMaxFlow(0, 5), -1);
    }
    const std::vector<int64_t> halves = halvesOf(kLoadArcs, 7);
    DinicBlockingFlow solver;
    EXPECT_FALSE(solver.load(
        7,
        [](DinicBlockingFlow::Loader& loader) {
            loader.add(0, 1, 4);
            return false;
        },
        halves.data()));
    EXPECT_FALSE(solver.wasRefused());
    EXPECT_FALSE(solver.hasArcs());
    EXPECT_EQ(solver.getNbVertices(), 7);
    EXPECT_EQ(solver.getMaxFlow(0, 5), 0);
}
