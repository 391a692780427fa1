#pragma once
#include "flow/Problem.h"
#include "flow/Solution.h"

#include <istream>
#include <memory>
#include <string>

namespace flow {

// Strict reader of DIMACS maximum-flow problems and their solutions, with line and column
// diagnostics. The first error stops the reading: the read returns false and the message
// (printed on standard error when echo is on) stays in errorText().
class Reader {
public:
    Reader(std::string name, std::istream& input, bool echo = true);
    virtual ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // Reads one problem; whatever follows the last arc is left for the next read.
    bool readProblem(Problem& problem);
    // Reads the solution of problem that follows it in the same input.
    bool readSolution(const Problem& problem, Solution& solution);

    const std::string& errorText() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace flow
