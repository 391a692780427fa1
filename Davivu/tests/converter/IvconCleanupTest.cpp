#include "IvconProbe.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr double kSingleRoot = 0.5773502795520422;
constexpr double kDoubleRoot = 0.5773502691896258;

class IvconCleanup : public ::testing::Test {
protected:
    void SetUp() override { ivcon.clear(); }
    IvconProbe ivcon;
    StdoutCapture out;
};

TEST_F(IvconCleanup, CoincidentCornersLoseAllSlotsAndTheFace)
{
    ivcon.point(1, 1, 1);
    ivcon.point(1, 1, 1);
    ivcon.point(1, 1, 1);
    ivcon.polygon({0, 1, 2});
    ivcon.edge_null_delete();
    EXPECT_EQ(ivcon.face_order[0], 0);
    ivcon.face_null_delete();
    EXPECT_EQ(ivcon.face_num, 0);
    const std::string text = out.text();
    EXPECT_NE(text.find("\nEDGE_NULL_DELETE:\n  There are a total of 3 edges.\n"
                        "  Of these, 3 were of zero length,\n  and were deleted.\n"),
              std::string::npos);
    EXPECT_NE(text.find("\nFACE_NULL_DELETE\n  There are a total of 1 faces.\n"
                        "  Of these, 0 passed the order test.\n"),
              std::string::npos);
}

TEST_F(IvconCleanup, RepeatedIndexDropsOneSlot)
{
    for (int j = 0; j < 8; ++j)
        ivcon.point(j, j % 2, 0);
    ivcon.polygon({5, 5, 7});
    ivcon.edge_null_delete();
    EXPECT_EQ(ivcon.face_order[0], 2);
    EXPECT_EQ(ivcon.face[0][0], 5);
    EXPECT_EQ(ivcon.face[1][0], 7);
}

TEST_F(IvconCleanup, QuadrilateralKeepsItsOtherVertexRecords)
{
    ivcon.point(0, 0, 0);
    ivcon.point(1, 0, 0);
    ivcon.point(1, 0, 0);
    ivcon.point(0, 1, 0);
    ivcon.polygon({0, 1, 2, 3});
    for (int k = 0; k < 4; ++k) {
        ivcon.vertex_material[k][0] = 10 + k;
        ivcon.vertex_normal[0][k][0] = k;
        ivcon.vertex_rgb[1][k][0] = 0.1 * k;
    }
    ivcon.edge_null_delete();
    ASSERT_EQ(ivcon.face_order[0], 3);
    const int kept[3] = {0, 2, 3};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(ivcon.face[k][0], kept[k]);
        EXPECT_EQ(ivcon.vertex_material[k][0], 10 + kept[k]);
        EXPECT_EQ(ivcon.vertex_normal[0][k][0], kept[k]);
        EXPECT_DOUBLE_EQ(ivcon.vertex_rgb[1][k][0], 0.1 * kept[k]);
    }
    EXPECT_NE(out.text().find("  Of these, 1 were of zero length,\n"), std::string::npos);
}

TEST_F(IvconCleanup, NothingDeletedStillPrintsTheCount)
{
    ivcon.point(0, 0, 0);
    ivcon.point(1, 0, 0);
    ivcon.point(0, 1, 0);
    ivcon.polygon({0, 1, 2});
    ivcon.edge_null_delete();
    EXPECT_NE(out.text().find("  Of these, 0 were of zero length,\n"), std::string::npos);
}

TEST_F(IvconCleanup, AreasSumTheStripTriangles)
{
    ivcon.point(0, 0, 0);
    ivcon.point(1, 0, 0);
    ivcon.point(1, 1, 0);
    ivcon.point(0, 1, 0);
    ivcon.polygon({0, 1, 2, 3});
    // A convex pentagon: strip 0-1-2, 1-2-3, 2-3-4 differs from its true area.
    ivcon.point(0, 0, 1);
    ivcon.point(2, 0, 1);
    ivcon.point(3, 1, 1);
    ivcon.point(1, 3, 1);
    ivcon.point(-1, 1, 1);
    ivcon.polygon({4, 5, 6, 7, 8});
    ivcon.face_area_set();
    EXPECT_DOUBLE_EQ(ivcon.face_area[0], 1.0);
    EXPECT_DOUBLE_EQ(ivcon.face_area[1], 1.0 + 2.0 + 4.0);  // true area 8
    EXPECT_NE(out.text().find("\nFACE_AREA_SET:\n  Minimum face area is 1\n  Maximum face area is 7\n"),
              std::string::npos);
}

TEST_F(IvconCleanup, NullFacesMoveWholeRecordsDown)
{
    for (int j = 0; j < 4; ++j)
        ivcon.point(j, j * j, 0);
    ivcon.polygon({0, 1, 2});
    ivcon.polygon({0, 1});
    ivcon.polygon({0, 1, 2, 3});
    ivcon.face_normal[2][2] = -1.0;
    ivcon.face_material[2] = 3;
    ivcon.face_flags[2] = 11;
    ivcon.face_null_delete();
    EXPECT_EQ(ivcon.face_num, 2);
    EXPECT_EQ(ivcon.face_order[1], 4);
    EXPECT_EQ(ivcon.face[3][1], 3);
    EXPECT_EQ(ivcon.face_normal[2][1], -1.0);
    EXPECT_EQ(ivcon.face_material[1], 3);
    EXPECT_EQ(ivcon.face_flags[1], 11);
    EXPECT_NE(out.text().find("  There are a total of 3 faces.\n  Of these, 2 passed the order test.\n"),
              std::string::npos);
}

