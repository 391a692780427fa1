#include "polygons/KelMesher.h"

#include <algorithm>
#include <map>
#include <set>

void KelMesher::meshManifold()
{
    const int32_t n = size();
    std::vector<Ring> even, odd;
    // The rings of one side after a meshing, with the points it added inserted.
    auto updateSide = [](const Ring& ring, const Segments& refined, Chains* chains) {
        *chains = findNewSegments(findNewPoints(ring, refined), refined);
        return addNewPoints(ring, *chains);
    };
    for (int32_t i = 0; i + 1 < n; i += 2) {
        std::vector<int32_t> tagsA, tagsB;
        const Ring ringA = readRing(i, &tagsA);
        const Ring ringB = readRing(i + 1, &tagsB);
        Segments refinedA, refinedB;
        meshByTags(true, ringA, ringB, &refinedA, &refinedB);
        Chains chainsA, chainsB;
        even.push_back(updateSide(ringA, refinedA, &chainsA));
        odd.push_back(updateSide(ringB, refinedB, &chainsB));
    }
    if (n % 2 == 1) {
        std::vector<int32_t> tags;
        even.push_back(readRing(n - 1, &tags));
    }
    for (std::size_t j = 1; j < even.size(); ++j) {
        Ring& x = odd[j - 1];
        Ring& y = even[j];
        Segments refinedX, refinedY;
        meshByTags(true, x, y, &refinedX, &refinedY);
        Chains chainsX, chainsY;
        const Ring newX = updateSide(x, refinedX, &chainsX);
        const Ring newY = updateSide(y, refinedY, &chainsY);
        y = newY;
        x = newX;
        if (static_cast<int32_t>(2 * j + 1) < n) {
            manifoldTriangles(chainsY);
        }
        manifoldTriangles(chainsX);
    }
    if (!even.empty()) {
        createStump(even.front());
        createStump(n % 2 == 1 ? even.back() : odd.back());
    }
}

std::set<int32_t> KelMesher::findNewPoints(const Ring& ring, const Segments& refined)
{
    std::set<int32_t> onRing;
    for (const auto& [point, tag] : ring) {
        onRing.insert(point);
    }
    std::set<int32_t> out;
    for (const auto& [p, q] : refined) {
        for (int32_t point : {p, q}) {
            if (onRing.count(point) == 0) {
                out.insert(point);
            }
        }
    }
    return out;
}

void KelMesher::addNewNeighbours(int32_t point, int32_t neighbour,
                                 std::map<int32_t, std::pair<int32_t, int32_t>>* map)
{
    const auto found = map->find(point);
    if (found == map->end()) {
        (*map)[point] = {neighbour, -1};
        return;
    }
    const auto [d, s] = found->second;
    const int32_t e = neighbour == d ? s : neighbour;
    found->second = {std::max(d, e), std::min(d, e)};
}

KelMesher::Chains KelMesher::findNewSegments(const std::set<int32_t>& newPoints,
                                             const Segments& refined)
{
    std::map<int32_t, std::pair<int32_t, int32_t>> neighbours;
    std::map<int32_t, int32_t> start;
    for (const auto& [p, q] : refined) {
        addNewNeighbours(p, q, &neighbours);
        addNewNeighbours(q, p, &neighbours);
        const bool pNew = newPoints.count(p) != 0;
        const bool qNew = newPoints.count(q) != 0;
        if (!pNew && qNew) {
            start[p] = q;
        }
        if (!qNew && pNew) {
            start[q] = p;
        }
    }
    Chains out;
    std::set<std::pair<int32_t, int32_t>> seen;
    for (const auto& [w, r] : start) {
        std::vector<int32_t> chain{w, r};
        int32_t previous = w;
        int32_t current = r;
        // A walk longer than the new points can only be a loop among them.
        std::size_t guard = newPoints.size() + 1;
        while (newPoints.count(current) != 0 && guard-- > 0) {
            const auto [d, s] = neighbours[current];
            const int32_t next = previous == s ? d : s;
            chain.push_back(next);
            previous = current;
            current = next;
        }
        const std::pair<int32_t, int32_t> ends{chain.front(), chain.back()};
        if (seen.count(ends) != 0) {
            continue;
        }
        seen.insert(ends);
        seen.insert({ends.second, ends.first});
        out.push_back(std::move(chain));
    }
    return out;
}

KelMesher::Ring KelMesher::addNewPoints(const Ring& ring, const Chains& chains)
{
    // Chains keyed by their two ends, so a ring point between two split edges finds both.
    std::map<std::pair<int32_t, int32_t>, std::size_t> byEnds;
    for (std::size_t k = 0; k < chains.size(); ++k) {
        const auto& chain = chains[k];
        if (chain.size() >= 3 && chain.back() >= 0) {
            byEnds[{chain.front(), chain.back()}] = k;
        }
    }
    Ring out;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const int32_t p = ring[i].first;
        const int32_t c = ring[(i + 1) % ring.size()].first;
        out.push_back(ring[i]);
        if (auto found = byEnds.find({p, c}); found != byEnds.end()) {
            const auto& chain = chains[found->second];
            for (std::size_t m = 1; m + 1 < chain.size(); ++m) {
                out.emplace_back(chain[m], -1);
            }
        } else if (auto back = byEnds.find({c, p}); back != byEnds.end()) {
            const auto& chain = chains[back->second];
            for (std::size_t m = chain.size() - 2; m >= 1; --m) {
                out.emplace_back(chain[m], -1);
            }
        }
    }
    return out;
}

void KelMesher::manifoldTriangles(Chains chains)
{
    for (const auto& chain : chains) {
        if (chain.size() < 3 || chain.back() < 0) {
            continue;
        }
        const int32_t p = chain.front();
        const int32_t q = chain.back();
        const auto found = m_edgeIndex.find({p, q});
        if (found == m_edgeIndex.end()) {
            continue;
        }
        TriangleTuple& t = m_triangles[static_cast<std::size_t>(found->second)];
        const int32_t corners[3] = {std::get<0>(t), std::get<1>(t), std::get<2>(t)};
        int32_t other = -1;
        bool forward = true; // the triangle runs p -> q in its corner order
        for (int k = 0; k < 3; ++k) {
            if (corners[k] != p && corners[k] != q) {
                other = corners[k];
            }
            if (corners[k] == q && corners[(k + 1) % 3] == p) {
                forward = false;
            }
        }
        if (other < 0) {
            continue;
        }
        // The pieces keep the triangle's orientation.
        auto piece = [&](int32_t a, int32_t b) {
            return forward ? TriangleTuple{a, b, other} : TriangleTuple{b, a, other};
        };
        t = piece(chain[0], chain[1]);
        for (std::size_t m = 1; m + 1 < chain.size(); ++m) {
            addTriangle(piece(chain[m], chain[m + 1]));
        }
    }
    chains.clear();
}
