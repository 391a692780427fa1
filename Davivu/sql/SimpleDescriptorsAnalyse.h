#pragma once
#include "sql/AggregateFunction.h"

#include "ml/MachineLearning.h"

#include <vector>

// Simple_Descriptors(x1, ..., xn, value, ceil, limit): the thresholds of the features
// that best separate the rows labelled 1 from those labelled 0, as a report.
class SimpleDescriptorsAnalyse : public StringAggregateFunction {
public:
    SimpleDescriptorsAnalyse();
    void start() override;
    void accumulate() override;
    std::string value() override;

private:
    double ceil = 0;  // smallest label-1 fraction a descriptor must hold
    double limit = 0; // smallest ratio of the label-1 to the label-0 fraction
    std::vector<MachineLearning::Sample> samples;
};
