#pragma once
#include "flow/Problem.h"
#include "flow/Solution.h"

namespace flow {

// Maximum preflow by highest-label push-relabel whose pushes travel along paths of a
// forest of dynamic trees. Returns false, leaving a zero solution, when the network's
// capacity sums do not fit in 32 bits (see capacityErrors) or the network is refused by
// networkRefusal (terminals that are not nodes, more than memory holds).
bool sendRelabelPreflow(const Problem& problem, Solution& solution);

} // namespace flow
