#include "kelplat/MemoryStatus.h"
#include "maxflow/DinicBlockingFlow.h"
#include "pit/OpenPit.h"
#include "kelui/MessageBoxCodes.h"
#include "kelui/MessageBoxTesting.h"

#include "PitTesting.h"
#include "TempFolderScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <vector>

namespace {

using pit_test::add;

constexpr uint64_t kDcGiB = uint64_t(1) << 30;

// Memory figures in turn (the last repeats); each query notes the files of a folder.
class DcMemory : public kel::MemoryStatusProvider {
public:
    DcMemory(std::vector<double> loads, const pit_test::TempFolderScope* folder = nullptr)
        : loads(std::move(loads)), folder(folder)
    {
    }
    kel::MemoryStatus query() const override
    {
        const double load = loads[std::min(calls++, loads.size() - 1)];
        if (folder)
            filesSeen.push_back(folder->files().size());
        kel::MemoryStatus m;
        m.totalPhys = 64 * kDcGiB;
        m.availPhys = static_cast<uint64_t>((1.0 - load) * 64 * kDcGiB);
        return m;
    }
    std::vector<double> loads;
    const pit_test::TempFolderScope* folder;
    mutable size_t calls = 0;
    mutable std::vector<size_t> filesSeen;
};

class DressedCones : public ::testing::Test {
protected:
    void SetUp() override { kel::setMemoryStatusProvider(std::make_shared<DcMemory>(std::vector{0.3})); }
    void TearDown() override { kel::setMemoryStatusProvider(nullptr); }
};

void coneOf(OpenPit& pit, double degrees)
{
    auto* c = new OpenPit::SimpleCone();
    c->setSlope(degrees);
    pit.addCone(c, -1);
}

// Blocks above a block that its full cone names, by index (the block itself left out).
std::map<int32_t, std::set<int32_t>> conesByIndex(const OpenPit& pit)
{
    std::map<int32_t, std::set<int32_t>> out;
    for (int32_t b = 1; b <= pit.size(); ++b) {
        int32_t i, j, k;
        if (!pit.getBlock(b, &i, &j, &k))
            continue;
        std::set<OpenPit::Block> cone;
        pit.getCone(i, j, k, 0, &cone, nullptr, true); // every block has pattern 0
        for (const OpenPit::Block& c : cone) {
            const int32_t w = pit.getBlockIndex(c.i, c.j, c.k);
            if (w > 0 && w != b)
                out[b].insert(w);
        }
    }
    return out;
}

bool slopeClosed(const std::set<int32_t>& pit, const std::map<int32_t, std::set<int32_t>>& cones)
{
    for (int32_t b : pit) {
        auto it = cones.find(b);
        if (it == cones.end())
            continue;
        for (int32_t w : it->second)
            if (!pit.count(w))
                return false;
    }
    return true;
}

double valueOf(const OpenPit& pit, const std::set<int32_t>& blocks)
{
    double v = 0;
    for (int32_t b : blocks) {
        int32_t i, j, k;
        double p = 0;
        pit.getBlock(b, &i, &j, &k, nullptr, &p);
        v += p;
    }
    return v;
}

// The best value of a slope-closed set of blocks, by trying every set.
double enumeratedOptimum(const OpenPit& pit, const std::map<int32_t, std::set<int32_t>>& cones)
{
    const int32_t n = pit.size();
    std::vector<uint32_t> needs(n, 0);
    std::vector<double> profit(n, 0);
    for (int32_t b = 1; b <= n; ++b) {
        int32_t i, j, k;
        pit.getBlock(b, &i, &j, &k, nullptr, &profit[b - 1]);
        if (cones.count(b))
            for (int32_t w : cones.at(b))
                needs[b - 1] |= 1u << (w - 1);
    }
    double best = 0;
    for (uint32_t s = 0; s < (1u << n); ++s) {
        bool closed = true;
        double v = 0;
        for (int32_t b = 0; b < n && closed; ++b)
            if (s >> b & 1u) {
                closed = (needs[b] & ~s) == 0;
                v += profit[b];
            }
        if (closed)
            best = std::max(best, v);
    }
    return best;
}

std::set<int32_t> asSet(const std::vector<int32_t>& v)
{
    return {v.begin(), v.end()};
}

// A vertical section of random values: most pay little, a few deep blocks pay much.
void randomSection(OpenPit& pit, std::mt19937& rng, int32_t nx, int32_t ny, int32_t nz)
{
    pit.setMatrix(nx, ny, nz, 1, 1, 1);
    coneOf(pit, 45);
    std::uniform_int_distribution<int> value(-6, 3);
    for (int32_t k = 0; k < nz; ++k)
        for (int32_t j = 0; j < ny; ++j)
            for (int32_t i = 0; i < nx; ++i)
                add(pit, i, j, k,
                    k == 0 && rng() % 3 == 0 ? 12.0 + rng() % 9 : static_cast<double>(value(rng)));
    pit.reindexBlocks();
}

TEST_F(DressedCones, SmallPitsAreClosedAndNoBetterThanTheOptimum)
{
    std::mt19937 rng(11);
    int profitable = 0;
    for (int round = 0; round < 40; ++round) {
        OpenPit pit;
        // Widths that let the cones reach as far as the slope asks.
        if (round % 3 == 0)
            randomSection(pit, rng, 5, 1, 3);
        else if (round % 3 == 1)
            randomSection(pit, rng, 6, 1, 3);
        else
            randomSection(pit, rng, 3, 3, 2);
        const auto cones = conesByIndex(pit);
        std::vector<int32_t> out;
        kel::ui::test::ScriptedMessageBoxes boxes;
        OpenPit one(pit);
        ASSERT_EQ(pit.dressedCone(&out, false), 0);
        const std::set<int32_t> found = asSet(out);
        EXPECT_TRUE(slopeClosed(found, cones)) << round;
        const double optimum = enumeratedOptimum(pit, cones);
        EXPECT_LE(valueOf(pit, found), optimum + 1e-9) << round;
        if (optimum > 0)
            ++profitable;
        // The pit found by the max-flow solve is worth the optimum.
        DinicBlockingFlow solver;
        std::vector<int32_t> sink;
        ASSERT_EQ(OpenPit(pit).solve(&solver, nullptr, nullptr, &sink, nullptr, nullptr), 0);
        std::set<int32_t> flowPit;
        for (int32_t v : sink)
            if (v >= 1 && v <= pit.size())
                flowPit.insert(v);
        EXPECT_NEAR(valueOf(pit, flowPit), optimum, 1e-9) << round;

        // One worker thread gives what several give.
        one.setDressedConeThreads(1);
        std::vector<int32_t> alone;
        ASSERT_EQ(one.dressedCone(&alone, true), 0);
        pit.setDressedConeThreads(0);
        std::vector<int32_t> all;
        OpenPit many(one);
        many.setDressedConeThreads(2);
        ASSERT_EQ(many.dressedCone(&all, true), 0);
        EXPECT_EQ(alone, all);
        EXPECT_EQ(one.getPushbackNumbers(), many.getPushbackNumbers());
    }
    EXPECT_GT(profitable, 10);
}

// Every pushback's blocks are the blocks of its generator's cone not mined before, with
// profit not 0, top bench first; the sequence is their concatenation.
TEST_F(DressedCones, SequenceIsThePushbacksInOrder)
{
    std::mt19937 rng(5);
    OpenPit pit;
    randomSection(pit, rng, 7, 3, 4);
    add(pit, 3, 1, 3, 0.0); // a block worth exactly nothing, on top
    pit.reindexBlocks();
    std::vector<int32_t> out;
    ASSERT_EQ(pit.dressedCone(&out, true), 0);
    std::set<OpenPit::Block> mined;
    std::vector<OpenPit::Block> expected;
    std::vector<int32_t> numbers;
    int32_t number = 0;
    for (const OpenPit::Pushback& p : pit.getPushbacks()) {
        ++number;
        std::set<OpenPit::Block> cone;
        pit.getCone(p.generator.i, p.generator.j, p.generator.k, 0, &cone, nullptr, true);
        std::vector<OpenPit::Block> fresh;
        double profit = 0, cost = 0;
        for (const OpenPit::Block& c : cone) {
            const int32_t w = pit.getBlockIndex(c.i, c.j, c.k);
            if (w <= 0 || mined.count(c))
                continue;
            mined.insert(c);
            int32_t i, j, k;
            double v = 0;
            pit.getBlock(w, &i, &j, &k, nullptr, &v);
            (v > 0 ? profit : cost) += v;
            if (v != 0)
                fresh.push_back(c);
        }
        std::sort(fresh.begin(), fresh.end(), [](const auto& a, const auto& b) { return b < a; });
        ASSERT_EQ(p.blocks.size(), fresh.size());
        for (size_t x = 0; x < fresh.size(); ++x) {
            EXPECT_EQ(p.blocks[x], fresh[x]);
            expected.push_back(fresh[x]);
            numbers.push_back(number);
        }
        EXPECT_DOUBLE_EQ(p.profit, profit);
        EXPECT_DOUBLE_EQ(p.cost, cost);
    }
    ASSERT_EQ(pit.getSequence().size(), expected.size());
    EXPECT_EQ(pit.getPushbackNumbers(), numbers);
    ASSERT_EQ(out.size(), expected.size());
    for (size_t r = 0; r < out.size(); ++r) {
        int32_t i, j, k, seq = -1, skin = -1;
        pit.getBlock(out[r], &i, &j, &k, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &seq,
                     &skin);
        EXPECT_EQ(OpenPit::Block(pit.getSequence()[r]), expected[r]);
        EXPECT_EQ(seq, static_cast<int32_t>(r));
        EXPECT_EQ(skin, numbers[r]);
        // The block worth nothing is mined but never sequenced.
        EXPECT_FALSE(i == 3 && j == 1 && k == 3);
    }
}

TEST_F(DressedCones, EqualRatiosTakeTheLowerGeneratorAndCoveredGeneratorsDrop)
{
    // Two equal columns side by side under a 90 degree slope (the column only): the
    // lower position, i = 0, goes first.
    OpenPit pit;
    pit.setMatrix(3, 1, 3, 1, 1, 1);
    coneOf(pit, 89.9);
    for (int32_t i : {0, 2}) {
        add(pit, i, 0, 0, 10);
        add(pit, i, 0, 1, 5); // a generator inside the first one's cone
        add(pit, i, 0, 2, -4);
    }
    pit.reindexBlocks();
    std::vector<int32_t> out;
    ASSERT_EQ(pit.dressedCone(&out, true), 0);
    ASSERT_EQ(pit.getPushbacks().size(), 2u);
    // The upper generator of each column has ratio 5 / 4 and the lower 15 / 4: the lower
    // one of column 0, then of column 2; the covered generators never form pushbacks.
    EXPECT_EQ(pit.getPushbacks()[0].generator.i, 0);
    EXPECT_EQ(pit.getPushbacks()[0].generator.k, 0);
    EXPECT_EQ(pit.getPushbacks()[1].generator.i, 2);
    EXPECT_EQ(pit.getPushbacks()[1].generator.k, 0);
    EXPECT_EQ(pit.getPushbacks()[0].profit, 15);
    EXPECT_EQ(pit.getPushbacks()[0].cost, -4);
    EXPECT_EQ(out.size(), 6u);
}

TEST_F(DressedCones, SmallCostRanksByProfitAlone)
{
    // Column 0: profit 3, cost -0.5 (ratio 3 by profit alone); column 2: 20 / -8 = 2.5.
    OpenPit pit;
    pit.setMatrix(3, 1, 2, 1, 1, 1);
    coneOf(pit, 89.9);
    add(pit, 0, 0, 0, 3);
    add(pit, 0, 0, 1, -0.5);
    add(pit, 2, 0, 0, 20);
    add(pit, 2, 0, 1, -8);
    pit.reindexBlocks();
    std::vector<int32_t> out;
    ASSERT_EQ(pit.dressedCone(&out, true), 0);
    ASSERT_EQ(pit.getPushbacks().size(), 2u);
    EXPECT_EQ(pit.getPushbacks()[0].generator.i, 0);
}

TEST_F(DressedCones, NoProfitableBlockWarnsOnce)
{
    OpenPit pit;
    pit.setMatrix(2, 1, 2, 1, 1, 1);
    coneOf(pit, 45);
    add(pit, 0, 0, 0, -1);
    add(pit, 1, 0, 0, 5, -1); // air pays nothing here
    add(pit, 0, 0, 1, 0);
    kel::ui::test::ScriptedMessageBoxes boxes;
    boxes.expect("No profitable block in model.", kel::ui::ReplyOk);
    std::vector<int32_t> out{7};
    EXPECT_EQ(pit.dressedCone(&out, false), 0);
    EXPECT_TRUE(out.empty());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "WARNING");
    EXPECT_EQ(pit.getProgressTitle(), "Generating Pit Optimization 6/8");
}

