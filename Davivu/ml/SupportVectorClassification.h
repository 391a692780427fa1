#pragma once
#include "ml/MachineLearning.h"

// Kernel ridge regression with a radial basis kernel on normalised features, tuned for
// classification; predicts 1 or 0 per sample. The model text is the serialised
// normaliser followed by the decision function.
class SupportVectorClassification : public MachineLearning {
public:
    std::string learn() override;
    // Throws the numerical library's error when the text holds no model.
    std::vector<double> run(const std::string& model, std::vector<double>* scores = nullptr) override;
};
