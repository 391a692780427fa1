#include "intervals/MeshCreator.h"
#include "intervals/MeshReconstructor.h"

#include "../mesh/MeshTestTools.h"

#include <gtest/gtest.h>

namespace {

struct VerticalCase {
    double point[3];
    double value;
};

class ReconstructorField : public ::testing::TestWithParam<VerticalCase> {};

} // namespace

// A cube from 0 to 10: positive inside, negative outside, the vertical distance to the
// nearest crossing (points off the diagonals of the faces, where crossings double).
TEST_P(ReconstructorField, SignedVerticalDistance)
{
    MeshReconstructor field;
    field.setMesh(meshtest::box(0, 0, 0, 10, 10, 10));
    const VerticalCase& c = GetParam();
    EXPECT_DOUBLE_EQ(field.function(c.point[0], c.point[1], c.point[2]), c.value);
}

INSTANTIATE_TEST_SUITE_P(Cube, ReconstructorField,
                         ::testing::Values(VerticalCase{{4, 7, 5}, 5.0},
                                           VerticalCase{{3, 6, 8}, 2.0},
                                           VerticalCase{{4, 7, 13}, -3.0},
                                           VerticalCase{{4, 7, -2}, -2.0},
                                           VerticalCase{{4, 7, 10}, -0.0}));

TEST(MeshReconstructor, NoCrossingIsFarOutside)
{
    MeshReconstructor field;
    field.setMesh(meshtest::box(0, 0, 0, 10, 10, 10));
    EXPECT_LT(field.function(50, 50, 5), -1e59);
}

TEST(MeshReconstructor, BoxAndCellSizeFollowTheMesh)
{
    MeshReconstructor field;
    field.setMesh(meshtest::box(0, 0, 0, 10, 20, 30));
    double box[6];
    field.getBox(&box[0], &box[1], &box[2], &box[3], &box[4], &box[5]);
    // The mesh's own box is one wider than its vertices.
    EXPECT_EQ(box[0], -11);
    EXPECT_EQ(box[3], 31);
    EXPECT_EQ(box[5], 41);
    EXPECT_DOUBLE_EQ(field.getCellSize(), 12 * 0.05);
    field.setCellSize(2.4);
    EXPECT_DOUBLE_EQ(field.getCellSize(), 2.4);
    field.setMesh(meshtest::box(0, 0, 0, 10, 20, 30));
    EXPECT_DOUBLE_EQ(field.getCellSize(), 0.6);
}

TEST(MeshReconstructor, RebuildsAClosedMeshAroundTheSameInside)
{
    MeshReconstructor field;
    field.setMesh(meshtest::box(0, 0, 0, 10, 10, 10));
    MeshCreator creator;
    creator.setFunctor(&field, 20);
    creator.run();
    const BMMesh& mesh = creator.getMesh();
    ASSERT_GT(mesh.size(), 0);
    const meshtest::EdgeReport report = meshtest::edges(mesh, 1e-6);
    EXPECT_EQ(report.badUndirected, 0);
    EXPECT_EQ(report.badDirected, 0);
    EXPECT_TRUE(mesh.isInsideVector(5, 5, 5, 0.001));
    EXPECT_FALSE(mesh.isInsideVector(5, 5, 12, 0.001));
    EXPECT_FALSE(mesh.isInsideVector(12, 5, 5, 0.001));
    // Nodes beside the cube hold no crossing, so the sides can only move inwards,
    // by less than one cell (1.1).
    const double volume = std::fabs(meshtest::volume(mesh));
    EXPECT_LE(volume, 1000.0 * 1.01);
    EXPECT_GE(volume, 10.0 * (10.0 - 2.2) * (10.0 - 2.2));
}
