#include "maxflow/HighestLabelPreflow.h"

#include <algorithm>

namespace {
// Work of a relabel beyond its scan; the relabels between two global relabellings may
// cost twice the graph's size (6 per vertex, 1 per edge half).
constexpr long long kRelabelWork = 12;
constexpr long long kGlobalRelabelShare = 2;
constexpr int32_t kStopPollInterval = 1024; // discharges
} // namespace

HighestLabelPreflow::HighestLabelPreflow(const Arrays& arrays) : m_a(arrays), m_n(arrays.vertices)
{
}

long long HighestLabelPreflow::sourceSum(int32_t source) const
{
    long long sum = 0;
    for (int64_t e = m_a.firstEdge[source], end = m_a.firstEdge[source + 1]; e < end; ++e) {
        if (m_a.head[e] == source)
            continue;
        sum += std::min(m_a.residual[e], kExcessLimit);
        if (sum > kExcessLimit)
            return kExcessLimit + 1;
    }
    return sum;
}

long long HighestLabelPreflow::sinkSum(int32_t sink) const
{
    long long sum = 0;
    for (int64_t e = m_a.firstEdge[sink], end = m_a.firstEdge[sink + 1]; e < end; ++e) {
        if (m_a.head[e] == sink || !(m_a.flags[e] & m_a.pairOpen))
            continue;
        sum += std::min(m_a.residual[m_a.pair[e]], kExcessLimit);
        if (sum > kExcessLimit)
            return kExcessLimit + 1;
    }
    return sum;
}

bool HighestLabelPreflow::fits(int32_t source, int32_t sink) const
{
    return sourceSum(source) <= kExcessLimit || sinkSum(sink) <= kExcessLimit;
}

// Moves amount along edge half e.
void HighestLabelPreflow::push(int64_t e, long long amount)
{
    const uint32_t p = m_a.pair[e];
    m_a.residual[e] -= amount;
    m_a.residual[p] += amount;
    m_a.flags[e] |= m_a.pairOpen;
    if (m_a.residual[e] == 0)
        m_a.flags[p] &= static_cast<uint8_t>(~m_a.pairOpen);
}

void HighestLabelPreflow::linkLabel(int32_t v, int32_t label)
{
    const int32_t first = m_labelFirst[label];
    m_labelPrev[v] = -1;
    m_labelNext[v] = first;
    if (first >= 0)
        m_labelPrev[first] = v;
    m_labelFirst[label] = v;
    m_topLabel = std::max(m_topLabel, label);
}

void HighestLabelPreflow::unlinkLabel(int32_t v)
{
    const int32_t prev = m_labelPrev[v], next = m_labelNext[v];
    if (prev >= 0)
        m_labelNext[prev] = next;
    else
        m_labelFirst[m_label[v]] = next;
    if (next >= 0)
        m_labelPrev[next] = prev;
}

void HighestLabelPreflow::activate(int32_t v)
{
    const int32_t label = m_label[v];
    m_activeNext[v] = m_activeFirst[label];
    m_activeFirst[label] = v;
    m_topActive = std::max(m_topActive, label);
}

// Exact residual distances to the target (from it when pulling), breadth first; the
// vertices not connected get m_n.
template <bool kPull>
void HighestLabelPreflow::globalRelabel()
{
    const int32_t n = m_n;
    std::fill(m_label.begin(), m_label.end(), n);
    std::fill(m_activeFirst.begin(), m_activeFirst.end(), -1);
    std::fill(m_labelFirst.begin(), m_labelFirst.end(), -1);
    const int64_t* first = m_a.firstEdge;
    const int32_t* head = m_a.head;
    const long long* residual = m_a.residual;
    const uint8_t* flags = m_a.flags;
    const uint8_t open = m_a.pairOpen;
    int32_t* label = m_label.data();
    int32_t* queue = m_queue.data();
    int32_t front = 0, back = 0;
    label[m_target] = 0;
    queue[back++] = m_target;
    while (front < back) {
        const int32_t v = queue[front++];
        const int32_t next = label[v] + 1;
        for (int64_t e = first[v], end = first[v + 1]; e < end; ++e) {
            // Pushing, head[e] reaches v through the pair of e; pulling, v reaches it through e.
            if (kPull ? residual[e] <= 0 : !(flags[e] & open))
                continue;
            const int32_t u = head[e];
            if (label[u] == n && u != m_blocked) {
                label[u] = next;
                queue[back++] = u;
            }
        }
    }
    m_topLabel = 0;
    m_topActive = -1;
    for (int32_t x = 1; x < back; ++x) {
        const int32_t v = queue[x];
        linkLabel(v, label[v]);
        m_current[v] = first[v];
        if (m_excess[v] > 0)
            activate(v);
    }
    m_work = 0;
}

// Every vertex above `label` is no longer connected to the target.
void HighestLabelPreflow::gap(int32_t label)
{
    for (int32_t l = label; l <= m_topLabel; ++l) {
        for (int32_t v = m_labelFirst[l]; v >= 0; v = m_labelNext[v])
            m_label[v] = m_n;
        m_labelFirst[l] = -1;
    }
    m_topLabel = label - 1;
}

