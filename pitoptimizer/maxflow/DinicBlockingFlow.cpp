#include "maxflow/DinicBlockingFlow.h"

#include "flow/MemoryNeed.h"
#include "maxflow/HighestLabelPreflow.h"
#include "maxflow/Pseudoflow.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace {
constexpr size_t kChunk = size_t(1) << 20; // pending arcs per chunk
} // namespace

int32_t DinicBlockingFlow::getNbVertices()
{
    return vertexCount;
}

void DinicBlockingFlow::resize(int32_t n)
{
    vertexCount = std::max(vertexCount, n + 1);
}

void DinicBlockingFlow::clear()
{
    sizeRefusal.clear();
    pending.clear();
    firstEdge.clear();
    Array<int32_t>().swap(head);
    Array<uint32_t>().swap(pair);
    Array<long long>().swap(residual);
    Array<uint8_t>().swap(flags);
}

void DinicBlockingFlow::addEdge(int32_t from, int32_t to, long long capacity)
{
    if (from < 0 || to < 0) {
        sizeRefusal = "the arc " + std::to_string(from) + " to " + std::to_string(to) +
                      " names a negative vertex";
        return;
    }
    vertexCount = std::max({vertexCount, from + 1, to + 1});
    if (pending.empty() || pending.back().size() == pending.back().capacity()) {
        // Chunks double up to a limit; filled chunks are never copied.
        const size_t size = pending.empty() ? 256 : std::min(kChunk, 2 * pending.back().capacity());
        pending.emplace_back();
        pending.back().reserve(size);
    }
    pending.back().push_back({from, to, capacity});
}

// Gathers the edges into per-vertex arrays: the lists already gathered keep their edges
// (and flows) in front, the pending arcs follow in the order they were added.
bool DinicBlockingFlow::compile()
{
    if (!sizeRefusal.empty()) {
        refusal = sizeRefusal;
        return false;
    }
    const size_t n = static_cast<size_t>(vertexCount);
    const bool grown = firstEdge.size() != n + 1;
    if (pending.empty() && !grown)
        return true;
    size_t added = 0;
    for (const auto& chunk : pending)
        added += chunk.size();
    // Edge halves: head, pair, residual, flags; per vertex: the list bounds, the next free
    // slot while gathering, then distance, queue and current edge while solving.
    const double halves = static_cast<double>(head.size()) + 2.0 * static_cast<double>(added);
    const double bytes = halves * 17.0 + static_cast<double>(n + 1) * 32.0;
    const std::string graph = "a graph of " + std::to_string(n) + " vertices and " +
                              std::to_string(static_cast<long long>(halves / 2)) + " arcs";
    if (halves >= 4294967295.0)
        sizeRefusal = graph + " has more edges than the solver numbers";
    else if (bytes > 64.0 * 1048576.0)
        sizeRefusal = flow::memoryRefusal(graph, bytes);
    if (!sizeRefusal.empty()) {
        refusal = sizeRefusal;
        return false;
    }

    Array<int64_t> oldFirst = std::move(firstEdge);
    oldFirst.resize(n + 1, oldFirst.empty() ? 0 : oldFirst.back());
    Array<int64_t> first(n + 1, 0);
    for (size_t v = 0; v < n; ++v)
        first[v + 1] = oldFirst[v + 1] - oldFirst[v];
    for (const auto& chunk : pending) {
        for (const PendingArc& a : chunk) {
            ++first[a.from + 1];
            ++first[a.to + 1];
        }
    }
    for (size_t v = 0; v < n; ++v)
        first[v + 1] += first[v];
    const size_t m = static_cast<size_t>(first[n]);

    Array<int32_t> newHead(m);
    Array<uint32_t> newPair(m);
    Array<long long> newResidual(m);
    Array<uint8_t> newFlags(m);
    Array<int64_t> next(first.begin(), first.end() - 1);
    if (!head.empty()) {
        for (size_t v = 0; v < n; ++v) {
            for (int64_t e = oldFirst[v]; e < oldFirst[v + 1]; ++e) {
                const int64_t to = next[v]++;
                const int32_t h = head[e];
                newHead[to] = h;
                newPair[to] = static_cast<uint32_t>(first[h] + (pair[e] - oldFirst[h]));
                newResidual[to] = residual[e];
                newFlags[to] = flags[e];
            }
        }
    }
    constexpr size_t kAhead = 16; // the scatter is bound by cache misses: ask early
    for (auto& chunk : pending) {
        const size_t count = chunk.size();
        for (size_t i = 0; i < count; ++i) {
            if (i + kAhead < count) {
                const int64_t ahead = next[chunk[i + kAhead].from];
                __builtin_prefetch(&newHead[ahead], 1);
                __builtin_prefetch(&newPair[ahead], 1);
                __builtin_prefetch(&newResidual[ahead], 1);
                __builtin_prefetch(&newFlags[ahead], 1);
            }
            const PendingArc& arc = chunk[i];
            const int64_t a = next[arc.from]++;
            const int64_t b = next[arc.to]++;
            newHead[a] = arc.to;
            newPair[a] = static_cast<uint32_t>(b);
            newResidual[a] = arc.capacity;
            newFlags[a] = kForward;
            newHead[b] = arc.from;
            newPair[b] = static_cast<uint32_t>(a);
            newResidual[b] = 0;
            newFlags[b] = arc.capacity > 0 ? kPairOpen : 0;
        }
        std::vector<PendingArc>().swap(chunk); // give the memory back as we go
    }
    firstEdge = std::move(first);
    head = std::move(newHead);
    pair = std::move(newPair);
    residual = std::move(newResidual);
    flags = std::move(newFlags);
    pending.clear();
    return true;
}

