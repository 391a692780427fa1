#include "geometry/PolygonPartition.h"

#include <algorithm>
#include <climits>
#include <deque>

int PolygonPartition::triangulateOptimal(PartitionPolygon* polygon, PartitionPolygonList* triangles)
{
    const int32_t n = polygon->count();
    if (n < 3) {
        return 0;
    }
    // Cell (j, i), i < j, at row j.
    std::vector<std::vector<TriangulationCell>> table(static_cast<size_t>(n));
    for (int32_t j = 1; j < n; ++j) {
        table[j].resize(static_cast<size_t>(j));
    }
    auto cell = [&](int32_t j, int32_t i) -> TriangulationCell& { return table[j][i]; };
    auto point = [&](int32_t i) -> const PartitionPoint& { return polygon->point(i); };

    for (int32_t i = 0; i < n - 1; ++i) {
        const PartitionPoint& p1 = point(i);
        for (int32_t j = i + 1; j < n; ++j) {
            TriangulationCell& c = cell(j, i);
            c.visible = true;
            c.weight = 0;
            c.bestVertex = -1;
            if (j == i + 1) {
                continue;
            }
            const PartitionPoint& p2 = point(j);
            if (!isInCone(point(i == 0 ? n - 1 : i - 1), p1, point(i == n - 1 ? 0 : i + 1), p2)) {
                c.visible = false;
                continue;
            }
            if (!isInCone(point(j == 0 ? n - 1 : j - 1), p2, point(j == n - 1 ? 0 : j + 1), p1)) {
                c.visible = false;
                continue;
            }
            for (int32_t k = 0; k < n; ++k) {
                if (segmentsIntersect(p1, p2, point(k), point(k == n - 1 ? 0 : k + 1))) {
                    c.visible = false;
                    break;
                }
            }
        }
    }
    TriangulationCell& closing = cell(n - 1, 0);
    closing.visible = true;
    closing.weight = 0;
    closing.bestVertex = -1;

    for (int32_t gap = 2; gap < n; ++gap) {
        for (int32_t i = 0; i < n - gap; ++i) {
            const int32_t j = i + gap;
            TriangulationCell& c = cell(j, i);
            if (!c.visible) {
                continue;
            }
            int32_t best = -1;
            double minWeight = 0;
            for (int32_t k = i + 1; k < j; ++k) {
                if (!cell(k, i).visible || !cell(j, k).visible) {
                    continue;
                }
                const double d1 = k <= i + 1 ? 0.0 : distance(point(i), point(k));
                const double d2 = j <= k + 1 ? 0.0 : distance(point(k), point(j));
                const double w = cell(k, i).weight + cell(j, k).weight + d1 + d2;
                if (best == -1 || w < minWeight) {
                    best = k;
                    minWeight = w;
                }
            }
            if (best == -1) {
                return 0;
            }
            c.bestVertex = best;
            c.weight = minWeight;
        }
    }

    std::deque<PartitionDiagonal> queue;
    queue.push_back({0, n - 1});
    int result = 1;
    while (!queue.empty()) {
        const PartitionDiagonal d = queue.front();
        queue.pop_front();
        const int32_t k = cell(d.index2, d.index1).bestVertex;
        if (k == -1) {
            result = 0;
            break;
        }
        PartitionPolygon triangle;
        triangle.setTriangle(point(d.index1), point(k), point(d.index2));
        triangles->push_back(triangle);
        if (k > d.index1 + 1) {
            queue.push_back({d.index1, k});
        }
        if (d.index2 > k + 1) {
            queue.push_back({k, d.index2});
        }
    }
    return result;
}

void PolygonPartition::offerCandidate(int32_t a, int32_t b, int64_t w, int32_t i, int32_t j, Table& table)
{
    ConvexPartitionCell& c = table[a][b];
    if (w > c.weight) {
        return;
    }
    if (w < c.weight) {
        c.pairs.clear();
        c.pairs.push_back({i, j});
        c.weight = static_cast<int32_t>(w);
        return;
    }
    if (!c.pairs.empty() && i <= c.pairs.front().index1) {
        return;
    }
    while (!c.pairs.empty() && c.pairs.front().index2 >= j) {
        c.pairs.pop_front();
    }
    c.pairs.push_front({i, j});
}

// A cell that never received a candidate keeps the weight INT_MAX; sums over it are
// taken in 64 bits and exceed every real weight, so they are never offered.
static bool noCandidate(const ConvexPartitionCell& c)
{
    return c.weight == INT_MAX;
}

