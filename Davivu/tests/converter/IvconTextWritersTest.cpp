// The output-only text formats.
#include "IvconProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

class IvconTextWriters : public ConverterFiles {
protected:
    void SetUp() override
    {
        ConverterFiles::SetUp();
        ivcon.clear();
    }
    template <class Writer>
    std::string written(Writer writer, const std::string& name, std::string* message = nullptr)
    {
        StdoutCapture out;
        EXPECT_EQ(ivcon.writeWith(writer, path(name)), 0);
        const std::string text = out.text();
        if (message)
            *message = text;
        return read(path(name));
    }
    IvconProbe ivcon;
};

TEST_F(IvconTextWriters, PovOfAnEmptyModelIsThirtySevenLines)
{
    std::string message;
    const std::string text = written(&IvconProbe::pov_write, "e.pov", &message);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 37);
    EXPECT_EQ(message, "\nPOV_WRITE - Wrote 37 text lines.\n");
    const auto l = lines(path("e.pov"));
    EXPECT_EQ(l[3], "#version 3.0");
    EXPECT_EQ(l[35], "mesh {");
    EXPECT_EQ(l[36], "}");
}

TEST_F(IvconTextWriters, PovSplitsFacesAndPicksTexturesByFaceNumber)
{
    for (int j = 0; j < 8; ++j)
        ivcon.point(j, 0, 0);
    ivcon.polygon({4, 5, 6, 7});
    for (int i = 1; i < 8; ++i)
        ivcon.polygon({0, 1, 2});
    std::string message;
    written(&IvconProbe::pov_write, "f.pov", &message);
    const auto l = lines(path("f.pov"));
    // Face 0: two triangles; faces 1 to 7 one each.
    EXPECT_EQ(message, "\nPOV_WRITE - Wrote " + std::to_string(36 + 5 * 9 + 1) + " text lines.\n");
    EXPECT_EQ(l[36], "  smooth_triangle {");
    EXPECT_EQ(l[37], "<4.000000, 0.000000, 0.000000>, <0.000000, 0.000000, 0.000000>,");
    EXPECT_EQ(l[39], "<6.000000, 0.000000, 0.000000>, <0.000000, 0.000000, 0.000000>");
    EXPECT_EQ(l[40], "texture { BlueText } }");
    EXPECT_EQ(l[44], "<7.000000, 0.000000, 0.000000>, <0.000000, 0.000000, 0.000000>");
    EXPECT_EQ(l[45], "texture { BlueText } }");
    const auto textureOf = [&](int face) { return l[36 + 5 * (face + 1) + 4]; };
    EXPECT_EQ(textureOf(1), "texture { RedText } }");
    EXPECT_EQ(textureOf(3), "texture { GreenText } }");
    EXPECT_EQ(textureOf(7), "texture { RedText } }");
    EXPECT_EQ(textureOf(2), "texture { BlueText } }");
}

TEST_F(IvconTextWriters, UcdCountsAndCellLines)
{
    for (int j = 0; j < 5; ++j)
        ivcon.point(j, 1, 2);
    ivcon.polygon({0, 1, 2});
    ivcon.face_material[0] = 2;
    ivcon.polygon({0, 1, 2, 3, 4});
    ivcon.material_num = 3;
    for (int m = 0; m < 3; ++m)
        for (int c = 0; c < 4; ++c)
            ivcon.material_rgba[c][m] = 0.5;
    std::string message;
    written(&IvconProbe::ucd_write, "m.ucd", &message);
    const auto l = lines(path("m.ucd"));
    EXPECT_EQ(l.size(), 15u + 3u + 2u * 5u + 2u);
    EXPECT_EQ(message, "\nUCD_WRITE - Wrote 30 text lines.\n");
    EXPECT_EQ(l[13], "5 2 6 0 0");
    EXPECT_EQ(l[19], "0 2 tri 0 1 2");
    EXPECT_EQ(l[20], "1 0 ??? 0 1 2 3 4");
    EXPECT_EQ(l[22], "material, 0...2");
}

TEST_F(IvconTextWriters, UcdWithoutMaterialsEndsItsMaterialLineInMinusOne)
{
    std::string message;
    written(&IvconProbe::ucd_write, "n.ucd", &message);
    const auto l = lines(path("n.ucd"));
    ASSERT_EQ(l.size(), 15u);
    EXPECT_EQ(message, "\nUCD_WRITE - Wrote 15 text lines.\n");
    EXPECT_EQ(l[5], "#");
    EXPECT_EQ(l[6], "#");
    EXPECT_EQ(l[10], "0 0 6 0 0");
    EXPECT_EQ(l[12], "material, 0...-1");
}

TEST_F(IvconTextWriters, TecplotDeclaresTheFanTriangles)
{
    for (int j = 0; j < 4; ++j)
        ivcon.point(j, 0, 0);
    ivcon.polygon({0, 1, 2, 3});
    ivcon.material_num = 1;
    std::string message;
    written(&IvconProbe::tec_write, "q.tec", &message);
    const auto l = lines(path("q.tec"));
    ASSERT_EQ(l.size(), 3u + 4u + 2u);
    EXPECT_EQ(l[2], "ZONE T=\"TRIANGLES\", N=4, E=2, F=FEPOINT, ET=TRIANGLE");
    EXPECT_EQ(l[7], "1 2 3");
    EXPECT_EQ(l[8], "1 3 4");
    EXPECT_EQ(message, "\nTEC_WRITE - Wrote 9 text lines.\n");
}

