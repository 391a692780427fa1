#include "cellmodels/KelImplicitCell.h"

#include "CellModelTestSupport.h"
#include "cellmodels/KelImplicitModel.h"
#include "mesh/BMTetrahedronSet.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using kel::test::verticalInterval;

const KelImplicitInterval A = verticalInterval("A", 0, 0, 0, 10);
const KelImplicitInterval B = verticalInterval("B", 50, 0, 0, 10);
const KelImplicitInterval C = verticalInterval("C", 0, 50, 0, 10);
const KelImplicitInterval D = verticalInterval("D", 50, 50, 0, 10);

KelImplicitCell cellABC()
{
    KelImplicitCell cell;
    cell.setIntervals(C, A, B);
    return cell;
}

TEST(KelImplicitCell, SidesFollowTheSortedSlots)
{
    const KelImplicitCell cell = cellABC();
    EXPECT_EQ(cell.getInterval(0).holeName, "A");
    EXPECT_EQ(cell.getInterval(2).holeName, "C");
    EXPECT_EQ(cell.getSide(C, A), 1);
    EXPECT_EQ(cell.getSide(B, C), 2);
    EXPECT_EQ(cell.getSide(A, B), 0);
    EXPECT_EQ(cell.getSide(A, D), -1);
    KelImplicitInterval third;
    ASSERT_TRUE(cell.getNotInSide(C, A, &third));
    EXPECT_EQ(third.holeName, "B");
    EXPECT_FALSE(cell.getNotInSide(D, A, &third));
}

TEST(KelImplicitCell, OutOfRangeSideIndexesChangeNothing)
{
    KelImplicitCell cell = cellABC();
    cell.setSideSwap(3, true);
    cell.setNeighbor(-1, 5);
    EXPECT_FALSE(cell.getSideSwap(7));
    for (long k = 0; k < 3; ++k) {
        EXPECT_FALSE(cell.getSideSwap(k));
        EXPECT_EQ(cell.getNeighbor(k), -1);
    }
}

TEST(KelImplicitCell, PendingMarkCountsAsNeighbour)
{
    KelImplicitCell cell = cellABC();
    cell.setNeighbor(0, 4);
    cell.setNeighbor(1, KelImplicitCell::kPendingNeighbor);
    EXPECT_EQ(cell.nbNeighbors(), 2);
    EXPECT_TRUE(cell.isOnTheBorder());
    // Only side 2 (B-C) is free.
    const std::set<KelImplicitInterval> border = cell.getBorderIntervals(true);
    ASSERT_EQ(border.size(), 2u);
    EXPECT_EQ(border.begin()->holeName, "B");
    EXPECT_EQ(cell.getBorderIntervals(false).size(), 3u);
    const auto free = cell.getBorderNeighbor(C);
    ASSERT_EQ(free.size(), 1u);
    EXPECT_EQ(free[0].holeName, "B");
}

TEST(KelImplicitCell, SetNeighborFindsTheSharedSide)
{
    KelImplicitCell cell = cellABC();
    KelImplicitCell other;
    other.setIntervals(B, C, D);
    other.setID(8);
    EXPECT_TRUE(cell.setNeighbor(other, false));
    EXPECT_EQ(cell.getNeighbor(2), 8);
    KelImplicitCell single;
    single.setIntervals(A, D, verticalInterval("E", 9, 9, 0, 10));
    single.setID(9);
    EXPECT_FALSE(cell.setNeighbor(single, false));
    EXPECT_TRUE(cell.setNeighbor(other, true));
    EXPECT_EQ(cell.getNeighbor(2), -1);
    EXPECT_FALSE(cell.unsetNeighbor(other));
}

TEST(KelImplicitCell, ReplaceIntervalKeepsTheCellsOrientation)
{
    KelImplicitCell cell = cellABC();
    KelImplicitInterval turned = B;
    turned.swap();
    turned.toZ = -99; // after the swap this is B's former start
    ASSERT_TRUE(cell.replaceInterval(turned));
    EXPECT_FALSE(cell.getInterval(1).swapped);
    EXPECT_DOUBLE_EQ(cell.getInterval(1).fromZ, -99);
    KelImplicitInterval same = B;
    same.toZ = -12;
    ASSERT_TRUE(cell.replaceInterval(same));
    EXPECT_DOUBLE_EQ(cell.getInterval(1).toZ, -12);
    EXPECT_FALSE(cell.replaceInterval(D));
}

TEST(KelImplicitCell, SetIntervalSortsOnlyOnTheLastSlot)
{
    KelImplicitCell cell = cellABC();
    cell.setInterval(0, D);
    EXPECT_EQ(cell.getInterval(0).holeName, "D");
    cell.setInterval(2, C);
    EXPECT_EQ(cell.getInterval(0).holeName, "B");
    EXPECT_EQ(cell.getInterval(2).holeName, "D");
}

TEST(KelImplicitCell, CloserIntervalTieFallsToTheLastSlot)
{
    KelImplicitCell cell;
    cell.setIntervals(verticalInterval("A", 0, 0, 0, 10), verticalInterval("B", 2, 0, 0, 10),
                      verticalInterval("C", 6, 0, 0, 10));
    const double p[3] = {1, 0, -5}; // d0 = d1 = 1, d2 = 5
    EXPECT_EQ(cell.getCloserInterval(p).holeName, "C");
    const double q[3] = {0.5, 0, -5};
    EXPECT_EQ(cell.getCloserInterval(q).holeName, "A");
}

