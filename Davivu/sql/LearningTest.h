#pragma once
#include "sql/AggregateFunction.h"

#include "ml/MachineLearning.h"

#include <string>
#include <vector>

// KRR_Test, SVR_Test, SVC_Test(name, x1, ..., xn, value): the relative errors of the
// model learned under the name, on the group's rows, as a report.
class LearningTest : public StringAggregateFunction {
public:
    explicit LearningTest(int kind);
    void start() override;
    void accumulate() override;
    // Throws when no model was learned under the name.
    std::string value() override;

private:
    std::vector<MachineLearning::Sample> samples;
    std::string modelName;
    int kind = 0;
};
