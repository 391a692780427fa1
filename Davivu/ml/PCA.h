#pragma once
#include "ml/MachineLearning.h"

#include <cstdint>
#include <string>
#include <vector>

// Principal component analysis as a learner: the model text is the analysis's text form;
// run projects the stored samples into principal components or rebuilds variables from
// principal scores. Errors of the analysis propagate as exceptions.
class PCA : public MachineLearning {
public:
    PCA() = default;

    void setParameters(int32_t retained, double varianceThreshold);
    void setRunParams(bool toPrincipal, int32_t component);

    std::string learn() override;
    std::vector<double> getEigenValues(const std::string& model);
    int32_t getRetained(const std::string& model, double varianceThreshold);
    // Throws std::out_of_range when runComponent is not an index of a projection.
    std::vector<double> run(const std::string& model, std::vector<double>* scores = nullptr) override;

    // How many times run has read a model text into its cached analysis (for callers that
    // check that an unchanged text is not read again).
    static int64_t cachedReads();

private:
    bool runPrincipal = false;
    int32_t runComponent = 0;
    int32_t nbRetained = 0;
    double variance = 0.0;
};
