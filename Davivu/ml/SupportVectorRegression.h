#pragma once
#include "ml/MachineLearning.h"

// Support-vector regression with a radial basis kernel on the features as they are.
// The model text is the serialised decision function.
class SupportVectorRegression : public MachineLearning {
public:
    std::string learn() override;
    // Throws the numerical library's error when the text holds no model.
    std::vector<double> run(const std::string& model, std::vector<double>* scores = nullptr) override;
};
