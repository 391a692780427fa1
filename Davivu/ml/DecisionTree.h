#pragma once
#include "ml/MachineLearning.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// One node of a decision tree: it splits its samples by the nearer of two class means on
// one feature. Children always come after their parent in the node list.
struct DecisionTreeNode {
    std::vector<std::pair<std::vector<double>, double>> samples; // empty after loading
    int32_t feature = -1;
    int32_t parent = -1;
    int32_t index = 0;
    int32_t children[2] = {-1, -1};
    double centre0 = -1.0;
    double centre1 = -1.0;
    double score = -1.0;

    // 1 when the value is not farther from centre1 than from centre0, else 0.
    int side(const std::vector<double>& values) const;
};

// Binary classifier: a tree grown level by level, each node scored by a confusion
// measure. The model text is the node list.
class DecisionTree : public MachineLearning {
public:
    DecisionTree() = default;

    void setLearningPreference(long measure, double minimumScore);

    std::string learn() override;
    // A model text that cannot be a tree (short, a child out of range or not after its
    // parent, a feature the samples lack) gives -1 per sample and the reason in lastError.
    std::vector<double> run(const std::string& model, std::vector<double>* scores = nullptr) override;
    double evaluate(const std::pair<std::vector<double>, double>& sample, double* score = nullptr) const;

    std::string serialize() const;
    // Replaces the nodes by those of the text; false, with the nodes emptied and the
    // reason in lastError, when the text does not describe a valid tree.
    bool serialize(std::string text);

    const std::vector<DecisionTreeNode>& getNodes() const { return nodes; }

protected:
    void computeImportances();

private:
    bool chooseSplit(DecisionTreeNode& node) const;

    std::vector<DecisionTreeNode> nodes;
    long preference = 30;
    double threshold = 0.0;
};
