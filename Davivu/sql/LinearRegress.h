#pragma once
#include "sql/AggregateFunction.h"

#include "ml/MachineLearning.h"

#include <vector>

// Linear_Regress(x1, ..., xn, value): the least-squares linear fit of the group's rows,
// with the relative errors of the fit, as a report.
class LinearRegress : public StringAggregateFunction {
public:
    LinearRegress();
    void start() override;
    void accumulate() override;
    std::string value() override;

private:
    std::vector<MachineLearning::Sample> samples;
};
