#include "geometry/Matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A square matrix held as rows, lent out as row pointers.
struct Rows {
    explicit Rows(const std::vector<std::vector<double>>& v) : data(v)
    {
        for (auto& r : data)
            ptrs.push_back(r.data());
    }
    double** get() { return ptrs.data(); }
    std::vector<std::vector<double>> data;
    std::vector<double*> ptrs;
};

// A symmetric positive definite covariance-like matrix of order n.
std::vector<std::vector<double>> covariance(int n)
{
    std::vector<std::vector<double>> a(n, std::vector<double>(n));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            a[i][j] = std::exp(-std::fabs(i - j) / 2.0) + (i == j ? 0.5 : 0.0);
    return a;
}

std::vector<double> times(const std::vector<std::vector<double>>& a, const std::vector<double>& x)
{
    std::vector<double> b(a.size(), 0.0);
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < a.size(); ++j)
            b[i] += a[i][j] * x[j];
    return b;
}

} // namespace

TEST(MatrixGaussSolve, ReadsOnlyTheLowerTriangle)
{
    Rows a(std::vector<std::vector<double>>{{4, 9}, {2, 3}});
    double b[2] = {6, 5};
    EXPECT_EQ(Matrix::GaussSolve(2, a.get(), b), 0);
    EXPECT_DOUBLE_EQ(b[0], 1.0);
    EXPECT_DOUBLE_EQ(b[1], 1.0);
    EXPECT_EQ(a.data[0][1], 9.0);
}

TEST(MatrixGaussSolve, SolvesALargerSymmetricSystem)
{
    const auto full = covariance(6);
    const std::vector<double> x = {1, -2, 3, 0.5, -1, 2};
    std::vector<double> b = times(full, x);
    Rows a(full);
    EXPECT_EQ(Matrix::GaussSolve(6, a.get(), b.data()), 0);
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(b[i], x[i], 1e-12);
}

TEST(MatrixGaussSolve, RejectedPivotsGiveTheStep)
{
    Rows tiny(std::vector<std::vector<double>>{{1e-9, 0}, {1, 1}});
    double b[2] = {1, 1};
    EXPECT_EQ(Matrix::GaussSolve(2, tiny.get(), b), 1);
    // The first step reduces the second pivot to 0.
    Rows second(std::vector<std::vector<double>>{{1, 0, 0}, {2, 4, 0}, {0, 1, 1}});
    double c[3] = {1, 1, 1};
    EXPECT_EQ(Matrix::GaussSolve(3, second.get(), c), 2);
    Rows single(std::vector<std::vector<double>>{{0}});
    double d[1] = {1};
    EXPECT_EQ(Matrix::GaussSolve(1, single.get(), d), 0);
    EXPECT_FALSE(std::isfinite(d[0]));
}

TEST(MatrixSymsol, SolvesFromTheUpperTriangle)
{
    for (int n : {1, 2, 3, 4, 5, 8}) {
        auto full = covariance(n);
        std::vector<double> x(n);
        for (int i = 0; i < n; ++i)
            x[i] = 1.0 + i * 0.25 * (i % 2 ? -1 : 1);
        std::vector<double> b = times(full, x);
        auto upperOnly = full;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < i; ++j)
                upperOnly[i][j] = 1e6; // never read
        Rows a(upperOnly);
        std::vector<double> solution(n, -99);
        ASSERT_EQ(Matrix::Symsol(n, a.get(), b.data(), solution.data()), 0) << n;
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR(solution[i], x[i], 1e-12) << n;
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(a.data[i][i], full[i][i]);
    }
}