TEST_F(IvconCleanup, NormalsOfACounterclockwiseTriangleAndTheirReversal)
{
    ivcon.point(0, 0, 0);
    ivcon.point(1, 0, 0);
    ivcon.point(0, 1, 0);
    ivcon.point(5, 5, 5);  // used by no face
    ivcon.polygon({0, 1, 2});
    ivcon.vertex_normal_set();
    ivcon.cor3_normal_set();
    ivcon.face_normal_ave();
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(ivcon.vertex_normal[2][k][0], 1.0);
        EXPECT_EQ(ivcon.vertex_normal[0][k][0], 0.0);
        EXPECT_EQ(ivcon.cor3_normal[2][k], 1.0);
    }
    EXPECT_EQ(ivcon.face_normal[2][0], 1.0);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(ivcon.cor3_normal[c][3], kDoubleRoot);
    const std::string text = out.text();
    EXPECT_NE(text.find("\nVERTEX_NORMAL_SET: Recomputed 3 face vertex normals.\n"), std::string::npos);
    EXPECT_NE(text.find("\nFACE_NORMAL_AVE: Recomputed 1 face normals\n  by averaging face vertex normals.\n"),
              std::string::npos);

    StdoutCapture again;
    ivcon.face_reverse_order();
    EXPECT_EQ(ivcon.face[0][0], 2);
    EXPECT_EQ(ivcon.face[2][0], 0);
    EXPECT_EQ(ivcon.cor3_normal[2][0], -1.0);
    EXPECT_EQ(ivcon.face_normal[2][0], -1.0);
    EXPECT_EQ(ivcon.vertex_normal[2][0][0], 1.0);
    EXPECT_NE(again.text().find("\nFACE_REVERSE_ORDER\n  Each list of nodes defining a face\n"),
              std::string::npos);
}

TEST_F(IvconCleanup, DegenerateNormalsFallBackToOneOverRootThree)
{
    ivcon.point(0, 0, 0);
    ivcon.point(1, 1, 1);
    ivcon.point(2, 2, 2);
    ivcon.polygon({0, 1, 2});  // collinear
    ivcon.point(0, 0, 0);
    ivcon.polygon({0, 1, 2, 3});
    const double given[4][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    for (int k = 0; k < 4; ++k)
        for (int c = 0; c < 3; ++c)
            ivcon.vertex_normal[c][k][1] = given[k][c];
    ivcon.vertex_normal_set();
    ivcon.face_normal_ave();
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(ivcon.vertex_normal[c][0][0], kSingleRoot);
        EXPECT_EQ(ivcon.face_normal[c][1], kDoubleRoot);
        EXPECT_EQ(ivcon.vertex_normal[c][0][1], given[0][c]);  // given normals survive
    }
}

TEST_F(IvconCleanup, EdgeCountAndFaceToLine)
{
    for (int j = 0; j < 4; ++j)
        ivcon.point(j, j * j, 0);
    ivcon.polygon({0, 1, 2});
    ivcon.polygon({2, 1, 3});
    EXPECT_EQ(ivcon.edge_count(), 5);

    ivcon.face_to_line();
    const int pruned[9] = {0, 1, -1, 1, 2, -1, 1, 3, -1};
    ASSERT_EQ(ivcon.line_num, 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(ivcon.line_index[i], pruned[i]) << i;

    ivcon.line_num = 0;
    ivcon.line_prune = 0;
    ivcon.face_to_line();
    const int whole[10] = {0, 1, 2, 0, -1, 2, 1, 3, 2, -1};
    ASSERT_EQ(ivcon.line_num, 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(ivcon.line_index[i], whole[i]) << i;
    EXPECT_EQ(ivcon.line_material[4], -1);
}

TEST_F(IvconCleanup, LastUseGivesThePointItsMaterial)
{
    for (int j = 0; j < 6; ++j)
        ivcon.point(j, j * j, j);
    ivcon.polygon({0, 4, 1});
    ivcon.polygon({1, 2, 3});
    ivcon.polygon({1, 2, 3});
    ivcon.polygon({4, 2, 5});
    ivcon.vertex_material[1][0] = 2;
    ivcon.vertex_material[0][3] = 7;
    ivcon.vertex_to_node_material();
    EXPECT_EQ(ivcon.cor3_material[4], 7);
}

TEST_F(IvconCleanup, RangeOfAnEmptyModelReadsNothingOutside)
{
    ivcon.cor3_range();
    ivcon.face_area_set();
    EXPECT_EQ(ivcon.cor3[0].size(), 0u);
    EXPECT_NE(out.text().find("\nCOR3_RANGE - Data range:\n\n   Minimum   Average   Maximum  Range\n\nX  "),
              std::string::npos);
}

TEST_F(IvconCleanup, RangeLinesHaveTenWideFields)
{
    ivcon.point(0, -1, 2);
    ivcon.point(2, 1, 2);
    ivcon.cor3_range();
    const std::string text = out.text();
    EXPECT_NE(text.find("X           0           1           2           2\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Y          -1           0           1           2\n"), std::string::npos);
}

} // namespace
