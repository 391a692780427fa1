#include "maxflow/TestMaxFlow.h"

#include "maxflow/DinicBlockingFlow.h"
#include "maxflow/OptimisedMaxPreflow.h"
#include "maxflow/PushRelabelFifo.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>

namespace {
const char* const kLine43 = "-------------------------------------------";
const char* const kLine32 = "--------------------------------";
} // namespace

void TestMaxFlow::getNeighbors(int32_t, std::vector<Neighbors>*) {}

int32_t TestMaxFlow::getNbVertices()
{
    return 0;
}

void TestMaxFlow::addEdge(int32_t from, int32_t to, long long capacity)
{
    storedEdges.push_back({from, to, capacity});
}

long long TestMaxFlow::getMaxFlow(int32_t, int32_t)
{
    return 0;
}

void TestMaxFlow::resize(int32_t) {}

void TestMaxFlow::clear() {}

void TestMaxFlow::addEdges(MaxFlow* solver) const
{
    for (const StoredEdge& e : storedEdges)
        solver->addEdge(e.from, e.to, e.capacity);
}

std::unique_ptr<MaxFlow> TestMaxFlow::getAlgorithm(int32_t code)
{
    switch (code) {
    case 1:
        return std::make_unique<PushRelabelFifo>();
    case 2:
        return std::make_unique<DinicBlockingFlow>();
    case 3:
        return std::make_unique<OptimisedMaxPreflow>(1);
    case 4:
        return std::make_unique<OptimisedMaxPreflow>(2);
    default:
        return nullptr;
    }
}

std::string TestMaxFlow::getAlgorithmName(int32_t code)
{
    const std::string ours = " ; Quarvex pit optimiser, ";
    const std::string challenge = " ; first DIMACS implementation challenge codes, 1990-1991";
    switch (code) {
    case 1:
        return "Push Relabel Fifo" + ours + "2011-2012";
    case 2:
        return "Dinic Blocking Flow" + ours + "2011-2012";
    case 3:
        return "Push relabel" + ours + "2012";
    case 4:
        return "Send relabel with dynamic trees" + ours + "2012";
    case 5:
        return "DFS" + challenge;
    case 6:
        return "BFS" + challenge;
    case 7:
        return "Max Gain" + challenge;
    case 8:
        return "Dinic" + challenge;
    case 9:
        return "Dinic New" + challenge;
    case 10:
        return "Karzanov" + challenge;
    default:
        if (code >= 11 && code <= 15)
            return "Goldberg " + std::to_string(code - 10) + challenge;
        return std::string();
    }
}

TestMaxFlow::Outcome TestMaxFlow::runCode(const std::string& file, int32_t code, int32_t* ms,
                                          std::string* error)
{
    if (ms)
        *ms = 0;
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<MaxFlow> solver = getAlgorithm(code);
    if (!solver)
        return Outcome::Unavailable;
    addEdges(solver.get());
    int32_t source = 0, sink = 0, nodes = 0;
    if (!solver->loadDimacsOrDie(file, &source, &sink, &nodes, error))
        return Outcome::BadFile;
    const long long value = solver->getMaxFlow(source, sink);
    const auto end = std::chrono::steady_clock::now();
    if (solver->wasRefused()) {
        if (error)
            *error = solver->refusalText();
        return Outcome::Refused;
    }
    std::vector<int32_t> sourceSide, sinkSide;
    const long long cut = solver->getMinCut(source, sink, &sourceSide, &sinkSide);
    if (value != cut)
        return Outcome::Failed;
    if (ms)
        *ms = static_cast<int32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(end - start).count());
    return Outcome::Passed;
}

bool TestMaxFlow::runAlgo(const std::string& file, int32_t code, int32_t* ms)
{
    return runCode(file, code, ms, nullptr) == Outcome::Passed;
}

