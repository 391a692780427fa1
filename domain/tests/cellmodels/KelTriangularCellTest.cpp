#include "cellmodels/KelTriangularCell.h"
#include "cellmodels/KelTriangularModel.h"

#include "CellModelTestSupport.h"
#include "mesh/BMMesh.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Opens the protected steps of the creation.
struct Probe : KelTriangularCell {
    using KelTriangularCell::getBest;
    using KelTriangularCell::isTheSameAs;
    using KelTriangularCell::separateRadii;
    using KelTriangularCell::tangentCircleTriangle;
};

// A vertical interval 0-10 m at (x, y), collar at z = 0.
struct Vertical {
    double from[3];
    double to[3];
    Vertical(double x, double y) : from{x, y, 0}, to{x, y, -10} {}
};

bool firstCell(KelTriangularModel& model, KelTriangularCell* cell)
{
    const Vertical a(0, 0), b(100, 0), c(0, 100);
    model.initCell(cell);
    return cell->createCellBy3Int("k", "gd", a.from, a.to, "A", 0, 10, b.from, b.to, "B", 0, 10,
                                  c.from, c.to, "C", 0, 10);
}

TEST(KelTriangularCell, RadiiAreSeparatedEvenWhenEqual)
{
    struct Case {
        double in[3];
        double out[3];
    };
    const Case cases[] = {{{2.05, 2.00, 10}, {2.16, 2.00, 10}},
                          {{2.00, 2.05, 10}, {2.00, 2.19, 10}},
                          {{5, 5, 5}, {5.11, 5.27, 5}},
                          {{0, 0, 0}, {0.11, 0.27, 0}},
                          {{1, 7, 20}, {1, 7, 20}}};
    for (const Case& c : cases) {
        double r[3] = {c.in[0], c.in[1], c.in[2]};
        Probe::separateRadii(&r[0], &r[1], &r[2]);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(r[k], c.out[k], 1e-12) << c.in[0] << " " << c.in[1] << " " << c.in[2];
    }
}

TEST(KelTriangularCell, TriangleAroundThreeCirclesContainsThem)
{
    const double c1[2] = {0, 0}, c2[2] = {100, 0}, c3[2] = {0, 100};
    double v1[2], v2[2], v3[2];
    ASSERT_TRUE(Probe::tangentCircleTriangle(c1, 3, c2, 4, c3, 5, v1, v2, v3));
    // The corner at c1 moves out along the bisector, away from the other centres.
    EXPECT_LT(v1[0], 0);
    EXPECT_LT(v1[1], 0);
    EXPECT_GT(v2[0], 100);
    EXPECT_GT(v3[1], 100);
}

TEST(KelTriangularCell, FirstCellFromThreeVerticalIntervals)
{
    KelTriangularModel model;
    KelTriangularCell cell;
    ASSERT_TRUE(firstCell(model, &cell));
    EXPECT_EQ(cell.type, 1);
    EXPECT_EQ(cell.getID(), 1);
    // Vertical edges of 10 m between the two horizontal caps.
    EXPECT_NEAR(std::fabs(cell.topa[2] - cell.bota[2]), 10, 1e-9);
    EXPECT_NEAR(cell.topa[0], cell.bota[0], 1e-9);
    EXPECT_NEAR(cell.getArea(), 5000, 0.02 * 5000);
    ASSERT_TRUE(model.addCell(&cell));
    BMMesh mesh(0.1);
    model.createMesh(&mesh, false);
    EXPECT_EQ(mesh.size(), 8);
    EXPECT_TRUE(kel::test::isClosed(mesh));
    // A right prism: middle area times the 10 m edge.
    EXPECT_NEAR(cell.getArea() * 10, 50000, 0.02 * 50000);
    const double inside[3] = {10, 10, -5};
    const double outside[3] = {-10, 10, -5};
    EXPECT_TRUE(cell.isInsideVector(inside));
    EXPECT_FALSE(cell.isInsideVector(outside));
}

TEST(KelTriangularCell, SecondCellFromOneInterval)
{
    KelTriangularModel model;
    KelTriangularCell first;
    ASSERT_TRUE(firstCell(model, &first));
    model.addCell(&first);
    KelTriangularCell second;
    model.initCell(&second);
    const Vertical d(100, 100);
    ASSERT_TRUE(second.createCellBy1Int("k", "gd", d.from, d.to, "D", 0, 10, &first));
    EXPECT_EQ(second.type, 2);
    EXPECT_EQ(second.getID(), 2);
    EXPECT_EQ(second.bcID, 1);
    EXPECT_EQ(first.bcID, 2);
    EXPECT_EQ(second.holeNamea, "D");
    model.addCell(&second);
    model.addCell(&first);
    BMMesh mesh(0.1);
    model.createMesh(&mesh, false);
    EXPECT_EQ(mesh.size(), 12);
    EXPECT_TRUE(kel::test::isClosed(mesh));
    // Removing the second cell clears the first cell's side.
    ASSERT_TRUE(model.removeCell(second));
    EXPECT_EQ(model.getCell(1).bcID, -1);
    model.createMesh(&mesh, false);
    EXPECT_EQ(mesh.size(), 8);
    EXPECT_FALSE(model.removeCell(second));
}