TEST_F(DressedCones, UnrankableCandidatesEndTheRun)
{
    // Infinite profit under infinite cost: the only ratio is no number, so no cone can
    // be chosen; the run ends instead of looking for one for ever.
    const double inf = std::numeric_limits<double>::infinity();
    OpenPit pit;
    pit.setMatrix(1, 1, 2, 1, 1, 1);
    coneOf(pit, 45);
    add(pit, 0, 0, 0, inf);
    add(pit, 0, 0, 1, -inf);
    pit.reindexBlocks();
    std::vector<int32_t> out;
    EXPECT_EQ(pit.dressedCone(&out, true), 0);
    EXPECT_TRUE(pit.getPushbacks().empty());
}

TEST_F(DressedCones, SlopeNamingNoPatternGivesNoCone)
{
    OpenPit pit;
    pit.setMatrix(2, 1, 2, 1, 1, 1);
    coneOf(pit, 45);
    add(pit, 0, 0, 0, 4, 3); // pattern 3 does not exist
    add(pit, 1, 0, 0, 6, 0);
    add(pit, 1, 0, 1, -1, 0);
    pit.reindexBlocks();
    std::vector<int32_t> out;
    kel::ui::test::ScriptedMessageBoxes boxes;
    EXPECT_EQ(pit.dressedCone(&out, true), 0);
    // Only the second generator's cone is mined.
    std::set<int32_t> mined = asSet(out);
    EXPECT_EQ(mined, (std::set<int32_t>{pit.getBlockIndex(1, 0, 0), pit.getBlockIndex(1, 0, 1)}));
}

