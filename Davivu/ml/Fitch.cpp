#include "ml/Fitch.h"

#include <armadillo>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <new>

namespace {

constexpr double kFitchSmallestDistance = 1e-6;
constexpr double kFitchImprovement = 1e-6;

// For every tip, the edges on its path to every other tip.
std::vector<std::vector<std::vector<int>>> fitchPaths(int tips, int nodes, const std::vector<std::pair<int, int>>& ends)
{
    std::vector<std::vector<std::pair<int, int>>> adjacent(nodes);
    for (size_t e = 0; e < ends.size(); ++e) {
        adjacent[ends[e].first].push_back({ends[e].second, static_cast<int>(e)});
        adjacent[ends[e].second].push_back({ends[e].first, static_cast<int>(e)});
    }
    std::vector<std::vector<std::vector<int>>> paths(tips, std::vector<std::vector<int>>(tips));
    for (int from = 0; from < tips; ++from) {
        std::vector<int> via(nodes, -2), parent(nodes, -1);
        std::vector<int> stack{from};
        via[from] = -1;
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            for (const auto& [next, edge] : adjacent[at])
                if (via[next] == -2) {
                    via[next] = edge;
                    parent[next] = at;
                    stack.push_back(next);
                }
        }
        for (int to = 0; to < tips; ++to)
            for (int at = to; at != from && at >= 0 && via[at] >= 0; at = parent[at])
                paths[from][to].push_back(via[at]);
    }
    return paths;
}

} // namespace

double Fitch::fit(Topology& tree) const
{
    const int edgeCount = static_cast<int>(tree.edges.size());
    int nodes = n;
    std::vector<std::pair<int, int>> ends;
    for (const Edge& e : tree.edges) {
        ends.push_back({e.a, e.b});
        nodes = std::max({nodes, e.a + 1, e.b + 1});
    }
    const auto paths = fitchPaths(n, nodes, ends);
    arma::mat normal(edgeCount, edgeCount, arma::fill::zeros);
    arma::vec right(edgeCount, arma::fill::zeros);
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            const auto& path = paths[i][j];
            for (int e : path) {
                right(e) += weight[i][j] * target[i][j];
                for (int f : path)
                    normal(e, f) += weight[i][j];
            }
        }
    // Least squares over the free lengths; the most negative one is pinned to 0 until
    // none is negative.
    std::vector<bool> pinned(edgeCount, false);
    arma::vec lengths(edgeCount, arma::fill::zeros);
    for (int pass = 0; pass < kMaxPinningPasses; ++pass) {
        std::vector<arma::uword> free;
        for (int e = 0; e < edgeCount; ++e)
            if (!pinned[e])
                free.push_back(e);
        lengths.zeros();
        if (free.empty())
            break;
        const arma::uvec index(free);
        arma::vec solved;
        if (!arma::solve(solved, normal(index, index), right(index), arma::solve_opts::no_approx))
            solved = arma::pinv(normal(index, index)) * right(index);
        lengths(index) = solved;
        const arma::uword worst = lengths.index_min();
        if (lengths(worst) >= 0)
            break;
        pinned[worst] = true;
    }
    for (int e = 0; e < edgeCount; ++e)
        tree.edges[e].v = std::max(0.0, lengths(e));
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            double z = 0.0;
            for (int e : paths[i][j])
                z += tree.edges[e].v;
            sum += weight[i][j] * (target[i][j] - z) * (target[i][j] - z);
        }
    return sum;
}

Fitch::Topology Fitch::insert(const Topology& tree, int edge, int species, int fork) const
{
    Topology out = tree;
    const Edge old = out.edges[edge];
    out.edges[edge] = Edge{old.a, fork};
    out.edges.push_back(Edge{fork, old.b});
    out.edges.push_back(Edge{fork, species});
    return out;
}

void Fitch::buildTree()
{
    try {
        fitTree();
    } catch (const std::bad_alloc&) {
        errorLog += "Error allocating memory\n";
    }
}

