#pragma once
// Generated test graphs: arcs on 0-based vertices with a source and a sink.
#include <cstdint>
#include <random>
#include <vector>

namespace graphs {

struct Arc {
    int32_t from;
    int32_t to;
    long long capacity;
};

struct Graph {
    int32_t vertices = 0;
    int32_t source = 0;
    int32_t sink = 0;
    std::vector<Arc> arcs;
};

// Source 0, `layers` layers of `width` vertices, sink last; random arcs from each layer
// to the next, a few back and skipping arcs, capacities 1 to maxCapacity. No two arcs
// share both ends.
inline Graph layered(uint32_t seed, int32_t layers, int32_t width, long long maxCapacity)
{
    std::mt19937 rng(seed);
    Graph g;
    g.vertices = layers * width + 2;
    g.source = 0;
    g.sink = g.vertices - 1;
    auto vertex = [&](int32_t layer, int32_t i) { return 1 + layer * width + i; };
    std::uniform_int_distribution<long long> cap(1, maxCapacity);
    std::uniform_int_distribution<int32_t> pick(0, width - 1);
    std::vector<std::vector<char>> used(g.vertices, std::vector<char>(g.vertices, 0));
    auto add = [&](int32_t a, int32_t b) {
        if (a == b || used[a][b] || used[b][a])
            return;
        used[a][b] = 1;
        g.arcs.push_back({a, b, cap(rng)});
    };
    for (int32_t i = 0; i < width; ++i) {
        add(g.source, vertex(0, i));
        add(vertex(layers - 1, i), g.sink);
    }
    for (int32_t l = 0; l + 1 < layers; ++l) {
        for (int32_t i = 0; i < width; ++i) {
            for (int k = 0; k < 3; ++k)
                add(vertex(l, i), vertex(l + 1, pick(rng)));
            if (rng() % 4 == 0)
                add(vertex(l + 1, pick(rng)), vertex(l, i)); // back arc
            if (l + 2 < layers && rng() % 5 == 0)
                add(vertex(l, i), vertex(l + 2, pick(rng))); // skipping arc
        }
    }
    return g;
}

// A pit-like grid: nx by nz blocks (k grows upward) of random values; the source feeds
// blocks of negative value, blocks of positive value feed the sink, and every block
// depends on the three blocks above it through arcs of capacity `precedence`.
inline Graph gridWithPrecedence(uint32_t seed, int32_t nx, int32_t nz, long long precedence)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> value(-40, 25);
    Graph g;
    g.vertices = nx * nz + 2;
    g.source = 0;
    g.sink = g.vertices - 1;
    auto block = [&](int32_t i, int32_t k) { return 1 + k * nx + i; };
    for (int32_t k = 0; k < nz; ++k) {
        for (int32_t i = 0; i < nx; ++i) {
            const int v = value(rng);
            if (v > 0)
                g.arcs.push_back({block(i, k), g.sink, v});
            else
                g.arcs.push_back({g.source, block(i, k), -v});
            if (k + 1 < nz)
                for (int32_t di = -1; di <= 1; ++di)
                    if (i + di >= 0 && i + di < nx)
                        g.arcs.push_back({block(i + di, k + 1), block(i, k), precedence});
        }
    }
    return g;
}

} // namespace graphs
