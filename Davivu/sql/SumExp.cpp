#include "sql/SumExp.h"

#include <cmath>

SumExp::SumExp()
    : NumericAggregateFunction("SumExp", "SumExp(a,b) to compute x = x + a^b", "nn")
{
}

void SumExp::start()
{
    total = 0.0;
}

void SumExp::accumulate()
{
    total += std::pow(numbers[0], numbers[1]);
}

double SumExp::value()
{
    return total;
}
