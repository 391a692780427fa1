#pragma once
#include "flow/Problem.h"
#include "flow/Solution.h"

#include <istream>
#include <string>
#include <vector>

namespace flow {

// The messages of the capacity test, in report order; empty when the network's capacity
// sums (per node in, per node out, per anti-parallel pair) all fit in 32 bits.
std::vector<std::string> capacityErrors(const Problem& problem);

// "vc": reports every capacity sum that does not fit in 32 bits; ends the process with
// exit status 1 when anything was reported.
void checkCapacities(const std::string& name, const Problem& problem);

// Verifies that solution is a maximum flow (isFlow) or a maximum preflow of problem;
// reports every fault and then ends the process with exit status 1.
void checkFlow(const std::string& name, const Problem& problem, bool isFlow,
               const Solution& solution);

// "vf" / "vp": reads a problem and its solution from input, then checkFlow.
void readAndVerify(const std::string& name, std::istream& input, bool isFlow);

} // namespace flow
