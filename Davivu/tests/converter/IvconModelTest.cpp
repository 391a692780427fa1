#include "IvconProbe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(IvconModel, ResetGivesTheDefaults)
{
    IvconProbe ivcon;
    EXPECT_EQ(ivcon.vertex_rgb[0][3][0], 0.0);  // a new object's slot 3 reads 0
    ivcon.data_init();
    EXPECT_EQ(ivcon.face_flags.peek(9999999), 6);
    EXPECT_EQ(ivcon.face_flags[0], 6);
    EXPECT_EQ(ivcon.face_smooth[0], 1);
    EXPECT_EQ(ivcon.line_index[99999], -1);
    EXPECT_EQ(ivcon.vertex_rgb[2][2][0], 0.11400000005960464);
    EXPECT_EQ(ivcon.vertex_rgb[0][0][12345], 0.29899999499320984);
    EXPECT_EQ(ivcon.vertex_rgb[1][1][7], 0.5870000123977661);
    EXPECT_EQ(ivcon.color_rgb[0][999], 0.29899999499320984);
    EXPECT_STREQ(ivcon.material_name[5], "Material_0000");
    EXPECT_STREQ(ivcon.texture_name[99], "Texture_0000");
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(ivcon.transform_matrix[i][j], i == j ? 1.0 : 0.0);
}

TEST(IvconModel, ResetHoldsNoPerFaceDefaultsInMemory)
{
    IvconProbe ivcon;
    ivcon.clear();
    EXPECT_EQ(ivcon.face_flags.capacity(), 0u);
    EXPECT_EQ(ivcon.face_smooth.capacity(), 0u);
    EXPECT_EQ(ivcon.line_index.capacity(), 0u);
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(ivcon.vertex_rgb[c][k].capacity(), 0u);

    // Values written since a reset give way to the defaults at the next one.
    ivcon.face_flags[3] = 9;
    ivcon.face_smooth[3] = 9;
    ivcon.vertex_rgb[0][1][3] = 1.0;
    ivcon.line_index[3] = 4;
    ivcon.clear();
    EXPECT_EQ(ivcon.face_flags[3], 6);
    EXPECT_EQ(ivcon.face_smooth[3], 1);
    EXPECT_EQ(ivcon.vertex_rgb[0][1][3], 0.29899999499320984);
    EXPECT_EQ(ivcon.line_index[3], -1);
}

