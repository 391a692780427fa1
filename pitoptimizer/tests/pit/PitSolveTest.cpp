#include "kelplat/MemoryStatus.h"
#include "maxflow/DinicBlockingFlow.h"
#include "maxflow/OptimisedMaxPreflow.h"
#include "maxflow/PushRelabelFifo.h"
#include "pit/OpenPit.h"
#include "kelui/MessageBoxCodes.h"
#include "kelui/MessageBoxTesting.h"

#include "PitTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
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
    // The waste block lies above the two ore blocks, which need it; the block worth
    // nothing is needed by nothing and gets no arc (an arc of capacity 0 carries nothing).
    OpenPit pit;
    pit.setMatrix(3, 1, 2, 1, 1, 1);
    pit.addCone(cone45(), -1);
    add(pit, 0, 0, 0, 5000);
    add(pit, 1, 0, 0, 0.25);
    add(pit, 2, 0, 0, 0);
    add(pit, 1, 0, 1, -1234.5);
    Recorder solver;
    ASSERT_EQ(pit.solve(&solver, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    std::vector<Recorder::Arc> arcs = solver.arcs;
    std::sort(arcs.begin(), arcs.end(), [](const Recorder::Arc& a, const Recorder::Arc& b) {
        return std::tie(a.from, a.to) < std::tie(b.from, b.to);
    });
    EXPECT_EQ(arcs, (std::vector<Recorder::Arc>{{0, 4, 1234500000},
                                                {1, 5, 5000000000LL},
                                                {2, 5, 250000},
                                                {4, 1, MaxFlow::INF},
                                                {4, 2, MaxFlow::INF}}));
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

// Blocks millions of columns apart: too sparse for a grid, found through the position map.
TEST_F(PitSolve, FarApartColumnsAreSolvedEachOnItsOwn)
{
    for (int32_t far : {3, 5000000}) {
        OpenPit pit;
        pit.setMatrix(3, 3, 2, 1, 1, 1);
        pit.addCone(cone45(), 1);
        const int32_t paying[2] = {add(pit, 1, 1, 1, -5), add(pit, 1, 1, 0, 10)};
        add(pit, far, 1, 1, -15);
        add(pit, far, 1, 0, 10);
        DinicBlockingFlow solver;
        std::vector<int32_t> sink;
        ASSERT_EQ(pit.solve(&solver, nullptr, nullptr, &sink, nullptr, nullptr), 0) << far;
        std::vector<int32_t> expected(paying, paying + 2);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(pitOf(sink, 4), expected) << far;
    }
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

// A solver loaded in place holds only the blocks that carry flow, numbered its own way;
// its sides must still come back in block numbering, the same as a solver given its arcs
// one by one, whatever vertices the solver had before. Blocks are added from the top so
// that their indexes run against position order.
TEST_F(PitSolve, InPlaceSolveGivesBothSidesInBlockNumbering)
{
    // Bottom row first: ore, waste, zero-valued tops, air, and waste no ore needs.
    const double rows[3][7] = {{-1, 8, -2, 0, 5, -1, -4},
                               {-2, -1, -1, -3, -1, -2, 0},
                               {0, -1, 0, -1, 0, -1, 0}};
    auto fill = [&](OpenPit& pit) {
        pit.setMatrix(7, 1, 3, 1, 1, 1);
        pit.addCone(cone45(), -1);
        for (int32_t k = 2; k >= 0; --k)
            for (int32_t i = 6; i >= 0; --i)
                add(pit, i, 0, k, rows[k][i], k == 2 && i == 0 ? -1 : 0);
    };
    for (const int32_t resized : {0, 40}) {
        SCOPED_TRACE(resized);
        OpenPit inPlacePit, onePit;
        fill(inPlacePit);
        fill(onePit);
        const int32_t n = inPlacePit.size();
        DinicBlockingFlow inPlace;
        Recorder oneByOne;
        if (resized > 0) {
            inPlace.resize(resized);
            oneByOne.resize(resized);
        }
        std::vector<int32_t> source, sink, oneSource, oneSink;
        long long flow = -1, cut = -2, oneFlow = -3, oneCut = -4;
        ASSERT_EQ(inPlacePit.solve(&inPlace, nullptr, &source, &sink, &flow, &cut), 0);
        ASSERT_EQ(onePit.solve(&oneByOne, nullptr, &oneSource, &oneSink, &oneFlow, &oneCut), 0);
        EXPECT_LT(inPlace.getNbVertices(), n + 2); // not every block got a vertex
        EXPECT_EQ(flow, oneFlow);
        EXPECT_EQ(cut, flow);
        EXPECT_EQ(oneCut, oneFlow);
        EXPECT_EQ(source, oneSource);
        EXPECT_EQ(sink, oneSink);
        EXPECT_EQ(source.size() + sink.size(), static_cast<size_t>(std::max(n + 3, resized + 1)));
        EXPECT_FALSE(pitOf(sink, n).empty());
        EXPECT_EQ(source.front(), 0);
    }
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

// For every block 1 to n of pit (slope[b] its pattern, negative for air), the non-air
// blocks that its whole slope pattern places above it.
std::vector<std::set<int32_t>> neededByPattern(PitProbe& pit, const std::vector<int32_t>& slope)
{
    const int32_t n = pit.size();
    std::vector<std::set<int32_t>> needs(n + 1);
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
                needs[b].insert(o);
        }
    }
    return needs;
}

// Every slope-closed set of a small pit, by enumeration: the best value, and the union of
// the sets that reach it (the largest optimal pit, which the solve returns). A block must
// come after every non-air block that its slope pattern places above it; air is free.
// Both the Dinic solver (arcs loaded in place) and the FIFO solver (through addEdge) must
// return exactly that pit. Returns whether the best pit is worth something.
bool expectEnumeratedPit(PitProbe& pit, const std::map<std::tuple<int32_t, int32_t, int32_t>, int32_t>& slopeAt)
{
    const int32_t n = pit.size();
    std::vector<double> profit(n + 1, 0);
    std::vector<int32_t> slope(n + 1, 0);
    std::vector<uint32_t> needs(n + 1, 0);
    for (int32_t b = 1; b <= n; ++b) {
        int32_t i, j, k;
        pit.getBlock(b, &i, &j, &k, nullptr, &profit[b]);
        slope[b] = slopeAt.at({i, j, k});
    }
    const std::vector<std::set<int32_t>> needed = neededByPattern(pit, slope);
    for (int32_t b = 1; b <= n; ++b)
        for (int32_t o : needed[b])
            needs[b] |= 1u << (o - 1);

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

    for (int32_t code = 0; code < 2; ++code) {
        std::unique_ptr<MaxFlow> solver;
        if (code == 0)
            solver = std::make_unique<DinicBlockingFlow>();
        else
            solver = std::make_unique<PushRelabelFifo>();
        std::vector<int32_t> source, sink;
        long long maxFlow = 0, cutFlow = 0;
        EXPECT_EQ(pit.solve(solver.get(), nullptr, &source, &sink, &maxFlow, &cutFlow), 0);
        EXPECT_EQ(pitOf(sink, n), expected) << "solver " << code;
        // Both sides together hold the source, every block and the sink, once each.
        std::vector<int32_t> all = source;
        all.insert(all.end(), sink.begin(), sink.end());
        std::sort(all.begin(), all.end());
        EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
        EXPECT_EQ(all.size() >= static_cast<size_t>(n + 2) ? all[n + 1] : -1, n + 1);
        EXPECT_TRUE(std::is_sorted(source.begin(), source.end()));
        EXPECT_TRUE(std::is_sorted(sink.begin(), sink.end()));
        double value = 0;
        for (int32_t b : pitOf(sink, n))
            if (slope[b] >= 0)
                value += profit[b];
        EXPECT_NEAR(value, best, 1e-9);
        EXPECT_EQ(maxFlow, cutFlow);
    }
    return best > 0;
}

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
        SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(pit.size()) +
                     " blocks");
        paying += expectEnumeratedPit(pit, slopeAt) ? 1 : 0;
    }
    EXPECT_GT(paying, 10);
    EXPECT_LT(paying, 40);
}

