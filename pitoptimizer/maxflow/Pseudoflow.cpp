#include "maxflow/Pseudoflow.h"

#include <algorithm>
#include <limits>

namespace {
// Work of a relabel beyond its scan; between two global relabellings the work may reach
// the graph's size (6 per vertex, 1 per edge half).
constexpr long long kPseudoRelabelWork = 12;
constexpr long long kPseudoGlobalShare = 1;
constexpr int32_t kPseudoStopPoll = 1024; // tree steps
constexpr int32_t kTerminalLabel = std::numeric_limits<int32_t>::max();
} // namespace

Pseudoflow::Pseudoflow(const Arrays& arrays) : m_a(arrays), m_n(arrays.vertices)
{
}

long long Pseudoflow::sourceSum(int32_t source) const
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

long long Pseudoflow::sinkSum(int32_t sink) const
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

bool Pseudoflow::fits(int32_t source, int32_t sink) const
{
    return sourceSum(source) <= kExcessLimit && sinkSum(sink) <= kExcessLimit;
}

long long Pseudoflow::flowOut() const
{
    long long out = 0;
    for (int64_t e = m_a.firstEdge[m_source], end = m_a.firstEdge[m_source + 1]; e < end; ++e) {
        if (m_a.flags[e] & m_a.forward)
            out += m_a.residual[m_a.pair[e]];
        else
            out -= m_a.residual[e];
    }
    return out;
}

// Moves amount along edge half e.
void Pseudoflow::push(int64_t e, long long amount)
{
    const uint32_t p = m_a.pair[e];
    m_a.residual[e] -= amount;
    m_a.residual[p] += amount;
    m_a.flags[e] |= m_a.pairOpen;
    if (m_a.residual[e] == 0)
        m_a.flags[p] &= static_cast<uint8_t>(~m_a.pairOpen);
}

void Pseudoflow::addChild(int32_t parent, int32_t child)
{
    const int32_t first = m_firstChild[parent];
    m_prevSibling[child] = -1;
    m_nextSibling[child] = first;
    if (first >= 0)
        m_prevSibling[first] = child;
    m_firstChild[parent] = child;
}

void Pseudoflow::removeChild(int32_t child)
{
    const int32_t prev = m_prevSibling[child], next = m_nextSibling[child];
    if (prev >= 0)
        m_nextSibling[prev] = next;
    else
        m_firstChild[m_parent[child]] = next;
    if (next >= 0)
        m_prevSibling[next] = prev;
    m_parent[child] = -1;
}

void Pseudoflow::linkLabel(int32_t v)
{
    const int32_t label = m_label[v];
    const int32_t first = m_labelFirst[label];
    m_labelPrev[v] = -1;
    m_labelNext[v] = first;
    if (first >= 0)
        m_labelPrev[first] = v;
    m_labelFirst[label] = v;
    m_topLabel = std::max(m_topLabel, label);
}

void Pseudoflow::unlinkLabel(int32_t v)
{
    const int32_t prev = m_labelPrev[v], next = m_labelNext[v];
    if (prev >= 0)
        m_labelNext[prev] = next;
    else
        m_labelFirst[m_label[v]] = next;
    if (next >= 0)
        m_labelPrev[next] = prev;
}

// Labels never fall by more than one along a residual arc: with no vertex at `label`,
// the vertices above it reach no vertex short of flow. They are set aside for good (strong
// roots leave their buckets): their excesses go back to the source in the end.
void Pseudoflow::gap(int32_t label)
{
    for (int32_t l = label + 1; l <= m_topLabel; ++l) {
        for (int32_t v = m_labelFirst[l]; v >= 0; v = m_labelNext[v]) {
            removeRoot(v);
            m_label[v] = m_frozen;
        }
        m_labelFirst[l] = -1;
    }
    m_topLabel = label;
}

