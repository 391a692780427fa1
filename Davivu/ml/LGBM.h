#pragma once
#include "ml/MachineLearning.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// Gradient-boosted decision trees (our own histogram booster) as a learner. Samples go to
// the booster through a tab-separated data file and predictions come back through a
// result file, both in a private temporary folder of each call that is removed after it.
class LGBM : public MachineLearning {
public:
    LGBM() = default;

    void setLearningPreference(bool isClassification, int32_t boostingType, int32_t trees, int32_t leaves,
                               int32_t minData, double minHessian, int32_t bins);

    // The model text; empty with the reason in lastError when training fails.
    std::string learn() override;
    // One decision per sample by the two thresholds; scores receives the predictions
    // clamped to [0, 1]. An unreadable model gives an empty result and lastError.
    std::vector<double> run(const std::string& model, std::vector<double>* scores = nullptr) override;

    // The parameter map for files in folder.
    std::unordered_map<std::string, std::string> getTrainParams(const std::string& folder) const;
    // The learning data file: label, then the values, tab-separated, one sample a line.
    bool saveVectorsToFile(const std::string& path) const;

    static constexpr const char* kDatasetFile = "LGBM_dataset.txt";
    static constexpr const char* kModelFile = "LGBM_model.txt";
    static constexpr const char* kMachineListFile = "mlist.txt";
    static constexpr const char* kResultFile = "LightGBM_predict_result.txt";

private:
    static bool saveToFile(const std::string& path, const std::string& text);
    static std::vector<double> loadFromFile(const std::string& path);

    bool classification = true;
    int32_t type = 0;
    int32_t numTrees = 100;
    int32_t numLeaves = 31;
    int32_t minDataInLeaf = 50;
    double minSumHessianInLeaf = 5.0;
    int32_t maxBins = 255;
};