template <bool kPull>
void HighestLabelPreflow::discharge(int32_t v)
{
    const int64_t* first = m_a.firstEdge;
    const int32_t* head = m_a.head;
    const uint32_t* pair = m_a.pair;
    const long long* residual = m_a.residual;
    const uint8_t* flags = m_a.flags;
    const uint8_t open = m_a.pairOpen;
    int32_t* labels = m_label.data();
    long long* excess = m_excess.data();
    // Whether e is a residual edge of the graph being solved: pushing, e itself; pulling,
    // its pair, which brings flow into v.
    auto usable = [&](int64_t e) { return kPull ? (flags[e] & open) != 0 : residual[e] > 0; };
    long long left = excess[v];
    int32_t label = labels[v];
    const int64_t begin = first[v], end = first[v + 1];
    for (;;) {
        int64_t e = m_current[v];
        for (; e < end; ++e) {
            if (!usable(e))
                continue;
            const int32_t w = head[e];
            if (labels[w] != label - 1)
                continue;
            const int64_t along = kPull ? static_cast<int64_t>(pair[e]) : e;
            const long long amount = std::min(left, residual[along]);
            push(along, amount);
            if (excess[w] == 0 && w != m_target)
                activate(w);
            excess[w] += amount;
            left -= amount;
            if (left == 0)
                break;
        }
        if (left == 0) {
            m_current[v] = e;
            break;
        }
        // Relabel: one above the lowest neighbour still connected.
        m_work += kRelabelWork + (end - begin);
        int32_t lowest = m_n;
        int64_t at = end;
        for (e = begin; e < end; ++e) {
            if (!usable(e))
                continue;
            const int32_t w = head[e];
            if (w != v && labels[w] + 1 < lowest) {
                lowest = labels[w] + 1;
                at = e;
            }
        }
        unlinkLabel(v);
        if (m_labelFirst[label] < 0) {
            gap(label);
            labels[v] = m_n;
            break;
        }
        if (lowest >= m_n) {
            labels[v] = m_n;
            break;
        }
        labels[v] = label = lowest;
        linkLabel(v, label);
        m_current[v] = at;
    }
    excess[v] = left;
}

template <bool kPull>
bool HighestLabelPreflow::drain(const StopCheck& stop, const Progress& progress)
{
    m_workLimit = kGlobalRelabelShare * (6LL * m_n + m_a.firstEdge[m_n]);
    globalRelabel<kPull>();
    if (stop && stop())
        return false;
    int32_t untilPoll = kStopPollInterval;
    while (m_topActive >= 0) {
        const int32_t v = m_activeFirst[m_topActive];
        if (v < 0) {
            --m_topActive;
            continue;
        }
        m_activeFirst[m_topActive] = m_activeNext[v];
        if (m_label[v] >= m_n || m_excess[v] <= 0)
            continue;
        discharge<kPull>(v);
        if (m_work > m_workLimit) {
            globalRelabel<kPull>();
            if (progress)
                progress(m_excess[m_target]);
        }
        if (stop && --untilPoll == 0) {
            untilPoll = kStopPollInterval;
            if (stop())
                return false;
        }
    }
    return true;
}

// Pushing: the source's edges saturated, the excesses pushed to the sink, and what could
// not reach it pushed back to the source. Pulling: the same with the sink's edges, the
// deficits pulled from the source, and the rest from the sink.
template <bool kPull>
long long HighestLabelPreflow::solve(int32_t source, int32_t sink, const StopCheck& stop,
                                     const Progress& progress)
{
    const int32_t start = kPull ? sink : source;
    const int32_t end = kPull ? source : sink;
    for (int64_t e = m_a.firstEdge[start], last = m_a.firstEdge[start + 1]; e < last; ++e) {
        const int32_t w = m_a.head[e];
        const int64_t along = kPull ? static_cast<int64_t>(m_a.pair[e]) : e;
        const long long amount = m_a.residual[along];
        if (w == start || amount <= 0)
            continue;
        push(along, amount);
        m_excess[w] += amount;
    }
    m_target = end;
    m_blocked = start;
    m_stopped = !drain<kPull>(stop, progress);
    const long long added = m_excess[end];

    m_target = start;
    m_blocked = end;
    m_excess[start] = 0;
    drain<kPull>(nullptr, nullptr);
    return added;
}

long long HighestLabelPreflow::run(int32_t source, int32_t sink, const StopCheck& stop,
                                   const Progress& progress)
{
    const size_t n = static_cast<size_t>(m_n);
    m_stopped = false;
    m_label.assign(n, m_n);
    m_excess.assign(n, 0);
    m_current.assign(n, 0);
    m_activeFirst.assign(n + 1, -1);
    m_activeNext.assign(n, -1);
    m_labelFirst.assign(n + 1, -1);
    m_labelNext.assign(n, -1);
    m_labelPrev.assign(n, -1);
    m_queue.assign(n, 0);
    if (sinkSum(sink) < sourceSum(source))
        return solve<true>(source, sink, stop, progress);
    return solve<false>(source, sink, stop, progress);
}
