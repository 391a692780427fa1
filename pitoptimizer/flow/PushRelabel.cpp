#include "flow/PushRelabel.h"

#include "flow/Check.h"
#include "flow/Network.h"

#include <algorithm>

namespace flow {

namespace {

void discharge(Network& net, int32_t v)
{
    Network::Node& x = net.nodes[v];
    const int32_t end = net.endArc(v);
    for (int32_t a = x.currentArc; a < end; ++a) {
        Network::ResidualArc& r = net.arcs[a];
        if (r.residual <= 0)
            continue;
        Network::Node& h = net.nodes[r.head];
        if (h.label >= x.label)
            continue;
        const int32_t amount = std::min(x.excess, r.residual);
        x.excess -= amount;
        r.residual -= amount;
        net.arcs[r.pair].residual += amount;
        if (h.excess == 0)
            net.appendActive(r.head);
        h.excess += amount;
        if (x.excess == 0) {
            x.currentArc = a;
            net.appendInactive(v);
            return;
        }
    }
    net.relabelAndGap(v);
}

} // namespace

bool pushRelabelPreflow(const Problem& problem, Solution& solution)
{
    if (!networkRefusal(problem).empty() || !capacityErrors(problem).empty()) {
        solution.value = 0;
        solution.flows.assign(problem.arcs.size(), 0);
        return false;
    }
    Network net(problem);
    net.saturateSource();
    net.globalRelabel();
    int32_t counter = net.n;
    while (net.highestActive > 0) {
        const int32_t v = net.activeFirst[net.highestActive];
        if (v == Network::kNone) {
            --net.highestActive;
            continue;
        }
        discharge(net, v);
        if (--counter == 0) {
            net.globalRelabel();
            counter = net.n;
        }
    }
    net.readSolution(solution);
    return true;
}

} // namespace flow
