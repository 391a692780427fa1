#pragma once
#include "ml/MachineLearning.h"

#include <cstdint>
#include <vector>

// For each feature, the cut-off values below and above which label 1 is most
// over-represented compared with label 0, with the fractions of both labels beyond.
// A cut-off that was not found stays 0 with fractions 0.
class SimpleDescriptors : public MachineLearning {
public:
    // Fills the counts and the six per-feature vectors; returns an empty text.
    std::string learn() override;
    // Always empty.
    std::vector<double> run(const std::string& model, std::vector<double>* scores = nullptr) override;

    void setMinimumFraction(double fraction) { minimumFraction = fraction; }
    void getDescriptors(std::vector<double>* lower, std::vector<double>* upper,
                        std::vector<double>* negBelow, std::vector<double>* posBelow,
                        std::vector<double>* negAbove, std::vector<double>* posAbove) const;
    void getCounts(int32_t* negatives, int32_t* positives, int32_t* all) const;

private:
    double minimumFraction = 0;
    int32_t negativeCount = 0;
    int32_t positiveCount = 0;
    int32_t sampleCount = 0;
    std::vector<double> lowerCuts;
    std::vector<double> upperCuts;
    std::vector<double> negativeBelow;
    std::vector<double> positiveBelow;
    std::vector<double> negativeAbove;
    std::vector<double> positiveAbove;
};
