#pragma once
#include "ml/MachineLearning.h"

#include <cstdint>
#include <string>
#include <vector>

// Groups the samples by name into taxa, builds a table of distances between them and a
// tree over them by neighbour joining, UPGMA or Fitch-Margoliash least squares. The result is text: the tree in Newick
// form, the tree drawn as text and the branch table.
class PhylogeneticTree : public MachineLearning {
public:
    PhylogeneticTree() = default;

    void setParameters(int32_t outputKind, int32_t algorithmKind, int32_t coordinateCount, double spatialWeight);
    void setWeights(const std::vector<double>& list) { weights = list; }

    std::string getDrawTree() const { return drawTree; }
    std::string getParTree() const { return parTree; }
    std::string getOutputLog() const { return outputLog; }
    std::string getErrorLog() const { return errorLog; }

    // algorithm 0 (or negative): neighbour joining; 1: UPGMA; 2 and above: least squares.
    std::string learn() override;
    std::vector<double> run(const std::string& model, std::vector<double>* scores = nullptr) override;

    static std::vector<std::string> getNamesParTree(std::string tree);
    static std::string getNameParTree(std::string tree, std::string name);

    // The weights the distance table received in the last learn.
    const std::vector<double>& lastTableWeights() const { return tableWeights; }

private:
    std::string drawTree, parTree, outputLog, errorLog;
    int32_t output = 0;
    int32_t algorithm = 0;
    int32_t dimension = 0;
    double dimWeight = 0.0;
    std::vector<double> weights;
    std::vector<double> tableWeights;
};