TEST(IvconModel, CheckClampsCountsWithWarnings)
{
    IvconProbe ivcon;
    ivcon.clear();
    ivcon.color_num = 1001;
    ivcon.line_num = 100001;
    ivcon.face_num = 2;
    ivcon.face_order[0] = 12;
    ivcon.face_order[1] = 3;
    ivcon.material_num = 2;
    ivcon.material_name[1][0] = '\0';
    StdoutCapture out;
    ivcon.data_check();
    const std::string text = out.text();

    EXPECT_EQ(ivcon.color_num, 1000);
    EXPECT_EQ(ivcon.line_num, 100000);
    EXPECT_EQ(ivcon.face_order[0], 10);
    EXPECT_EQ(ivcon.face_order[1], 3);
    EXPECT_STREQ(ivcon.material_name[1], "Material_0000");
    EXPECT_NE(text.find("\nDATA_CHECK - Warning!\n  The input data requires 1001 colors.\n"
                        "  There was only room for 1000\n\n"
                        "  To correct this problem, you can change the internal\n"
                        "  value of COLOR_MAX, recompile, and rerun the program.\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("  The input data requires 100001 line items.\n  There was only room for 100000.\n"),
              std::string::npos);
    EXPECT_NE(text.find("  value of LINES_MAX, recompile, and rerun the program.\n"), std::string::npos);
    EXPECT_NE(text.find("\nDATA_CHECK - Warning!\n  Corrected 1 faces using more than 10 vertices per face.\n"),
              std::string::npos);
    EXPECT_TRUE(text.ends_with("\nDATA_CHECK - Data checked.\n"));
}

TEST(IvconModel, ReportPrintsTwelveCountersWithTheirLabels)
{
    IvconProbe ivcon;
    ivcon.clear();
    ivcon.bad_num = 1;
    ivcon.text_num = 2;
    ivcon.bytes_num = 3;
    ivcon.color_num = 4;
    ivcon.dup_num = 6;
    ivcon.face_num = 7;
    ivcon.face_order_max = 9;
    ivcon.line_num = 10;
    ivcon.cor3_num = 11;
    ivcon.object_num = 12;
    StdoutCapture out;
    ivcon.data_report();
    EXPECT_EQ(out.text(),
              "\nDATA_REPORT - The input file contains:\n\n"
              "  Bad data items             1\n"
              "  Text lines                 2\n"
              "  Text bytes (binary data)   3\n"
              "  Colors                     4\n"
              "  Comments                   0\n"
              "  Duplicate points           6\n"
              "  Faces                      7\n"
              "  Groups                     0\n"
              "  Vertices per face, maximum 9\n"
              "  Line items                 10\n"
              "  Points                     11\n"
              "  Objects                    12\n");
}

TEST(IvconFaces, AddFaceMergesExactlyRepeatedCorners)
{
    IvconProbe ivcon;
    ivcon.clear();
    const double a[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const double b[9] = {1, 0, 0, 0, 1, 0, 1, 1, 0};
    ivcon.addFace(a);
    ivcon.addFace(b);
    EXPECT_EQ(ivcon.cor3_num, 4);
    EXPECT_EQ(ivcon.dup_num, 2);
    EXPECT_EQ(ivcon.size(), 2);
    EXPECT_EQ(ivcon.face[0][1], ivcon.face[1][0]);
    EXPECT_EQ(ivcon.face[1][1], ivcon.face[2][0]);
    EXPECT_EQ(ivcon.vertex_normal[2][1][1], 1.0);
    EXPECT_EQ(ivcon.bytes_num, 2 * 3 * 12);

    double out[9] = {};
    ivcon.getFace(out, 1);
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(out[k], b[k]);
}

TEST(IvconFaces, AddFaceStopsMergingAtOneThousandPoints)
{
    IvconProbe ivcon;
    ivcon.clear();
    for (int i = 0; ivcon.cor3_num < 1000; ++i) {
        const double t[9] = {double(i), 0, 0, double(i), 1, 0, double(i), 0, 1};
        ivcon.addFace(t);
    }
    ASSERT_EQ(ivcon.cor3_num, 1002);  // 334 triangles
    const int dup = ivcon.dup_num;
    const double again[9] = {0, 0, 0, 0, 1, 0, 0, 0, 1};
    ivcon.addFace(again);
    EXPECT_EQ(ivcon.cor3_num, 1005);
    EXPECT_EQ(ivcon.dup_num, dup);
}

TEST(IvconFaces, GetFaceWritesOnlyTrianglesThatExist)
{
    IvconProbe ivcon;
    ivcon.clear();
    for (int j = 0; j < 4; ++j)
        ivcon.point(j, j * j, 1);
    ivcon.polygon({0, 1, 2, 3});
    double out[9];
    std::fill(out, out + 9, -7.0);
    ivcon.getFace(out, 0);
    ivcon.getFace(out, 1);
    ivcon.getFace(out, -1);
    for (double v : out)
        EXPECT_EQ(v, -7.0);
    EXPECT_EQ(ivcon.size(), 1);
}

TEST(IvconFaces, UpdateAllDropsADegenerateTriangle)
{
    IvconProbe ivcon;
    ivcon.clear();
    const double good[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const double bad[9] = {5, 5, 5, 5, 5, 5, 6, 5, 5};
    ivcon.addFace(good);
    ivcon.addFace(bad);
    ivcon.addFace(good);
    EXPECT_EQ(ivcon.getFace_Num(), 3);
    {
        StdoutCapture out;
        ivcon.update_all();
    }
    EXPECT_EQ(ivcon.getFace_Num(), 2);
    double out[9];
    ivcon.getFace(out, 1);
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(out[k], good[k]);
}

TEST(IvconFaces, CopiesAreIndependentAndMovesEmptyTheLists)
{
    Ivcon source;
    source.clear();
    const double t[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    source.addFace(t);
    Ivcon copy(source);
    source.clear();
    double out[9] = {};
    copy.getFace(out, 0);
    EXPECT_EQ(out[3], 1.0);
    EXPECT_EQ(source.size(), 0);

    Ivcon moved(std::move(copy));
    EXPECT_EQ(moved.size(), 1);
    EXPECT_EQ(copy.size(), 1);  // NOLINT: counts stay, lists are gone
    double untouched[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    copy.getFace(untouched, 0);  // NOLINT
    EXPECT_EQ(untouched[3], -1.0);
}

TEST(IvconFaces, UpdateAllCreatesTheDefaultMaterialAndRepairsIndices)
{
    IvconProbe ivcon;
    ivcon.clear();
    ivcon.point(0, 0, 0);
    ivcon.point(1, 0, 0);
    ivcon.point(0, 1, 0);
    ivcon.polygon({0, 1, 2});
    ivcon.face_material[0] = -3;
    ivcon.vertex_material[1][0] = 4;
    ivcon.cor3_material[2] = 8;
    ivcon.line_num = 2;
    ivcon.line_index[0] = 0;
    ivcon.line_material[0] = 5;
    ivcon.line_material[1] = 0;
    {
        StdoutCapture out;
        ivcon.update_all();
    }
    EXPECT_EQ(ivcon.material_num, 1);
    EXPECT_EQ(ivcon.material_rgba[0][0], 0.699999988079071);
    EXPECT_EQ(ivcon.material_rgba[3][0], 1.0);
    EXPECT_EQ(ivcon.face_material[0], 0);
    EXPECT_EQ(ivcon.vertex_material[1][0], 0);
    EXPECT_EQ(ivcon.cor3_material[2], 0);
    EXPECT_EQ(ivcon.line_material[0], 0);
    EXPECT_EQ(ivcon.line_material[1], -1);  // line_index 1 is -1
}

} // namespace