bool DinicBlockingFlow::load(int32_t vertices, const std::function<bool(Loader&)>& generate,
                             const int64_t* halves)
{
    clear();
    refusal.clear();
    vertexCount = std::max(vertices, 0);
    const size_t n = static_cast<size_t>(vertexCount);
    Array<int64_t> first(n + 1, 0);
    Loader loader;
    loader.m_first = first.data();
    if (halves) {
        for (size_t v = 0; v < n; ++v)
            first[v + 1] = std::max<int64_t>(halves[v], 0);
    } else if (!generate(loader)) {
        firstEdge.assign(n + 1, 0);
        return false;
    }
    for (size_t v = 0; v < n; ++v)
        first[v + 1] += first[v];
    const size_t m = static_cast<size_t>(first[n]);
    const double bytes = static_cast<double>(m) * 17.0 + static_cast<double>(n + 1) * 24.0;
    if (m >= 4294967295u)
        sizeRefusal = "a graph of " + std::to_string(m / 2) +
                      " arcs has more edges than the solver numbers";
    else if (bytes > 64.0 * 1048576.0)
        sizeRefusal = flow::memoryRefusal("a graph of " + std::to_string(n) + " vertices and " +
                                              std::to_string(m / 2) + " arcs",
                                          bytes);
    if (!sizeRefusal.empty()) {
        refusal = sizeRefusal;
        return false;
    }
    head.resize(m);
    pair.resize(m);
    residual.resize(m);
    flags.resize(m);
    Array<int64_t> next(first.begin(), first.end() - 1);
    loader.m_next = next.data();
    loader.m_head = head.data();
    loader.m_pair = pair.data();
    loader.m_residual = residual.data();
    loader.m_flags = flags.data();
    const bool complete = generate(loader);
    bool matched = !loader.m_overflow;
    for (size_t v = 0; matched && v < n; ++v)
        matched = next[v] == first[v + 1];
    if (!complete || !matched) {
        clear();
        firstEdge.assign(n + 1, 0);
        if (complete) {
            sizeRefusal = "the arcs do not match the counts given for them";
            refusal = sizeRefusal;
        }
        return false;
    }
    firstEdge = std::move(first);
    return true;
}