void PolygonPartition::splitAtLowReflex(int32_t i, int32_t j, int32_t k,
                                        const std::vector<LinkedVertex>& vertices, Table& table)
{
    auto reflex = [&](int32_t a, int32_t b, int32_t c) {
        return isReflexTurn(vertices[a].point, vertices[b].point, vertices[c].point);
    };
    const ConvexPartitionCell& ij = table[i][j];
    if (!ij.visible || noCandidate(ij)) {
        return;
    }
    int32_t top = j;
    int64_t w = ij.weight;
    if (k - j > 1) {
        const ConvexPartitionCell& jk = table[j][k];
        if (!jk.visible || noCandidate(jk)) {
            return;
        }
        w += static_cast<int64_t>(jk.weight) + 1;
    }
    if (j - i > 1) {
        const PartitionDiagonal* kept = nullptr;
        for (auto it = ij.pairs.rbegin(); it != ij.pairs.rend(); ++it) {
            if (reflex(it->index2, j, k)) {
                break;
            }
            kept = &*it;
        }
        if (kept == nullptr) {
            w += 1;
        } else if (reflex(k, i, kept->index1)) {
            w += 1;
        } else {
            top = kept->index1;
        }
    }
    offerCandidate(i, k, w, top, j, table);
}

void PolygonPartition::splitAtHighReflex(int32_t i, int32_t j, int32_t k,
                                         const std::vector<LinkedVertex>& vertices, Table& table)
{
    auto reflex = [&](int32_t a, int32_t b, int32_t c) {
        return isReflexTurn(vertices[a].point, vertices[b].point, vertices[c].point);
    };
    const ConvexPartitionCell& jk = table[j][k];
    if (!jk.visible || noCandidate(jk)) {
        return;
    }
    int32_t top = j;
    int64_t w = jk.weight;
    if (j - i > 1) {
        const ConvexPartitionCell& ij = table[i][j];
        if (!ij.visible || noCandidate(ij)) {
            return;
        }
        w += static_cast<int64_t>(ij.weight) + 1;
    }
    if (k - j > 1) {
        const std::list<PartitionDiagonal>& pairs = jk.pairs;
        if (pairs.empty() || reflex(i, j, pairs.front().index1)) {
            w += 1;
        } else {
            const PartitionDiagonal* kept = nullptr;
            for (const PartitionDiagonal& p : pairs) {
                if (reflex(i, j, p.index1)) {
                    break;
                }
                kept = &p;
            }
            if (reflex(kept->index2, k, i)) {
                w += 1;
            } else {
                top = kept->index2;
            }
        }
    }
    offerCandidate(i, k, w, j, top, table);
}

