#include "blocksets/KelBlockHistogram.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Curve = KelBlockHistogram::Curve;

KelBlockHistogram threePointHistogram()
{
    KelBlockHistogram h;
    h.addPair(1.0, 0.2);
    h.addPair(2.0, 0.3);
    h.addPair(3.0, 0.5);
    return h;
}

double curveWeight(const Curve& c)
{
    double w = 0.0;
    for (const auto& entry : c)
        w += entry.second;
    return w;
}

TEST(BlockHistogram, CumulativeCurvesAndTheirTail)
{
    struct Case {
        Curve histogram;
        Curve expected;
    };
    const std::vector<Case> cases = {
        {{{1, 0.2}, {2, 0.3}, {3, 0.5}}, {{0, 0}, {1, 0.2}, {2, 0.5}, {3, 1.0}}},
        // A weight at 0 loses its own point to the tail.
        {{{0, 0.4}, {2, 0.6}}, {{0, 0}, {2, 1.0}}},
        // A sum that reaches exactly 1 drops the later values.
        {{{1, 0.5}, {2, 0.5}, {3, 0.25}}, {{0, 0}, {1, 0.5}, {2, 1.0}}},
        // No point (0, 0) behind negative values: the curve keeps rising.
        {{{-2, 0.5}, {1, 0.5}}, {{-2, 0.5}, {1, 1.0}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KelBlockHistogram::createCumulProb(c.histogram), c.expected);
}

TEST(BlockHistogram, FinalizedLookups)
{
    KelBlockHistogram h = threePointHistogram();
    h.finalizeKriging();
    EXPECT_DOUBLE_EQ(h.getValue(0.5, false), 2.0);
    EXPECT_DOUBLE_EQ(h.getValue(1.2, false), -999.0);
    EXPECT_DOUBLE_EQ(h.getValue(std::nan(""), false), -999.0);
    EXPECT_NEAR(h.getFreq(1.5, false), 0.35, 1e-12);
    EXPECT_DOUBLE_EQ(h.getFreq(-1.0, false), 0.0);
    EXPECT_DOUBLE_EQ(h.getFreq(4.0, false), 1.0);
    EXPECT_DOUBLE_EQ(KelBlockHistogram().getFreq(1.0, false), 0.0);
    const Curve twoPoints{{0.5, 1.0}, {1.0, 2.0}};
    EXPECT_DOUBLE_EQ(KelBlockHistogram::getValue(twoPoints, 0.5), -999.0);
}

TEST(BlockHistogram, UnusableFactorsLeaveTheCurve)
{
    // Variances left at 0 (0 / 0) and a block variance below the panel variance give
    // no factor: the corrected curve is the curve itself.
    for (double blockVariance : {0.0, 0.5}) {
        KelBlockHistogram h = threePointHistogram();
        h.setTheoricalPanelVariance(blockVariance == 0.0 ? 0.0 : 1.0);
        h.setBlockVariance(blockVariance);
        h.setPanelSize(50);
        h.finalizeKriging();
        EXPECT_DOUBLE_EQ(h.getFactor(), 1.0);
        EXPECT_TRUE(std::isfinite(h.getNormalizedMu()));
        EXPECT_EQ(h.getNormCumul().size(), h.getCumul().size());
        EXPECT_NEAR(h.getValue(0.5, true), 2.0, 1e-12);
    }
}

TEST(BlockHistogram, CorrectedSigmaIsTheCorrectedCurves)
{
    KelBlockHistogram h = threePointHistogram();
    h.setTheoricalPanelVariance(1.0);
    h.setBlockVariance(5.0);
    h.setPanelSize(50);
    h.finalizeKriging();
    ASSERT_DOUBLE_EQ(h.getFactor(), 2.0);
    // Steps of the curve 0.2, 0.3, 0.5 at 1, 2, 3: variance 5.9 - 2.3^2 = 0.61, scaled by 2^2.
    EXPECT_NEAR(h.getNormalizedSigma(), std::sqrt(4.0 * 0.61), 1e-12);
    // The factor applies only from panels of 30 blocks on.
    KelBlockHistogram small = threePointHistogram();
    small.setTheoricalPanelVariance(1.0);
    small.setBlockVariance(5.0);
    small.setPanelSize(29);
    small.finalizeKriging();
    EXPECT_DOUBLE_EQ(small.getFactor(), 1.0);
    EXPECT_EQ(small.getNormCumul(), small.getCumul());
}

TEST(BlockHistogram, CompressionFromThreeHundredEntries)
{
    for (int n : {299, 300}) {
        Curve c;
        for (int i = 0; i < n; ++i)
            c[i * 0.5] = 1.0 / n;
        const Curve out = KelBlockHistogram::compressHistogram(c, 100);
        double m0 = 0, v0 = 0, m1 = 0, v1 = 0;
        KelBlockHistogram::computeStats(c, &m0, &v0);
        KelBlockHistogram::computeStats(out, &m1, &v1);
        EXPECT_EQ(out.size(), n == 299 ? 299u : 100u);
        EXPECT_NEAR(curveWeight(out), 1.0, 1e-12);
        EXPECT_NEAR(m1, m0, 1e-9);
    }
}

TEST(BlockHistogram, SprinklingKeepsWeightAndMeanAndReachesTheTarget)
{
    for (double factor : {1.5, 0.6}) {
        Curve c;
        for (int i = 1; i <= 12; ++i)
            c[i * 1.0] = 1.0 / 12;
        double m0 = 0, v0 = 0;
        KelBlockHistogram::computeStats(c, &m0, &v0);
        const Curve out = KelBlockHistogram::normalizeSprinkling(factor, c);
        double m1 = 0, v1 = 0;
        KelBlockHistogram::computeStats(out, &m1, &v1);
        const double target = v0 * factor * factor;
        EXPECT_NEAR(curveWeight(out), 1.0, 1e-9);
        EXPECT_NEAR(m1, m0, 1e-9);
        if (factor > 1) {
            EXPECT_GE(v1, target - 1e-9);
        } else {
            EXPECT_LE(v1, target + 1e-9);
        }
        EXPECT_NEAR(v1, target, 0.05 * v0);
        EXPECT_EQ(out, c) << "the histogram given is rewritten";
    }
}

TEST(BlockHistogram, UnreachableSprinklingTargetEnds)
{
    Curve c{{0, 0.2}, {1, 0.2}, {2, 0.2}, {3, 0.2}, {4, 0.2}};
    const auto start = std::chrono::steady_clock::now();
    const Curve out = KelBlockHistogram::modifyVariance(c, 1e9);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    double m = 0, v = 0;
    KelBlockHistogram::computeStats(out, &m, &v);
    EXPECT_NEAR(m, 2.0, 1e-9);
    EXPECT_NEAR(curveWeight(out), 1.0, 1e-9);
    // Four entries or fewer are returned as they are.
    Curve four{{1, 0.25}, {2, 0.25}, {3, 0.25}, {4, 0.25}};
    EXPECT_EQ(KelBlockHistogram::modifyVariance(four, 100.0), four);
}

TEST(BlockHistogram, StreamKeepsItsOwnType)
{
    for (int32_t mode : {0, 1, 2}) {
        for (int32_t type : {1, 2}) {
            KelBlockHistogram h = threePointHistogram();
            h.addPair(4.0, 0.0);
            h.addPair(5.0, 0.0);
            h.setTheoricalPanelVariance(1.5);
            h.setBlockVariance(2.5);
            h.setPanelSize(12);
            h.setType(type);
            h.setSerialMode(mode);
            std::stringstream stream;
            h.serialize(&stream, false, true);
            EXPECT_EQ(h.getType(), type) << "writing leaves the object as it is";
            KelBlockHistogram back;
            back.setSerialMode(mode);
            back.serialize(&stream, true, true);
            EXPECT_EQ(back.getType(), type);
            EXPECT_DOUBLE_EQ(back.getTheoricalPanelVariance(), 1.5);
            EXPECT_DOUBLE_EQ(back.getBlockVariance(), 2.5);
            EXPECT_NEAR(back.getOriginalMu(), 2.3, 1e-12);
            EXPECT_NEAR(back.getFreq(1.5, false), 0.35, 1e-12);
            EXPECT_EQ(back.getNormCumul().empty(), type == 1);
        }
    }
}

TEST(BlockHistogram, BootstrapLabelsAndEmptySamples)
{
    KelBlockHistogram h;
    h.addPair(7.0, 1.0);
    double lo = 0, avg = 0, hi = 0;
    std::string label;
    h.getBootstrapedMean(0, &lo, &avg, &hi, &label);
    EXPECT_EQ(label, "5%");
    EXPECT_DOUBLE_EQ(avg, 7.0);
    h.getBootstrapedMean(10, &lo, &avg, &hi, &label);
    EXPECT_EQ(label, "95%");
    h.getBootstrapedMean(5, &lo, &avg, &hi, &label);
    EXPECT_EQ(label, "50%");
    EXPECT_TRUE(std::isnan(avg)) << "the single value is left out";
}

std::vector<KelBlockHistogram::Block> panelBlocks()
{
    std::vector<KelBlockHistogram::Block> blocks;
    const double values[] = {5, -1, 1, 3, -1, 2, 4, 6};
    long long key = 100;
    for (double v : values)
        blocks.push_back({v, key++});
    return blocks;
}

TEST(BlockHistogram, MissingBlocksKeepOrJoinTheMedian)
{
    for (bool keep : {true, false}) {
        KelBlockHistogram h;
        std::vector<KelBlockHistogram::Block> blocks = panelBlocks();
        std::string report;
        const auto out = h.modifyBlocksVariance(blocks, -1.0, 0, 1.0, keep, &report);
        ASSERT_EQ(out.size(), 8u);
        // Ranks: 1, 2, 3, the two missing blocks, 4, 5, 6.
        EXPECT_DOUBLE_EQ(out[0].value, 1.0);
        EXPECT_EQ(out[3].key + out[4].key, 101 + 104) << "the missing blocks sit at the median rank";
        EXPECT_NE(out[3].key, out[4].key);
        if (keep) {
            EXPECT_DOUBLE_EQ(out[3].value, -1.0);
            EXPECT_DOUBLE_EQ(out[4].value, -1.0);
        } else {
            EXPECT_GE(out[3].value, 3.0);
            EXPECT_LE(out[4].value, 4.0);
        }
        EXPECT_EQ(report.rfind("Initial Average : 3.50\nInitial StdDev  : 1.71\n", 0), 0u) << report;
        EXPECT_NE(report.find("  Final Average : "), std::string::npos);
    }
}

TEST(BlockHistogram, PanelBlocksTakeValuesByRank)
{
    KelBlockHistogram h = threePointHistogram();
    h.setPanelSize(10);
    h.finalizeKriging();
    std::vector<KelBlockHistogram::Block> blocks{{9, 1}, {8, 2}, {7, 3}, {6, 4}};
    const auto out = h.moveBlocksInPanel(blocks, -999.0, nullptr);
    ASSERT_EQ(out.size(), 4u);
    // p = 0.125, 0.375, 0.625, 0.875 on the curve 0.2, 0.5, 1 at 1, 2, 3.
    EXPECT_EQ(out[0].key, 4);
    EXPECT_DOUBLE_EQ(out[0].value, 1.0);
    EXPECT_DOUBLE_EQ(out[1].value, 2.0);
    EXPECT_DOUBLE_EQ(out[2].value, 3.0);
    EXPECT_DOUBLE_EQ(out[3].value, 3.0);
}

} // namespace
