#include "geometry/PolygonPartition.h"

#include <algorithm>

bool SweepEdge::isLeftOf(const SweepEdge& other) const
{
    const SweepEdge& a = *this;
    const SweepEdge& b = other;
    if (b.p1.y != b.p2.y) {
        if (a.p1.y == a.p2.y || a.p1.y < b.p1.y) {
            return !PolygonPartition::isConvexTurn(b.p1, b.p2, a.p1);
        }
        return PolygonPartition::isConvexTurn(a.p1, a.p2, b.p1);
    }
    if (a.p1.y == a.p2.y) {
        return a.p1.y < b.p1.y;
    }
    return PolygonPartition::isConvexTurn(a.p1, a.p2, b.p1);
}

void PolygonPartition::addDiagonal(std::vector<SweepVertex>& vertices, int32_t* newCount, int32_t i1,
                                   int32_t i2, std::vector<SweepVertexType>& types,
                                   std::vector<SweepEdgeSet::iterator>& edges,
                                   std::vector<bool>& hasEdge, SweepEdgeSet& /*edgeSet*/,
                                   std::vector<int32_t>& helpers)
{
    const int32_t copy1 = *newCount;
    const int32_t copy2 = *newCount + 1;
    *newCount += 2;
    vertices[copy1].point = vertices[i1].point;
    vertices[copy2].point = vertices[i2].point;

    vertices[copy2].next = vertices[i2].next;
    vertices[copy1].next = vertices[i1].next;
    vertices[vertices[i2].next].previous = copy2;
    vertices[vertices[i1].next].previous = copy1;
    vertices[i1].next = copy2;
    vertices[copy2].previous = i1;
    vertices[i2].next = copy1;
    vertices[copy1].previous = i2;

    types[copy1] = types[i1];
    edges[copy1] = edges[i1];
    hasEdge[copy1] = hasEdge[i1];
    helpers[copy1] = helpers[i1];
    if (hasEdge[copy1]) {
        edges[copy1]->index = copy1;
    }
    types[copy2] = types[i2];
    edges[copy2] = edges[i2];
    hasEdge[copy2] = hasEdge[i2];
    helpers[copy2] = helpers[i2];
    if (hasEdge[copy2]) {
        edges[copy2]->index = copy2;
    }
}

