#include "maxflow/DinicBlockingFlow.h"
#include "maxflow/OptimisedMaxPreflow.h"
#include "maxflow/PushRelabelFifo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Exposes the protected helpers of the base class.
class Probe : public DinicBlockingFlow {
public:
    using MaxFlow::getCurrentDir;
    using MaxFlow::setProgressMessage;
    using MaxFlow::setProgressValue;
    using MaxFlow::visitVertex;
};

std::filesystem::path scratchDir(const std::string& name)
{
    const auto dir = std::filesystem::temp_directory_path() / ("maxflow_test_" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(MaxFlowCut, SingleArcPutsTheSourceAloneOnItsSide)
{
    for (int code = 0; code < 3; ++code) {
        std::unique_ptr<MaxFlow> solver;
        if (code == 0)
            solver = std::make_unique<DinicBlockingFlow>();
        else if (code == 1)
            solver = std::make_unique<PushRelabelFifo>();
        else
            solver = std::make_unique<OptimisedMaxPreflow>();
        solver->addEdge(0, 1, 10);
        solver->addEdge(2, 1, 4); // a vertex that takes no part
        ASSERT_EQ(solver->getMaxFlow(0, 1), 10);
        std::vector<int32_t> source{}, sink{};
        EXPECT_EQ(solver->getMinCut(0, 1, &source, &sink), 10);
        EXPECT_EQ(source, std::vector<int32_t>{0});
        const std::vector<int32_t> rest = code == 2 ? std::vector<int32_t>{1, 2, 3}
                                                    : std::vector<int32_t>{1, 2};
        EXPECT_EQ(sink, rest) << code;
    }
}

// Flow that came into the source side along an arc must count as residual capacity back:
// a cut that ignores it misses vertices and is not minimal.
TEST(MaxFlowCut, FollowsFlowBackAlongArcsIntoTheSourceSide)
{
    // 0 source, 1 and 2 feed 3, 3 feeds the sink 4.
    DinicBlockingFlow solver;
    solver.addEdge(0, 1, 5);
    solver.addEdge(0, 2, 20);
    solver.addEdge(1, 3, MaxFlow::INF);
    solver.addEdge(2, 3, MaxFlow::INF);
    solver.addEdge(3, 4, 10);
    ASSERT_EQ(solver.getMaxFlow(0, 4), 10);
    std::vector<int32_t> source, sink;
    EXPECT_EQ(solver.getMinCut(0, 4, &source, &sink), 10);
    EXPECT_EQ(source, (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(sink, std::vector<int32_t>{4});
}

TEST(MaxFlowCut, ZeroCapacityArcIsNeverFollowed)
{
    DinicBlockingFlow edgeList;
    edgeList.addEdge(0, 1, 0);
    edgeList.addEdge(0, 2, 3);
    edgeList.getMaxFlow(0, 2);
    std::vector<MaxFlow::Neighbors> out;
    edgeList.getNeighbors(0, &out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_FALSE(out[0].forward);
    edgeList.getNeighbors(1, &out);
    EXPECT_FALSE(out[0].forward);
    std::vector<int32_t> source, sink;
    edgeList.getMinCut(0, 2, &source, &sink);
    EXPECT_EQ(source, std::vector<int32_t>{0});

    OptimisedMaxPreflow preflow;
    preflow.addEdge(0, 1, 0);
    preflow.addEdge(0, 2, 3);
    preflow.getMaxFlow(0, 2);
    preflow.getNeighbors(0, &out);
    EXPECT_TRUE(out[0].forward);
}

TEST(MaxFlowDumps, PrintGraphShowsBothEnds)
{
    DinicBlockingFlow solver;
    solver.addEdge(0, 3, 5);
    solver.addEdge(3, 7, 10);
    solver.getMaxFlow(0, 7);
    const std::string text = solver.printGraph();
    EXPECT_NE(text.find("3-7 5/10\n"), std::string::npos);
    EXPECT_NE(text.find("7-3 (-5/10)\n"), std::string::npos);
    EXPECT_NE(text.find("0-3 5/5\n"), std::string::npos);
    EXPECT_NE(text.find("3-0 (-5/5)\n"), std::string::npos);
}

TEST(MaxFlowDumps, DotGraphDrawsArcsWithFlowAndMarksTheCut)
{
    DinicBlockingFlow solver;
    solver.addEdge(0, 1, 4);
    solver.addEdge(1, 2, MaxFlow::INF);
    solver.addEdge(2, 3, 9);
    solver.addEdge(1, 3, 6); // the shortest path takes this arc, not the one through 2
    solver.addEdge(0, 2, 0);
    const long long flow = solver.getMaxFlow(0, 3);
    ASSERT_EQ(flow, 4);
    std::vector<int32_t> source, sink;
    solver.getMinCut(0, 3, &source, &sink);
    const std::string dot = solver.dotGraph(0, 3, source, sink);
    EXPECT_EQ(dot.rfind("digraph G {\nsize = \"1, 1\";\nnode [shape=box];\n"
                        "s [shape=ellipse, side=2];\nt [shape=ellipse, side=2];\n",
                        0),
              0u);
    EXPECT_NE(dot.find("s->a1 [label=\"4/4\"\n, color=blue]\n"), std::string::npos);
    EXPECT_EQ(dot.find("a2"), std::string::npos); // nothing flows through vertex 2
    EXPECT_NE(dot.find("a1->t [label=\"4/6\"\n]\n"), std::string::npos);
    const std::string tail = "{ rank=source; s }\n{ rank=sink; t }\n}\n";
    ASSERT_GE(dot.size(), tail.size());
    EXPECT_EQ(dot.substr(dot.size() - tail.size()), tail);
}

TEST(MaxFlowDumps, DotGraphDrawsUnboundedCapacitiesAsStars)
{
    DinicBlockingFlow solver;
    solver.addEdge(0, 1, 7);
    solver.addEdge(1, 2, MaxFlow::INF);
    solver.addEdge(2, 3, 999999);
    solver.getMaxFlow(0, 3);
    std::vector<int32_t> source, sink;
    solver.getMinCut(0, 3, &source, &sink);
    const std::string dot = solver.dotGraph(0, 3, source, sink);
    EXPECT_NE(dot.find("a1->a2 [label=\"7/*\"\n]\n"), std::string::npos);
    EXPECT_NE(dot.find("a2->t [label=\"7/*\"\n]\n"), std::string::npos);
}

TEST(MaxFlowQueries, CapacityQueriesReadTheLastSolve)
{
    DinicBlockingFlow solver;
    solver.addEdge(0, 1, 5);
    solver.addEdge(0, 2, 2);
    solver.addEdge(1, 3, 3);
    solver.addEdge(2, 3, 8);
    ASSERT_EQ(solver.getMaxFlow(0, 3), 5);
    EXPECT_EQ(solver.getSourceUnderCapacity(), (std::set<int32_t>{1}));
    EXPECT_EQ(solver.getOutputUnderCapacity({0, 1, 2, 3}), (std::set<int32_t>{0, 2}));
    // Backward entries carry the negated flow, always below the capacity.
    EXPECT_EQ(solver.getInputUnderCapacity({0, 1, 2, 3}), (std::set<int32_t>{1, 2, 3}));
    EXPECT_EQ(solver.getFromTo({0, 1, 2, 3}), (std::set<int32_t>{0, 1, 2}));
    EXPECT_EQ(solver.difference(0), 5);
    // Edge-list solvers: backward entries carry negated flows.
    EXPECT_EQ(solver.difference(3), 5 + 0);
}

TEST(MaxFlowQueries, SourceUnderCapacityAlwaysLooksAtVertexZero)
{
    DinicBlockingFlow solver;
    solver.addEdge(0, 4, 1);
    solver.addEdge(1, 2, 5);
    solver.addEdge(2, 3, 4);
    solver.getMaxFlow(1, 3);
    EXPECT_EQ(solver.getSourceUnderCapacity(), (std::set<int32_t>{4}));
}

TEST(MaxFlowQueries, VisitVertexFollowsTheCutRule)
{
    Probe probe;
    probe.addEdge(0, 1, 5);
    probe.addEdge(1, 2, 1);
    probe.addEdge(2, 3, 5);
    probe.getMaxFlow(0, 3);
    std::set<int32_t> visited;
    probe.visitVertex(0, 3, &visited);
    EXPECT_EQ(visited, (std::set<int32_t>{0, 1}));
}

TEST(MaxFlowProgress, MessagesAreCutAt99Characters)
{
    Probe probe;
    int32_t value = -1;
    char text[100];
    probe.setProgressValue(0.5); // unbound: nothing happens
    probe.setProgressPtr(&value, text);
    probe.setProgressValue(0.9999);
    EXPECT_EQ(value, 999);
    probe.setProgressMessage(std::string(150, 'x'));
    EXPECT_EQ(std::string(text), std::string(99, 'x'));
    probe.setProgressMessage("");
    EXPECT_EQ(text[0], '\0');
}

TEST(MaxFlowFiles, CurrentDirListsMatchingNamesWithoutFolder)
{
    const auto dir = scratchDir("dir");
    for (const char* name : {"a.max", "b.max", "c.txt"})
        std::ofstream(dir / name) << "x";
    std::vector<std::string> names{"stale"};
    Probe::getCurrentDir((dir / "*.max").string(), &names);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.max", "b.max"}));
    Probe::getCurrentDir((dir / "*.none").string(), &names);
    EXPECT_TRUE(names.empty());
}

TEST(MaxFlowFiles, LoadDimacsAddsTheArcsOfTheFile)
{
    const auto dir = scratchDir("load");
    std::ofstream(dir / "one.max") << "c one arc\np max 2 1\nn 1 s\nn 2 t\na 1 2 7\n";
    DinicBlockingFlow solver;
    int32_t source = -1, sink = -1, nodes = -1;
    ASSERT_TRUE(solver.loadDimacsOrDie((dir / "one.max").string(), &source, &sink, &nodes));
    EXPECT_EQ(source, 0);
    EXPECT_EQ(sink, 1);
    EXPECT_EQ(nodes, 2);
    std::vector<MaxFlow::Neighbors> out;
    solver.getNeighbors(0, &out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].to, 1);
    EXPECT_EQ(out[0].capacity, 7);
}

TEST(MaxFlowFiles, BadFileIsReportedToTheCallerAndAddsNothing)
{
    const auto dir = scratchDir("bad");
    const std::string path = (dir / "bad.max").string();
    std::ofstream(path) << "p max 3 2\nn 1 s\nn 3 t\na 1 2 4\na 2 2 5\n";
    DinicBlockingFlow solver;
    int32_t source = 7, sink = 7, nodes = 7;
    std::string error;
    EXPECT_FALSE(solver.loadDimacsOrDie(path, &source, &sink, &nodes, &error));
    EXPECT_EQ(error, path + ":5: error: self-loop\n");
    EXPECT_EQ(solver.getNbVertices(), 0);
    EXPECT_EQ(source, 7);

    EXPECT_FALSE(solver.loadDimacsOrDie((dir / "missing.max").string(), &source, &sink, &nodes,
                                        &error));
    EXPECT_EQ(error, (dir / "missing.max").string() + ": No such file or directory\n");
}

} // namespace
