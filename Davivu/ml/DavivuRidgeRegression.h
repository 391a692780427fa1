#pragma once
#include "ml/MachineLearning.h"

// Kernel ridge regression with a radial basis kernel (width one over the number of
// varying features) on features scaled to unit variance; the regularisation is chosen
// by leave-one-out cross-validation. The model text is the serialised normaliser
// followed by the decision function.
class DavivuRidgeRegression : public MachineLearning {
public:
    std::string learn() override;
    // Throws the numerical library's error when the text holds no model.
    std::vector<double> run(const std::string& model, std::vector<double>* scores = nullptr) override;
};
