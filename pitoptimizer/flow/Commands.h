#pragma once
#include "flow/Problem.h"
#include "flow/Solution.h"

#include <istream>
#include <string>

namespace flow {

using PreflowSolver = bool (*)(const Problem&, Solution&);

// Reads a network from input, checks its capacity sums, solves it and writes the
// normalised network and its solution to standard output. Bad input ends the process
// with exit status 1 after its message on standard error.
void solveAndWrite(const std::string& name, std::istream& input, PreflowSolver solver);

// One command of the flow layer; the table ends with an entry whose name is null.
struct Command {
    const char* name;
    const char* description;
    void (*operation)(const std::string& name, std::istream& input);
};

extern const Command commands[];

} // namespace flow
