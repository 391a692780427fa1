#include "kelplat/MemoryStatus.h"
#include "pit/OpenPit.h"
#include "kelui/MessageBoxTesting.h"

#include "PitTesting.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <set>
#include <vector>

namespace {

using pit_test::add;
using pit_test::PitProbe;

class NestedPits : public ::testing::Test {
protected:
    void SetUp() override
    {
        kel::MemoryStatus m;
        m.totalPhys = uint64_t(64) << 30;
        m.availPhys = uint64_t(40) << 30;
        struct Fixed : kel::MemoryStatusProvider {
            kel::MemoryStatus m;
            kel::MemoryStatus query() const override { return m; }
        };
        auto fixed = std::make_shared<Fixed>();
        fixed->m = m;
        kel::setMemoryStatusProvider(fixed);
    }
    void TearDown() override { kel::setMemoryStatusProvider(nullptr); }
};

void slopeCone(OpenPit& pit, double degrees)
{
    auto* c = new OpenPit::SimpleCone();
    c->setSlope(degrees);
    pit.addCone(c, -1);
}

double profitOf(const OpenPit& pit, int32_t index)
{
    int32_t i, j, k;
    double p = 0;
    pit.getBlock(index, &i, &j, &k, nullptr, &p);
    return p;
}

// True when every block of the pit has the blocks of its precedence pattern in the pit.
bool closedUnderPattern(const PitProbe& pit, const std::vector<int32_t>& blocks, int32_t slope)
{
    const std::set<int32_t> in(blocks.begin(), blocks.end());
    const std::set<OpenPit::Block> pattern = pit.pattern(slope);
    for (int32_t b : blocks) {
        int32_t i, j, k;
        pit.getBlock(b, &i, &j, &k);
        for (const OpenPit::Block& o : pattern) {
            const int32_t w = pit.getBlockIndex(i + o.i, j + o.j, k + o.k);
            if (w > 0 && !in.count(w))
                return false;
        }
    }
    return true;
}

// Columns of two blocks (bottom, top) under a vertical slope; outside blocks carry the
// sequence values that order them.
void columns(OpenPit& pit, const std::vector<std::pair<double, double>>& values,
             const std::vector<int32_t>& sequence, bool refinable)
{
    pit.setMatrix(static_cast<int32_t>(values.size()), 1, 2, 1, 1, 1);
    slopeCone(pit, 89.9);
    for (size_t i = 0; i < values.size(); ++i) {
        const int32_t x = static_cast<int32_t>(i);
        pit.addBlock(x, 0, 0, -1, values[i].first, 0, 0, 0, 0, 0, sequence[i], 0, refinable);
        pit.addBlock(x, 0, 1, -1, values[i].second, 0, 0, 0, 0, 0, 0, 0, refinable);
    }
    pit.reindexBlocks();
}

std::set<OpenPit::Block> allBlocks(const OpenPit& pit)
{
    std::set<OpenPit::Block> out;
    for (int32_t b = 1; b <= pit.size(); ++b) {
        OpenPit::Block x;
        pit.getBlock(b, &x.i, &x.j, &x.k);
        out.insert(x);
    }
    return out;
}

TEST_F(NestedPits, InflexionPointsOfTheSequence)
{
    struct Case {
        std::vector<std::pair<double, double>> values; // one pushback per column
        double fraction;
        std::vector<int32_t> expected;
    };
    const std::vector<Case> cases = {
        // Cumulative 10, 15, -15, -14: the fall of 30 from the peak at 1.
        {{{10, 0}, {6, -1}, {1, -31}, {2, -1}}, 0.5, {1}},
        {{{10, 0}, {6, -1}, {1, -31}, {2, -1}}, 0.9, {1}},
        // A fall smaller than the fraction asks still ends lower: the peak is kept.
        {{{10, 0}, {6, -1}, {1, -31}, {2, -1}}, 1.1, {1}},
        // Never falls.
        {{{1, 0}, {2, 0}, {3, 0}}, 0.1, {}},
    };
    for (const Case& c : cases) {
        OpenPit pit;
        std::vector<int32_t> order;
        for (size_t i = 0; i < c.values.size(); ++i)
            order.push_back(static_cast<int32_t>(c.values.size() - i)); // first column first
        columns(pit, c.values, order, false);
        std::set<OpenPit::Block> extracted;
        pit.recreateOrderPit(allBlocks(pit), &extracted);
        ASSERT_EQ(pit.getPushbacks().size(), c.values.size());
        for (size_t i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(pit.getPushbacks()[i].generator.i, static_cast<int32_t>(i));
        EXPECT_EQ(pit.findInflexionSeqPoints(c.fraction), c.expected) << c.fraction;
    }
}

TEST_F(NestedPits, OrderReconstructionStopsBeforeThePeak)
{
    // Column 1 (sequence 9) first, column 0 (sequence 5) next, column 2 (sequence 0)
    // never starts a pass.
    OpenPit pit;
    columns(pit, {{4, -1}, {6, -2}, {7, -1}}, {5, 9, 0}, false);
    std::set<OpenPit::Block> extracted;
    const double peak = pit.recreateOrderPit(allBlocks(pit), &extracted);
    // Passes: (top -2, bottom 6) then (top -1, bottom 4): cumulative -2, 4, 3, 7.
    ASSERT_EQ(pit.getSequence().size(), 4u);
    EXPECT_EQ(pit.getSequence()[0].i, 1);
    EXPECT_EQ(pit.getSequence()[0].k, 1);
    EXPECT_EQ(pit.getSequence()[3].i, 0);
    EXPECT_EQ(pit.getSequence()[3].k, 0);
    EXPECT_DOUBLE_EQ(peak, 7);
    // Positions 0 to 2, not the peak itself.
    EXPECT_EQ(extracted.size(), 3u);
    EXPECT_FALSE(extracted.count(pit.getSequence()[3]));

    OpenPit losing;
    columns(losing, {{1, -5}}, {3}, false);
    EXPECT_DOUBLE_EQ(losing.recreateOrderPit(allBlocks(losing), &extracted), 0);
    EXPECT_TRUE(extracted.empty());
}

TEST_F(NestedPits, RefinementNumbersReconstructedBlocksZero)
{
    // Column 0 lies outside the refinable part with an old sequence; columns 1 and 2
    // are refined.
    OpenPit pit;
    pit.setMatrix(3, 1, 2, 1, 1, 1);
    slopeCone(pit, 89.9);
    pit.addBlock(0, 0, 0, -1, 8, 0, 0, 0, 0, 0, 4, 0, false);
    pit.addBlock(0, 0, 1, -1, -1, 0, 0, 0, 0, 0, 0, 0, false);
    for (int32_t i : {1, 2}) {
        pit.addBlock(i, 0, 0, -1, 5.0 * i, 0, 0, 0, 0, 0, 0, 0, true);
        pit.addBlock(i, 0, 1, -1, -2, 0, 0, 0, 0, 0, 0, 0, true);
    }
    pit.reindexBlocks();
    std::vector<int32_t> out;
    ASSERT_EQ(pit.rafinePit(&out, false), 0);
    const auto& numbers = pit.getPushbackNumbers();
    ASSERT_EQ(numbers.size(), pit.getSequence().size());
    ASSERT_EQ(numbers.size(), 6u);
    EXPECT_EQ(numbers[0], 0);
    EXPECT_EQ(numbers[1], 0);
    // Column 2 (ratio 10 / 2) before column 1 (5 / 2).
    EXPECT_EQ((std::vector<int32_t>(numbers.begin() + 2, numbers.end())),
              (std::vector<int32_t>{1, 1, 2, 2}));
    for (size_t r = 0; r < 2; ++r) {
        int32_t i, j, k, seq = -1, skin = -1;
        pit.getBlock(pit.getBlockIndex(0, 0, static_cast<int32_t>(r)), &i, &j, &k, nullptr, nullptr,
                     nullptr, nullptr, nullptr, nullptr, &seq, &skin);
        EXPECT_EQ(skin, 0);
    }
    // Every column pays: the pit of the whole sequence holds all six blocks.
    EXPECT_EQ(out.size(), 6u);
}

TEST_F(NestedPits, ClosureFollowsEverySlopePattern)
{
    // Twelve patterns: the closure must expand patterns numbered 10 and 11 as well.
    constexpr int32_t nx = 7, nz = 4;
    PitProbe pit;
    pit.setMatrix(nx, 1, nz, 1, 1, 1);
    for (int32_t p = 0; p < 12; ++p)
        slopeCone(pit, p < 10 ? 89.9 : 45);
    for (int32_t k = 0; k < nz; ++k)
        for (int32_t i = 0; i < nx; ++i)
            add(pit, i, 0, k, k == 0 && i == 3 ? 50 : -1, k == 1 ? 11 : (i + k) % 10);
    pit.reindexBlocks();
    // Expected: the transitive closure of each block's full cone from the seed.
    std::set<int32_t> expected;
    std::vector<int32_t> stack{pit.getBlockIndex(3, 0, 0)};
    while (!stack.empty()) {
        const int32_t b = stack.back();
        stack.pop_back();
        if (!expected.insert(b).second)
            continue;
        int32_t i, j, k;
        pit.getBlock(b, &i, &j, &k);
        const int32_t slope = k == 1 ? 11 : (i + k) % 10;
        std::set<OpenPit::Block> cone;
        pit.getCone(i, j, k, slope, &cone, nullptr, true);
        for (const auto& c : cone)
            if (const int32_t w = pit.getBlockIndex(c.i, c.j, c.k); w > 0)
                stack.push_back(w);
    }
    std::vector<int32_t> seeds{pit.getBlockIndex(3, 0, 0), pit.getBlockIndex(0, 0, 3)};
    const double total = pit.recreatePit(&seeds);
    EXPECT_EQ(std::set<int32_t>(seeds.begin(), seeds.end()), expected);
    EXPECT_DOUBLE_EQ(total, 50.0 - (static_cast<double>(expected.size()) - 1));
    // Wider than the column: the 45 degree pattern of level 1 brought its neighbours.
    EXPECT_GT(expected.size(), 4u);

    std::vector<int32_t> none{pit.getBlockIndex(0, 0, 0)};
    EXPECT_DOUBLE_EQ(pit.recreatePit(&none), 0.0);
    EXPECT_TRUE(none.empty());
}

TEST_F(NestedPits, BauxitePitIsClosedAndNoBetterThanTheFlowPit)
{
    constexpr int32_t nx = 120, ny = 120, nz = 26;
    std::ifstream in(std::string(KEL_PROJECT_TESTDATA_DIR) + "/pit/bauxitemed.dat");
    std::vector<double> values;
    double v;
    while (in >> v)
        values.push_back(v);
    ASSERT_EQ(values.size(), size_t(nx) * ny * nz);
    PitProbe pit;
    pit.setMatrix(nx, ny, nz, 10, 10, 10);
    slopeCone(pit, 45);
    int32_t positive = 0;
    for (int32_t k = 0; k < nz; ++k)
        for (int32_t j = 0; j < ny; ++j)
            for (int32_t i = 0; i < nx; ++i) {
                const double x = values[i + nx * (j + ny * k)];
                positive += x > 0;
                add(pit, i, j, k, x);
            }
    ASSERT_EQ(positive, 37671);
    std::vector<int32_t> blocks;
    ASSERT_EQ(pit.dressedCone(&blocks, false), 0);
    double value = 0;
    for (int32_t b : blocks)
        value += profitOf(pit, b);
    EXPECT_TRUE(closedUnderPattern(pit, blocks, 0));
    // The maximum-flow pit of this model is worth 28,258,171.
    EXPECT_LE(value, 28258171.0);
    EXPECT_GT(value, 0.9 * 28258171.0);
    std::vector<int32_t> again = blocks;
    const double total = pit.recreatePit(&again);
    EXPECT_DOUBLE_EQ(total, value);
    EXPECT_TRUE(closedUnderPattern(pit, again, 0));
    EXPECT_LE(again.size(), blocks.size());
}

} // namespace
