#include "ml/LinearRegression.h"

#include <dlib/optimization.h>

#include <cmath>
#include <limits>
#include <sstream>

namespace {

using Column = dlib::matrix<double, 0, 1>;
using Datum = std::pair<Column, double>;

double modelOf(const Column& x, const Column& p)
{
    const long d = x.size();
    double m = p(d);
    for (long j = 0; j < d; ++j)
        m += p(j) * x(j);
    return m;
}

} // namespace

std::string LinearRegression::learn()
{
    coefficients.clear();
    if (samples.empty())
        return {};
    const long d = static_cast<long>(samples.front().first.size());
    std::vector<Datum> data;
    data.reserve(samples.size());
    for (const Sample& s : samples) {
        Column x(d);
        for (long j = 0; j < d; ++j)
            x(j) = static_cast<size_t>(j) < s.first.size() ? s.first[static_cast<size_t>(j)] : 0.0;
        data.emplace_back(x, s.second);
    }
    auto residual = [](const Datum& s, const Column& p) { return modelOf(s.first, p) - s.second; };
    auto derivative = [d](const Datum& s, const Column&) {
        Column g(d + 1);
        for (long j = 0; j < d; ++j)
            g(j) = s.first(j);
        g(d) = 1.0;
        return g;
    };
    Column p(d + 1);
    p = 1.0;
    dlib::solve_least_squares_lm(dlib::objective_delta_stop_strategy(1e-7), residual, derivative,
                                 data, p, 1.0);
    std::ostringstream text;
    for (long j = 0; j <= d; ++j) {
        coefficients.push_back(p(j));
        text << p(j) << " ";
    }
    return text.str();
}

std::vector<double> LinearRegression::run(const std::string& model, std::vector<double>*)
{
    coefficients.clear();
    std::istringstream in(model);
    double c = 0;
    while (in >> c)
        coefficients.push_back(c);
    std::vector<double> predictions;
    predictions.reserve(samples.size());
    const size_t d = samples.empty() ? 0 : samples.front().first.size();
    for (const Sample& s : samples) {
        // Without a coefficient for every variable and the intercept there is no prediction.
        if (coefficients.size() < d + 1) {
            predictions.push_back(std::numeric_limits<double>::quiet_NaN());
            continue;
        }
        double y = coefficients[d];
        for (size_t j = 0; j < d && j < s.first.size(); ++j)
            y += coefficients[j] * s.first[j];
        predictions.push_back(y);
    }
    return predictions;
}