TEST(KelTriangularCell, IntervalTooNearASideIsRefused)
{
    KelTriangularModel model;
    KelTriangularCell first;
    ASSERT_TRUE(firstCell(model, &first));
    model.addCell(&first);
    KelTriangularCell second;
    model.initCell(&second);
    second.type = 7;
    // The midpoint lies within 1 of side b-c of the neighbour's middle triangle.
    const double m[3] = {(first.midb[0] + first.midc[0]) / 2, (first.midb[1] + first.midc[1]) / 2, -5};
    const double p2[3] = {m[0] + 0.6, m[1] + 0.6, -1};
    const double q2[3] = {m[0] + 0.6, m[1] + 0.6, -9};
    EXPECT_FALSE(second.createCellBy1IntX("k", "gd", p2, q2, "E", 0, 10, &first));
    EXPECT_EQ(second.type, 7);
}

TEST(KelTriangularCell, BestCandidateTiesGoToTheEarlier)
{
    KelTriangularModel model;
    KelTriangularCell cell;
    ASSERT_TRUE(firstCell(model, &cell));
    std::vector<KelTriangularCell> candidates = {cell, cell};
    std::vector<int32_t> order;
    EXPECT_EQ(Probe::getBest(candidates, nullptr, nullptr, &order), 0);
    EXPECT_EQ(order, (std::vector<int32_t>{0, 1}));
}

TEST(KelTriangularCell, CornerWithItselfAndOutOfRangeIndex)
{
    KelTriangularModel model;
    KelTriangularCell first;
    ASSERT_TRUE(firstCell(model, &first));
    model.addCell(&first);
    KelTriangularCell second;
    model.initCell(&second);
    const Vertical d(100, 100);
    ASSERT_TRUE(second.createCellBy1Int("k", "gd", d.from, d.to, "D", 0, 10, &first));
    model.addCell(&second);
    model.addCell(&first);

    KelTriangularCell corner;
    model.initCell(&corner);
    EXPECT_EQ(corner.createCellByCorner(&first, &first, 0), 0);
    EXPECT_EQ(corner.type, 0);
    const int32_t count = corner.createCellByCorner(&first, &second, 1000);
    EXPECT_EQ(corner.type, 0);
    EXPECT_EQ(corner.createCellByCorner(&first, &second, count), count);
    EXPECT_EQ(corner.type, 0);
}

TEST(KelTriangularCell, SameAsInAnyVertexOrder)
{
    KelTriangularModel model;
    Probe a;
    ASSERT_TRUE(firstCell(model, &a));
    Probe b = a;
    std::swap(b.mida, b.midc);
    EXPECT_TRUE(a.isTheSameAs(b));
    b.midb[0] += 1.0;
    EXPECT_FALSE(a.isTheSameAs(b));
}

TEST(KelTriangularCell, ValidityLimits)
{
    KelTriangularModel model;
    KelTriangularCell cell;
    ASSERT_TRUE(firstCell(model, &cell));
    KelTriangularCell shortEdge = cell;
    shortEdge.bota[2] = shortEdge.topa[2] + 0.05;
    shortEdge.type = 3;
    EXPECT_FALSE(shortEdge.isValid());
}

TEST(KelTriangularModel, IdentifiersAndStreamRoundTrip)
{
    KelTriangularModel model;
    model.setIntervalSet("gd", "key");
    KelTriangularCell first;
    ASSERT_TRUE(firstCell(model, &first));
    model.addCell(&first);
    EXPECT_EQ(model.getAutokey(), 1);
    KelTriangularCell seven = first;
    seven.ID = 7;
    model.addCell(&seven);
    EXPECT_EQ(model.getAutokey(), 1);
    EXPECT_TRUE(model.cellExist(7));

    for (int32_t mode : {0, 1, 2}) {
        model.setSerialMode(mode);
        std::stringstream stream;
        model.serialize(&stream, false, true);
        KelTriangularModel read;
        read.setSerialMode(mode);
        read.serialize(&stream, true, true);
        EXPECT_EQ(read.getAutokey(), 1) << mode;
        ASSERT_EQ(read.getCells().size(), 2u) << mode;
        KelTriangularCell back = read.getCell(1);
        EXPECT_EQ(back.type, 1);
        EXPECT_NEAR(back.topb[0], first.topb[0], 1e-9);
        const double inside[3] = {10, 10, -5};
        EXPECT_TRUE(back.isInsideVector(inside)) << mode;
        BMMesh a(0.1), b(0.1);
        model.createMesh(&a, false);
        read.createMesh(&b, false);
        EXPECT_EQ(a.size(), b.size());
        std::string name, key;
        read.getIntervalSet(&name, &key);
        EXPECT_EQ(name, "gd");
        EXPECT_EQ(key, "key");
    }
    std::vector<BMMesh> meshes;
    model.getCells(&meshes, true);
    EXPECT_EQ(meshes.size(), 2u);
    model.clear();
    KelTriangularCell fresh;
    model.initCell(&fresh);
    EXPECT_EQ(fresh.getID(), 1);
}

} // namespace
