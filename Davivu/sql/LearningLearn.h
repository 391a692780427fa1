#pragma once
#include "sql/AggregateFunction.h"

#include "ml/MachineLearning.h"

#include <string>
#include <vector>

// KRR_Learn, SVR_Learn, SVC_Learn(name, x1, ..., xn, value): learns a model of the
// kind (0 kernel ridge regression, 1 support vector regression, 2 support vector
// classification) on the group's rows and keeps it under the name for the process.
class LearningLearn : public StringAggregateFunction {
public:
    explicit LearningLearn(int kind);
    void start() override;
    void accumulate() override;
    std::string value() override;

private:
    std::vector<MachineLearning::Sample> samples;
    std::string modelName;
    int kind = 0;
};
