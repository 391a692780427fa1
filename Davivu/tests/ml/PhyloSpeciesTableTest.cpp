#include "ml/PhyloSpeciesTable.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(PhyloSpeciesTable, LabelsFoldToOneSpeciesAndCodesFollowArrival)
{
    PhyloSpeciesTable t;
    t.addSample("Granite", 0, {1.0});
    t.addSample("schist", 0, {3.0});
    t.addSample("granite", 0, {2.0});
    t.addSample("Basalt", 0, {5.0});
    const auto& codes = t.getCodes();
    EXPECT_EQ(codes.at("granite"), "[1]");
    EXPECT_EQ(codes.at("schist"), "[2]");
    EXPECT_EQ(codes.at("basalt"), "[3]");
    EXPECT_EQ(t.renameCodes("([1]:0.5,[2]:1,[3]);"), "(granite:0.5,schist:1,basalt);");
    EXPECT_EQ(t.renameCodes("no code here"), "no code here");
}

TEST(PhyloSpeciesTable, DistancesWithoutCoordinatesAreWeightedMeanDifferences)
{
    PhyloSpeciesTable t;
    // Column 0 ranges 0..10, column 1 is constant (normalises to 0 everywhere).
    t.addSample("a", 0, {0.0, 7.0});
    t.addSample("a", 0, {2.0, 7.0});
    t.addSample("b", 0, {10.0, 7.0});
    t.computeDistances();
    const auto& d = t.getDistances();
    // a: mean 0.1, sd 0.1; b: mean 1, sd 0. f0 = 1.9, f1 = 2: (1.9 * 0.9 + 0) / 3.9.
    const double expected = 1.9 * 0.9 / 3.9;
    EXPECT_NEAR(d.at("[1]")[1], expected, 1e-12);
    EXPECT_EQ(d.at("[1]")[1], d.at("[2]")[0]);
    EXPECT_EQ(d.at("[1]")[0], 0.0);
    EXPECT_EQ(d.at("[2]")[1], 0.0);
}

TEST(PhyloSpeciesTable, CoincidingSpeciesHaveNoSpatialTerm)
{
    // All species at one place: the spatial term is 0, so only the values differ.
    PhyloSpeciesTable t;
    t.addSample("a", 2, {5.0, 5.0, 0.0});
    t.addSample("b", 2, {5.0, 5.0, 1.0});
    t.addSample("c", 2, {5.0, 5.0, 1.0});
    t.setColumnWeights({1.0, 1.0});
    t.computeDistances();
    const auto& d = t.getDistances();
    EXPECT_NEAR(d.at("[1]")[1], 2.0 * 1.0 * 0.5 / (0.5 * 2 + 0.5 * 2), 1e-12);
    EXPECT_NEAR(d.at("[2]")[2], 0.0, 1e-12);
}

TEST(PhyloSpeciesTable, SpatialTermScalesBetweenTheClosestAndFarthestPairs)
{
    PhyloSpeciesTable t;
    t.addSample("a", 1, {0.0, 1.0});
    t.addSample("b", 1, {1.0, 1.0});
    t.addSample("c", 1, {3.0, 1.0});
    t.setColumnWeights({1.0, 1.0});
    t.computeDistances();
    const auto& d = t.getDistances();
    // Values equal: only space counts; (D - 1) / (3 - 1) weighted by half of the factors.
    EXPECT_NEAR(d.at("[1]")[1], 0.0, 1e-12);
    EXPECT_NEAR(d.at("[1]")[2], 0.5, 1e-12);
    EXPECT_NEAR(d.at("[2]")[2], 0.25, 1e-12);
}

TEST(PhyloSpeciesTable, ReplaceAllResumesAfterTheReplacement)
{
    std::string text = "[1][1]x";
    PhyloSpeciesTable::replaceAll(text, "[1]", "[1]a");
    EXPECT_EQ(text, "[1]a[1]ax");
}
