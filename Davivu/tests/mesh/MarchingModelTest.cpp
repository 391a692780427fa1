#include "mesh/MarchingModel.h"

#include "MeshTestTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

// Fills a block model with the field radius - distance around a centre, with the block
// indices shifted so that they run past 999 along i and below 0 along j.
void fillBall(MarchingModel& model, double radius, int32_t half, bool insideOnly)
{
    for (int32_t a = -half; a < half; ++a) {
        for (int32_t b = -half; b < half; ++b) {
            for (int32_t c = -half; c < half; ++c) {
                const double x = a + 0.5, y = b + 0.5, z = c + 0.5;
                const double value = radius - std::sqrt(x * x + y * y + z * z);
                if (insideOnly && value < 0.0) {
                    continue;
                }
                model.addBlock(1000 + a, -3 + b, 7 + c, x, y, z, value);
            }
        }
    }
}

TEST(MarchingModel, BallAcrossWideIndicesIsClosed)
{
    MarchingModel model(0, 0);
    fillBall(model, 6.5, 8, false);
    BMMesh mesh(0.1);
    model.makeMesh(0.5, true, &mesh);
    ASSERT_GT(mesh.size(), 0);
    const double expected = 4.0 / 3.0 * M_PI * 216.0;
    EXPECT_NEAR(meshtest::volume(mesh), expected, 0.05 * expected);
    const meshtest::EdgeReport report = meshtest::edges(mesh, 1e-6);
    EXPECT_EQ(report.badUndirected, 0);
    EXPECT_EQ(report.badDirected, 0);
}

TEST(MarchingModel, MissingNodesGiveNoDuplicateTriangles)
{
    MarchingModel model(0, 0);
    fillBall(model, 4.0, 6, true);
    BMMesh mesh(0.1);
    model.makeMesh(0.5, true, &mesh);
    ASSERT_GT(mesh.size(), 0);
    std::set<std::set<meshtest::Key>> seen;
    int duplicates = 0;
    for (int32_t i = 0; i < mesh.size(); ++i) {
        BMTriangle t;
        mesh.getTriangle(i, t);
        double c[3][3];
        t.getPoints(c[0], c[1], c[2]);
        std::set<meshtest::Key> corners{meshtest::weld(c[0], 1e-6), meshtest::weld(c[1], 1e-6),
                                        meshtest::weld(c[2], 1e-6)};
        if (corners.size() == 3 && !seen.insert(corners).second) {
            ++duplicates;
        }
    }
    EXPECT_EQ(duplicates, 0);
}

TEST(MarchingModel, LineOfBlocksDisappearsBeforeDuplication)
{
    for (int32_t duplications : {0, 1}) {
        MarchingModel model(0, duplications);
        for (int32_t i = 0; i < 6; ++i) {
            model.addBlock(i, 0, 0, i, 0, 0, 10.0);
        }
        BMMesh mesh(0.1);
        model.makeMesh(5.0, true, &mesh);
        EXPECT_EQ(mesh.size() > 0, duplications == 0) << duplications << " duplications";
    }
}

TEST(MarchingModel, SmallDomainsAreRemoved)
{
    MarchingModel model(2, 0);
    for (int32_t i = 0; i < 3; ++i) {
        for (int32_t j = 0; j < 3; ++j) {
            for (int32_t k = 0; k < 3; ++k) {
                model.addBlock(i, j, k, i, j, k, 10.0);
            }
        }
    }
    model.addBlock(20, 20, 20, 20, 20, 20, 10.0);
    BMMesh mesh(0.1);
    model.makeMesh(5.0, true, &mesh);
    ASSERT_GT(mesh.size(), 0);
    for (int32_t i = 0; i < mesh.size(); ++i) {
        BMTriangle t;
        mesh.getTriangle(i, t);
        double c[3][3];
        t.getPoints(c[0], c[1], c[2]);
        for (auto& p : c) {
            EXPECT_LT(p[0], 10.0) << "nothing of the single far block";
        }
    }
}

TEST(MarchingModel, UnderKeepsTheLowValues)
{
    // Low values inside a ball: meshing under the cut-off encloses them.
    MarchingModel model(0, 0);
    for (int32_t a = -6; a < 6; ++a) {
        for (int32_t b = -6; b < 6; ++b) {
            for (int32_t c = -6; c < 6; ++c) {
                const double x = a + 0.5, y = b + 0.5, z = c + 0.5;
                model.addBlock(a, b, c, x, y, z, std::sqrt(x * x + y * y + z * z));
            }
        }
    }
    BMMesh mesh(0.1);
    model.makeMesh(4.0, false, &mesh);
    const double expected = 4.0 / 3.0 * M_PI * 64.0;
    EXPECT_NEAR(meshtest::volume(mesh), expected, 0.05 * expected);
}

} // namespace
