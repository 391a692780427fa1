#include "kelplat/MemoryStatus.h"
#include "maxflow/DinicBlockingFlow.h"
#include "maxflow/PushRelabelFifo.h"
#include "pit/OpenPit.h"
#include "kelui/MessageBoxCodes.h"
#include "kelui/MessageBoxTesting.h"

#include "PitTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using pit_test::add;
using pit_test::PitProbe;

// A Dinic solver that also keeps the arcs it was given.
class Recorder : public DinicBlockingFlow {
public:
    struct Arc {
        int32_t from, to;
        long long capacity;
        bool operator==(const Arc&) const = default;
    };
    std::vector<Arc> arcs;
    void addEdge(int32_t from, int32_t to, long long capacity) override
    {
        arcs.push_back({from, to, capacity});
        DinicBlockingFlow::addEdge(from, to, capacity);
    }
};

OpenPit::Cone* cone45()
{
    auto* c = new OpenPit::SimpleCone();
    c->setSlope(45);
    return c;
}

std::vector<int32_t> pitOf(const std::vector<int32_t>& sinkSide, int32_t n)
{
    std::vector<int32_t> blocks;
    for (int32_t v : sinkSide)
        if (v >= 1 && v <= n)
            blocks.push_back(v);
    return blocks;
}

// Memory figures given in turn; the last one repeats.
class ScriptedMemory : public kel::MemoryStatusProvider {
public:
    explicit ScriptedMemory(std::vector<kel::MemoryStatus> s) : steps(std::move(s)) {}
    kel::MemoryStatus query() const override
    {
        const size_t i = std::min(calls++, steps.size() - 1);
        return steps[i];
    }
    std::vector<kel::MemoryStatus> steps;
    mutable size_t calls = 0;
};

constexpr uint64_t kGiB = uint64_t(1) << 30;

kel::MemoryStatus memory(uint64_t total, uint64_t available)
{
    kel::MemoryStatus m;
    m.totalPhys = total;
    m.availPhys = available;
    return m;
}

class PitSolve : public ::testing::Test {
protected:
    void SetUp() override
    {
        kel::setMemoryStatusProvider(
            std::make_shared<ScriptedMemory>(std::vector{memory(64 * kGiB, 60 * kGiB)}));
    }
    void TearDown() override
    {
        kel::setMemoryStatusProvider(nullptr);
    }

    // Two blocks in one column: upper over lower.
    static void stacked(OpenPit& pit, double upper, double lower)
    {
        pit.setMatrix(3, 3, 2, 1, 1, 1);
        pit.addCone(cone45(), 1);
        add(pit, 1, 1, 1, upper);
        add(pit, 1, 1, 0, lower);
    }
};

TEST_F(PitSolve, StackedBlocksAreMinedWhenTheyPay)
{
    struct Case {
        double upper, lower;
        size_t mined;
    };
    for (const Case c : {Case{-5, 10, 2}, Case{-15, 10, 0}, Case{-10, 10, 2}}) {
        OpenPit pit;
        stacked(pit, c.upper, c.lower);
        DinicBlockingFlow solver;
        std::vector<int32_t> source, sink;
        long long maxFlow = -1, cutFlow = -2;
        EXPECT_EQ(pit.solve(&solver, nullptr, &source, &sink, &maxFlow, &cutFlow), 0);
        EXPECT_EQ(maxFlow, cutFlow);
        EXPECT_EQ(pitOf(sink, 2).size(), c.mined) << c.upper;
        EXPECT_EQ(source.front(), 0);
        // The sink side holds the sink and the spare vertex of the resize.
        EXPECT_EQ(sink.back(), 4);
        EXPECT_EQ(source.size() + sink.size(), 5u);
    }
}

