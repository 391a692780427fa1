#pragma once
#include "sql/AggregateFunction.h"

// SumExp(a, b): the sum of a^b over the rows of a group.
class SumExp : public NumericAggregateFunction {
public:
    SumExp();
    void start() override;
    void accumulate() override;
    double value() override;

private:
    double total = 0;
};