void Pseudoflow::addRoot(int32_t v)
{
    const int32_t label = m_label[v];
    if (m_inBucket[v] || label >= m_frozen)
        return;
    const int32_t first = m_bucketFirst[label];
    m_bucketPrev[v] = -1;
    m_bucketNext[v] = first;
    if (first >= 0)
        m_bucketPrev[first] = v;
    m_bucketFirst[label] = v;
    m_inBucket[v] = 1;
    m_lowest = std::min(m_lowest, label);
}

void Pseudoflow::removeRoot(int32_t v)
{
    if (!m_inBucket[v])
        return;
    const int32_t prev = m_bucketPrev[v], next = m_bucketNext[v];
    if (prev >= 0)
        m_bucketNext[prev] = next;
    else
        m_bucketFirst[m_label[v]] = next;
    if (next >= 0)
        m_bucketPrev[next] = prev;
    m_inBucket[v] = 0;
}

// Every residual capacity leaving the source and entering the sink is used up; the
// vertices keep what this leaves them as excess or deficit.
void Pseudoflow::saturateTerminals()
{
    m_saturatedOut = 0;
    m_saturatedIn = 0;
    for (int64_t e = m_a.firstEdge[m_source], end = m_a.firstEdge[m_source + 1]; e < end; ++e) {
        const int32_t w = m_a.head[e];
        const long long amount = m_a.residual[e];
        if (w == m_source || amount <= 0)
            continue;
        push(e, amount);
        m_saturatedOut += amount;
        if (w != m_sink)
            m_excess[w] += amount;
    }
    for (int64_t e = m_a.firstEdge[m_sink], end = m_a.firstEdge[m_sink + 1]; e < end; ++e) {
        const int32_t w = m_a.head[e];
        if (w == m_sink || w == m_source || !(m_a.flags[e] & m_a.pairOpen))
            continue;
        const int64_t into = m_a.pair[e];
        const long long amount = m_a.residual[into];
        push(into, amount);
        m_excess[w] -= amount;
        m_saturatedIn += amount;
    }
}

// Exact residual distances to the vertices short of flow (0); the vertices without a
// path get m_frozen. A vertex labelled below its parent is then split off with its
// subtree (it holds no excess, so the part becomes a weak tree of no deficit), which keeps
// labels from decreasing down every tree.
template <bool kPull>
void Pseudoflow::globalRelabel()
{
    const int64_t* first = m_a.firstEdge;
    const int32_t* head = m_a.head;
    const uint8_t* flags = m_a.flags;
    const uint8_t open = m_a.pairOpen;
    int32_t* label = m_label.data();
    int32_t* queue = m_queue.data();
    int32_t front = 0, back = 0;
    for (int32_t v = 0; v < m_n; ++v) {
        if (v == m_source || v == m_sink) {
            label[v] = kTerminalLabel;
        } else if (m_excess[v] < 0) {
            label[v] = 0;
            queue[back++] = v;
        } else {
            label[v] = m_frozen;
        }
    }
    while (front < back) {
        const int32_t v = queue[front++];
        const int32_t next = label[v] + 1;
        for (int64_t e = first[v], end = first[v + 1]; e < end; ++e) {
            // head[e] reaches v through the pair of e (pulling, through e reversed).
            if (kPull ? m_a.residual[e] <= 0 : !(flags[e] & open))
                continue;
            const int32_t u = head[e];
            if (label[u] == m_frozen) {
                label[u] = next;
                queue[back++] = u;
            }
        }
    }
    std::fill(m_bucketFirst.begin(), m_bucketFirst.end(), -1);
    std::fill(m_inBucket.begin(), m_inBucket.end(), 0);
    std::fill(m_labelFirst.begin(), m_labelFirst.end(), -1);
    m_topLabel = 0;
    for (int32_t x = 0; x < back; ++x)
        linkLabel(queue[x]);
    m_lowest = m_frozen;
    for (int32_t v = 0; v < m_n; ++v) {
        m_current[v] = first[v];
        const int32_t p = m_parent[v];
        if (p >= 0 && label[v] < label[p])
            removeChild(v);
    }
    for (int32_t v = 0; v < m_n; ++v)
        if (m_parent[v] < 0 && m_excess[v] > 0 && v != m_source && v != m_sink)
            addRoot(v);
    m_work = 0;
}

