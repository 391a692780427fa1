#pragma once
#include "ml/MachineLearning.h"

#include <string>
#include <vector>

// Affine model y = c1 x1 + ... + cd xd + c0 fitted with a Levenberg-Marquardt
// least-squares solver. The model text is the coefficients (slopes in variable order,
// then the intercept), each followed by a blank.
class LinearRegression : public MachineLearning {
public:
    std::string learn() override;
    std::vector<double> run(const std::string& model, std::vector<double>* scores = nullptr) override;

    const std::vector<double>& getCoefficients() const { return coefficients; }

private:
    std::vector<double> coefficients;
};
