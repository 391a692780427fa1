#pragma once
#include <deque>
#include <utility>
#include <vector>

// Fits one-variable models y = f(x) to sample pairs, evaluates and scores them, picks the
// best, inverts a model numerically and converts between sample containers. Nothing
// throws: singular fits and impossible logarithms give infinities or NaN, and an
// evaluation given fewer coefficients than its model needs gives NaN.
class Regression {
public:
    using Samples = std::deque<std::pair<double, double>>;
    using Coefficients = std::deque<double>;

    Regression() = default;
    Regression& operator=(const Regression&) { return *this; }
    Regression& operator=(Regression&&) noexcept { return *this; }

    static Coefficients findPolynomial(int degree, const Samples& samples);
    static double evalPolynomial(double x, const Coefficients& c);
    static double testPolynomial(const Samples& samples, const Coefficients& c);
    static Coefficients findBestPolynomial(const Samples& samples, long limit);

    static Coefficients findExponential(const Samples& samples, const Coefficients& polynomial);
    static Coefficients findExponentialA(const Coefficients& polynomial);
    static Coefficients findExponentialB(const Samples& samples, double offset);
    static double evalExponential(double x, const Coefficients& c);
    static Coefficients findLogarithmic(const Samples& samples);
    static double evalLogarithmic(double x, const Coefficients& c);
    static Coefficients findPower(Samples samples, const Coefficients& polynomial);
    static double evalPower(double x, const Coefficients& c);
    static Coefficients findInverse(Samples samples, const Coefficients& offset);
    static Coefficients findBestInverse(const Samples& samples, double from, double to, double step);
    static double evalInverse(double x, const Coefficients& c);
    static Coefficients findSigmoid(const Samples& samples, const Coefficients& polynomial);
    static Coefficients findSigmoidA(const Coefficients& polynomial);
    static Coefficients findSigmoidB(const Coefficients& polynomial);
    static double evalSigmoid(double x, const Coefficients& c);
    static Coefficients findStats(const Samples& samples);
    static Coefficients findNormal(const Samples& samples);
    static double evalNormal(double x, const Coefficients& c);

    static Coefficients findModel(long type, const Samples& samples);
    static Coefficients findModel(long type, const Samples& samples, const Coefficients& polynomial);
    static double evalModel(long type, double x, const Coefficients& c);
    static Samples evalModel(long type, const std::deque<double>& xs, const Coefficients& c);
    static double testModel(long type, const Samples& samples, const Coefficients& c);
    static long findBestModel(const Samples& samples, Coefficients* out, double* score, long unused);
    // x in [lo, hi] with model(x) = y by false position; lo when the ends do not bracket
    // y; the last estimate when the iterations run out.
    static double inverseModel(long type, double y, const Coefficients& c, double lo, double hi);

    // Consecutive values paired; a trailing unpaired value is dropped.
    static Samples convertxy(const std::vector<double>& values);
    static Samples convertxy(const std::deque<double>& values);
    static std::vector<double> convertxy(const Samples& samples);
    static std::deque<double> dequex(const Samples& samples);
    // Every second pair (positions 0, 2, 4, ...) whose y is at most cut.
    static Samples cutOver(const Samples& samples, double cut);

    static void polynomialConsole();
    static void bestmodelConsole(const Samples& samples);

    static constexpr int kInverseIterations = 10000;
};