TEST(MatrixSymsol, OrdinaryKrigingSystemWithLagrangeRow)
{
    // Three samples and the unbiasedness row: the last diagonal entry is 0.
    const std::vector<std::vector<double>> k = {
        {1.0, 0.5, 0.2, 1.0}, {0.5, 1.0, 0.4, 1.0}, {0.2, 0.4, 1.0, 1.0}, {1.0, 1.0, 1.0, 0.0}};
    const std::vector<double> x = {0.2, 0.3, 0.5, -0.1};
    std::vector<double> b = times(k, x);
    Rows a(k);
    std::vector<double> solution(4);
    ASSERT_EQ(Matrix::Symsol(4, a.get(), b.data(), solution.data()), 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(solution[i], x[i], 1e-13);
}

struct SingularCase { const char* what; std::vector<std::vector<double>> a; };

class MatrixSymsolSingular : public ::testing::TestWithParam<SingularCase> {};

TEST_P(MatrixSymsolSingular, IsReportedAndLeavesXUnwritten)
{
    const auto& full = GetParam().a;
    const int n = static_cast<int>(full.size());
    Rows a(full);
    std::vector<double> b(n, 1.0);
    std::vector<double> x(n, 42.0);
    EXPECT_EQ(Matrix::Symsol(n, a.get(), b.data(), x.data()), 1) << GetParam().what;
    for (double v : x)
        EXPECT_EQ(v, 42.0);
}

namespace {

// Two samples at the same place give two equal rows of covariances.
std::vector<std::vector<double>> duplicateSample(int n, int i, int j)
{
    auto a = covariance(n);
    for (int c = 0; c < n; ++c)
        a[j][c] = a[i][c];
    for (int r = 0; r < n; ++r)
        a[r][j] = a[r][i];
    return a;
}

std::vector<std::vector<double>> nearlyDuplicate(int n)
{
    auto a = duplicateSample(n, 1, 2);
    a[2][2] += 1e-12;
    return a;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Systems, MatrixSymsolSingular, ::testing::Values(
    SingularCase{"zero 2x2", {{0, 0}, {0, 0}}},
    SingularCase{"rank one 2x2", {{1, 2}, {2, 4}}},
    SingularCase{"duplicate samples n=3", duplicateSample(3, 0, 1)},
    SingularCase{"duplicate samples n=4", duplicateSample(4, 1, 3)},
    SingularCase{"duplicate samples n=6", duplicateSample(6, 4, 5)},
    SingularCase{"nearly duplicate n=5", nearlyDuplicate(5)},
    SingularCase{"zero first pivot, unusable without pivoting", {{0, 1, 1}, {1, 2, 1}, {1, 1, 3}}},
    SingularCase{"huge pivot", {{1e39, 0}, {0, 1}}},
    SingularCase{"not a number", {{1, NAN}, {NAN, 1}}}));

TEST(MatrixSymsol, EmptySystemIsRefused)
{
    double b[1] = {1}, x[1] = {5};
    EXPECT_EQ(Matrix::Symsol(0, nullptr, b, x), 1);
    EXPECT_EQ(x[0], 5.0);
}

TEST(MatrixThreeByThree, InverseAndProducts)
{
    Rows m(std::vector<std::vector<double>>{{2, 0, 1}, {1, 3, 2}, {1, 1, 2}});
    Rows inv(std::vector<std::vector<double>>{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    Matrix::matrixInverse(m.get(), inv.get());
    Rows product(std::vector<std::vector<double>>{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    Matrix::matrixMultiply(m.get(), inv.get(), product.get());
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(product.data[i][j], i == j ? 1.0 : 0.0, 1e-15);
    double v[3] = {1, 2, 3}, out[3];
    Matrix::matrixMultiply3By1(m.get(), v, out);
    EXPECT_EQ(out[0], 5.0);
    EXPECT_EQ(out[1], 13.0);
    EXPECT_EQ(out[2], 9.0);

    Rows equalRows(std::vector<std::vector<double>>{{1, 2, 3}, {1, 2, 3}, {0, 1, 5}});
    Rows preset(std::vector<std::vector<double>>{{7, 7, 7}, {7, 7, 7}, {7, 7, 7}});
    Matrix::matrixInverse(equalRows.get(), preset.get());
    for (const auto& r : preset.data)
        for (double x : r)
            EXPECT_EQ(x, 7.0);
}

TEST(MatrixThreeByThree, AssignmentsChangeNothing)
{
    Matrix a, b;
    EXPECT_EQ(&(a = b), &a);
    EXPECT_EQ(&(a = std::move(b)), &a);
}
