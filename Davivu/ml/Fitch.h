#pragma once
#include "ml/PhyloAlgo.h"

#include <vector>

// The Fitch-Margoliash least-squares tree (weights 1 / d^2): species are added in order,
// each at the branch that fits best, branch lengths are fitted by weighted least squares
// with negative lengths set to 0, and nearest-neighbour interchanges improve the tree
// after every addition. The texts start at species 1, the outgroup.
class Fitch : public PhyloAlgo {
public:
    Fitch() = default;
    void buildTree() override;

    // Bounds of the branch-length fit: passes that pin a negative length to 0.
    static constexpr int kMaxPinningPasses = 200;

private:
    struct Edge {
        int a, b;
        double v = 0.0;
    };
    // Tips 0..n-1, forks from n; fork n + i - 3 joined species i (1-based) to the tree.
    struct Topology {
        std::vector<Edge> edges;
    };

    void fitTree();
    double fit(Topology& tree) const;
    Topology insert(const Topology& tree, int edge, int species, int fork) const;
    void writeTexts(const Topology& tree);

    int n = 0;
    std::vector<std::vector<double>> target;
    std::vector<std::vector<double>> weight;
};
