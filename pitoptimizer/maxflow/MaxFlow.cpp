#include "maxflow/MaxFlow.h"

#include "flow/Problem.h"
#include "flow/Reader.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fnmatch.h>
#include <fstream>

void MaxFlow::resize(int32_t) {}

void MaxFlow::clear() {}

void MaxFlow::setProgressPtr(int32_t* value, char* text, bool* stop)
{
    progressValue = value;
    progressText = text;
    stopFlag = stop;
}

void MaxFlow::setProgressValue(double fraction)
{
    if (!progressValue)
        return;
    std::atomic_ref<int32_t>(*progressValue).store(static_cast<int32_t>(fraction * 1000.0),
                                                   std::memory_order_relaxed);
}

void MaxFlow::setProgressMessage(const std::string& text)
{
    if (!progressText)
        return;
    // Written byte by byte: a progress window may read the buffer meanwhile.
    const size_t n = std::min<size_t>(text.size(), 99);
    for (size_t i = 0; i < n; ++i)
        std::atomic_ref<char>(progressText[i]).store(text[i], std::memory_order_relaxed);
    std::atomic_ref<char>(progressText[n]).store('\0', std::memory_order_relaxed);
}

MaxFlow::Terminals MaxFlow::checkTerminals(int32_t source, int32_t sink, int32_t vertices)
{
    refusal.clear();
    if (source < 0 || sink < 0)
        refusal = "the terminals " + std::to_string(source) + " and " + std::to_string(sink) +
                  " are not both vertices";
    else if (source == sink)
        refusal = "the source and the sink are the same vertex " + std::to_string(source);
    if (!refusal.empty())
        return Terminals::Invalid;
    return source >= vertices || sink >= vertices ? Terminals::Unconnected : Terminals::Valid;
}

bool MaxFlow::stopRequested() const
{
    return stopFlag && std::atomic_ref<bool>(*stopFlag).load(std::memory_order_relaxed);
}

void MaxFlow::reach(int32_t start, int32_t sink, std::vector<char>& mark,
                    std::vector<int32_t>* order)
{
    const int32_t n = static_cast<int32_t>(mark.size());
    if (start < 0 || start >= n || mark[start])
        return;
    std::vector<int32_t> stack{start};
    mark[start] = 1;
    std::vector<Neighbors> entries;
    while (!stack.empty()) {
        const int32_t v = stack.back();
        stack.pop_back();
        if (order)
            order->push_back(v);
        getNeighbors(v, &entries);
        for (const Neighbors& e : entries) {
            if (e.to == sink || e.to < 0 || e.to >= n || mark[e.to])
                continue;
            // Residual capacity: room on an arc leaving v, or flow on an arc entering v.
            const bool residual = e.forward ? e.flow < e.capacity : e.flow != 0;
            if (!residual)
                continue;
            mark[e.to] = 1;
            stack.push_back(e.to);
        }
    }
}

void MaxFlow::visitVertex(int32_t v, int32_t sink, std::set<int32_t>* visited)
{
    const int32_t n = getNbVertices();
    std::vector<char> mark(static_cast<size_t>(std::max(n, 0)), 0);
    for (int32_t u : *visited)
        if (u >= 0 && u < n)
            mark[u] = 1;
    if (v < 0 || v >= n) {
        visited->insert(v);
        return;
    }
    mark[v] = 0;
    std::vector<int32_t> order;
    reach(v, sink, mark, &order);
    visited->insert(order.begin(), order.end());
}

long long MaxFlow::getMinCut(int32_t source, int32_t sink, std::vector<int32_t>* sourceSide,
                             std::vector<int32_t>* sinkSide)
{
    if (wasRefused())
        return 0;
    const int32_t n = getNbVertices();
    std::vector<char> inSource(static_cast<size_t>(std::max(n, 0)), 0);
    reach(source, sink, inSource, nullptr);

    long long cut = 0;
    std::vector<Neighbors> entries;
    for (int32_t v = 0; v < n; ++v) {
        if (!inSource[v])
            continue;
        if (sourceSide)
            sourceSide->push_back(v);
        getNeighbors(v, &entries);
        for (const Neighbors& e : entries)
            if (e.to < 0 || e.to >= n || !inSource[e.to])
                cut += e.flow;
    }
    if (sinkSide)
        for (int32_t v = 0; v < n; ++v)
            if (!inSource[v])
                sinkSide->push_back(v);
    return cut;
}