// Depth first through the vertices of r's tree that share its label, children before
// their parent: each looks for a residual arc to a vertex one label below (weak, since no
// strong vertex is labelled below r), and is relabelled when it has none. Children of a
// vertex are relabelled before it, so labels keep growing down the tree.
template <bool kPull>
void Pseudoflow::processTree(int32_t r)
{
    const int32_t level = m_label[r];
    const int64_t* first = m_a.firstEdge;
    const int32_t* head = m_a.head;
    const long long* residual = m_a.residual;
    const uint8_t* flags = m_a.flags;
    const uint8_t open = m_a.pairOpen;
    // Pulling, the arcs are reversed: e's residual capacity is that of its pair.
    auto residualArc = [&](int64_t e) { return kPull ? (flags[e] & open) != 0 : residual[e] > 0; };
    const int32_t* label = m_label.data();
    int32_t depth = 0;
    m_stackNode[0] = r;
    m_stackChild[0] = m_firstChild[r];
    ++depth;
    while (depth > 0) {
        const int32_t x = m_stackNode[depth - 1];
        int32_t c = m_stackChild[depth - 1];
        while (c >= 0 && label[c] != level)
            c = m_nextSibling[c];
        if (c >= 0) {
            m_stackChild[depth - 1] = m_nextSibling[c];
            m_stackNode[depth] = c;
            m_stackChild[depth] = m_firstChild[c];
            ++depth;
            continue;
        }
        // The first admissible arc from the current one; on the way, the lowest label
        // across a residual arc, for the relabel.
        const int64_t end = first[x + 1];
        const int64_t from = m_current[x];
        int32_t lowest = m_frozen;
        int64_t at = from;
        int64_t e = from;
        for (; e < end; ++e) {
            if (!residualArc(e))
                continue;
            const int32_t l = label[head[e]];
            if (l == level - 1)
                break;
            if (l < lowest) {
                lowest = l;
                at = e;
            }
        }
        m_work += e - from;
        if (e < end) {
            m_current[x] = e;
            merge<kPull>(depth, e);
            return;
        }
        m_work += kPseudoRelabelWork;
        if (x == r)
            removeRoot(r);
        unlinkLabel(x);
        if (m_labelFirst[level] < 0) {
            // Nothing left at this label: what lies above reaches no vertex below it.
            gap(level);
            m_label[x] = m_frozen;
            return;
        }
        // One above the lowest neighbour across a residual arc, but never above a child.
        for (int64_t f = first[x]; f < from; ++f) {
            if (residualArc(f) && label[head[f]] < lowest) {
                lowest = label[head[f]];
                at = f;
            }
        }
        m_work += from - first[x];
        int32_t next = lowest < m_frozen ? lowest + 1 : m_frozen;
        for (int32_t c = m_firstChild[x]; c >= 0; c = m_nextSibling[c])
            next = std::min(next, label[c]);
        m_label[x] = next;
        m_current[x] = at;
        if (next < m_frozen)
            linkLabel(x);
        if (x == r)
            addRoot(r);
        --depth;
    }
}

