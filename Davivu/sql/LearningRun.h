#pragma once
#include "sql/FunctionDavivu.h"

// KRR_Run, SVR_Run, SVC_Run(name, x1, ..., xn): the prediction of the model learned
// under the name for one row; -999.0 when no model has that name.
class LearningRun : public NumericFunction {
public:
    explicit LearningRun(int kind);
    double compute() override;

private:
    int kind = 0;
};
