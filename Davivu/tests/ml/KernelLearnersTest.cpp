#include "ml/DavivuRidgeRegression.h"
#include "ml/SupportVectorClassification.h"
#include "ml/SupportVectorRegression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace {

template <typename L>
L curve()
{
    L l;
    for (int i = 0; i <= 40; ++i) {
        const double x = i * 0.25;
        l.addVector({x}, std::sin(x) * 3 + x);
    }
    return l;
}

template <typename L>
class KernelRegression : public ::testing::Test {};

using Regressions = ::testing::Types<SupportVectorRegression, DavivuRidgeRegression>;
TYPED_TEST_SUITE(KernelRegression, Regressions);

TYPED_TEST(KernelRegression, LearnsAModelTextThatRunsOnOtherSamples)
{
    TypeParam l = curve<TypeParam>();
    const std::string model = l.learn();
    EXPECT_FALSE(model.empty());
    TypeParam other;
    for (double x : {1.1, 4.6, 8.3})
        other.addVector({x}, 0);
    const std::vector<double> y = other.run(model);
    ASSERT_EQ(y.size(), 3u);
    EXPECT_NEAR(y[0], std::sin(1.1) * 3 + 1.1, 0.1);
    EXPECT_NEAR(y[1], std::sin(4.6) * 3 + 4.6, 0.1);
    EXPECT_NEAR(y[2], std::sin(8.3) * 3 + 8.3, 0.1);
}

TYPED_TEST(KernelRegression, RefusesTextThatHoldsNoModel)
{
    TypeParam l = curve<TypeParam>();
    EXPECT_THROW(l.run(""), std::exception);
    EXPECT_THROW(l.run("not a model"), std::exception);
}

TYPED_TEST(KernelRegression, RefusesSamplesOfAnotherWidthAndNoSamples)
{
    TypeParam l = curve<TypeParam>();
    const std::string model = l.learn();
    TypeParam wide;
    wide.addVector({1.0, 2.0}, 0);
    EXPECT_THROW(wide.run(model), std::invalid_argument);
    TypeParam none;
    EXPECT_THROW(none.learn(), std::invalid_argument);
}

TEST(SupportVectorRegression, ModelTextErrorNamesTheDecisionFunction)
{
    SupportVectorRegression l = curve<SupportVectorRegression>();
    try {
        l.run("garbage");
        FAIL() << "nothing thrown";
    } catch (const std::exception& e) {
        const std::string what = e.what();
        const std::string tail = "while deserializing object of type decision_function";
        ASSERT_GE(what.size(), tail.size());
        EXPECT_EQ(what.substr(what.size() - tail.size()), tail) << what;
    }
}

TEST(SupportVectorClassification, PredictsClassesAndIgnoresConstantFeatures)
{
    SupportVectorClassification l;
    for (int i = 0; i < 40; ++i)
        l.addVector({5.0, double(i), double(i % 7)}, i >= 20 ? 1.0 : 0.0);
    const std::string model = l.learn();
    SupportVectorClassification a, b;
    for (int i = 0; i < 40; ++i) {
        a.addVector({5.0, double(i), double(i % 7)}, 0);
        b.addVector({-300.0, double(i), double(i % 7)}, 0);
    }
    const std::vector<double> ya = a.run(model);
    ASSERT_EQ(ya.size(), 40u);
    for (double v : ya)
        EXPECT_TRUE(v == 0.0 || v == 1.0) << v;
    // The first feature had one value in training: its scale is 0.
    EXPECT_EQ(b.run(model), ya);
    EXPECT_THROW(a.run("garbage"), std::exception);
}

} // namespace