void DinicBlockingFlow::getNeighbors(int32_t v, std::vector<Neighbors>* out)
{
    out->clear();
    if (v < 0 || v >= vertexCount || !compile())
        return;
    const int64_t begin = firstEdge[v], end = firstEdge[v + 1];
    out->reserve(static_cast<size_t>(end - begin));
    // The paired halves lie anywhere: ask for all of them before reading any.
    for (int64_t e = begin; e < end; ++e)
        __builtin_prefetch(&residual[pair[e]]);
    for (int64_t e = begin; e < end; ++e) {
        const long long capacity = residual[e] + residual[pair[e]];
        if (flags[e] & kForward)
            out->push_back({head[e], capacity > 0, capacity, capacity - residual[e]});
        else
            out->push_back({head[e], false, capacity, -residual[e]});
    }
    if (!std::is_sorted(out->begin(), out->end()))
        std::sort(out->begin(), out->end());
}

// Distances to the sink through residual edges, up to the source's distance.
bool DinicBlockingFlow::label(int32_t source, int32_t sink)
{
    std::fill(distance.begin(), distance.end(), -1);
    const int32_t* h = head.data();
    const uint8_t* open = flags.data();
    int32_t* d = distance.data();
    int32_t front = 0, back = 0;
    d[sink] = 0;
    queue[back++] = sink;
    while (front < back) {
        const int32_t v = queue[front++];
        if (d[source] >= 0 && d[v] >= d[source])
            break;
        const int32_t next = d[v] + 1;
        for (int64_t e = firstEdge[v], end = firstEdge[v + 1]; e < end; ++e) {
            // The edge into v is the pair of e.
            if ((open[e] & kPairOpen) && d[h[e]] < 0) {
                d[h[e]] = next;
                queue[back++] = h[e];
            }
        }
    }
    return d[source] >= 0;
}

long long DinicBlockingFlow::BlockingFlow(int32_t source, int32_t sink)
{
    if (!label(source, sink))
        return 0;
    for (int32_t v = 0; v < vertexCount; ++v)
        currentEdge[v] = firstEdge[v];
    long long total = 0;
    path.clear();
    int32_t v = source;
    for (;;) {
        if (v == sink) {
            long long amount = INF;
            for (int64_t e : path)
                amount = std::min(amount, residual[e]);
            size_t saturated = path.size();
            for (size_t i = 0; i < path.size(); ++i) {
                const int64_t e = path[i];
                const uint32_t p = pair[e];
                residual[e] -= amount;
                residual[p] += amount;
                flags[e] |= kPairOpen;
                if (residual[e] == 0) {
                    flags[p] &= static_cast<uint8_t>(~kPairOpen);
                    if (saturated == path.size())
                        saturated = i;
                }
            }
            total += amount;
            path.resize(saturated);
            v = path.empty() ? source : head[path.back()];
            continue;
        }
        const int32_t want = distance[v] - 1;
        bool advanced = false;
        for (int64_t& e = currentEdge[v], end = firstEdge[v + 1]; e < end; ++e) {
            if (residual[e] > 0 && distance[head[e]] == want) {
                path.push_back(e);
                v = head[e];
                advanced = true;
                break;
            }
        }
        if (advanced)
            continue;
        if (v == source)
            break;
        distance[v] = -1; // dead end for the rest of the phase
        path.pop_back();
        v = path.empty() ? source : head[path.back()];
        ++currentEdge[v];
    }
    return total;
}

int32_t DinicBlockingFlow::startSolve(int32_t source, int32_t sink)
{
    stopped = false;
    const Terminals terminals = checkTerminals(source, sink, vertexCount);
    if (terminals == Terminals::Invalid || !compile())
        return -1;
    return terminals == Terminals::Unconnected ? 0 : 1;
}