void Fitch::fitTree()
{
    drawTree.clear();
    parTree.clear();
    outputLog.clear();
    errorLog.clear();
    setNameTable();
    n = speciesCount;
    if (!checkMatrix())
        return;
    if (n < 3) {
        errorLog += "ERROR: Fitch-Margoliash runs must have at least 3 species\n";
        return;
    }
    target.assign(n, std::vector<double>(n, 0.0));
    weight.assign(n, std::vector<double>(n, 0.0));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            if (i == j)
                continue;
            const double d = std::max(kFitchSmallestDistance, (distances[i][j] + distances[j][i]) / 2);
            target[i][j] = d;
            weight[i][j] = 1.0 / (d * d);
        }

    // Species 1, 2 and 3 around the first fork.
    Topology current;
    current.edges = {Edge{0, n}, Edge{n, 1}, Edge{n, 2}};
    fit(current);
    for (int species = 3; species < n; ++species) {
        const int fork = n + species - 2;
        Topology best;
        double bestScore = std::numeric_limits<double>::max();
        for (size_t e = 0; e < current.edges.size(); ++e) {
            Topology trial = insert(current, static_cast<int>(e), species, fork);
            const double score = fit(trial);
            if (score < bestScore - kFitchImprovement * std::fabs(bestScore)) {
                bestScore = score;
                best = trial;
            }
        }
        current = best;
        // Nearest-neighbour interchanges across every inner branch until none improves.
        bool improved = true;
        while (improved) {
            improved = false;
            for (size_t e = 0; e < current.edges.size() && !improved; ++e) {
                const int u = current.edges[e].a, v = current.edges[e].b;
                if (u < n || v < n)
                    continue;
                std::vector<size_t> aroundU, aroundV;
                for (size_t k = 0; k < current.edges.size(); ++k) {
                    if (k == e)
                        continue;
                    const Edge& x = current.edges[k];
                    if (x.a == u || x.b == u)
                        aroundU.push_back(k);
                    if (x.a == v || x.b == v)
                        aroundV.push_back(k);
                }
                for (size_t swapped : aroundV) {
                    Topology trial = current;
                    // Move the subtree on edge aroundU[1] to v and the one on swapped to u.
                    Edge& fromU = trial.edges[aroundU[1]];
                    Edge& fromV = trial.edges[swapped];
                    (fromU.a == u ? fromU.a : fromU.b) = v;
                    (fromV.a == v ? fromV.a : fromV.b) = u;
                    const double score = fit(trial);
                    if (score < bestScore - kFitchImprovement * std::fabs(bestScore)) {
                        bestScore = score;
                        current = trial;
                        improved = true;
                        break;
                    }
                }
            }
        }
    }
    fit(current);
    writeTexts(current);
}

void Fitch::writeTexts(const Topology& tree)
{
    std::vector<PhyloNode*> table = allocateNodes(2 * n - 2);
    std::vector<std::vector<std::pair<int, double>>> adjacent(2 * n - 2);
    for (const Edge& e : tree.edges) {
        adjacent[e.a].push_back({e.b, e.v});
        adjacent[e.b].push_back({e.a, e.v});
    }
    // Each fork's first ring member faces species 1; the other two lead away from it.
    std::function<void(int, int, PhyloNode*, double)> attach = [&](int node, int from, PhyloNode* towards,
                                                                   double v) {
        PhyloNode* entry = table[node];
        link(towards, entry, v);
        if (node < n)
            return;
        PhyloNode* member = entry->next;
        for (const auto& [next, length] : adjacent[node]) {
            if (next == from)
                continue;
            attach(next, node, member, length);
            member = member->next;
        }
    };
    const int first = adjacent[0].front().first;
    PhyloNode* start = table[first];
    link(start, table[0], adjacent[0].front().second);
    PhyloNode* member = start->next;
    for (const auto& [next, length] : adjacent[first]) {
        if (next == 0)
            continue;
        attach(next, first, member, length);
        member = member->next;
    }

    drawTreeRows(start, false);
    outputLog += "Between     And      Length\n--------  --------  -------- \n";
    writeBranchTable(start->next->back, 0.0, false);
    writeBranchTable(start->next->next->back, 0.0, false);
    writeBranchTable(start->back, 0.0, false);
    parTree.clear();
    writeNewick(start, start);
}
