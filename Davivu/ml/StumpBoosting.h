#pragma once
#include "ml/MachineLearning.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace graal {

// One boosting round's test on one variable.
struct DecisionStump {
    uint64_t feature = 0;
    double threshold = 0.0;
    double error = 0.0;
    bool above = false; // true: a value above the threshold votes positive
    double positiveWeight = 1.0;
    double negativeWeight = 1.0;

    // +1 or -1.
    int vote(double x) const { return (above ? x - threshold : threshold - x) > 0 ? 1 : -1; }
};

// The trained ensemble: one alpha (round weight) per stump.
struct StumpEnsemble {
    int32_t roundCount = 0;
    std::vector<double> alphas;
    std::shared_ptr<std::vector<DecisionStump>> stumps;
};

} // namespace graal

// Binary classifier boosting decision stumps with the AdaBoost update. The model text
// is the whole ensemble; run reads it back and votes.
class StumpBoosting : public MachineLearning {
public:
    StumpBoosting() = default;

    void setLearningPreference(char letter, int32_t rounds, double positiveWeight,
                               double negativeWeight, double rejectFactor);

    // Throws std::logic_error("non binary dataset") for a label other than 0 or 1; other
    // failures leave an empty text and the reason in lastError.
    std::string learn() override;
    // An unreadable model text gives an empty result and the reason in lastError.
    std::vector<double> run(const std::string& model, std::vector<double>* scores = nullptr) override;

    char getAlgorithmLetter() const { return algorithmLetter; }

private:
    char algorithmLetter = 'a';
    int32_t roundCount = 0;
    double positiveWeight = 1.0;
    double negativeWeight = 1.0;
    double rejectFactor = 0.0;
};