TEST(KelImplicitCell, SwappedCellTwiceRestores)
{
    KelImplicitCell cell = cellABC();
    cell.setID(12);
    cell.setNeighbor(1, 3);
    cell.setSideSwap(2, true);
    const KelImplicitCell once = cell.createSwappedCell();
    EXPECT_TRUE(once.getInterval(0).swapped);
    EXPECT_DOUBLE_EQ(once.getInterval(0).fromZ, -10);
    const KelImplicitCell twice = once.createSwappedCell();
    for (long k = 0; k < 3; ++k) {
        EXPECT_EQ(twice.getInterval(k).createID(), cell.getInterval(k).createID());
        EXPECT_EQ(twice.getInterval(k).swapped, cell.getInterval(k).swapped);
        EXPECT_DOUBLE_EQ(twice.getInterval(k).fromZ, cell.getInterval(k).fromZ);
    }
    EXPECT_EQ(twice.getID(), 12);
    EXPECT_EQ(twice.getNeighbor(1), 3);
    EXPECT_TRUE(twice.getSideSwap(2));
}

TEST(KelImplicitCell, InstanceIsClearedAndBoundToTheModel)
{
    KelImplicitModel model;
    KelImplicitCell cell(&model);
    cell.setIntervals(A, B, C);
    cell.setID(12);
    std::unique_ptr<KelStream> made(cell.createInstance());
    auto* instance = dynamic_cast<KelImplicitCell*>(made.get());
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->getID(), -1);
    EXPECT_EQ(instance->getModel(), &model);
    EXPECT_TRUE(instance->empty());
}

TEST(KelImplicitCell, StreamRoundTrip)
{
    KelImplicitCell cell = cellABC();
    cell.setID(5);
    cell.setNeighbor(2, 9);
    cell.setSideSwap(1, true);
    std::stringstream stream;
    cell.serialize(&stream, false, true);
    KelImplicitCell read;
    read.serialize(&stream, true, true);
    EXPECT_EQ(read.getID(), 5);
    EXPECT_EQ(read.getNeighbor(2), 9);
    EXPECT_TRUE(read.getSideSwap(1));
    EXPECT_EQ(read.getInterval(2).createID(), C.createID());
    EXPECT_DOUBLE_EQ(read.getInterval(2).toY, 50);
}

TEST(KelImplicitCell, GeometryOfAFreeCell)
{
    KelImplicitModel model;
    KelImplicitCell cell(&model);
    cell.setIntervals(A, B, C);
    std::vector<BMTriangle> master, sides;
    cell.getMasterTriangles(&master);
    cell.getSideTriangles(&sides, false);
    EXPECT_EQ(master.size(), 2u);
    EXPECT_EQ(sides.size(), 6u);
    EXPECT_NEAR(std::fabs(cell.getVolume()), 12500, 1e-6);
    std::vector<BMTriangle> top, bottom;
    cell.getExtendTriangles(0, &top, &bottom, false);
    EXPECT_EQ(top.size(), 6u);
    EXPECT_EQ(bottom.size(), 6u);
    std::vector<KelImplicitInterval> moved;
    cell.getExtendIntervals(10, &moved, false);
    EXPECT_EQ(moved.size(), 6u);

    for (long k = 0; k < 3; ++k)
        cell.setNeighbor(k, 40 + k);
    sides.clear();
    cell.getSideTriangles(&sides, false);
    EXPECT_TRUE(sides.empty());
    cell.getSideTriangles(&sides, true);
    EXPECT_EQ(sides.size(), 6u);
    moved.clear();
    cell.getExtendIntervals(10, &moved, false);
    EXPECT_TRUE(moved.empty());
}

TEST(KelImplicitCell, SixTetrahedraGiveANegativeVolume)
{
    KelImplicitModel model;
    KelImplicitCell cell(&model);
    cell.setIntervals(A, B, C);
    for (bool s0 : {false, true})
        for (bool s1 : {false, true})
            for (bool s2 : {false, true}) {
                cell.setSideSwap(0, s0);
                cell.setSideSwap(1, s1);
                cell.setSideSwap(2, s2);
                BMTetrahedronSet set;
                const bool three = cell.getTetrahedrons(&set);
                EXPECT_EQ(set.size(), three ? 3u : 6u);
                EXPECT_NEAR(set.getVolume(), 12500, 1e-6);
                EXPECT_EQ(cell.getVolume() < 0, !three);
                EXPECT_EQ(three, !cell.getSwapIsRegular()) << s0 << s1 << s2;
            }
}

TEST(KelImplicitCell, EmptyCellIsInvalidAndKeepsTheLastCrossedHole)
{
    KelImplicitModel model;
    model.addHoleSegment(kel::test::holeSegment("EMPTY", 10, 10, 200));
    KelImplicitCell cell(&model);
    cell.setIntervals(A, B, C);
    std::string message = "x";
    EXPECT_FALSE(cell.isValid(true, &message));
    EXPECT_EQ(message, "EMPTY");
    KelImplicitCell none(&model);
    std::string before = "previous";
    EXPECT_FALSE(none.isValid(true, &before));
    EXPECT_EQ(before, "");
    KelImplicitCell noModel;
    noModel.setIntervals(A, B, C);
    EXPECT_FALSE(noModel.isValid(true, nullptr));
}

} // namespace
