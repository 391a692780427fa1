#pragma once
#include "maxflow/MaxFlow.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Benchmarks and cross-tests the solvers on DIMACS files: every file that matches a
// wildcard pattern is loaded into a fresh solver of every requested algorithm code, the
// solve is timed and its value compared with the flow across the minimum cut. As a
// MaxFlow it only collects extra arcs, added to every test graph before the file's arcs.
class TestMaxFlow : public MaxFlow {
public:
    struct Runtime {
        int32_t algorithm = 0;
        double milliseconds = 0.0; // sum of the runs, then their average
        int32_t runs = 0;    // passed runs, the only ones timed
        int32_t errors = 0;  // runs whose flow and cut differ
        int32_t refused = 0; // runs whose solver refused the graph
    };

    TestMaxFlow() = default;

    void getNeighbors(int32_t v, std::vector<Neighbors>* out) override;
    using MaxFlow::getNeighbors;
    int32_t getNbVertices() override;
    void addEdge(int32_t from, int32_t to, long long capacity) override;
    long long getMaxFlow(int32_t source, int32_t sink) override;
    void resize(int32_t n) override;
    void clear() override;

    void addEdges(MaxFlow* solver) const;
    // A new solver for the code, or none when the system has no solver for it.
    static std::unique_ptr<MaxFlow> getAlgorithm(int32_t code);
    static std::string getAlgorithmName(int32_t code);

    // True when the solve of file with the code passed; *ms receives the time taken to
    // create the solver, load the file and solve (0 unless it passed).
    bool runAlgo(const std::string& file, int32_t code, int32_t* ms);
    // Runs every code on file, writes the per-file report (one status per code: its time,
    // ERROR, REFUSED with the solver's reason, or unavailable) and adds to the runtimes;
    // true when any code failed or refused.
    bool runAlgos(const std::string& file, const std::vector<int32_t>& codes, std::ostream* report,
                  std::vector<Runtime>* runtimes);
    // The benchmark over every file matching pattern, printed on standard output with
    // each file's report. Only codes that passed on every file they ran are ranked; the
    // others follow with their failure counts. A file that cannot be read stops the run
    // after its message on standard error.
    void run(const std::string& pattern, const std::vector<int32_t>& codes);

private:
    enum class Outcome { Passed, Failed, Refused, Unavailable, BadFile };
    struct StoredEdge {
        int32_t from = 0;
        int32_t to = 0;
        long long capacity = 0;
    };

    Outcome runCode(const std::string& file, int32_t code, int32_t* ms, std::string* error);
    bool runFile(const std::string& file, const std::string& display,
                 const std::vector<int32_t>& codes, std::ostream* report,
                 std::vector<Runtime>* runtimes, std::string* badFile);

    std::vector<StoredEdge> storedEdges;
};
