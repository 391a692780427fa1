#pragma once
// Our own histogram gradient-boosted trees: features binned into at most max_bin bins,
// trees grown leaf by leaf to num_leaves, boosting kinds gbdt, random_forest, dart and
// goss, objectives binary (log loss) and regression (L2). Configured from a parameter map
// of string values; the model is a text of our own.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace kel::gbdt {

struct BoosterConfig {
    std::string boosting = "gbdt";
    std::string objective = "regression";
    int numTrees = 100;
    int numLeaves = 31;
    int minDataInLeaf = 20;
    double minSumHessianInLeaf = 1e-3;
    int maxBin = 255;
    double learningRate = 0.1;
    double featureFraction = 1.0;
    double baggingFraction = 1.0;
    int baggingFreq = 0;
    int numThreads = 0; // 0: the hardware's

    // Applies the keys it knows; throws std::invalid_argument for a value it cannot read.
    void set(const std::unordered_map<std::string, std::string>& params);
};

struct BoosterTree {
    // Internal nodes 0..n-2; a child below 0 is the leaf ~child.
    std::vector<int> splitFeature;
    std::vector<double> threshold; // a value at or below goes left
    std::vector<int> leftChild, rightChild;
    std::vector<double> leafValue;
    double shrinkage = 1.0;

    double predict(const double* row) const;
};

class HistogramBooster {
public:
    // rows: n samples of d values (NaN counts as below every threshold).
    void train(const BoosterConfig& config, const std::vector<std::vector<double>>& rows,
               const std::vector<double>& labels);
    std::string modelText() const;
    // Throws std::runtime_error for a text that is not one of our models.
    void readModel(const std::string& text);
    // The raw output mapped by the objective (a probability for binary).
    double predict(const std::vector<double>& row) const;
    std::vector<double> gainImportances() const { return gains; }
    int featureCount() const { return features; }

private:
    std::string objective = "regression";
    std::string boosting = "gbdt";
    bool average = false; // random forests average their trees
    int features = 0;
    double initScore = 0.0;
    std::vector<BoosterTree> trees;
    std::vector<double> gains;
};

} // namespace kel::gbdt