long long DinicBlockingFlow::getMaxFlow(int32_t source, int32_t sink)
{
    if (const int32_t start = startSolve(source, sink); start <= 0)
        return start;
    distance.assign(vertexCount, -1);
    queue.assign(vertexCount, 0);
    currentEdge.assign(vertexCount, 0);

    long long total = 0;
    int32_t step = 0;
    for (;;) {
        if (stopRequested()) {
            stopped = true;
            break;
        }
        const long long amount = BlockingFlow(source, sink);
        if (amount == 0)
            break;
        total += amount;
        setProgressMessage("Solving " + std::to_string(total));
        step += 100;
        if (step > 1000)
            step = 0;
        if (progressValue)
            std::atomic_ref<int32_t>(*progressValue).store(step, std::memory_order_relaxed);
    }
    std::vector<int32_t>().swap(queue);
    std::vector<int64_t>().swap(currentEdge);
    std::vector<int32_t>().swap(distance);
    return total;
}

long long DinicBlockingFlow::getMaxFlowByLabels(int32_t source, int32_t sink)
{
    if (const int32_t start = startSolve(source, sink); start <= 0)
        return start;
    HighestLabelPreflow::Arrays arrays;
    arrays.vertices = vertexCount;
    arrays.firstEdge = firstEdge.data();
    arrays.head = head.data();
    arrays.pair = pair.data();
    arrays.residual = residual.data();
    arrays.flags = flags.data();
    arrays.pairOpen = kPairOpen;
    HighestLabelPreflow solve(arrays);
    if (!solve.fits(source, sink))
        return getMaxFlow(source, sink);
    const long long added = solve.run(
        source, sink, [this] { return stopRequested(); },
        [this](long long total) { setProgressMessage("Solving " + std::to_string(total)); });
    stopped = solve.wasStopped();
    if (!stopped) {
        setProgressMessage("Solving " + std::to_string(added));
        setProgressValue(1.0);
    }
    return added;
}

long long DinicBlockingFlow::getMaxFlowByPseudoflow(int32_t source, int32_t sink)
{
    if (const int32_t start = startSolve(source, sink); start <= 0)
        return start;
    Pseudoflow::Arrays arrays;
    arrays.vertices = vertexCount;
    arrays.firstEdge = firstEdge.data();
    arrays.head = head.data();
    arrays.pair = pair.data();
    arrays.residual = residual.data();
    arrays.flags = flags.data();
    arrays.pairOpen = kPairOpen;
    arrays.forward = kForward;
    Pseudoflow solve(arrays);
    if (!solve.fits(source, sink))
        return getMaxFlow(source, sink);
    const long long added = solve.run(
        source, sink, [this] { return stopRequested(); },
        [this](long long total) { setProgressMessage("Solving " + std::to_string(total)); });
    stopped = solve.wasStopped();
    if (!stopped) {
        setProgressMessage("Solving " + std::to_string(added));
        setProgressValue(1.0);
    }
    return added;
}

long long DinicBlockingFlow::markSourceSide(int32_t source, int32_t sink,
                                           std::vector<uint8_t>* sourceSide)
{
    sourceSide->clear();
    if (wasRefused() || !compile())
        return 0;
    sourceSide->assign(static_cast<size_t>(vertexCount), 0);
    if (source < 0 || source >= vertexCount || source == sink)
        return 0;
    // An edge half with residual capacity leads on: room on an arc, or flow to send back.
    uint8_t* inside = sourceSide->data();
    std::vector<int32_t> stack{source};
    inside[source] = 1;
    while (!stack.empty()) {
        const int32_t v = stack.back();
        stack.pop_back();
        for (int64_t e = firstEdge[v], end = firstEdge[v + 1]; e < end; ++e) {
            const int32_t w = head[e];
            if (residual[e] > 0 && !inside[w] && w != sink) {
                inside[w] = 1;
                stack.push_back(w);
            }
        }
    }
    // The flow of every arc leaving the side, less that of every arc entering it.
    long long cut = 0;
    for (int32_t v = 0; v < vertexCount; ++v) {
        if (!inside[v])
            continue;
        for (int64_t e = firstEdge[v], end = firstEdge[v + 1]; e < end; ++e)
            if (!inside[head[e]])
                cut += (flags[e] & kForward) ? residual[pair[e]] : -residual[e];
    }
    return cut;
}
