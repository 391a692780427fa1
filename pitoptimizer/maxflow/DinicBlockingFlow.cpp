#include "maxflow/DinicBlockingFlow.h"

#include "maxflow/EdgeLists.h"

#include <algorithm>
#include <atomic>

namespace {
// Parent of the source in the breadth-first tree.
const DinicBlockingFlow::Edge kRoot{};
} // namespace

void DinicBlockingFlow::getNeighbors(int32_t v, std::vector<Neighbors>* out)
{
    edgelists::neighbors(adjacency, v, out);
}

int32_t DinicBlockingFlow::getNbVertices()
{
    return vertexCount;
}

void DinicBlockingFlow::grow()
{
    if (adjacency.size() < static_cast<size_t>(vertexCount)) {
        adjacency.resize(vertexCount);
        parentEdge.resize(vertexCount, nullptr);
        bfsQueue.resize(vertexCount, 0);
    }
}

void DinicBlockingFlow::resize(int32_t n)
{
    vertexCount = std::max(vertexCount, n + 1);
    grow();
}

void DinicBlockingFlow::clear()
{
    for (auto& list : adjacency)
        std::vector<Edge>().swap(list);
}

void DinicBlockingFlow::addEdge(int32_t from, int32_t to, long long capacity)
{
    vertexCount = std::max({vertexCount, from + 1, to + 1});
    grow();
    edgelists::addPair(adjacency, from, to, capacity);
}

long long DinicBlockingFlow::BlockingFlow(int32_t source, int32_t sink)
{
    std::fill(parentEdge.begin(), parentEdge.end(), nullptr);
    parentEdge[source] = &kRoot;
    int32_t front = 0, back = 0;
    bfsQueue[back++] = source;
    while (front < back) {
        const int32_t x = bfsQueue[front++];
        for (const Edge& e : adjacency[x]) {
            if (parentEdge[e.head] == nullptr && e.capacity - e.flow > 0) {
                parentEdge[e.head] = &e;
                bfsQueue[back++] = e.head;
            }
        }
    }
    if (parentEdge[sink] == nullptr)
        return 0;

    long long total = 0;
    for (const Edge& g : adjacency[sink]) {
        const Edge* start = &adjacency[g.head][g.reverseIndex];
        long long amount = INF;
        bool ok = true;
        for (const Edge* e = start; e != &kRoot; e = parentEdge[e->tail]) {
            if (e == nullptr) {
                ok = false;
                break;
            }
            amount = std::min(amount, e->capacity - e->flow);
            if (amount == 0) {
                ok = false;
                break;
            }
        }
        if (!ok)
            continue;
        for (const Edge* e = start; e != &kRoot; e = parentEdge[e->tail]) {
            Edge& edge = const_cast<Edge&>(*e);
            edge.flow += amount;
            adjacency[edge.head][edge.reverseIndex].flow -= amount;
        }
        total += amount;
    }
    return total;
}

long long DinicBlockingFlow::getMaxFlow(int32_t source, int32_t sink)
{
    stopped = false;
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
    return total;
}