template <bool kPull>
void Pseudoflow::merge(int32_t depth, int64_t e)
{
    const int32_t* path = m_stackNode.data();
    const int32_t r = path[0];
    const int32_t v = path[depth - 1];
    const int32_t w = m_a.head[e];
    removeRoot(r);
    const long long delta = m_excess[r];
    m_excess[r] = 0;
    // Turn the path around so that v becomes the root of its tree, then hang it below w.
    for (int32_t i = 1; i < depth; ++i) {
        const int32_t up = path[i - 1], down = path[i];
        const int64_t edge = m_parentEdge[down];
        removeChild(down);
        m_parent[up] = down;
        m_parentEdge[up] = m_a.pair[edge];
        addChild(down, up);
    }
    m_parent[v] = w;
    m_parentEdge[v] = e;
    addChild(w, v);

    // Send the excess up to the new root; an edge that cannot carry it all is split, its
    // lower end keeping the rest as the root of a strong tree.
    long long amount = delta;
    int32_t x = r;
    for (;;) {
        const int32_t p = m_parent[x];
        if (p < 0) {
            const long long before = m_excess[x];
            m_excess[x] += amount;
            if (before < 0)
                m_deficit -= std::min(amount, -before);
            if (m_excess[x] > 0)
                addRoot(x);
            break;
        }
        const int64_t h = kPull ? static_cast<int64_t>(m_a.pair[m_parentEdge[x]]) : m_parentEdge[x];
        const long long room = m_a.residual[h];
        if (room >= amount) {
            push(h, amount);
            x = p;
            continue;
        }
        if (room > 0)
            push(h, room);
        m_excess[x] = amount - room;
        removeChild(x);
        addRoot(x);
        amount = room;
        if (amount == 0)
            break;
        x = p;
    }
}

// Excesses (kDeficit false) go back against the flow that brought them until they reach
// the source or a vertex short of flow; deficits (kDeficit true) are cleared along the
// flow that leaves them until it reaches the sink or a vertex with excess.
template <bool kDeficit>
void Pseudoflow::settleFrom(int32_t x)
{
    const int64_t* first = m_a.firstEdge;
    const int32_t* head = m_a.head;
    const uint32_t* pair = m_a.pair;
    long long* residual = m_a.residual;
    const uint8_t* flags = m_a.flags;
    const uint8_t forward = m_a.forward;
    const int32_t end = kDeficit ? m_sink : m_source;
    const int32_t avoid = kDeficit ? m_source : m_sink;
    // The half that moves flow back: for an excess, the half entering x of an arc into
    // x (its residual is the arc's flow); for a deficit, the pair of a half leaving x.
    auto along = [&](int64_t e) -> int64_t { return kDeficit ? pair[e] : e; };
    auto usable = [&](int64_t e) {
        return (kDeficit ? (flags[e] & forward) != 0 : (flags[e] & forward) == 0) &&
               residual[along(e)] > 0;
    };
    auto need = [&]() { return kDeficit ? -m_excess[x] : m_excess[x]; };
    // m_path holds the halves e taken, each from m_stackNode[i] to m_stackNode[i + 1].
    size_t length = 0;
    m_stackNode[0] = x;
    m_onPath[x] = 1;
    while (need() > 0) {
        const int32_t y = m_stackNode[length];
        int64_t& e = m_current[y];
        const int64_t last = first[y + 1];
        while (e < last && (!usable(e) || head[e] == y || head[e] == avoid))
            ++e;
        if (e == last) {
            if (length == 0)
                break; // nothing left to cancel against
            m_onPath[y] = 0;
            --length;
            ++m_current[m_stackNode[length]];
            continue;
        }
        const int32_t z = head[e];
        const bool absorbs = z == end || (kDeficit ? m_excess[z] > 0 : m_excess[z] < 0);
        if (!absorbs && !m_onPath[z]) {
            m_path[length] = e;
            m_stackNode[++length] = z;
            m_onPath[z] = 1;
            continue;
        }
        // A path that ends the flow, or a cycle of flow back to z: cancel what it allows.
        size_t from = 0;
        long long amount = residual[along(e)];
        if (absorbs) {
            amount = std::min(amount, need());
            if (z != end)
                amount = std::min(amount, kDeficit ? m_excess[z] : -m_excess[z]);
        } else {
            while (m_stackNode[from] != z)
                ++from;
        }
        for (size_t i = from; i < length; ++i)
            amount = std::min(amount, residual[along(m_path[i])]);
        for (size_t i = from; i < length; ++i)
            push(along(m_path[i]), amount);
        push(along(e), amount);
        if (absorbs) {
            m_excess[x] += kDeficit ? amount : -amount;
            if (z != end)
                m_excess[z] += kDeficit ? -amount : amount;
            // Back to the first edge that the cancelling emptied.
            size_t keep = length;
            for (size_t i = 0; i < length; ++i) {
                if (residual[along(m_path[i])] == 0) {
                    keep = i;
                    break;
                }
            }
            while (length > keep)
                m_onPath[m_stackNode[length--]] = 0;
        } else {
            while (length > from)
                m_onPath[m_stackNode[length--]] = 0;
        }
    }
    while (length > 0)
        m_onPath[m_stackNode[length--]] = 0;
    m_onPath[x] = 0;
}

