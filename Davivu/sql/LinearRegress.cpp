#include "sql/LinearRegress.h"

#include "ml/LinearRegression.h"
#include "sql/LearningRows.h"

#include <sstream>

LinearRegress::LinearRegress()
    : StringAggregateFunction(
        "Linear_Regress",
        "Linear_Regress(x1,..., xn, value) return the less square linear regression\n"
        "of the form p1*x1 + p2*x2 + ... + pn*xn + p0 = value\n",
        "*")
{
}

void LinearRegress::start()
{
    samples.clear();
}

void LinearRegress::accumulate()
{
    kel::sqlfn::addSampleRow(samples, numbers);
}

std::string LinearRegress::value()
{
    if (samples.empty())
        return "Syntax Error.";
    LinearRegression learner;
    learner.setVectors(samples);
    const std::string model = learner.learn();
    const std::vector<double>& c = learner.getCoefficients();
    const size_t n = samples.front().first.size();
    const std::vector<std::string> names = argumentNames(static_cast<int>(n));
    std::ostringstream out;
    for (size_t i = 0; i < n && i < c.size(); ++i)
        out << c[i] << " " << names[i] << " + ";
    if (n < c.size())
        out << c[n];
    out << "\n";
    const std::string statistics = kel::sqlfn::statisticsBlock(learner, model);
    if (!model.empty())
        out << statistics;
    return out.str();
}
