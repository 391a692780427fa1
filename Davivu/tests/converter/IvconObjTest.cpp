#include "IvconProbe.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class IvconObj : public ConverterFiles {
protected:
    void SetUp() override
    {
        ConverterFiles::SetUp();
        ivcon.clear();
    }
    int readText(const std::string& text) { return ivcon.readWith(&IvconProbe::obj_read, write("in.obj", text)); }
    IvconProbe ivcon;
    StdoutCapture out;
};

TEST_F(IvconObj, VertexLinesTakeThreeNumbersInEitherCase)
{
    ASSERT_EQ(readText("v 1 2 3 4\nV -1.5e1 0 2\n"), 0);
    EXPECT_EQ(ivcon.cor3_num, 2);
    EXPECT_EQ(ivcon.cor3[2][0], 3.0);
    EXPECT_EQ(ivcon.cor3[0][1], -15.0);
    EXPECT_EQ(ivcon.bad_num, 0);
}

struct FaceCase {
    const char* face;
    int order;
    bool normalsSet;
};

class IvconObjFaces : public IvconObj, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(IvconObjFaces, TakeVerticesAndFollowTheSecondSlash)
{
    const std::string text = std::string("v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 1 0 0\nvn 0 0 1\n") + GetParam().face + "\n";
    ASSERT_EQ(readText(text), 0);
    ASSERT_EQ(ivcon.face_num, 1);
    EXPECT_EQ(ivcon.face_order[0], GetParam().order);
    for (int k = 0; k < GetParam().order; ++k) {
        EXPECT_EQ(ivcon.face[k][0], k);
        EXPECT_EQ(ivcon.vertex_normal[2][k][0], GetParam().normalsSet ? 1.0 : 0.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Tokens, IvconObjFaces, ::testing::Values(
    FaceCase{"f 1 2 3", 3, false}, FaceCase{"f 1//2 2//2 3//2", 3, true},
    FaceCase{"F 1/7/2 2/8/2 3/9/2", 3, true}, FaceCase{"f 1/7 2/8 3/9", 3, false},
    FaceCase{"f 1//3 2//3 3//3", 3, false}, FaceCase{"f 1 2 x 3", 2, false}));

TEST_F(IvconObj, NormalsDefinedAfterAFaceDoNotCount)
{
    ASSERT_EQ(readText("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1//1 2//1 3//1\nvn 0 0 1\n"), 0);
    EXPECT_EQ(ivcon.vertex_normal[2][0][0], 0.0);
}

TEST_F(IvconObj, LongFacesKeepTenVertices)
{
    std::string text;
    for (int j = 0; j < 12; ++j)
        text += "v " + std::to_string(j) + " 0 0\n";
    text += "f 1 2 3 4 5 6 7 8 9 10 11 12\n";
    ASSERT_EQ(readText(text), 0);
    EXPECT_EQ(ivcon.face_order[0], 10);
    EXPECT_EQ(ivcon.face[9][0], 9);
}

TEST_F(IvconObj, SkippedKeywordsCommentsAndUnknownWords)
{
    ASSERT_EQ(readText("g group\no obj\ns 1\nusemtl red\nmtllib a.mtl\nvt 0 0\n"
                       "# comment\n$ comment\n\n   \nwhatever 1 2\n"),
              0);
    EXPECT_EQ(ivcon.text_num, 11);
    EXPECT_EQ(ivcon.comment_num, 2);
    EXPECT_EQ(ivcon.bad_num, 1);
    EXPECT_EQ(ivcon.cor3_num, 0);
    EXPECT_EQ(ivcon.face_num, 0);
    EXPECT_EQ(ivcon.group_num, 0);
}

TEST_F(IvconObj, PolylinesEndWithAMarker)
{
    ASSERT_EQ(readText("l 1 2 3\nl 4 5\nl 6/1 7/2\n"), 0);
    const int expected[9] = {0, 1, 2, -1, 3, 4, -1, 5, -1};
    ASSERT_EQ(ivcon.line_num, 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(ivcon.line_index[i], expected[i]) << i;
    EXPECT_EQ(ivcon.line_material[3], -1);
    EXPECT_EQ(ivcon.line_material[0], 0);
}

TEST_F(IvconObj, LongLinesAreReadInPieces)
{
    const std::string text = "v 1 2 3" + std::string(600, ' ') + "\n";
    ASSERT_EQ(readText(text), 0);
    EXPECT_EQ(ivcon.text_num, 3);  // 255, 255 and the rest
    EXPECT_EQ(ivcon.cor3_num, 1);
}

struct BadIndexCase {
    const char* text;
    const char* message;
};

class IvconObjBadIndex : public IvconObj, public ::testing::WithParamInterface<BadIndexCase> {};

TEST_P(IvconObjBadIndex, FailsClearlyWithoutAHugeAllocation)
{
    const std::string file = write("bad.obj", GetParam().text);
    Ivcon fresh;
    EXPECT_FALSE(fresh.loadFrom(file));
    const std::string text = out.text();
    EXPECT_NE(text.find(GetParam().message), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Files, IvconObjBadIndex, ::testing::Values(
    BadIndexCase{"v 0 0 0\nv 1 0 0\nv 0 1 0\nf -1 1 2\n",
                 "\nOBJ_READ - Fatal error!\n  Face on text line 4 uses point number -1; point numbers start at 1.\n"},
    BadIndexCase{"v 0 0 0\nf 0 1 1\n", "  Face on text line 2 uses point number 0;"},
    BadIndexCase{"v 0 0 0\nl 1 -2\n", "  Polyline on text line 2 uses point number -2;"},
    BadIndexCase{"v 0 0 0\nv 1 0 0\nf 1 2 2000000000\n",
                 "\nDATA_READ - Fatal error!\n  Face 0 uses point index 1999999999, but the points are numbered 0 to 1.\n"},
    BadIndexCase{"v 0 0 0\nl 1 7\n", "  Line item 1 uses point index 6, but the points are numbered 0 to 0.\n"}));

TEST_F(IvconObj, WriterEmitsHeaderPointsAndAFinalEmptyLine)
{
    ivcon.point(1, 2, 3);
    std::strcpy(ivcon.output_file_name, "out.obj");
    std::strcpy(ivcon.input_file_name, "in.stl");
    ASSERT_EQ(ivcon.writeWith(&IvconProbe::obj_write, path("o.obj")), 0);
    EXPECT_EQ(read(path("o.obj")),
              "# out.obj created by IVCON.\n# Original data in in.stl.\n\ng IVCON\n\n"
              "v 1.000000 2.000000 3.000000 1.000000\n\n");
    EXPECT_NE(out.text().find("\nOBJ_WRITE - Wrote 7 text lines.\n"), std::string::npos);
}

TEST_F(IvconObj, WriterGivesEveryFaceVertexItsOwnNormal)
{
    for (int j = 0; j < 4; ++j)
        ivcon.point(j, j * j, 0);
    ivcon.polygon({0, 1, 2});
    ivcon.polygon({2, 1, 3});
    ivcon.vertex_normal[2][1][1] = 1.0;
    ivcon.line_num = 6;
    const int items[6] = {0, 1, -1, 2, 3, -1};
    for (int i = 0; i < 6; ++i)
        ivcon.line_index[i] = items[i];
    ASSERT_EQ(ivcon.writeWith(&IvconProbe::obj_write, path("o.obj")), 0);
    const std::string text = read(path("o.obj"));
    EXPECT_NE(text.find("\nvn 0.000000 0.000000 0.000000\nvn 0.000000 0.000000 0.000000\n"
                        "vn 0.000000 0.000000 0.000000\nvn 0.000000 0.000000 0.000000\n"
                        "vn 0.000000 0.000000 1.000000\nvn 0.000000 0.000000 0.000000\n\n"
                        "f 1//1 2//2 3//3\nf 3//4 2//5 4//6\n\nl 1 2\nl 3 4\n\n"),
              std::string::npos)
        << text;
}

TEST_F(IvconObj, WrittenFileReadsBackWithTheSameModel)
{
    Ivcon cube;
    cube.clear();
    addCube(cube, 2.5);
    ASSERT_TRUE(cube.saveTo(path("cube.obj")));
    IvconProbe back;
    ASSERT_TRUE(back.loadFrom(path("cube.obj")));
    EXPECT_EQ(back.cor3_num, 8);
    EXPECT_EQ(back.face_num, 12);
    for (int i = 0; i < 12; ++i) {
        double a[9], b[9];
        cube.getFace(a, i);
        back.getFace(b, i);
        for (int k = 0; k < 9; ++k)
            EXPECT_EQ(a[k], b[k]);
    }
}

} // namespace