int PolygonPartition::monotonePartition(PartitionPolygonList* outlines, PartitionPolygonList* pieces)
{
    int32_t total = 0;
    for (const PartitionPolygon& outline : *outlines) {
        total += outline.count();
    }
    const size_t capacity = 3 * static_cast<size_t>(total);
    std::vector<SweepVertex> vertices(capacity);
    std::vector<SweepVertexType> types(capacity, SweepRegular);
    std::vector<int32_t> helpers(capacity, 0);
    std::vector<SweepEdgeSet::iterator> edges(capacity);
    std::vector<bool> hasEdge(capacity, false);
    SweepEdgeSet edgeSet;

    int32_t start = 0;
    for (const PartitionPolygon& outline : *outlines) {
        const int32_t m = outline.count();
        for (int32_t i = 0; i < m; ++i) {
            SweepVertex& v = vertices[start + i];
            v.point = outline.point(i);
            v.previous = i == 0 ? start + m - 1 : start + i - 1;
            v.next = i == m - 1 ? start : start + i + 1;
        }
        start += m;
    }
    std::vector<int32_t> order(static_cast<size_t>(total));
    for (int32_t i = 0; i < total; ++i) {
        order[i] = i;
    }
    std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        return isBelow(vertices[b].point, vertices[a].point);
    });

    for (int32_t v = 0; v < total; ++v) {
        const PartitionPoint& p = vertices[vertices[v].previous].point;
        const PartitionPoint& q = vertices[vertices[v].next].point;
        const PartitionPoint& c = vertices[v].point;
        if (isBelow(p, c) && isBelow(q, c)) {
            types[v] = isConvexTurn(q, p, c) ? SweepStart : SweepSplit;
        } else if (isBelow(c, p) && isBelow(c, q)) {
            types[v] = isConvexTurn(q, p, c) ? SweepEnd : SweepMerge;
        } else {
            types[v] = SweepRegular;
        }
    }

    int32_t newCount = total;
    auto insertEdge = [&](int32_t u) {
        SweepEdge e;
        e.index = u;
        e.p1 = vertices[u].point;
        e.p2 = vertices[vertices[u].next].point;
        edges[u] = edgeSet.insert(e).first;
        hasEdge[u] = true;
    };
    auto removeEdge = [&](int32_t u) {
        if (hasEdge[u]) {
            edgeSet.erase(edges[u]);
            hasEdge[u] = false;
        }
    };
    auto edgeLeftOf = [&](int32_t v, SweepEdgeSet::iterator* out) {
        SweepEdge probe;
        probe.p1 = vertices[v].point;
        probe.p2 = vertices[v].point;
        auto it = edgeSet.lower_bound(probe);
        if (it == edgeSet.begin()) {
            return false;
        }
        *out = std::prev(it);
        return true;
    };
    auto diagonal = [&](int32_t a, int32_t b) {
        addDiagonal(vertices, &newCount, a, b, types, edges, hasEdge, edgeSet, helpers);
    };

    bool failed = false;
    for (int32_t s = 0; s < total && !failed; ++s) {
        const int32_t v = order[s];
        int32_t w = v;
        const int32_t prev = vertices[v].previous;
        SweepEdgeSet::iterator e;
        switch (types[v]) {
        case SweepStart:
            insertEdge(v);
            helpers[v] = v;
            break;
        case SweepEnd:
            if (types[helpers[prev]] == SweepMerge) {
                diagonal(v, helpers[prev]);
            }
            removeEdge(prev);
            break;
        case SweepSplit: {
            if (!edgeLeftOf(v, &e)) {
                failed = true;
                break;
            }
            const int32_t left = e->index;
            diagonal(v, helpers[left]);
            w = newCount - 2;
            helpers[left] = v;
            insertEdge(w);
            helpers[w] = w;
            break;
        }
        case SweepMerge: {
            if (types[helpers[prev]] == SweepMerge) {
                diagonal(v, helpers[prev]);
                w = newCount - 2;
            }
            removeEdge(prev);
            if (!edgeLeftOf(v, &e)) {
                failed = true;
                break;
            }
            const int32_t left = e->index;
            if (types[helpers[left]] == SweepMerge) {
                diagonal(w, helpers[left]);
            }
            helpers[left] = w;
            break;
        }
        default:
            if (isBelow(vertices[v].point, vertices[prev].point)) {
                if (types[helpers[prev]] == SweepMerge) {
                    diagonal(v, helpers[prev]);
                    w = newCount - 2;
                }
                removeEdge(prev);
                insertEdge(w);
                helpers[w] = w;
            } else {
                if (!edgeLeftOf(v, &e)) {
                    failed = true;
                    break;
                }
                const int32_t left = e->index;
                if (types[helpers[left]] == SweepMerge) {
                    diagonal(v, helpers[left]);
                }
                helpers[left] = v;
            }
            break;
        }
    }
    if (failed) {
        return 0;
    }

    std::vector<bool> used(static_cast<size_t>(newCount), false);
    for (int32_t i = 0; i < newCount; ++i) {
        if (used[i]) {
            continue;
        }
        int32_t size = 1;
        for (int32_t j = vertices[i].next; j != i; j = vertices[j].next) {
            ++size;
        }
        PartitionPolygon piece;
        piece.init(size);
        int32_t k = 0;
        piece.point(k++) = vertices[i].point;
        used[i] = true;
        used[vertices[i].next] = true;
        for (int32_t j = vertices[i].next; j != i; j = vertices[j].next) {
            piece.point(k++) = vertices[j].point;
            used[vertices[j].next] = true;
        }
        pieces->push_back(piece);
    }
    return 1;
}