TEST_F(DressedCones, MemoryPressureMovesTheIndexAndAsks)
{
    struct Case {
        double load;
        int reply;
        bool asked;
        int32_t result;
    };
    for (const Case c : {Case{0.96, 0, false, 0}, Case{0.995, kel::ui::ReplyAbort, true, 1},
                         Case{0.995, kel::ui::ReplyContinue, true, 0}}) {
        pit_test::TempFolderScope temp;
        // Start, then after each batch: the second batch sees the pressure.
        auto memory = std::make_shared<DcMemory>(std::vector{0.3, 0.3, c.load}, &temp);
        kel::setMemoryStatusProvider(memory);
        OpenPit pit;
        pit.setMatrix(40, 20, 2, 1, 1, 1);
        coneOf(pit, 45);
        for (int32_t j = 0; j < 20; ++j)
            for (int32_t i = 0; i < 40; ++i) {
                add(pit, i, j, 0, 2);
                add(pit, i, j, 1, -1);
            }
        pit.reindexBlocks();
        kel::ui::test::ScriptedMessageBoxes boxes;
        if (c.asked)
            boxes.expect("If you continue you will run out of memory", c.reply);
        std::vector<int32_t> out;
        EXPECT_EQ(pit.dressedCone(&out, true), c.result);
        EXPECT_EQ(boxes.shown().size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(boxes.shown()[0].title, "Out of memory");
        }
        // 800 generators: batches of 100, 266 and the rest; the reading after the last
        // batch finds the index on file, which is gone after the run.
        ASSERT_GE(memory->filesSeen.size(), 3u);
        EXPECT_EQ(memory->filesSeen[0], 0u);
        if (c.result == 0) {
            ASSERT_EQ(memory->filesSeen.size(), 4u);
            EXPECT_EQ(memory->filesSeen[2], 0u);
            EXPECT_EQ(memory->filesSeen[3], 1u);
            EXPECT_EQ(out.size(), 1600u);
        } else {
            EXPECT_TRUE(out.empty());
        }
        EXPECT_TRUE(temp.files().empty());
    }
}

} // namespace