TEST_F(PitSolve, ScalesProfitsToTenDigits)
{
    OpenPit pit;
    pit.setMatrix(3, 1, 1, 1, 1, 1);
    pit.addCone(cone45(), -1);
    add(pit, 0, 0, 0, 5000);
    add(pit, 1, 0, 0, 0.25);
    add(pit, 2, 0, 0, -1234.5);
    add(pit, 3, 0, 0, 0);
    Recorder solver;
    ASSERT_EQ(pit.solve(&solver, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(solver.arcs, (std::vector<Recorder::Arc>{{1, 5, 5000000000LL},
                                                       {2, 5, 250000},
                                                       {0, 3, 1234500000},
                                                       {0, 4, 0}}));
}

TEST_F(PitSolve, PrecedenceArcsComeFromTheReducedPattern)
{
    OpenPit pit;
    pit.setMatrix(3, 1, 3, 1, 1, 1);
    pit.addCone(cone45(), -1);
    for (int32_t k = 0; k < 2; ++k)
        for (int32_t i = 0; i < 3; ++i)
            add(pit, i, 0, k, k == 0 ? 4 : -1);
    add(pit, 1, 0, 2, -1, -1); // air above the middle
    Recorder solver;
    ASSERT_EQ(pit.solve(&solver, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    // Block 2 is (1, 0, 0): the blocks above it at offsets (-1..1, 0, 1) are 4, 5 and 6;
    // the air block 7 at (0, 0, 2) has no arc at all.
    int32_t intoTwo = 0;
    for (const auto& a : solver.arcs) {
        EXPECT_NE(a.from, 7);
        EXPECT_NE(a.to, 7);
        if (a.to == 2 && a.capacity == MaxFlow::INF) {
            ++intoTwo;
            EXPECT_GE(a.from, 4);
            EXPECT_LE(a.from, 6);
        }
    }
    EXPECT_EQ(intoTwo, 3);
}

TEST_F(PitSolve, AirBlocksEndOnTheSinkSide)
{
    OpenPit pit;
    stacked(pit, -15, 10);
    const int32_t air = add(pit, 0, 0, 1, -3, -1);
    DinicBlockingFlow solver;
    std::vector<int32_t> sink;
    ASSERT_EQ(pit.solve(&solver, nullptr, nullptr, &sink, nullptr, nullptr), 0);
    EXPECT_EQ(pitOf(sink, 3), std::vector<int32_t>{air});
}

// The flow of the lower block comes from two upper blocks; one of them is fed to the
// full by the source. The cut must follow that flow back to it.
TEST_F(PitSolve, BlockFedThroughAnotherBlockIsNotMinedAlone)
{
    OpenPit pit;
    pit.setMatrix(3, 1, 2, 1, 1, 1);
    pit.addCone(cone45(), -1);
    add(pit, 1, 0, 0, 10);
    add(pit, 0, 0, 1, -5);
    add(pit, 2, 0, 1, -20);
    DinicBlockingFlow solver;
    std::vector<int32_t> sink;
    long long maxFlow = 0, cutFlow = 0;
    ASSERT_EQ(pit.solve(&solver, nullptr, nullptr, &sink, &maxFlow, &cutFlow), 0);
    EXPECT_TRUE(pitOf(sink, 3).empty());
    EXPECT_EQ(maxFlow, 10LL * 100000000);
}

TEST_F(PitSolve, LargestProfitAboveOneBillionIsRefused)
{
    for (double profit : {1000000000.0, 1000000000.5}) {
        OpenPit pit;
        stacked(pit, -5, 10);
        add(pit, 0, 0, 0, profit);
        DinicBlockingFlow solver;
        std::vector<int32_t> sink{42};
        long long maxFlow = 7;
        const int32_t code = pit.solve(&solver, nullptr, nullptr, &sink, &maxFlow, nullptr);
        EXPECT_EQ(code, profit > 1e9 ? 3 : 0);
        if (code == 3) {
            EXPECT_EQ(solver.getNbVertices(), 6); // resized, no arc
            EXPECT_EQ(sink, std::vector<int32_t>{42});
            EXPECT_EQ(maxFlow, 7);
        }
    }
    // A replaced block still counts for the largest profit.
    OpenPit pit;
    stacked(pit, -5, 10);
    add(pit, 1, 1, 0, 2e9);
    add(pit, 1, 1, 0, 10);
    DinicBlockingFlow solver;
    EXPECT_EQ(pit.solve(&solver, nullptr, nullptr, nullptr, nullptr, nullptr), 3);
}

TEST_F(PitSolve, PitWorthNothingIsSolved)
{
    OpenPit pit;
    stacked(pit, 0, 0);
    DinicBlockingFlow solver;
    std::vector<int32_t> sink;
    long long maxFlow = -1, cutFlow = -1;
    EXPECT_EQ(pit.solve(&solver, nullptr, nullptr, &sink, &maxFlow, &cutFlow), 0);
    EXPECT_EQ(maxFlow, 0);
    EXPECT_EQ(cutFlow, 0);
    EXPECT_EQ(pitOf(sink, 2), (std::vector<int32_t>{1, 2}));
    OpenPit empty;
    DinicBlockingFlow other;
    EXPECT_EQ(empty.solve(&other, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
}

TEST_F(PitSolve, StopBeforeTheFirstBlockWritesNothing)
{
    OpenPit pit;
    stacked(pit, -5, 10);
    bool stop = true;
    pit.setProgressPtr(nullptr, nullptr, nullptr, &stop);
    DinicBlockingFlow solver;
    std::vector<int32_t> source{9}, sink{9};
    long long maxFlow = 9;
    EXPECT_EQ(pit.solve(&solver, nullptr, &source, &sink, &maxFlow, nullptr), 1);
    EXPECT_EQ(source, std::vector<int32_t>{9});
    EXPECT_EQ(sink, std::vector<int32_t>{9});
    EXPECT_EQ(maxFlow, 9);
}

TEST_F(PitSolve, StopDuringTheFlowIsReported)
{
    OpenPit pit;
    stacked(pit, -5, 10);
    bool pitStop = false, solverStop = true;
    pit.setProgressPtr(nullptr, nullptr, nullptr, &pitStop);
    DinicBlockingFlow solver;
    int32_t value = 0;
    char text[100] = {};
    solver.setProgressPtr(&value, text, &solverStop);
    long long maxFlow = 9;
    EXPECT_EQ(pit.solve(&solver, nullptr, nullptr, nullptr, &maxFlow, nullptr), 1);
    EXPECT_EQ(maxFlow, 9);
}

TEST_F(PitSolve, ReportsItsSteps)
{
    OpenPit pit;
    stacked(pit, -5, 10);
    DinicBlockingFlow solver;
    ASSERT_EQ(pit.solve(&solver, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(pit.getProgressTitle(), "Generating Pit Optimization 6/8");
    EXPECT_EQ(pit.getProgressText(), "Optimizing Flow");
    EXPECT_EQ(pit.getProgressValue(), 500);
}

TEST_F(PitSolve, MemoryQuestionAbortsOrGoesOn)
{
    // The window's replies: Abort stops the solve, Continue goes on.
    for (int reply : {int(kel::ui::ReplyAbort), int(kel::ui::ReplyContinue)}) {
        // Start: 60 GiB free; first block: 40; second: 2 (over 95 % in use).
        auto provider = std::make_shared<ScriptedMemory>(std::vector{
            memory(64 * kGiB, 60 * kGiB), memory(64 * kGiB, 40 * kGiB), memory(64 * kGiB, 2 * kGiB)});
        kel::setMemoryStatusProvider(provider);
        kel::ui::test::ScriptedMessageBoxes boxes;
        boxes.expect("If you continue you will run out of memory", reply);
        OpenPit pit;
        stacked(pit, -5, 10);
        DinicBlockingFlow solver;
        std::vector<int32_t> sink;
        const int32_t code = pit.solve(&solver, nullptr, nullptr, &sink, nullptr, nullptr);
        ASSERT_EQ(boxes.shown().size(), 1u);
        const kel::ui::MessageBoxRequest& box = boxes.shown()[0];
        EXPECT_EQ(box.title, "Out of memory");
        EXPECT_EQ(box.buttons(), (std::vector<int>{kel::ui::ReplyContinue, kel::ui::ReplyAbort}));
        EXPECT_EQ(box.iconBits(), kel::ui::iconStyle(kel::ui::IC_ERROR));
        // Used so far 58 GiB after one block of two: 116 GiB in all, 58 more.
        const double gb = 58.0 * kGiB / 1048576000.0;
        std::ostringstream total, more;
        total << 2 * gb;
        more << gb;
        EXPECT_EQ(box.text, "If you continue you will run out of memory and optimization will probably "
                            "never finish.\nTotal memory needed " + total.str() +
                                " Gb\nYou need another " + more.str() +
                                " Gb of memory to be able to complete this estimation.\nDo you wish to "
                                "continue anyway ?");
        if (reply == kel::ui::ReplyAbort) {
            EXPECT_EQ(code, 1);
            EXPECT_TRUE(sink.empty());
        } else {
            EXPECT_EQ(code, 0);
            EXPECT_EQ(pitOf(sink, 2).size(), 2u);
        }
    }
}

TEST_F(PitSolve, MemoryQuestionAtTheFirstBlockHasFiniteNumbers)
{
    kel::setMemoryStatusProvider(
        std::make_shared<ScriptedMemory>(std::vector{memory(64 * kGiB, 1 * kGiB)}));
    kel::ui::test::ScriptedMessageBoxes boxes;
    boxes.expect("Total memory needed 0 Gb\nYou need another 0 Gb", kel::ui::ReplyContinue);
    OpenPit pit;
    stacked(pit, -5, 10);
    DinicBlockingFlow solver;
    EXPECT_EQ(pit.solve(&solver, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(boxes.shown().size(), 1u);
}

// Every slope-closed set of a small pit, by enumeration: the best value, and the union of
// the sets that reach it (the largest optimal pit, which the solve returns). A block must
// come after every non-air block that its slope pattern places above it; air is free.
TEST_F(PitSolve, MatchesEnumerationOfEverySlopeClosedSet)
{
    std::mt19937 rng(7);
    int paying = 0; // rounds whose best pit is worth something
    for (int round = 0; round < 40; ++round) {
        PitProbe pit;
        const int32_t nx = 3 + static_cast<int32_t>(rng() % 3);
        const int32_t ny = 1 + static_cast<int32_t>(rng() % 2);
        const int32_t nz = 2 + static_cast<int32_t>(rng() % 3);
        pit.setMatrix(nx, ny, nz, 1, 1, 1 + 0.5 * (rng() % 2));
        pit.addCone(cone45(), -1);
        auto* table = new OpenPit::ComplexCone();
        table->addSlope(0, 40);
        table->addSlope(180, 60);
        pit.addCone(table, -1);
        std::map<std::tuple<int32_t, int32_t, int32_t>, int32_t> slopeAt;
        for (int32_t k = 0; k < nz; ++k)
            for (int32_t j = 0; j < ny; ++j)
                for (int32_t i = 0; i < nx; ++i) {
                    if (pit.size() == 20 || rng() % 7 == 0)
                        continue; // a hole in the model
                    const int32_t slope = rng() % 9 == 0 ? -1 : static_cast<int32_t>(rng() % 2);
                    add(pit, i, j, k, static_cast<double>(static_cast<int>(rng() % 41) - 25), slope);
                    slopeAt[{i, j, k}] = slope;
                }
        const int32_t n = pit.size();
        std::vector<double> profit(n + 1, 0);
        std::vector<int32_t> slope(n + 1, 0);
        std::vector<uint32_t> needs(n + 1, 0);
        for (int32_t b = 1; b <= n; ++b) {
            int32_t i, j, k;
            pit.getBlock(b, &i, &j, &k, nullptr, &profit[b]);
            slope[b] = slopeAt.at({i, j, k});
        }
        for (int32_t b = 1; b <= n; ++b) {
            if (slope[b] < 0)
                continue;
            int32_t i, j, k;
            pit.getBlock(b, &i, &j, &k);
            std::set<OpenPit::Block> above;
            pit.translatePattern(slope[b], i, j, k, &above);
            for (const OpenPit::Block& p : above) {
                const int32_t o = pit.getBlockIndex(p.i, p.j, p.k);
                if (o > 0 && o != b && slope[o] >= 0)
                    needs[b] |= 1u << (o - 1);
            }
        }

        double best = 0;
        uint32_t unionOfBest = 0;
        for (uint32_t set = 0; set < (1u << n); ++set) {
            bool closed = true;
            double value = 0;
            for (int32_t b = 1; b <= n && closed; ++b) {
                if (!(set >> (b - 1) & 1) || slope[b] < 0)
                    continue;
                closed = (needs[b] & set) == needs[b];
                value += profit[b];
            }
            if (!closed)
                continue;
            if (value > best + 1e-9) {
                best = value;
                unionOfBest = set;
            } else if (std::fabs(value - best) <= 1e-9) {
                unionOfBest |= set;
            }
        }
        std::vector<int32_t> expected;
        for (int32_t b = 1; b <= n; ++b)
            if ((unionOfBest >> (b - 1) & 1) || slope[b] < 0)
                expected.push_back(b);

        paying += best > 0 ? 1 : 0;
        SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(n) + " blocks");
        for (int32_t code = 0; code < 2; ++code) {
            std::unique_ptr<MaxFlow> solver;
            if (code == 0)
                solver = std::make_unique<DinicBlockingFlow>();
            else
                solver = std::make_unique<PushRelabelFifo>();
            std::vector<int32_t> sink;
            long long maxFlow = 0, cutFlow = 0;
            ASSERT_EQ(pit.solve(solver.get(), nullptr, nullptr, &sink, &maxFlow, &cutFlow), 0);
            EXPECT_EQ(pitOf(sink, n), expected) << "solver " << code;
            double value = 0;
            for (int32_t b : pitOf(sink, n))
                if (slope[b] >= 0)
                    value += profit[b];
            EXPECT_NEAR(value, best, 1e-9);
            EXPECT_EQ(maxFlow, cutFlow);
        }
    }
    EXPECT_GT(paying, 10);
    EXPECT_LT(paying, 40);
}

} // namespace
