#pragma once
#include "ml/MachineLearning.h"

#include <cstdint>
#include <string>
#include <vector>

// Trains an inner learner by an inverse loop: a model trained on the labelled samples
// labels the wrapper's own samples, a second model trained on those labels is judged on
// the labelled samples, and misclassified samples gain weight for the next round.
class GeneralizedInverse : public MachineLearning {
public:
    GeneralizedInverse() = default;

    void setLearningPreference(int32_t patienceRounds, int32_t measure);
    void setLearner(MachineLearning* inner) { learner = inner; }
    MachineLearning* getLearner() const { return learner; }

    // The best second model's text; empty when no round scored above 0, or, with the
    // reason in lastError, when no inner learner is set.
    std::string learn() override;
    // The model belongs to the inner learner: nothing to run here.
    std::vector<double> run(const std::string& model, std::vector<double>* scores = nullptr) override;


private:
    MachineLearning* learner = nullptr; // not owned
    int32_t patience = 3;
    int32_t measureCode = 30;
};