std::string MaxFlow::dotGraph(int32_t source, int32_t sink, const std::vector<int32_t>& sourceSide,
                              const std::vector<int32_t>& sinkSide)
{
    const std::set<int32_t> sourceSet(sourceSide.begin(), sourceSide.end());
    const std::set<int32_t> sinkSet(sinkSide.begin(), sinkSide.end());
    auto name = [&](int32_t v) {
        if (v == source)
            return std::string("s");
        if (v == sink)
            return std::string("t");
        return std::string("a").append(std::to_string(v));
    };

    std::string out = "digraph G {\n";
    out += "size = \"1, 1\";\n";
    out += "node [shape=box];\n";
    out += "s [shape=ellipse, side=2];\n";
    out += "t [shape=ellipse, side=2];\n";
    const int32_t n = getNbVertices();
    std::vector<Neighbors> entries;
    for (int32_t v = 0; v < n; ++v) {
        getNeighbors(v, &entries);
        for (const Neighbors& e : entries) {
            if (e.capacity == 0 || e.flow == 0 || !e.forward)
                continue;
            const std::string cap = e.capacity >= 999999 ? "*" : std::to_string(e.capacity);
            out += name(v) + "->" + name(e.to) + " [label=\"" + std::to_string(e.flow) + "/" + cap +
                   "\"\n";
            if (sourceSet.count(v) && sinkSet.count(e.to))
                out += ", color=blue]\n";
            else
                out += "]\n";
        }
    }
    out += "{ rank=source; s }\n";
    out += "{ rank=sink; t }\n";
    out += "}\n";
    return out;
}

std::string MaxFlow::printGraph()
{
    std::string out;
    const int32_t n = getNbVertices();
    std::vector<Neighbors> entries;
    for (int32_t v = 0; v < n; ++v) {
        getNeighbors(v, &entries);
        for (const Neighbors& e : entries) {
            out.append(std::to_string(v)).append("-").append(std::to_string(e.to));
            out.append(e.forward ? " " : " (").append(std::to_string(e.flow)).append("/");
            out.append(std::to_string(e.capacity)).append(e.forward ? "\n" : ")\n");
        }
    }
    return out;
}

long long MaxFlow::difference(int32_t vertex)
{
    std::vector<Neighbors> entries;
    getNeighbors(vertex, &entries);
    long long sum = 0;
    for (const Neighbors& e : entries)
        sum += e.forward ? e.flow : -e.flow;
    return sum;
}

std::set<int32_t> MaxFlow::getCapacity(const std::set<int32_t>& vertices, bool direction)
{
    std::set<int32_t> result;
    std::vector<Neighbors> entries;
    for (int32_t v : vertices) {
        getNeighbors(v, &entries);
        for (const Neighbors& e : entries) {
            if (e.forward == direction && e.capacity != 0 && e.flow < e.capacity) {
                result.insert(v);
                break;
            }
        }
    }
    return result;
}

std::set<int32_t> MaxFlow::getOutputUnderCapacity(const std::set<int32_t>& vertices)
{
    return getCapacity(vertices, true);
}

std::set<int32_t> MaxFlow::getInputUnderCapacity(const std::set<int32_t>& vertices)
{
    return getCapacity(vertices, false);
}

std::set<int32_t> MaxFlow::getSourceUnderCapacity()
{
    std::set<int32_t> result;
    std::vector<Neighbors> entries;
    getNeighbors(0, &entries);
    for (const Neighbors& e : entries)
        if (e.flow < e.capacity)
            result.insert(e.to);
    return result;
}

std::set<int32_t> MaxFlow::getFromTo(const std::set<int32_t>& vertices)
{
    std::set<int32_t> result;
    std::vector<Neighbors> entries;
    for (int32_t v : vertices) {
        getNeighbors(v, &entries);
        for (const Neighbors& e : entries) {
            if (e.forward && e.flow != 0) {
                result.insert(v);
                break;
            }
        }
    }
    return result;
}

void MaxFlow::getNeighbors(int32_t v, std::set<Neighbors>* out)
{
    std::vector<Neighbors> entries;
    getNeighbors(v, &entries);
    out->insert(entries.begin(), entries.end());
}

void MaxFlow::getCurrentDir(const std::string& pattern, std::vector<std::string>* names)
{
    names->clear();
    const std::filesystem::path p(pattern);
    std::filesystem::path folder = p.parent_path();
    if (folder.empty())
        folder = ".";
    const std::string mask = p.filename().string();
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (fnmatch(mask.c_str(), name.c_str(), FNM_PERIOD) == 0)
            names->push_back(name);
    }
}

bool MaxFlow::loadDimacsOrDie(const std::string& path, int32_t* source, int32_t* sink,
                              int32_t* nodes, std::string* error)
{
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    if (!in) {
        if (error)
            *error = path + ": " + std::strerror(errno ? errno : ENOENT) + "\n";
        return false;
    }
    flow::Problem problem;
    flow::Reader reader(path, in, false);
    if (!reader.readProblem(problem)) {
        if (error)
            *error = reader.errorText();
        return false;
    }
    for (const flow::Arc& a : problem.arcs)
        addEdge(a.tail - 1, a.head - 1, a.capacity);
    if (source)
        *source = problem.source - 1;
    if (sink)
        *sink = problem.sink - 1;
    if (nodes)
        *nodes = problem.nodeCount;
    return true;
}