// Models shaped like real ones: zero-valued air layers on top (sometimes with a zero
// or air block lower down), waste below, ore in between, a barren floor. The blocks that
// are always mined or never carry flow get no arcs; the pit must not change.
TEST_F(PitSolve, MatchesEnumerationWithZeroTopsAndBarrenFloors)
{
    std::mt19937 rng(11);
    int paying = 0, withZeroPit = 0;
    for (int round = 0; round < 40; ++round) {
        PitProbe pit;
        const int32_t nx = 3 + static_cast<int32_t>(rng() % 3);
        const int32_t ny = 1 + static_cast<int32_t>(rng() % 2);
        const int32_t nz = 3 + static_cast<int32_t>(rng() % 2);
        pit.setMatrix(nx, ny, nz, 1, 1, 1);
        pit.addCone(cone45(), -1);
        pit.addCone(cone45(), 1); // levels 0 to 2 only
        std::map<std::tuple<int32_t, int32_t, int32_t>, int32_t> slopeAt;
        const int32_t zeroFrom = nz - 1 - static_cast<int32_t>(rng() % 2);
        for (int32_t k = 0; k < nz; ++k)
            for (int32_t j = 0; j < ny; ++j)
                for (int32_t i = 0; i < nx; ++i) {
                    if (pit.size() == 20 || rng() % 11 == 0)
                        continue;
                    int32_t slope = static_cast<int32_t>(rng() % 2);
                    double value;
                    if (k >= zeroFrom)
                        value = rng() % 6 == 0 ? -1 : 0;
                    else if (k == 0)
                        value = rng() % 5 == 0 ? 0 : -static_cast<double>(rng() % 4);
                    else
                        value = rng() % 4 == 0 ? static_cast<double>(rng() % 30)
                                               : -static_cast<double>(rng() % 8);
                    if (rng() % 10 == 0) {
                        slope = -1; // air
                        value = 0;
                    }
                    add(pit, i, j, k, value, slope);
                    slopeAt[{i, j, k}] = slope;
                }
        SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(pit.size()) +
                     " blocks");
        const bool pays = expectEnumeratedPit(pit, slopeAt);
        paying += pays ? 1 : 0;
        withZeroPit += pays ? 0 : 1;
    }
    EXPECT_GT(paying, 10);
    EXPECT_GT(withZeroPit, 3);
}

