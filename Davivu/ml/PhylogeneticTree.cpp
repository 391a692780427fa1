#include "ml/PhylogeneticTree.h"

#include "ml/Fitch.h"
#include "ml/PhyloAlgo.h"
#include "ml/PhyloSpeciesTable.h"

#include <memory>

void PhylogeneticTree::setParameters(int32_t outputKind, int32_t algorithmKind, int32_t coordinateCount,
                                     double spatialWeight)
{
    output = outputKind;
    algorithm = algorithmKind;
    dimension = coordinateCount;
    dimWeight = spatialWeight;
}

std::vector<double> PhylogeneticTree::run(const std::string&, std::vector<double>*) { return {}; }

std::string PhylogeneticTree::learn()
{
    PhyloSpeciesTable table;
    for (size_t i = 0; i < samples.size(); ++i) {
        const std::string name = i < sampleNames.size() ? sampleNames[i] : std::string();
        if (dimension < 0 || dimension > 3)
            continue;
        table.addSample(name, dimension, samples[i].first);
    }
    std::vector<double> w = weights;
    if (dimension > 0 && !w.empty())
        w[0] = dimWeight;
    table.setColumnWeights(w);
    tableWeights = table.getWeights();
    table.computeDistances();

    std::unique_ptr<PhyloAlgo> builder;
    if (algorithm > 1) {
        builder = std::make_unique<Fitch>();
    } else {
        auto neighbor = std::make_unique<Neighbor>();
        neighbor->setUpgma(algorithm == 1);
        builder = std::move(neighbor);
    }
    builder->loadDistances(table.getDistances());
    builder->buildTree();
    drawTree = table.renameCodes(builder->getDrawTree());
    parTree = table.renameCodes(builder->getParTree());
    outputLog = table.renameCodes(builder->getOutputLog());
    // A least-squares run keeps the error log of the run before.
    if (algorithm <= 1)
        errorLog = builder->getErrorLog();
    if (output == 0)
        return parTree;
    if (output == 1)
        return drawTree;
    return parTree + "\n" + drawTree + "\n" + outputLog;
}

std::vector<std::string> PhylogeneticTree::getNamesParTree(std::string tree)
{
    std::vector<std::string> out;
    std::string token;
    bool inLength = false;
    for (char c : tree) {
        if (c == '(' || c == ')' || c == ',' || c == ':') {
            if (!token.empty())
                out.push_back(token);
            token.clear();
            inLength = c == ':';
        } else if (!inLength) {
            token += c;
        }
    }
    return out;
}

std::string PhylogeneticTree::getNameParTree(std::string tree, std::string name)
{
    std::string code, token;
    bool inLength = false;
    for (char c : tree) {
        if (c == '(' || c == ')' || c == ',' || c == ':') {
            if (token == name)
                return code;
            token.clear();
            inLength = c == ':';
            if (c == '(') {
                code += "1";
            } else if (c == ')' || c == ',') {
                if (!code.empty() && code.back() == '1')
                    code.back() = '0';
                else if (!code.empty())
                    code.pop_back();
            }
        } else if (!inLength) {
            token += c;
        }
    }
    return code;
}
