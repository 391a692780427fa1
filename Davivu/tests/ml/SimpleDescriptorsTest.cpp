#include "ml/SimpleDescriptors.h"

#include <gtest/gtest.h>

namespace {

using Values = std::vector<double>;

struct Descriptors {
    Values lower, upper, negBelow, posBelow, negAbove, posAbove;
};

Descriptors descriptorsOf(const SimpleDescriptors& d)
{
    Descriptors r;
    d.getDescriptors(&r.lower, &r.upper, &r.negBelow, &r.posBelow, &r.negAbove, &r.posAbove);
    return r;
}

// count samples of each label at each value.
void addBlock(SimpleDescriptors& d, double value, double label, int count)
{
    for (int i = 0; i < count; ++i)
        d.addVector({value}, label);
}

TEST(SimpleDescriptors, SeparatedClassesGiveTheBorderValue)
{
    SimpleDescriptors d;
    // feature 0: label 1 above every label 0; feature 1: label 1 below every label 0.
    d.addVector({1, 9}, 0);
    d.addVector({3, 7}, 0);
    d.addVector({5, 2}, 1);
    d.addVector({6, 1}, 1);
    d.addVector({2, 2}, 0.5); // neither label: skipped
    EXPECT_EQ(d.learn(), "");
    const Descriptors r = descriptorsOf(d);
    EXPECT_EQ(r.upper, (Values{3, 0}));
    EXPECT_EQ(r.negAbove, (Values{0.1, 0}));
    EXPECT_EQ(r.posAbove, (Values{1, 0}));
    EXPECT_EQ(r.lower, (Values{0, 7}));
    EXPECT_EQ(r.negBelow, (Values{0, 0.1}));
    EXPECT_EQ(r.posBelow, (Values{0, 1}));
    int32_t negatives = 0, positives = 0, all = 0;
    d.getCounts(&negatives, &positives, &all);
    EXPECT_EQ(negatives, 2);
    EXPECT_EQ(positives, 2);
    EXPECT_EQ(all, 5);
    EXPECT_TRUE(d.run("").empty());
}

TEST(SimpleDescriptors, CandidateNeedsMoreThanThirtyOnEachSide)
{
    for (int count : {31, 30}) {
        SimpleDescriptors d;
        addBlock(d, 0, 0, count);
        addBlock(d, 10, 0, count);
        addBlock(d, 5, 1, count);
        addBlock(d, 15, 1, count);
        d.learn();
        const Descriptors r = descriptorsOf(d);
        const double cut = count == 31 ? 10 : 0;
        const double half = count == 31 ? 0.5 : 0;
        EXPECT_EQ(r.lower, Values{cut}) << count;
        EXPECT_EQ(r.upper, Values{cut}) << count;
        EXPECT_EQ(r.negBelow, Values{half}) << count;
        EXPECT_EQ(r.posBelow, Values{half}) << count;
        EXPECT_EQ(r.negAbove, Values{half}) << count;
        EXPECT_EQ(r.posAbove, Values{half}) << count;
    }
}

TEST(SimpleDescriptors, KeepsTheBestRatioAboveTheMinimumFraction)
{
    for (double minimum : {0.5, 0.3}) {
        SimpleDescriptors d;
        addBlock(d, 0, 0, 40);
        addBlock(d, 20, 0, 35);
        addBlock(d, 25, 0, 31);
        addBlock(d, 10, 1, 35);
        addBlock(d, 30, 1, 60);
        d.setMinimumFraction(minimum);
        d.learn();
        const Descriptors r = descriptorsOf(d);
        // Candidates 20 and 25; from 25 on label 1 is most over-represented:
        // 60/95 of it against 31/106 of label 0.
        EXPECT_EQ(r.upper, Values{25});
        EXPECT_DOUBLE_EQ(r.posAbove[0], 60.0 / 95);
        EXPECT_DOUBLE_EQ(r.negAbove[0], 31.0 / 106);
        // Below 20 label 1 holds 35/95 (0.37) of its samples: a cut only when allowed.
        if (minimum == 0.5) {
            EXPECT_EQ(r.lower, Values{0});
            EXPECT_EQ(r.posBelow, Values{0});
        } else {
            EXPECT_EQ(r.lower, Values{20});
            EXPECT_DOUBLE_EQ(r.posBelow[0], 35.0 / 95);
            EXPECT_DOUBLE_EQ(r.negBelow[0], 40.0 / 106);
        }
    }
}

} // namespace
