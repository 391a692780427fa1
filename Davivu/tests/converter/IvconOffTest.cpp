#include "IvconProbe.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

class IvconOff : public ConverterFiles {
protected:
    void SetUp() override
    {
        ConverterFiles::SetUp();
        ivcon.clear();
    }
    int readText(const std::string& text)
    {
        std::ifstream in(write("in.off", text), std::ios::binary);
        return ivcon.off_read(in);
    }
    IvconProbe ivcon;
    StdoutCapture out;
};

const char* const kSquare = "4 1 4\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n4 0 1 2 3 255 0 0\n";

TEST_F(IvconOff, ReadsWithOrWithoutTheTag)
{
    for (const std::string& text : {std::string(kSquare), "OFF\n" + std::string(kSquare)}) {
        ivcon.clear();
        ASSERT_EQ(readText(text), 0) << text;
        EXPECT_EQ(ivcon.cor3_num, 4);
        EXPECT_EQ(ivcon.face_num, 1);
        EXPECT_EQ(ivcon.face_order[0], 4);  // trailing colour ignored
        EXPECT_EQ(ivcon.face[3][0], 3);
        EXPECT_EQ(ivcon.cor3[1][2], 1.0);
    }
}

TEST_F(IvconOff, SkipsAndCountsCommentsAndBlankLines)
{
    ASSERT_EQ(readText("# head\nOFF 9 9 9\n3 1 0\n0 0 0\n\n# between\n1 0 0\n  \n0 1 0\n3 0 1 2"), 0);
    EXPECT_EQ(ivcon.cor3_num, 3);  // the counts on the tag line are not read
    EXPECT_EQ(ivcon.face_num, 1);  // a last line without line end is read
    EXPECT_EQ(ivcon.face[2][0], 2);
    EXPECT_NE(out.text().find("\nOFF_READ read 10 lines.\n"), std::string::npos);
}

TEST_F(IvconOff, OverwritesWhatTheModelHeld)
{
    for (int j = 0; j < 9; ++j)
        ivcon.point(9, 9, 9);
    ASSERT_EQ(readText(kSquare), 0);
    EXPECT_EQ(ivcon.cor3_num, 4);
    EXPECT_EQ(ivcon.cor3[0][0], 0.0);
}

struct ErrorCase {
    const char* text;
    const char* message;
    int points;  // held after the error
    int faces;
};

class IvconOffErrors : public IvconOff, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(IvconOffErrors, ReportAndKeepOnlyWhatWasRead)
{
    EXPECT_EQ(readText(GetParam().text), 1);
    const std::string text = out.text();
    EXPECT_NE(text.find(std::string("\nOFF_READ - Fatal error!\n") + GetParam().message), std::string::npos)
        << text;
    EXPECT_NE(text.find("  Number of text lines read = "), std::string::npos);
    EXPECT_EQ(ivcon.cor3_num, GetParam().points);
    EXPECT_EQ(ivcon.face_num, GetParam().faces);
}

INSTANTIATE_TEST_SUITE_P(Files, IvconOffErrors, ::testing::Values(
    ErrorCase{"# nothing\n", "  End-of-file before anything was read.\n", 0, 0},
    ErrorCase{"OFF\nOFF\n", "  The 'OFF' tag, if used, must be the first noncomment\n  line in the file.\n", 0, 0},
    ErrorCase{"3 x 1\n", "  Error from S_TO_I4VEC while trying to extract\n  COR3_NUM FACE_NUM EDGE_NUM record.\n", 0, 0},
    ErrorCase{"3 1 0\n0 0 0\n", "  End of file while reading X Y Z coordinate data.\n", 1, 0},
    ErrorCase{"3 1 0\n0 0 0\n1 x 0\n", "  Error from S_TO_R4VEC while trying to extract X Y Z data.\n", 1, 0},
    ErrorCase{"3 2 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n", "  End of file while reading face data.\n", 3, 1},
    ErrorCase{"3 1 0\n0 0 0\n1 0 0\n0 1 0\nx 0 1 2\n", "  Error from S_TO_I4 while extracting face order.\n", 3, 0},
    ErrorCase{"3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1\n", "  Error from S_TO_I4VEC while extracting face indices.\n", 3, 0},
    // Counts and orders from the file that no model could hold.
    ErrorCase{"3 9000000 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n", "  End of file while reading face data.\n", 3, 1},
    ErrorCase{"3 2000000000 0\n", "  The counts line asks for an impossible number of points or faces:\n", 0, 0},
    ErrorCase{"3 -5 0\n", "  The counts line asks for an impossible number of points or faces:\n", 0, 0},
    ErrorCase{"40000000 1 0\n", "  The counts line asks for an impossible number of points or faces:\n", 0, 0},
    ErrorCase{"3 1 0\n0 0 0\n1 0 0\n0 1 0\n2000000000 0 1 2\n", "  Error from S_TO_I4VEC while extracting face indices.\n", 3, 0},
    ErrorCase{"3 1 0\n0 0 0\n1 0 0\n0 1 0\n-3 0 1 2\n", "  Error from S_TO_I4 while extracting face order.\n", 3, 0}));

TEST_F(IvconOff, FaceIndexOutsideThePointsFailsTheLoad)
{
    const std::string file = write("bad.off", "3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2000000000\n");
    Ivcon fresh;
    EXPECT_FALSE(fresh.loadFrom(file));
    EXPECT_NE(out.text().find("  Face 0 uses point index 2000000000, but the points are numbered 0 to 2.\n"),
              std::string::npos);
}

TEST_F(IvconOff, WritesOneTriangleExactly)
{
    ivcon.point(0, 0, 0);
    ivcon.point(1, 0, 0);
    ivcon.point(0, 1, 0);
    ivcon.polygon({0, 1, 2});
    std::strcpy(ivcon.output_file_name, "tri.off");
    ASSERT_EQ(ivcon.writeWith(&IvconProbe::off_write, path("t.off")), 0);
    EXPECT_EQ(read(path("t.off")),
              "OFF\n3  1  3\n"
              "0.000000  0.000000  0.000000  \n1.000000  0.000000  0.000000  \n0.000000  1.000000  0.000000  \n"
              "3  0  1  2  \n");
    const std::string messages = out.text();
    EXPECT_NE(messages.find("\nOFF_WRITE - Wrote 6 text lines to tri.off\n"), std::string::npos) << messages;
}

TEST_F(IvconOff, RoundTripKeepsPointsAndFaces)
{
    Ivcon cube;
    cube.clear();
    addCube(cube, 0.125);
    ASSERT_TRUE(cube.saveTo(path("cube.off")));
    const std::string text = read(path("cube.off"));
    EXPECT_EQ(text.substr(0, 15), "OFF\n8  12  18\n0");
    Ivcon back;
    ASSERT_TRUE(back.loadFrom(path("cube.off")));
    ASSERT_EQ(back.size(), 12);
    for (int i = 0; i < 12; ++i) {
        double a[9], b[9];
        cube.getFace(a, i);
        back.getFace(b, i);
        for (int k = 0; k < 9; ++k)
            EXPECT_EQ(a[k], b[k]);
    }
}

} // namespace
