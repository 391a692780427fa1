// The implicit model on real holes: the granodiorite ("gd") of copper_creek.
#include "CopperCreekCells.h"

#include "intervals/TruncatedPrism.h"
#include "mesh/BMMesh.h"
#include "mesh/BMTetrahedronSet.h"
#include "intervals/IntervalsIndex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <string>
#include <sstream>

namespace {

struct Expansion {
    std::vector<KelImplicitCell> added;
    bool result = false;
};

// The seed interval: AH-2's lower granodiorite, 211.9122-307.85.
constexpr double kSeedFrom = 211.9122;

Expansion expandFromAh2(KelImplicitModel& model, const kel::test::CopperCreekInput& input)
{
    kel::test::feedModel(model, input);
    const KelImplicitInterval seedInterval = kel::test::findInterval(input, "AH-2", kSeedFrom);
    EXPECT_FALSE(seedInterval.empty());
    KelImplicitCell seed = model.createCell(seedInterval);
    Expansion run;
    if (!seed.isValid(model.isLimitedByHoles(), nullptr)) {
        ADD_FAILURE() << "no valid seed cell around AH-2 211.9122-307.85";
        return run;
    }
    model.addCell(&seed);
    run.result = model.expand(seed, &run.added, "gd");
    return run;
}

TEST(CopperCreekCells, GranodioriteIntervalsAlongTheTraces)
{
    const kel::test::CopperCreekInput input = kel::test::loadCopperCreek("gd");
    EXPECT_EQ(input.intervals.size(), 598u);
    EXPECT_EQ(input.holesWithIntervals.size(), 143u);
    // 545 collars; AR-1, AR-1a, AR-2, AR-3, AR-4, AR-4a and HK-1 hold one station at 0 m and
    // no logged interval: no length, so no trace and no segment.
    EXPECT_EQ(input.traces, 538u);
    for (const auto& segment : input.segments) {
        EXPECT_NE(segment.holeName.rfind("AR-", 0), 0u);
        EXPECT_NE(segment.holeName, "HK-1");
    }
    EXPECT_FALSE(kel::test::findInterval(input, "AH-2", 0.0).empty());
}

// AH-2's upper granodiorite (0-178.918) ends 3.6 m from HN-12, which has no granodiorite
// above 274 m: every cell around it is crossed by an empty stretch of a hole and refused.
TEST(CopperCreekCells, UpperAh2IntervalIsRefusedByAnEmptyHole)
{
    const kel::test::CopperCreekInput input = kel::test::loadCopperCreek("gd");
    KelImplicitModel model;
    kel::test::feedModel(model, input);
    const KelImplicitInterval upper = kel::test::findInterval(input, "AH-2", 0.0);
    const KelImplicitInterval ca36 = kel::test::findInterval(input, "CA36_5_PLUS_4", 98.15);
    const KelImplicitInterval cc3 = kel::test::findInterval(input, "CC-3", 0.0);
    ASSERT_FALSE(upper.empty());
    ASSERT_FALSE(ca36.empty());
    ASSERT_FALSE(cc3.empty());
    for (const auto& interval : input.intervals) {
        if (interval.holeName == "HN-12") {
            EXPECT_GE(interval.from, 274.32);
        }
    }

    KelImplicitCell cell = model.createCell(upper, ca36, cc3);
    std::string crossed;
    EXPECT_FALSE(cell.isValid(true, &crossed));
    EXPECT_EQ(crossed, "HN-12");
    EXPECT_TRUE(cell.isValid(false, nullptr));
    EXPECT_TRUE(model.createCell(upper).empty());
    model.limitByHoles(false);
    EXPECT_TRUE(model.createCell(upper).isValid(false, nullptr));
}

TEST(CopperCreekCells, GranodioriteExpansion)
{
    const kel::test::CopperCreekInput input = kel::test::loadCopperCreek("gd");

    KelImplicitModel model;
    const Expansion run = expandFromAh2(model, input);
    const size_t cells = model.sizeCells();
    ASSERT_GT(cells, 1u);
    EXPECT_EQ(run.added.size() + 1, cells);
    std::cout << "[ copper_creek gd ] cells " << cells << ", volume " << model.getVolume() << "\n";

    EXPECT_EQ(model.getMesh().size(), static_cast<int32_t>(8 * cells));
    std::vector<KelImplicitCell> all;
    model.getCells(&all);
    size_t freeSides = 0;
    for (const auto& cell : all)
        freeSides += 3 - static_cast<size_t>(cell.nbNeighbors());
    BMMesh outer(0.1);
    model.createMesh(&outer, false);
    EXPECT_EQ(static_cast<size_t>(outer.size()), 2 * cells + 2 * freeSides);

    // Each cell against a mesh of all the others.
    IntervalsIndex noHoles;
    for (size_t i = 0; i < all.size(); ++i) {
        BMMesh others(0.1);
        std::vector<BMTriangle> triangles;
        for (size_t j = 0; j < all.size(); ++j) {
            if (j == i)
                continue;
            all[j].getMasterTriangles(&triangles);
            all[j].getSideTriangles(&triangles, true);
        }
        others.addTriangles(triangles);
        KelImplicitCell cell = all[i];
        cell.setModel(nullptr);
        TruncatedPrism prism;
        std::vector<Interval> kernel;
        for (long k = 0; k < 3; ++k)
            kernel.push_back(cell.getInterval(k).toInterval());
        prism.setFromIntervals(kernel[0], kernel[1], kernel[2]);
        prism.setSideSwap(cell.getSideSwap(0), cell.getSideSwap(1), cell.getSideSwap(2));
        prism.setSideOpen(cell.getNeighbor(0) >= 0, cell.getNeighbor(1) >= 0, cell.getNeighbor(2) >= 0);
        double value = 0;
        EXPECT_TRUE(prism.test(others, noHoles, &value, false)) << "cell " << cell.getID();
    }

    BMTetrahedronSet tetrahedra;
    model.getTetrahedrons(&tetrahedra);
    EXPECT_NEAR(model.getVolume(), tetrahedra.getVolume(), 1e-9 * model.getVolume());

    std::stringstream stream;
    model.serialize(&stream, false, true);
    KelImplicitModel read;
    read.serialize(&stream, true, true);
    kel::test::feedModel(read, input);
    read.remapAll();
    EXPECT_DOUBLE_EQ(read.getVolume(), model.getVolume());
    EXPECT_EQ(read.getMesh().size(), model.getMesh().size());

    KelImplicitModel again;
    const Expansion repeatedRun = expandFromAh2(again, input);
    ASSERT_EQ(again.sizeCells(), cells);
    EXPECT_EQ(repeatedRun.added.size(), run.added.size());
    std::vector<KelImplicitCell> repeated;
    again.getCells(&repeated);
    for (size_t i = 0; i < all.size(); ++i)
        for (long k = 0; k < 3; ++k)
            EXPECT_EQ(repeated[i].getInterval(k).createID(), all[i].getInterval(k).createID());
}

} // namespace