bool TestMaxFlow::runFile(const std::string& file, const std::string& display,
                          const std::vector<int32_t>& codes, std::ostream* report,
                          std::vector<Runtime>* runtimes, std::string* badFile)
{
    *report << kLine43 << "\n" << display << "\n" << kLine43 << "\n";
    bool failed = false;
    for (size_t j = 0; j < codes.size(); ++j) {
        const int32_t code = codes[j];
        int32_t ms = 0;
        std::string error;
        const Outcome outcome = runCode(file, code, &ms, &error);
        if (runtimes->size() <= j)
            runtimes->resize(j + 1);
        Runtime& r = (*runtimes)[j];
        r.algorithm = code;
        if (outcome == Outcome::Unavailable) {
            *report << code << " : (unavailable) " << getAlgorithmName(code) << "\n";
            continue;
        }
        if (outcome == Outcome::BadFile) {
            *report << code << " : (ERROR) " << getAlgorithmName(code) << "\n" << error;
            if (badFile)
                *badFile = error;
            return true;
        }
        if (outcome == Outcome::Failed) {
            r.errors += 1;
            failed = true;
            *report << code << " : (ERROR) " << getAlgorithmName(code) << "\n";
        } else if (outcome == Outcome::Refused) {
            r.refused += 1;
            failed = true;
            *report << code << " : (REFUSED) " << getAlgorithmName(code) << "\n    " << error
                    << "\n";
        } else {
            r.milliseconds += ms;
            r.runs += 1;
            *report << code << " : (" << ms << " ms)" << getAlgorithmName(code) << "\n";
        }
    }
    return failed;
}

bool TestMaxFlow::runAlgos(const std::string& file, const std::vector<int32_t>& codes,
                           std::ostream* report, std::vector<Runtime>* runtimes)
{
    return runFile(file, file, codes, report, runtimes, nullptr);
}

void TestMaxFlow::run(const std::string& pattern, const std::vector<int32_t>& codes)
{
    std::cout << "Running test on files :\n" << kLine32 << "\n";
    std::vector<Runtime> runtimes(codes.size());
    for (size_t j = 0; j < codes.size(); ++j)
        runtimes[j].algorithm = codes[j];
    std::vector<std::string> files;
    getCurrentDir(pattern, &files);
    // Names come without their folder: open them where the pattern looked.
    const std::filesystem::path folder = std::filesystem::path(pattern).parent_path();

    bool failed = false;
    for (const std::string& name : files) {
        std::cout << name << "\n";
        std::ostringstream report;
        std::string badFile;
        failed = runFile((folder / name).string(), name, codes, &report, &runtimes, &badFile) ||
                 failed;
        std::cout << report.str();
        if (!badFile.empty()) {
            std::cout.flush();
            std::fputs(badFile.c_str(), stderr);
            break;
        }
    }

    for (Runtime& r : runtimes)
        if (r.runs > 0)
            r.milliseconds /= r.runs;
    std::cout << kLine32 << "\n";
    // Ranked: codes that passed every file they ran, fastest first; then the codes that
    // failed or refused somewhere; then those that never ran.
    auto group = [](const Runtime& r) {
        if (r.errors > 0 || r.refused > 0)
            return 1;
        return r.runs > 0 ? 0 : 2;
    };
    std::stable_sort(runtimes.begin(), runtimes.end(), [&](const Runtime& a, const Runtime& b) {
        if (group(a) != group(b))
            return group(a) < group(b);
        return group(a) == 0 && a.milliseconds < b.milliseconds;
    });
    for (const Runtime& r : runtimes) {
        const std::string name = getAlgorithmName(r.algorithm);
        switch (group(r)) {
        case 0:
            std::cout << "(" << r.milliseconds << " ms) " << name << "\n";
            break;
        case 1:
            std::cout << "(not ranked: " << r.errors << " failed, " << r.refused << " refused) "
                      << name << "\n";
            break;
        default:
            std::cout << "(no run) " << name << "\n";
        }
    }
    std::cout << kLine32 << "\n";
    std::cout << (failed ? "Some errors occurred." : "All is ok.") << "\n";
    std::cout.flush();
}
