#pragma once
#include "sql/FunctionDavivu.h"

// Match(value, expression, delimiters, sensitive): checks its arguments and gives 0.0.
class BoolMatch : public NumericFunction {
public:
    BoolMatch();
    double compute() override;
};
