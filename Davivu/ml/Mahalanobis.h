#pragma once
#include "ml/MachineLearning.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

// Treats every named sample as a domain (optionally with up to three leading
// coordinates), analyses the domains' values by principal components, and either
// measures each domain's distance to a reference domain (or to the centre of all
// domains) or groups the domains into classes of equal size. Errors of the analysis
// (too few domains or values) propagate as exceptions from run.
class Mahalanobis : public MachineLearning {
public:
    Mahalanobis() = default;

    void setParameters(int32_t domainCount, int32_t coordinateCount, double spatialWeight);

    std::string learn() override { return {}; }
    std::vector<double> run(const std::string& model, std::vector<double>* scores = nullptr) override;

    // The seed of the private generator that calibrates the distances: runs on the same
    // samples give the same results.
    static constexpr uint32_t kCalibrationSeed = 1;

protected:
    // The workspace argument is the run's domain workspace.
    void sortDomain(void* workspace, const std::string& seed, const std::set<std::string>& remaining,
                    std::set<std::string>* group, int32_t count);
    int32_t createDomains(void* workspace, const std::vector<std::string>& names,
                          std::vector<std::set<std::string>>* groups);
    void createDistance(void* workspace, const std::vector<std::string>& names, std::vector<double>* distances);

private:
    int32_t dimension = 0;
    int32_t nbDomains = 0;
    double dimWeight = 0.0;
};
