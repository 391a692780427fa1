#include "flow/Commands.h"

#include "flow/Check.h"
#include "flow/ErrorTracker.h"
#include "flow/Network.h"
#include "flow/PushRelabel.h"
#include "flow/Reader.h"
#include "flow/SendRelabel.h"

#include <cstdio>
#include <cstdlib>

namespace flow {

void solveAndWrite(const std::string& name, std::istream& input, PreflowSolver solver)
{
    Reader reader(name, input);
    Problem problem;
    if (!reader.readProblem(problem))
        std::exit(1);
    const std::string refusal = networkRefusal(problem);
    if (!refusal.empty()) {
        ErrorTracker tracker(name);
        tracker.report(refusal);
        tracker.finish();
    }
    checkCapacities(name, problem);
    Solution solution;
    solver(problem, solution);
    std::printf("p max %d %d\nn %d s\nn %d t\n", problem.nodeCount,
                static_cast<int>(problem.arcs.size()), problem.source, problem.sink);
    for (const Arc& a : problem.arcs)
        std::printf("a %d %d %d\n", a.tail, a.head, a.capacity);
    std::printf("s %d\n", solution.value);
    for (size_t i = 0; i < problem.arcs.size(); ++i)
        std::printf("f %d %d %d\n", problem.arcs[i].tail, problem.arcs[i].head, solution.flows[i]);
    std::fflush(stdout);
}

namespace {

void runPushRelabel(const std::string& name, std::istream& input)
{
    solveAndWrite(name, input, pushRelabelPreflow);
}

void runSendRelabel(const std::string& name, std::istream& input)
{
    solveAndWrite(name, input, sendRelabelPreflow);
}

void runCapacityCheck(const std::string& name, std::istream& input)
{
    Reader reader(name, input);
    Problem problem;
    if (!reader.readProblem(problem))
        std::exit(1);
    checkCapacities(name, problem);
}

void runFlowCheck(const std::string& name, std::istream& input)
{
    readAndVerify(name, input, true);
}

void runPreflowCheck(const std::string& name, std::istream& input)
{
    readAndVerify(name, input, false);
}

} // namespace

const Command commands[] = {
    {"pr", "read a network, write a max preflow (push-relabel method)", runPushRelabel},
    {"sr", "read a network, write a max preflow (send-relabel method)", runSendRelabel},
    {"vc", "read a network, verify capacity bounds for nodes and edges", runCapacityCheck},
    {"vf", "read a network and a max flow, verify them", runFlowCheck},
    {"vp", "read a network and a max preflow, verify them", runPreflowCheck},
    {nullptr, nullptr, nullptr},
};

} // namespace flow
