#include "flow/Check.h"

#include "flow/ErrorTracker.h"
#include "flow/MemoryNeed.h"
#include "flow/Reader.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <map>
#include <utility>

namespace flow {

namespace {

constexpr long long kIntMax = 2147483647LL;

std::string printf1(const char* fmt, long long a)
{
    char buf[160];
    std::snprintf(buf, sizeof buf, fmt, static_cast<int>(a));
    return buf;
}

} // namespace

std::vector<std::string> capacityErrors(const Problem& problem)
{
    std::vector<std::string> messages;
    const size_t n = static_cast<size_t>(std::max(problem.nodeCount, 0)) + 1;
    // Sums are kept for the nodes that arcs touch only: the node count may be far beyond
    // what memory holds while the arcs are few.
    std::vector<int32_t> touched;
    touched.reserve(problem.arcs.size() * 2);
    for (const Arc& a : problem.arcs) {
        touched.push_back(a.tail);
        touched.push_back(a.head);
    }
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    auto slot = [&](int32_t v) {
        return static_cast<size_t>(std::lower_bound(touched.begin(), touched.end(), v) -
                                   touched.begin());
    };
    std::vector<long long> in(touched.size(), 0), out(touched.size(), 0);
    std::map<std::pair<int32_t, int32_t>, long long> seen;
    for (const Arc& a : problem.arcs) {
        if (a.tail < 1 || a.head < 1 || static_cast<size_t>(a.tail) >= n ||
            static_cast<size_t>(a.head) >= n) {
            messages.push_back("arc " + std::to_string(a.tail) + " " + std::to_string(a.head) +
                               " names a node that does not exist");
            continue;
        }
        if (a.capacity < 0) {
            messages.push_back("the capacity on edge " + std::to_string(a.tail) + " " +
                               std::to_string(a.head) + " is negative");
            continue;
        }
        in[slot(a.head)] += a.capacity;
        out[slot(a.tail)] += a.capacity;
        auto back = seen.find({a.head, a.tail});
        if (back != seen.end() && back->second + a.capacity > kIntMax) {
            char buf[160];
            std::snprintf(buf, sizeof buf, "the total capacity on edge %d %d is too large for an int",
                          a.tail, a.head);
            messages.push_back(buf);
        } else {
            seen[{a.tail, a.head}] = a.capacity;
        }
    }
    for (size_t i = 0; i < touched.size(); ++i) {
        const int32_t v = touched[i];
        if (v < 1 || static_cast<size_t>(v) >= n)
            continue;
        if (in[i] > kIntMax)
            messages.push_back(printf1("the total incoming capacity at node %d is too large for an int",
                                       static_cast<long long>(v)));
        if (out[i] > kIntMax)
            messages.push_back(printf1("the total outgoing capacity at node %d is too large for an int",
                                       static_cast<long long>(v)));
    }
    return messages;
}

void checkCapacities(const std::string& name, const Problem& problem)
{
    ErrorTracker tracker(name);
    for (const std::string& m : capacityErrors(problem))
        tracker.report(m);
    tracker.finish();
}

void checkFlow(const std::string& name, const Problem& problem, bool isFlow,
               const Solution& solution)
{
    ErrorTracker tracker(name);
    const int32_t n = problem.nodeCount;
    const size_t size = static_cast<size_t>(std::max(n, 0)) + 1;
    const std::vector<Arc>& arcs = problem.arcs;
    // Per node: excess, predecessor, state and two lists; per arc: two list entries.
    const std::string refusal =
        memoryRefusal("checking a network of " + std::to_string(n) + " nodes",
                      static_cast<double>(size) * 72.0 + static_cast<double>(arcs.size()) * 8.0);
    if (!refusal.empty()) {
        tracker.report(refusal);
        tracker.finish();
        return;
    }
    auto flowOf = [&](size_t i) -> long long {
        return i < solution.flows.size() ? solution.flows[i] : 0;
    };

    // Excess of every node.
    std::vector<long long> excess(size, 0);
    for (size_t i = 0; i < arcs.size(); ++i) {
        excess[arcs[i].tail] -= flowOf(i);
        excess[arcs[i].head] += flowOf(i);
    }

    // Conservation.
    for (int32_t v = 1; v <= n; ++v) {
        if (v == problem.source || v == problem.sink)
            continue;
        if (excess[v] < 0)
            tracker.report(printf1("the flow excess at node %d is negative", v));
        else if (isFlow && excess[v] > 0)
            tracker.report(printf1("the flow excess at node %d is positive", v));
    }

    // Value.
    const long long atSink = excess[problem.sink];
    if (atSink != solution.value) {
        if (atSink < 0) {
            tracker.report("the flow excess at the sink is negative");
        } else if (atSink > kIntMax) {
            tracker.report("the flow excess at the sink is too large for an int");
        } else {
            char buf[160];
            std::snprintf(buf, sizeof buf, "the flow excess at the sink is %u, but the objective value is %d",
                          static_cast<unsigned>(atSink), solution.value);
            tracker.report(buf);
        }
    }

    // Maximality: nodes that still reach the sink through residual arcs.
    std::vector<std::vector<int32_t>> from(size);
    for (size_t i = 0; i < arcs.size(); ++i) {
        if (flowOf(i) > 0)
            from[arcs[i].tail].push_back(arcs[i].head);
        if (flowOf(i) < arcs[i].capacity)
            from[arcs[i].head].push_back(arcs[i].tail);
    }
    std::vector<int32_t> nextToSink(size, 0);
    std::vector<char> reached(size, 0);
    std::deque<int32_t> queue{problem.sink};
    reached[problem.sink] = 1;
    while (!queue.empty()) {
        const int32_t x = queue.front();
        queue.pop_front();
        for (int32_t y : from[x]) {
            if (!reached[y]) {
                reached[y] = 1;
                nextToSink[y] = x;
                queue.push_back(y);
            }
        }
    }
    for (int32_t v = 1; v <= n; ++v) {
        if (v == problem.sink || !reached[v] || (v != problem.source && excess[v] <= 0))
            continue;
        std::string path = "augmenting path:";
        for (int32_t x = v;; x = nextToSink[x]) {
            path.append(" ").append(std::to_string(x));
            if (x == problem.sink)
                break;
        }
        tracker.report(path);
        break;
    }

    // Cycles of positive flow.
    if (isFlow) {
        std::vector<std::vector<int32_t>> into(size);
        for (size_t i = 0; i < arcs.size(); ++i)
            if (flowOf(i) > 0)
                into[arcs[i].head].push_back(arcs[i].tail);
        enum : char { New, Open, Closed };
        std::vector<char> state(size, New);
        std::vector<int32_t> pred(size, 0);
        std::vector<int32_t> stack;
        stack.reserve(size);
        for (int32_t v = 1; v <= n; ++v)
            stack.push_back(v);
        while (!stack.empty()) {
            const int32_t x = stack.back();
            if (state[x] == New) {
                state[x] = Open;
                for (int32_t u : into[x]) {
                    if (state[u] == New) {
                        stack.push_back(u);
                        pred[u] = x;
                    } else if (state[u] == Open) {
                        std::string cycle = "flow cycle: " + std::to_string(x);
                        for (int32_t y = x, steps = 0; y != u && steps <= n; ++steps) {
                            y = pred[y];
                            cycle.append(" ").append(std::to_string(y));
                        }
                        cycle.append(" ").append(std::to_string(x));
                        tracker.report(cycle);
                    }
                }
            } else {
                state[x] = Closed;
                stack.pop_back();
            }
        }
    }
    tracker.finish();
}

void readAndVerify(const std::string& name, std::istream& input, bool isFlow)
{
    Reader reader(name, input);
    Problem problem;
    Solution solution;
    if (!reader.readProblem(problem) || !reader.readSolution(problem, solution))
        std::exit(1);
    checkFlow(name, problem, isFlow, solution);
}

} // namespace flow