// Transitive closure of "needs" over the blocks 1 to n; needs[b] lists what b needs.
std::vector<std::set<int32_t>> closures(const std::vector<std::set<int32_t>>& needs)
{
    std::vector<std::set<int32_t>> result(needs.size());
    for (size_t b = 1; b < needs.size(); ++b) {
        std::vector<int32_t> stack(needs[b].begin(), needs[b].end());
        while (!stack.empty()) {
            const int32_t o = stack.back();
            stack.pop_back();
            if (result[b].insert(o).second)
                stack.insert(stack.end(), needs[o].begin(), needs[o].end());
        }
    }
    return result;
}

struct ClosureCase {
    double slope;
    int32_t benchCount;
    bool holes; // holes, air and a second pattern in the model
};

class PitArcs : public ::testing::TestWithParam<ClosureCase> {
protected:
    void SetUp() override
    {
        kel::setMemoryStatusProvider(
            std::make_shared<ScriptedMemory>(std::vector{memory(64 * kGiB, 60 * kGiB)}));
    }
    void TearDown() override { kel::setMemoryStatusProvider(nullptr); }
};

// The solve leaves out the offsets that other offsets imply: every block must still need,
// through the arcs it gets, exactly the blocks that the whole pattern makes it need.
TEST_P(PitArcs, KeepTheClosureOfThePattern)
{
    const ClosureCase& c = GetParam();
    constexpr int32_t nx = 9, ny = 8, nz = 6;
    std::mt19937 rng(static_cast<uint32_t>(c.slope * 10 + c.benchCount + 3));
    PitProbe pit;
    pit.setMatrix(nx, ny, nz, 10, 10, c.holes ? 7.5 : 10);
    auto* cone = new OpenPit::SimpleCone();
    cone->setSlope(c.slope);
    pit.addCone(cone, c.benchCount);
    pit.addCone(cone45(), -1);
    std::map<int32_t, int32_t> slopeOf; // by block index
    for (int32_t k = 0; k < nz; ++k)
        for (int32_t j = 0; j < ny; ++j)
            for (int32_t i = 0; i < nx; ++i) {
                if (c.holes && rng() % 9 == 0)
                    continue;
                const int32_t slope = !c.holes ? 0 : rng() % 12 == 0 ? -1 : rng() % 5 == 0 ? 1 : 0;
                // Every block pays, so that every block takes part in the network.
                slopeOf[add(pit, i, j, k, 1 + static_cast<double>(rng() % 5), slope)] = slope;
            }
    const int32_t n = pit.size();

    std::vector<int32_t> slopes(n + 1, 0);
    for (int32_t b = 1; b <= n; ++b)
        slopes[b] = slopeOf[b];
    const std::vector<std::set<int32_t>> byPattern = neededByPattern(pit, slopes);
    std::vector<std::set<int32_t>> byArcs(n + 1);
    Recorder solver;
    ASSERT_EQ(pit.solve(&solver, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    size_t arcs = 0, patternArcs = 0;
    for (const auto& a : solver.arcs) {
        if (a.capacity != MaxFlow::INF)
            continue;
        ASSERT_TRUE(byPattern[a.to].count(a.from)) << a.from << " -> " << a.to;
        byArcs[a.to].insert(a.from);
        ++arcs;
    }
    for (int32_t b = 1; b <= n; ++b)
        patternArcs += byPattern[b].size();
    EXPECT_EQ(arcs, [&] {
        size_t distinct = 0;
        for (int32_t b = 1; b <= n; ++b)
            distinct += byArcs[b].size();
        return distinct;
    }()) << "an arc was added twice";
    const std::vector<std::set<int32_t>> expected = closures(byPattern);
    const std::vector<std::set<int32_t>> actual = closures(byArcs);
    for (int32_t b = 1; b <= n; ++b)
        ASSERT_EQ(actual[b], expected[b]) << "block " << b;
    // Levels 0 to 2 of a cone always hold offsets that others imply.
    if (c.benchCount != 0) {
        EXPECT_LT(arcs, patternArcs);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Slopes, PitArcs,
    ::testing::Values(ClosureCase{30, -1, false}, ClosureCase{35, 3, false},
                      ClosureCase{40, 4, false}, ClosureCase{45, -1, false},
                      ClosureCase{45, 1, false}, ClosureCase{50, -1, false},
                      ClosureCase{55, 4, false}, ClosureCase{60, -1, false},
                      ClosureCase{30, 4, true}, ClosureCase{45, -1, true},
                      ClosureCase{52.5, 3, true}, ClosureCase{60, 1, true}));

TEST_F(PitSolve, ThirtyTwoBitSolversSolveWhatTheyHoldAndRefuseTheRest)
{
    struct Case {
        const char* what;
        int32_t benchCount; // 0: no precedence arcs
        double ore, waste;  // scaled, the largest value becomes 2e9 here
        bool holds;
    };
    const Case cases[] = {
        {"precedence arcs", -1, 2, -1, false},
        {"no precedence, small capacities", 0, 2, -1, true},
        {"capacities beyond 32 bits", 0, 9, -1, false},
    };
    for (const Case& c : cases) {
        for (int32_t mode : {1, 2}) {
            SCOPED_TRACE(std::string(c.what) + ", mode " + std::to_string(mode));
            auto fill = [&](OpenPit& pit) {
                pit.setMatrix(3, 3, 3, 1, 1, 1);
                pit.addCone(cone45(), c.benchCount);
                for (int32_t k = 0; k < 3; ++k)
                    for (int32_t j = 0; j < 3; ++j)
                        for (int32_t i = 0; i < 3; ++i)
                            add(pit, i, j, k, i == 1 && j == 1 && k == 0 ? c.ore : c.waste);
            };
            OpenPit pit;
            fill(pit);
            OptimisedMaxPreflow solver(mode);
            std::vector<int32_t> source{9}, sink{9};
            long long maxFlow = 9, cutFlow = 9;
            const int32_t code = pit.solve(&solver, nullptr, &source, &sink, &maxFlow, &cutFlow);
            if (!c.holds) {
                EXPECT_EQ(code, OpenPit::SOLVER_REFUSED);
                EXPECT_EQ(pit.getProgressText().rfind("Optimization failed : ", 0), 0u)
                    << pit.getProgressText();
                EXPECT_EQ(source, std::vector<int32_t>{9});
                EXPECT_EQ(sink, std::vector<int32_t>{9});
                EXPECT_EQ(maxFlow, 9);
                EXPECT_EQ(cutFlow, 9);
                continue;
            }
            ASSERT_EQ(code, OpenPit::SOLVED);
            OpenPit again;
            fill(again);
            DinicBlockingFlow dinic;
            std::vector<int32_t> dinicSink;
            long long dinicFlow = 0;
            ASSERT_EQ(again.solve(&dinic, nullptr, nullptr, &dinicSink, &dinicFlow, nullptr), 0);
            EXPECT_EQ(pitOf(sink, 27), pitOf(dinicSink, 27));
            EXPECT_EQ(pitOf(sink, 27), std::vector<int32_t>{again.getBlockIndex(1, 1, 0)});
            EXPECT_EQ(maxFlow, dinicFlow);
            EXPECT_EQ(maxFlow, cutFlow);
        }
    }
}

} // namespace

// Random pits too large to enumerate, with ore bodies, holes and air: the Dinic solver
// (arcs loaded in place, pseudoflow), the same solver given its arcs one by one
// (its phases) and the FIFO solver must mine the same blocks for the same flow.
TEST_F(PitSolve, HighestLabelsPhasesAndFifoMineTheSamePit)
{
    std::mt19937 rng(23);
    int paying = 0;
    for (int round = 0; round < 12; ++round) {
        const int32_t nx = 8 + static_cast<int32_t>(rng() % 8);
        const int32_t ny = 6 + static_cast<int32_t>(rng() % 6);
        const int32_t nz = 5 + static_cast<int32_t>(rng() % 5);
        const double slope = 35.0 + 5.0 * (rng() % 5);
        const int32_t benchCount = round % 3 == 0 ? 2 : -1;
        // Ore around two centres, richer with depth; waste elsewhere, air on top.
        const int32_t ci = static_cast<int32_t>(rng() % nx), cj = static_cast<int32_t>(rng() % ny);
        const int32_t di = static_cast<int32_t>(rng() % nx), dj = static_cast<int32_t>(rng() % ny);
        std::vector<std::tuple<int32_t, int32_t, int32_t, double, int32_t>> blocks;
        for (int32_t k = 0; k < nz; ++k)
            for (int32_t j = 0; j < ny; ++j)
                for (int32_t i = 0; i < nx; ++i) {
                    if (rng() % 23 == 0)
                        continue;
                    if (k == nz - 1 && rng() % 3 != 0) {
                        blocks.emplace_back(i, j, k, 0.0, -1);
                        continue;
                    }
                    const int32_t near = std::min(std::abs(i - ci) + std::abs(j - cj),
                                                  std::abs(i - di) + std::abs(j - dj));
                    double value = -1.0 - static_cast<double>(rng() % 3);
                    if (near <= 2 && k < nz - 2)
                        value = static_cast<double>(rng() % 40) * (nz - k) / 4.0;
                    else if (rng() % 11 == 0)
                        value = 0.0;
                    blocks.emplace_back(i, j, k, value, 0);
                }
        auto fill = [&](OpenPit& pit) {
            pit.setMatrix(nx, ny, nz, 10, 10, 10);
            auto* c = new OpenPit::SimpleCone();
            c->setSlope(slope);
            pit.addCone(c, benchCount);
            for (const auto& [i, j, k, value, s] : blocks)
                add(pit, i, j, k, value, s);
        };
        SCOPED_TRACE("round " + std::to_string(round));
        OpenPit labelPit, phasePit, fifoPit;
        fill(labelPit);
        fill(phasePit);
        fill(fifoPit);
        const int32_t n = labelPit.size();
        DinicBlockingFlow labels;
        Recorder phases;
        PushRelabelFifo fifo;
        std::vector<int32_t> labelSink, phaseSink, fifoSink;
        long long labelFlow = -1, phaseFlow = -2, fifoFlow = -3, cutFlow = -4;
        ASSERT_EQ(labelPit.solve(&labels, nullptr, nullptr, &labelSink, &labelFlow, &cutFlow), 0);
        EXPECT_EQ(labelFlow, cutFlow);
        ASSERT_EQ(phasePit.solve(&phases, nullptr, nullptr, &phaseSink, &phaseFlow, nullptr), 0);
        ASSERT_EQ(fifoPit.solve(&fifo, nullptr, nullptr, &fifoSink, &fifoFlow, nullptr), 0);
        EXPECT_FALSE(phases.arcs.empty());
        EXPECT_EQ(labelFlow, phaseFlow);
        EXPECT_EQ(labelFlow, fifoFlow);
        EXPECT_EQ(pitOf(labelSink, n), pitOf(phaseSink, n));
        EXPECT_EQ(pitOf(labelSink, n), pitOf(fifoSink, n));
        // The pit is closed: every block mined has the blocks of its cone mined.
        std::set<int32_t> mined(labelSink.begin(), labelSink.end());
        PitProbe probe;
        fill(probe);
        double value = 0;
        for (int32_t b : pitOf(labelSink, n)) {
            int32_t i, j, k;
            double profit = 0;
            probe.getBlock(b, &i, &j, &k, nullptr, &profit);
            value += profit;
            const int32_t slopeIndex = std::get<4>(*std::find_if(blocks.begin(), blocks.end(), [&](const auto& t) {
                return std::get<0>(t) == i && std::get<1>(t) == j && std::get<2>(t) == k;
            }));
            if (slopeIndex < 0)
                continue;
            std::set<OpenPit::Block> above;
            probe.translatePattern(0, i, j, k, &above);
            for (const OpenPit::Block& o : above) {
                const int32_t upper = probe.getBlockIndex(o.i, o.j, o.k);
                if (upper > 0) {
                    EXPECT_TRUE(mined.count(upper)) << b << " needs " << upper;
                }
            }
        }
        paying += value > 0 ? 1 : 0;
    }
    EXPECT_GT(paying, 6);
}