template <bool kDeficit>
void Pseudoflow::settle()
{
    for (int32_t v = 0; v < m_n; ++v)
        m_current[v] = m_a.firstEdge[v];
    for (int32_t v = 0; v < m_n; ++v) {
        if (v == m_source || v == m_sink)
            continue;
        if (kDeficit ? m_excess[v] < 0 : m_excess[v] > 0)
            settleFrom<kDeficit>(v);
    }
}

long long Pseudoflow::run(int32_t source, int32_t sink, const StopCheck& stop,
                          const Progress& progress)
{
    const size_t n = static_cast<size_t>(m_n);
    m_source = source;
    m_sink = sink;
    m_stopped = false;
    m_frozen = m_n + 1;
    m_parent.assign(n, -1);
    m_parentEdge.assign(n, 0);
    m_firstChild.assign(n, -1);
    m_nextSibling.assign(n, -1);
    m_prevSibling.assign(n, -1);
    m_excess.assign(n, 0);
    m_label.assign(n, 0);
    m_current.assign(n, 0);
    m_bucketFirst.assign(n + 2, -1);
    m_labelFirst.assign(n + 2, -1);
    m_labelNext.assign(n, -1);
    m_labelPrev.assign(n, -1);
    m_bucketNext.assign(n, -1);
    m_bucketPrev.assign(n, -1);
    m_inBucket.assign(n, 0);
    m_queue.assign(n, 0);
    m_stackNode.assign(n + 1, 0);
    m_stackChild.assign(n + 1, 0);
    m_path.assign(n + 1, 0);
    m_onPath.assign(n, 0);
    const long long before = flowOut();

    // Pulling solves the reversed graph from the sink, whose arcs carry less: excesses
    // and deficits trade places.
    const bool pull = sinkSum(sink) < sourceSum(source);
    saturateTerminals();
    if (pull)
        for (long long& x : m_excess)
            x = -x;
    m_deficit = 0;
    for (int32_t v = 0; v < m_n; ++v)
        if (v != m_source && v != m_sink && m_excess[v] < 0)
            m_deficit -= m_excess[v];
    m_saturated = pull ? m_saturatedIn : m_saturatedOut;
    if (pull)
        search<true>(stop, progress, before);
    else
        search<false>(stop, progress, before);
    if (pull)
        for (long long& x : m_excess)
            x = -x;
    settle<false>();
    settle<true>();
    return flowOut() - before;
}

template <bool kPull>
void Pseudoflow::search(const StopCheck& stop, const Progress& progress, long long before)
{
    m_workLimit = kPseudoGlobalShare * (6LL * m_n + m_a.firstEdge[m_n]);
    globalRelabel<kPull>();
    if (stop && stop())
        m_stopped = true;
    int32_t untilPoll = kPseudoStopPoll;
    while (!m_stopped) {
        if (stop && --untilPoll == 0) {
            untilPoll = kPseudoStopPoll;
            if (stop()) {
                m_stopped = true;
                break;
            }
        }
        while (m_lowest < m_frozen && m_bucketFirst[m_lowest] < 0)
            ++m_lowest;
        if (m_lowest >= m_frozen)
            break;
        processTree<kPull>(m_bucketFirst[m_lowest]);
        if (m_work > m_workLimit) {
            globalRelabel<kPull>();
            if (progress)
                progress(before + m_saturated - m_deficit);
        }
    }
}
