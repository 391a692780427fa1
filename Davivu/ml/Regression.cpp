#include "ml/Regression.h"

#include <cmath>
#include <iomanip>
#include <iostream>
#include <limits>

namespace {

constexpr double kSqrtTwoPi = 2.5066282746310007;
constexpr double kNoScore = 1e60;

double regressionNaN() { return std::numeric_limits<double>::quiet_NaN(); }

const char* modelName(long type)
{
    switch (type) {
    case 1: return "Linear model";
    case 2: return "Quadratic model";
    case 3: return "Cubic model";
    case 4: return "Polynomial model";
    case 5: return "Exponential model";
    case 6: return "Logarithmic model";
    case 7: return "Power model";
    case 8: return "Inverse model";
    case 9: return "Sigmoid model";
    case 10: return "Normal model";
    default: return "";
    }
}

} // namespace

Regression::Coefficients Regression::findPolynomial(int degree, const Samples& samples)
{
    if (degree < 0)
        return {};
    const int m = degree;
    std::vector<double> s(2 * m + 1, 0.0), y(m + 1, 0.0);
    for (int k = 0; k <= 2 * m; ++k)
        for (const auto& p : samples)
            s[k] += std::pow(p.first, k);
    for (int i = 0; i <= m; ++i)
        for (const auto& p : samples)
            y[i] += std::pow(p.first, i) * p.second;
    std::vector<std::vector<double>> b(m + 1, std::vector<double>(m + 2, 0.0));
    for (int i = 0; i <= m; ++i) {
        for (int j = 0; j <= m; ++j)
            b[i][j] = s[i + j];
        b[i][m + 1] = y[i];
    }
    for (int r = 0; r < m; ++r)
        for (int k = r + 1; k <= m; ++k)
            if (b[k][r] > b[r][r])
                std::swap(b[r], b[k]);
    for (int r = 0; r < m; ++r)
        for (int k = r + 1; k <= m; ++k) {
            const double t = b[k][r] / b[r][r];
            for (int j = 0; j <= m + 1; ++j)
                b[k][j] -= t * b[r][j];
        }
    std::vector<double> c(m + 1, 0.0);
    for (int i = m; i >= 0; --i) {
        c[i] = b[i][m + 1];
        for (int j = 0; j <= m; ++j)
            if (j != i)
                c[i] -= b[i][j] * c[j];
        c[i] /= b[i][i];
    }
    return Coefficients(c.begin(), c.end());
}

double Regression::evalPolynomial(double x, const Coefficients& c)
{
    if (c.empty())
        return regressionNaN();
    double sum = 0.0, power = 1.0;
    for (double ck : c) {
        sum += ck * power;
        power *= x;
    }
    return sum;
}

double Regression::testPolynomial(const Samples& samples, const Coefficients& c)
{
    double sum = 0.0;
    for (const auto& p : samples)
        sum += std::fabs((evalPolynomial(p.first, c) - p.second) / p.second);
    return sum / static_cast<double>(samples.size());
}

Regression::Coefficients Regression::findBestPolynomial(const Samples& samples, long limit)
{
    Coefficients best;
    double bestScore = kNoScore;
    for (long degree = 1; degree < limit; ++degree) {
        Coefficients c = findPolynomial(static_cast<int>(degree), samples);
        const double score = testPolynomial(samples, c);
        if (!(score < bestScore))
            break;
        bestScore = score;
        best = c;
    }
    return best;
}

Regression::Coefficients Regression::findExponentialA(const Coefficients& p)
{
    if (p.size() < 3)
        return {regressionNaN(), regressionNaN(), regressionNaN()};
    const double b = 2.0 * p[2] / p[1];
    const double a = p[1] / b;
    return {a, b, p[0] - a};
}

Regression::Coefficients Regression::findExponentialB(const Samples& samples, double offset)
{
    Samples transformed;
    bool negative = false;
    for (const auto& p : samples) {
        transformed.emplace_back(p.first, std::log(std::fabs(p.second - offset)));
        negative = negative || p.second < 0;
    }
    const Coefficients q = findPolynomial(1, transformed);
    double a = std::exp(q[0]);
    if (negative)
        a = -a;
    return {a, q[1], offset};
}