int PolygonPartition::triangulateMonotonePiece(PartitionPolygon* polygon, PartitionPolygonList* triangles)
{
    const int32_t n = polygon->count();
    if (n < 3) {
        return 0;
    }
    if (n == 3) {
        triangles->push_back(*polygon);
        return 1;
    }
    auto P = [&](int32_t i) -> const PartitionPoint& { return polygon->point(i); };
    int32_t top = 0;
    int32_t bottom = 0;
    for (int32_t i = 1; i < n; ++i) {
        if (isBelow(P(i), P(bottom))) {
            bottom = i;
        }
        if (isBelow(P(top), P(i))) {
            top = i;
        }
    }
    for (int32_t i = top; i != bottom;) {
        const int32_t next = i == n - 1 ? 0 : i + 1;
        if (!isBelow(P(next), P(i))) {
            return 0;
        }
        i = next;
    }
    for (int32_t i = bottom; i != top;) {
        const int32_t next = i == n - 1 ? 0 : i + 1;
        if (!isBelow(P(i), P(next))) {
            return 0;
        }
        i = next;
    }

    std::vector<int32_t> order(static_cast<size_t>(n));
    std::vector<signed char> side(static_cast<size_t>(n), 0);
    order[0] = top;
    side[top] = 0;
    int32_t left = top == n - 1 ? 0 : top + 1;
    int32_t right = top == 0 ? n - 1 : top - 1;
    for (int32_t s = 1; s <= n - 2; ++s) {
        bool takeRight;
        if (left == bottom) {
            takeRight = true;
        } else if (right == bottom) {
            takeRight = false;
        } else {
            takeRight = isBelow(P(left), P(right));
        }
        if (takeRight) {
            order[s] = right;
            side[right] = -1;
            right = right == 0 ? n - 1 : right - 1;
        } else {
            order[s] = left;
            side[left] = 1;
            left = left == n - 1 ? 0 : left + 1;
        }
    }
    order[n - 1] = bottom;
    side[bottom] = 0;

    auto append = [&](int32_t a, int32_t b, int32_t c) {
        PartitionPolygon t;
        t.setTriangle(P(a), P(b), P(c));
        triangles->push_back(t);
    };
    std::vector<int32_t> stack{order[0], order[1]};
    for (int32_t s = 2; s <= n - 2; ++s) {
        const int32_t v = order[s];
        if (side[v] != side[stack.back()]) {
            for (size_t j = 0; j + 1 < stack.size(); ++j) {
                if (side[v] == 1) {
                    append(stack[j + 1], stack[j], v);
                } else {
                    append(stack[j], stack[j + 1], v);
                }
            }
            stack = {order[s - 1], v};
        } else {
            while (stack.size() >= 2) {
                const int32_t t = stack.back();
                const int32_t u = stack[stack.size() - 2];
                if (side[v] == 1 && isConvexTurn(P(v), P(u), P(t))) {
                    append(v, u, t);
                } else if (side[v] == -1 && isConvexTurn(P(v), P(t), P(u))) {
                    append(v, t, u);
                } else {
                    break;
                }
                stack.pop_back();
            }
            stack.push_back(v);
        }
    }
    const int32_t v = order[n - 1];
    for (size_t j = 0; j + 1 < stack.size(); ++j) {
        if (side[stack[j + 1]] == 1) {
            append(stack[j], stack[j + 1], v);
        } else {
            append(stack[j + 1], stack[j], v);
        }
    }
    return 1;
}

int PolygonPartition::triangulateMonotoneList(PartitionPolygonList* outlines, PartitionPolygonList* triangles)
{
    PartitionPolygonList pieces;
    if (!monotonePartition(outlines, &pieces)) {
        return 0;
    }
    for (PartitionPolygon& piece : pieces) {
        if (!triangulateMonotonePiece(&piece, triangles)) {
            return 0;
        }
    }
    return 1;
}

int PolygonPartition::triangulateMonotone(PartitionPolygon* polygon, PartitionPolygonList* triangles)
{
    PartitionPolygonList outlines;
    outlines.push_back(*polygon);
    return triangulateMonotoneList(&outlines, triangles);
}