TEST_F(IvconTextWriters, TxtRowsOfTenAndBreaksAfterMinusOne)
{
    for (int i = 0; i < 23; ++i)
        ivcon.line_index[ivcon.line_num++] = i;
    std::string message;
    const std::string text = written(&IvconProbe::txt_write, "l.txt", &message);
    EXPECT_NE(text.find("\n 0 1 2 3 4 5 6 7 8 9\n 10 11 12 13 14 15 16 17 18 19\n 20 21 22\n"), std::string::npos);
    EXPECT_NE(text.find("\n  0 nodes.\n"), std::string::npos);
    EXPECT_EQ(text.find("Node coordinate data"), std::string::npos);
    EXPECT_EQ(text.find("Face, Vertices"), std::string::npos);
    EXPECT_NE(message.find("TXT_WRITE - Wrote " + std::to_string(std::count(text.begin(), text.end(), '\n')) +
                           " text lines."),
              std::string::npos);

    ivcon.clear();
    for (int v : {0, 1, -1, 2})
        ivcon.line_index[ivcon.line_num++] = v;
    const std::string broken = written(&IvconProbe::txt_write, "b.txt");
    EXPECT_NE(broken.find("\n 0 1 -1\n 2\n"), std::string::npos);
}

TEST_F(IvconTextWriters, TxtNodeRowsStartWithABlank)
{
    ivcon.point(1, 2, 3);
    ivcon.point(4, 5, 6);
    const std::string text = written(&IvconProbe::txt_write, "n.txt");
    EXPECT_NE(text.find("  Node coordinate data:\n\n 0 1.000000 2.000000 3.000000\n  1 4.000000 5.000000 6.000000\n \n"),
              std::string::npos);
}

TEST_F(IvconTextWriters, VrmlFaceSetRowsEndInMinusOne)
{
    for (int j = 0; j < 4; ++j)
        ivcon.point(j, 0, 0);
    ivcon.polygon({0, 1, 2});
    ivcon.polygon({0, 2, 3});
    ivcon.vertex_material[1][1] = 5;
    ivcon.material_num = 1;
    std::string message;
    const std::string text = written(&IvconProbe::wrl_write, "t.wrl", &message);
    EXPECT_NE(text.find("          coordIndex [\n0 1 2 -1 \n0 2 3 -1 \n          ]\n"), std::string::npos);
    EXPECT_NE(text.find("          colorIndex [\n0 0 0 -1 \n0 5 0 -1 \n          ]\n"), std::string::npos);
    EXPECT_EQ(text.find("IndexedLineSet"), std::string::npos);
    const long long n = std::count(text.begin(), text.end(), '\n');
    EXPECT_EQ(ivcon.text_num, n);
    EXPECT_EQ(message, "\nWRL_WRITE - Wrote " + std::to_string(n) + " text lines.\n");
}

TEST_F(IvconTextWriters, VrmlLineSetOnly)
{
    ivcon.point(0, 0, 0);
    ivcon.point(1, 0, 0);
    for (int v : {0, 1, -1})
        ivcon.line_index[ivcon.line_num++] = v;
    const std::string text = written(&IvconProbe::wrl_write, "l.wrl");
    EXPECT_NE(text.find("geometry IndexedLineSet"), std::string::npos);
    EXPECT_EQ(text.find("IndexedFaceSet"), std::string::npos);
    EXPECT_NE(text.find("          coordIndex [\n0 1 -1 \n          ]\n"), std::string::npos);
}

TEST_F(IvconTextWriters, XglMaterialsAreIdenticalBlocks)
{
    ivcon.point(0, 0, 0);
    ivcon.point(1, 0, 0);
    ivcon.point(0, 1, 0);
    ivcon.polygon({0, 1, 2});
    ivcon.face_material[0] = 2;
    ivcon.material_num = 3;
    ivcon.object_num = 7;
    std::string message;
    const std::string text = written(&IvconProbe::xgl_write, "m.xgl", &message);
    EXPECT_EQ(ivcon.object_num, 1);
    for (int m = 0; m < 3; ++m)
        EXPECT_NE(text.find("    <MAT ID=\"" + std::to_string(m) +
                            "\">\n      <ALPHA> 0.900000 </ALPHA>\n      <AMB> 0.100000, 0.100000, 0.100000 </AMB>\n"),
                  std::string::npos);
    EXPECT_NE(text.find("      <MATREF> 2 </MATREF>\n      <FV1><PREF> 0 </PREF><NREF> 0 </NREF></FV1>\n"),
              std::string::npos);
    EXPECT_NE(text.find("<DIRECTION> 0.000000, 0.000000, 100.000000 </DIRECTION>"), std::string::npos);
    const long long n = std::count(text.begin(), text.end(), '\n');
    EXPECT_EQ(ivcon.text_num, n);
    EXPECT_EQ(message, "\nXGL_WRITE - Wrote " + std::to_string(n) + " text lines.\n");
}

} // namespace