int PolygonPartition::convexPartitionOptimal(PartitionPolygon* polygon, PartitionPolygonList* parts)
{
    const int32_t n = polygon->count();
    if (n < 3) {
        return 0;
    }
    std::vector<LinkedVertex> vertices(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        LinkedVertex& v = vertices[i];
        v.active = true;
        v.point = polygon->point(i);
        v.next = &vertices[(i + 1) % n];
        v.previous = &vertices[(i + n - 1) % n];
    }
    for (int32_t i = 1; i < n; ++i) {
        updateVertexConvexity(&vertices[i]);
    }
    Table table(static_cast<size_t>(n), std::vector<ConvexPartitionCell>(static_cast<size_t>(n)));

    for (int32_t i = 0; i < n - 1; ++i) {
        for (int32_t j = i + 1; j < n; ++j) {
            ConvexPartitionCell& c = table[i][j];
            c.visible = true;
            c.weight = j == i + 1 ? 0 : INT_MAX;
            if (j == i + 1) {
                continue;
            }
            const PartitionPoint& pi = vertices[i].point;
            const PartitionPoint& pj = vertices[j].point;
            if (!isInCone(vertices[i], pj) || !isInCone(vertices[j], pi)) {
                c.visible = false;
                continue;
            }
            for (int32_t k = 0; k < n; ++k) {
                if (segmentsIntersect(pi, pj, vertices[k].point, vertices[(k + 1) % n].point)) {
                    c.visible = false;
                    break;
                }
            }
        }
    }
    for (int32_t i = 0; i < n - 2; ++i) {
        ConvexPartitionCell& c = table[i][i + 2];
        if (c.visible) {
            c.weight = 0;
            c.pairs.push_back({i + 1, i + 1});
        }
    }
    table[0][n - 1].visible = true;
    vertices[0].convex = false;

    for (int32_t gap = 3; gap < n; ++gap) {
        for (int32_t i = 0; i < n - gap; ++i) {
            if (vertices[i].convex) {
                continue;
            }
            const int32_t k = i + gap;
            if (!table[i][k].visible) {
                continue;
            }
            if (!vertices[k].convex) {
                for (int32_t j = i + 1; j < k; ++j) {
                    splitAtLowReflex(i, j, k, vertices, table);
                }
            } else {
                for (int32_t j = i + 1; j < k - 1; ++j) {
                    if (!vertices[j].convex) {
                        splitAtLowReflex(i, j, k, vertices, table);
                    }
                }
                splitAtLowReflex(i, k - 1, k, vertices, table);
            }
        }
        for (int32_t k = gap; k < n; ++k) {
            if (vertices[k].convex) {
                continue;
            }
            const int32_t i = k - gap;
            if (vertices[i].convex && table[i][k].visible) {
                splitAtHighReflex(i, i + 1, k, vertices, table);
                for (int32_t j = i + 2; j < k; ++j) {
                    if (!vertices[j].convex) {
                        splitAtHighReflex(i, j, k, vertices, table);
                    }
                }
            }
        }
    }

    // Check and prune the candidates, depth first.
    std::vector<PartitionDiagonal> stack;
    stack.push_back({0, n - 1});
    while (!stack.empty()) {
        const PartitionDiagonal d = stack.back();
        stack.pop_back();
        const int32_t a = d.index1;
        const int32_t b = d.index2;
        if (b - a <= 1) {
            continue;
        }
        std::list<PartitionDiagonal>& pairs = table[a][b].pairs;
        if (pairs.empty()) {
            return 0;
        }
        if (!vertices[a].convex) {
            const PartitionDiagonal p = pairs.back();
            const int32_t j = p.index2;
            stack.push_back({j, b});
            if (j - a > 1) {
                if (p.index1 != p.index2) {
                    std::list<PartitionDiagonal>& other = table[a][j].pairs;
                    while (!other.empty() && other.back().index1 != p.index1) {
                        other.pop_back();
                    }
                    if (other.empty()) {
                        return 0;
                    }
                }
                stack.push_back({a, j});
            }
        } else {
            const PartitionDiagonal p = pairs.front();
            const int32_t j = p.index1;
            stack.push_back({a, j});
            if (b - j > 1) {
                if (p.index1 != p.index2) {
                    std::list<PartitionDiagonal>& other = table[j][b].pairs;
                    while (!other.empty() && other.front().index2 != p.index2) {
                        other.pop_front();
                    }
                    if (other.empty()) {
                        return 0;
                    }
                }
                stack.push_back({j, b});
            }
        }
    }

    std::deque<PartitionDiagonal> pieceQueue;
    std::deque<PartitionDiagonal> workQueue;
    pieceQueue.push_back({0, n - 1});
    while (!pieceQueue.empty()) {
        const PartitionDiagonal d = pieceQueue.front();
        pieceQueue.pop_front();
        if (d.index2 - d.index1 <= 1) {
            continue;
        }
        std::vector<int32_t> indices{d.index1, d.index2};
        workQueue.clear();
        workQueue.push_back(d);
        while (!workQueue.empty()) {
            const PartitionDiagonal w = workQueue.front();
            workQueue.pop_front();
            const int32_t c = w.index1;
            const int32_t e = w.index2;
            if (e - c <= 1) {
                continue;
            }
            const std::list<PartitionDiagonal>& pairs = table[c][e].pairs;
            int32_t j;
            bool firstIsSide;
            bool secondIsSide;
            if (!vertices[c].convex) {
                const PartitionDiagonal p = pairs.back();
                j = p.index2;
                firstIsSide = p.index1 == p.index2;
                secondIsSide = true;
            } else {
                const PartitionDiagonal p = pairs.front();
                j = p.index1;
                firstIsSide = true;
                secondIsSide = p.index1 == p.index2;
            }
            (firstIsSide ? pieceQueue : workQueue).push_back({c, j});
            (secondIsSide ? pieceQueue : workQueue).push_back({j, e});
            indices.push_back(j);
        }
        std::sort(indices.begin(), indices.end());
        PartitionPolygon piece;
        piece.init(static_cast<int32_t>(indices.size()));
        for (size_t k = 0; k < indices.size(); ++k) {
            piece.point(static_cast<int32_t>(k)) = vertices[indices[k]].point;
        }
        parts->push_back(piece);
    }
    return 1;
}
