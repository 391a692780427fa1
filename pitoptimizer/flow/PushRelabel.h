#pragma once
#include "flow/Problem.h"
#include "flow/Solution.h"

namespace flow {

// Maximum preflow by highest-label push-relabel with bucket lists, a global relabel
// after every nodeCount discharges and the gap heuristic. Nodes that can no longer reach
// the sink may keep excess. Returns false, leaving a zero solution, when the network's
// capacity sums do not fit in 32 bits (see capacityErrors) or the network is refused by
// networkRefusal (terminals that are not nodes, more than memory holds).
bool pushRelabelPreflow(const Problem& problem, Solution& solution);

} // namespace flow