Regression::Coefficients Regression::findExponential(const Samples& samples, const Coefficients& polynomial)
{
    Coefficients best = findExponentialA(polynomial);
    double bestScore = testModel(5, samples, best);
    for (const Coefficients& candidate : {findExponentialB(samples, best[2]), findExponentialB(samples, 0.0)}) {
        const double score = testModel(5, samples, candidate);
        if (score < bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    return best;
}

double Regression::evalExponential(double x, const Coefficients& c)
{
    if (c.size() < 3)
        return regressionNaN();
    return c[0] * std::exp(c[1] * x) + c[2];
}

Regression::Coefficients Regression::findLogarithmic(const Samples& samples)
{
    Samples transformed;
    for (const auto& p : samples)
        transformed.emplace_back(std::log(p.first), p.second);
    const Coefficients q = findPolynomial(1, transformed);
    return {q[1], std::pow(std::exp(q[0]), 1.0 / q[1])};
}

double Regression::evalLogarithmic(double x, const Coefficients& c)
{
    if (c.size() < 2)
        return regressionNaN();
    return c[0] * std::log(c[1] * x);
}

Regression::Coefficients Regression::findPower(Samples samples, const Coefficients& polynomial)
{
    const double offset = polynomial.empty() ? 0.0 : polynomial[0];
    Samples transformed;
    bool negative = false;
    for (auto& p : samples) {
        p.second -= offset;
        transformed.emplace_back(std::log(std::fabs(p.first)), std::log(std::fabs(p.second)));
        negative = negative || p.first * p.second < 0;
    }
    const Coefficients q = findPolynomial(1, transformed);
    double a = std::exp(q[0]);
    if (negative)
        a = -a;
    return {a, q[1], offset};
}

double Regression::evalPower(double x, const Coefficients& c)
{
    if (c.size() < 3)
        return regressionNaN();
    return c[0] * std::pow(x, c[1]) + c[2];
}

Regression::Coefficients Regression::findInverse(Samples samples, const Coefficients& offsetList)
{
    const double offset = offsetList.empty() ? 0.0 : offsetList[0];
    Samples transformed;
    for (auto& p : samples) {
        p.second -= offset;
        transformed.emplace_back(1.0 / p.first, 1.0 / p.second);
    }
    const Coefficients q = findPolynomial(1, transformed);
    const double a = 1.0 / q[0];
    return {a, q[1] * a, offset};
}

Regression::Coefficients Regression::findBestInverse(const Samples& samples, double from, double to, double step)
{
    double best = kNoScore;
    double kept = 0.0;
    if (step > 0.0) {
        for (double c = from; c <= to; c += step) {
            const double score = testModel(8, samples, findInverse(samples, {c}));
            if (score < best) {
                best = score;
                kept = c;
            }
        }
    }
    return findInverse(samples, {kept});
}

double Regression::evalInverse(double x, const Coefficients& c)
{
    if (c.size() < 3)
        return regressionNaN();
    return c[0] * x / (x + c[1]) + c[2];
}

Regression::Coefficients Regression::findSigmoidA(const Coefficients& p)
{
    if (p.size() < 2)
        return {regressionNaN(), regressionNaN(), regressionNaN()};
    return {2.0 * p[0], 4.0 * p[1] / (2.0 * p[0]), 0.0};
}

Regression::Coefficients Regression::findSigmoidB(const Coefficients& p)
{
    if (p.size() < 2)
        return {regressionNaN(), regressionNaN(), regressionNaN()};
    return {1.0, 4.0 * p[1], p[0] - 0.5};
}

Regression::Coefficients Regression::findSigmoid(const Samples& samples, const Coefficients& polynomial)
{
    const Coefficients a = findSigmoidA(polynomial);
    const Coefficients b = findSigmoidB(polynomial);
    return testModel(9, samples, b) < testModel(9, samples, a) ? b : a;
}

double Regression::evalSigmoid(double x, const Coefficients& c)
{
    if (c.size() < 3)
        return regressionNaN();
    return c[0] / (1.0 + std::exp(-c[1] * x)) + c[2];
}

Regression::Coefficients Regression::findStats(const Samples& samples)
{
    double sum = 0.0, squares = 0.0;
    for (const auto& p : samples) {
        sum += p.first;
        squares += p.first * p.first;
    }
    const double n = static_cast<double>(samples.size());
    const double mu = sum / n;
    return {mu, std::sqrt(squares / n - mu * mu)};
}

Regression::Coefficients Regression::findNormal(const Samples& samples) { return findStats(samples); }

double Regression::evalNormal(double x, const Coefficients& c)
{
    if (c.size() < 2)
        return regressionNaN();
    const double d = x - c[0];
    return std::exp(-d * d / (2.0 * c[1] * c[1])) / (c[1] * kSqrtTwoPi);
}

Regression::Coefficients Regression::findModel(long type, const Samples& samples)
{
    if (type >= 1 && type <= 3)
        return findPolynomial(static_cast<int>(type), samples);
    if (type == 4)
        return findBestPolynomial(samples, 10);
    return findModel(type, samples, findPolynomial(10, samples));
}

Regression::Coefficients Regression::findModel(long type, const Samples& samples, const Coefficients& polynomial)
{
    switch (type) {
    case 5: return findExponential(samples, polynomial);
    case 6: return findLogarithmic(samples);
    case 7: return findPower(samples, polynomial);
    case 8: return findInverse(samples, polynomial);
    case 9: return findSigmoid(samples, polynomial);
    case 10: return findStats(samples);
    default: return {};
    }
}

double Regression::evalModel(long type, double x, const Coefficients& c)
{
    switch (type) {
    case 1:
    case 2:
    case 3:
    case 4: return evalPolynomial(x, c);
    case 5: return evalExponential(x, c);
    case 6: return evalLogarithmic(x, c);
    case 7: return evalPower(x, c);
    case 8: return evalInverse(x, c);
    case 9: return evalSigmoid(x, c);
    case 10: return evalNormal(x, c);
    default: return 0.0;
    }
}

Regression::Samples Regression::evalModel(long type, const std::deque<double>& xs, const Coefficients& c)
{
    Samples out;
    for (double x : xs)
        out.emplace_back(x, evalModel(type, x, c));
    return out;
}

double Regression::testModel(long type, const Samples& samples, const Coefficients& c)
{
    double sum = 0.0;
    long count = 0;
    for (const auto& p : samples) {
        const double f = evalModel(type, p.first, c);
        if (std::isnan(f) || !(std::fabs(p.second) > 1e-10))
            continue;
        sum += std::fabs((f - p.second) / p.second);
        ++count;
    }
    return count == 0 ? kNoScore : sum / static_cast<double>(count);
}

long Regression::findBestModel(const Samples& samples, Coefficients* out, double* score, long)
{
    const Coefficients p10 = findPolynomial(10, samples);
    double best = kNoScore;
    long chosen = 0;
    for (long type : {1L, 2L, 3L, 5L, 6L, 7L, 8L, 9L, 10L}) {
        const Coefficients c =
            type <= 3 ? findPolynomial(static_cast<int>(type), samples) : findModel(type, samples, p10);
        const double s = testModel(type, samples, c);
        if (s < best) {
            best = s;
            chosen = type;
            if (out)
                *out = c;
        }
    }
    if (score)
        *score = best;
    return chosen;
}

double Regression::inverseModel(long type, double y, const Coefficients& c, double lo, double hi)
{
    if (type < 1 || type > 10)
        return 0.0;
    auto f = [&](double x) { return evalModel(type, x, c) - y; };
    double fa = f(lo), fb = f(hi);
    if (fa * fb > 0)
        return lo;
    double a = lo, b = hi;
    double x = lo;
    for (int iteration = 0; iteration < kInverseIterations; ++iteration) {
        x = a - (b - a) * fa / (fb - fa);
        const double fx = f(x);
        if (fx * fa < 0)
            b = x;
        else
            a = x;
        const double faNew = f(a), fbNew = f(b);
        if (faNew - fa > 0 || fbNew - fb > 0)
            return lo;
        fa = faNew;
        fb = fbNew;
        if (std::fabs(fx) < 1e-5 || std::isnan(fx))
            return x;
    }
    return x;
}

Regression::Samples Regression::convertxy(const std::vector<double>& values)
{
    Samples out;
    for (size_t i = 0; i + 1 < values.size(); i += 2)
        out.emplace_back(values[i], values[i + 1]);
    return out;
}

Regression::Samples Regression::convertxy(const std::deque<double>& values)
{
    Samples out;
    for (size_t i = 0; i + 1 < values.size(); i += 2)
        out.emplace_back(values[i], values[i + 1]);
    return out;
}

std::vector<double> Regression::convertxy(const Samples& samples)
{
    std::vector<double> out;
    for (const auto& p : samples) {
        out.push_back(p.first);
        out.push_back(p.second);
    }
    return out;
}

std::deque<double> Regression::dequex(const Samples& samples)
{
    std::deque<double> out;
    for (const auto& p : samples)
        out.push_back(p.first);
    return out;
}

Regression::Samples Regression::cutOver(const Samples& samples, double cut)
{
    Samples out;
    for (size_t i = 0; i < samples.size(); i += 2)
        if (samples[i].second <= cut)
            out.push_back(samples[i]);
    return out;
}

void Regression::polynomialConsole()
{
    std::cout << std::fixed << std::setprecision(4);
    std::cout << "\nEnter the no. of data pairs to be entered:\n";
    long n = 0;
    std::cin >> n;
    std::vector<double> xs(n > 0 ? n : 0), ys(n > 0 ? n : 0);
    std::cout << "\nEnter the x-axis values:\n";
    for (double& x : xs)
        std::cin >> x;
    std::cout << "\nEnter the y-axis values:\n";
    for (double& y : ys)
        std::cin >> y;
    Samples samples;
    for (size_t i = 0; i < xs.size(); ++i)
        samples.emplace_back(xs[i], ys[i]);
    const Coefficients c = findBestPolynomial(samples, 10);
    std::cout << "\nThe values of the coefficients are as follows:\n";
    for (size_t i = 0; i < c.size(); ++i)
        std::cout << "x^" << i << "=" << c[i] << std::endl;
    std::cout << "\nHence the fitted Polynomial is given by:\ny=";
    for (size_t i = 0; i < c.size(); ++i)
        std::cout << " + (" << c[i] << ")" << "x^" << i;
    std::cout << std::endl;
    double error = 0.0;
    for (const auto& p : samples)
        error += std::fabs((evalPolynomial(p.first, c) - p.second) / p.second);
    std::cout << "Mean error is " << 100.0 * error / static_cast<double>(samples.size()) << " %" << std::endl;
}

void Regression::bestmodelConsole(const Samples& samples)
{
    Coefficients c;
    const long type = findBestModel(samples, &c, nullptr, 10);
    std::cout << std::endl;
    std::cout << modelName(type) << std::endl;
    if (c.empty())
        std::cout << "No model found" << std::endl;
    if (type == 0)
        return;
    auto at = [&](size_t i) { return i < c.size() ? c[i] : regressionNaN(); };
    switch (type) {
    case 1:
    case 2:
    case 3:
    case 4:
        for (size_t i = c.size(); i-- > 0;) {
            if (i >= 2)
                std::cout << c[i] << "*x^" << i << " + ";
            else if (i == 1)
                std::cout << c[i] << "*x + ";
            else
                std::cout << c[i];
        }
        break;
    case 5: std::cout << at(0) << "*EXP(" << at(1) << "*x) + " << at(2); break;
    case 6: std::cout << at(0) << "*LN(" << at(1) << "*x)"; break;
    case 7: std::cout << at(0) << "*x^" << at(1) << " + " << at(2); break;
    case 8: std::cout << at(0) << "*x/(x + " << at(1) << ") + " << at(2); break;
    case 9: std::cout << at(0) << "/(1 + EXP(-" << at(1) << "*x)) + " << at(2); break;
    case 10: std::cout << "EXP(-(x - " << at(0) << ")^2/(2*" << at(1) << "^2))/(" << at(1) << "*SQRT(2*PI))"; break;
    default: break;
    }
    std::cout << std::endl;
}
