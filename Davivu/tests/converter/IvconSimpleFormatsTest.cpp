// TRI, BYU and DXF face files.
#include "IvconProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

class IvconTri : public ConverterFiles {
protected:
    void SetUp() override
    {
        ConverterFiles::SetUp();
        ivcon.clear();
    }
    IvconProbe ivcon;
};

TEST_F(IvconTri, TextReadMergesEqualPointsAndAppends)
{
    ivcon.point(5, 5, 5);
    ivcon.polygon({0, 0, 0});
    const std::string file = write("a.tri", "2\n"
                                            "0 0 0 0 0 1\n1 0 0 0 0 1\n0 1 0 0 0 1\n"
                                            "1 0 0 1 0 0\n1 1 0 1 0 0\n0 1 0 1 0 0\r\n");
    StdoutCapture out;
    ASSERT_EQ(ivcon.readWith(&IvconProbe::tria_read, file), 0);
    EXPECT_EQ(ivcon.face_num, 3);
    EXPECT_EQ(ivcon.cor3_num, 5);
    EXPECT_EQ(ivcon.dup_num, 2);
    EXPECT_EQ(ivcon.text_num, 7);
    EXPECT_EQ(ivcon.face_order[1], 3);
    EXPECT_EQ(ivcon.face[0][2], ivcon.face[1][1]);  // (1, 0, 0) found again
    EXPECT_EQ(ivcon.vertex_normal[0][1][2], 1.0);
    EXPECT_EQ(ivcon.vertex_normal[2][0][1], 1.0);
}

TEST_F(IvconTri, BadCountsFail)
{
    struct Case {
        const char* text;
        int faces;
    };
    for (const Case& c : {Case{"", 0}, Case{"many\n0 0 0 0 0 1\n", 0}, Case{"-2\n", 0},
                          Case{"1000000000\n0 0 0 0 0 1\n1 0 0 0 0 1\n0 1 0 0 0 1\n", 1},
                          Case{"1\n0 0 0 0 0 1\n1 0 0\n0 1 0 0 0 1\n", 0}}) {
        ivcon.clear();
        StdoutCapture out;
        EXPECT_EQ(ivcon.readWith(&IvconProbe::tria_read, write("bad.tri", c.text)), 1) << c.text;
        EXPECT_NE(out.text().find("TRIA_READ - Fatal error!"), std::string::npos) << c.text;
        EXPECT_EQ(ivcon.face_num, c.faces) << c.text;
    }
}

TEST_F(IvconTri, QuadrilateralIsWrittenAsTwoTriangles)
{
    for (int j = 0; j < 4; ++j)
        ivcon.point(j, j * j, 0);
    ivcon.polygon({0, 1, 2, 3});
    for (int j = 0; j < 4; ++j)
        ivcon.cor3_normal[2][j] = 1.0;
    StdoutCapture out;
    ASSERT_EQ(ivcon.writeWith(&IvconProbe::tria_write, path("q.tri")), 0);
    EXPECT_EQ(out.text(), "\nTRIA_WRITE - Wrote 7 text lines.\n");
    EXPECT_EQ(read(path("q.tri")), "2\n"
                                   "0.000000 0.000000 0.000000 0.000000 0.000000 1.000000\n"
                                   "1.000000 1.000000 0.000000 0.000000 0.000000 1.000000\n"
                                   "2.000000 4.000000 0.000000 0.000000 0.000000 1.000000\n"
                                   "0.000000 0.000000 0.000000 0.000000 0.000000 1.000000\n"
                                   "2.000000 4.000000 0.000000 0.000000 0.000000 1.000000\n"
                                   "3.000000 9.000000 0.000000 0.000000 0.000000 1.000000\n");
}

TEST_F(IvconTri, BinaryFileSizeAndRoundTrip)
{
    for (bool swap : {false, true}) {
        ivcon.clear();
        ivcon.byte_swap = swap;
        addCube(ivcon);
        ivcon.update_all();
        ivcon.polygon({0, 1, 2, 3});  // a fan of two more triangles
        StdoutCapture out;
        ASSERT_EQ(ivcon.writeWith(&IvconProbe::trib_write, path("c.trib"), "wb"), 0);
        const std::size_t size = read(path("c.trib")).size();
        EXPECT_EQ(size, 4u + 144u * 14u);
        EXPECT_NE(out.text().find("TRIB_WRITE - Wrote " + std::to_string(size) + " bytes."), std::string::npos);

        IvconProbe back;
        back.clear();
        back.byte_swap = swap;
        ASSERT_EQ(back.readWith(&IvconProbe::trib_read, path("c.trib"), "rb"), 0);
        EXPECT_EQ(back.face_num, 14);
        EXPECT_EQ(back.cor3_num, 8);
        for (int i = 0; i < 12; ++i)
            for (int k = 0; k < 3; ++k)
                for (int c = 0; c < 3; ++c) {
                    EXPECT_EQ(back.cor3[c][back.face[k][i]], ivcon.cor3[c][ivcon.face[k][i]]);
                    EXPECT_EQ(back.vertex_normal[c][k][i], ivcon.cor3_normal[c][ivcon.face[k][i]]);
                }
    }
}

TEST_F(IvconTri, BinaryCountBeyondTheFileFails)
{
    std::string bytes("\x05\x00\x00\x00", 4);
    bytes += std::string(144, '\0');
    StdoutCapture out;
    EXPECT_EQ(ivcon.readWith(&IvconProbe::trib_read, write("short.trib", bytes), "rb"), 1);
    EXPECT_NE(out.text().find("TRIB_READ - Fatal error!"), std::string::npos);
    EXPECT_EQ(ivcon.face_num, 0);
    const std::string negative("\xff\xff\xff\xff", 4);
    EXPECT_EQ(ivcon.readWith(&IvconProbe::trib_read, write("neg.trib", negative), "rb"), 1);
}

} // namespace

namespace {

class IvconByuDxf : public ConverterFiles {
protected:
    void SetUp() override
    {
        ConverterFiles::SetUp();
        ivcon.clear();
    }
    IvconProbe ivcon;
};

TEST_F(IvconByuDxf, ByuWritesOneTriangle)
{
    ivcon.point(0, 0, 0);
    ivcon.point(1, 0, 0);
    ivcon.point(0, 1, 0);
    ivcon.polygon({0, 1, 2});
    StdoutCapture out;
    ASSERT_EQ(ivcon.writeWith(&IvconProbe::byu_write, path("t.byu")), 0);
    EXPECT_EQ(read(path("t.byu")), "1 3 1 3\n1 1\n0.000000 0.000000 0.000000\n1.000000 0.000000 0.000000\n"
                                   "0.000000 1.000000 0.000000\n1 2 -3 \n");
    EXPECT_EQ(out.text(), "\nBYU_WRITE - Wrote 6 text lines.\n");
}

TEST_F(IvconByuDxf, ByuReadShiftsByThePointsHeldAndReadsEveryPart)
{
    for (int j = 0; j < 4; ++j)
        ivcon.point(9, 9, j);
    const std::string file = write("two.byu", "2 4 2 7\r\n1 1\n0 0 0\n1 0 0\n0 1 0\n1 1 1\n1 2 -3\n2\t4 3 -1\n");
    StdoutCapture out;
    ASSERT_EQ(ivcon.readWith(&IvconProbe::byu_read, file), 0);
    EXPECT_EQ(ivcon.cor3_num, 8);
    EXPECT_EQ(ivcon.face_num, 2);
    EXPECT_EQ(ivcon.face[0][0], 4);
    EXPECT_EQ(ivcon.face[2][0], 6);
    EXPECT_EQ(ivcon.face_order[1], 4);
    EXPECT_EQ(ivcon.face[3][1], 4);
    EXPECT_EQ(ivcon.cor3[2][7], 1.0);
    EXPECT_EQ(out.text(), "\nBYU_READ - Read 8 text lines.\n");
}

TEST_F(IvconByuDxf, ByuPolygonWithoutItsEndFailsAndKeepsTheCounts)
{
    for (const char* polygons : {"1 2 3\n", "1 2\n-3\n", "1 2 -9\n", "0 1 -2\n"}) {
        ivcon.clear();
        StdoutCapture out;
        const std::string text = std::string("1 3 1 3\n1 1\n0 0 0\n1 0 0\n0 1 0\n") + polygons;
        EXPECT_EQ(ivcon.readWith(&IvconProbe::byu_read, write("bad.byu", text)), 1) << polygons;
        EXPECT_NE(out.text().find("BYU_READ - Fatal error!"), std::string::npos);
        EXPECT_EQ(ivcon.cor3_num, 0);
        EXPECT_EQ(ivcon.face_num, 0);
    }
}

TEST_F(IvconByuDxf, DxfTriangleIsFiftyEightLinesAndRepeatsItsLastCorner)
{
    ivcon.point(1, 2, 3);
    ivcon.point(4, 5, 6);
    ivcon.point(7, 8, 9);
    ivcon.polygon({0, 1, 2});
    StdoutCapture out;
    ASSERT_EQ(ivcon.writeWith(&IvconProbe::dxf_write, path("t.dxf")), 0);
    EXPECT_EQ(out.text(), "\nDXF_WRITE - Wrote 58 text lines.\n");
    const auto l = lines(path("t.dxf"));
    ASSERT_EQ(l.size(), 58u);
    EXPECT_EQ(l[26], "  0");
    EXPECT_EQ(l[27], "3DFACE");
    EXPECT_EQ(l[29], "Cube");
    const char* codes[] = {"10", "20", "30", "11", "21", "31", "12", "22", "32", "13", "23", "33"};
    const char* values[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "7", "8", "9"};
    for (int n = 0; n < 12; ++n) {
        EXPECT_EQ(l[30 + 2 * n], codes[n]);
        EXPECT_EQ(l[31 + 2 * n], std::string(values[n]) + ".0000000000");
    }
    EXPECT_EQ(l[57], "EOF");

    IvconProbe back;
    back.clear();
    ASSERT_EQ(back.readWith(&IvconProbe::dxf_read, path("t.dxf")), 0);
    EXPECT_EQ(back.face_num, 1);
    EXPECT_EQ(back.face_order[0], 4);
    EXPECT_EQ(back.face[3][0], back.face[2][0]);
    EXPECT_EQ(back.cor3_num, 3);
    EXPECT_EQ(back.cor3[1][back.face[1][0]], 5.0);
}

TEST_F(IvconByuDxf, DxfLinesReadAsPolylinesAndWriteAsSegments)
{
    const std::string file = write("l.dxf", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n"
                                            " 11\n1\n 21\n0\n 31\n0\n  0\nLINE\n 10\n1\n 20\n0\n 30\n0\n 11\n1\n"
                                            " 21\n1\n 31\n0\n  0\nENDSEC\n  0\nEOF\n");
    ASSERT_EQ(ivcon.readWith(&IvconProbe::dxf_read, file), 0);
    EXPECT_EQ(ivcon.cor3_num, 3);
    EXPECT_EQ(ivcon.dup_num, 1);
    ASSERT_EQ(ivcon.line_num, 6);
    const int expected[] = {0, 1, -1, 1, 2, -1};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(ivcon.line_index[i], expected[i]) << i;

    IvconProbe poly;
    poly.clear();
    for (int j = 0; j < 3; ++j)
        poly.point(j, 0, 0);
    for (int v : {0, 1, 2, -1})
        poly.line_index[poly.line_num++] = v;
    StdoutCapture out;
    ASSERT_EQ(poly.writeWith(&IvconProbe::dxf_write, path("p.dxf")), 0);
    EXPECT_EQ(out.text(), "\nDXF_WRITE - Wrote " + std::to_string(26 + 2 * 16 + 4) + " text lines.\n");
    const auto l = lines(path("p.dxf"));
    EXPECT_EQ(l[27], "LINE");
    EXPECT_EQ(l[29], "  0");
    EXPECT_EQ(l[37], "1.0000000000");  // x of the second point of the first segment
    EXPECT_EQ(l[43], "LINE");
}

TEST_F(IvconByuDxf, DxfReadStopsAtACodeLineWithoutAnInteger)
{
    ASSERT_EQ(ivcon.readWith(&IvconProbe::dxf_read, write("x.dxf", "SECTION\n 10\n1\n 20\n2\n 30\n3\n")), 0);
    EXPECT_EQ(ivcon.cor3_num, 0);
    EXPECT_EQ(ivcon.face_num, 0);
}

TEST_F(IvconByuDxf, StreamFormUsesFixedWordsAndSixDecimals)
{
    addCube(ivcon);
    std::stringstream stream;
    StdoutCapture out;
    ivcon.getDxfStream(&stream);
    const std::string message = out.text();
    const std::string text = stream.str();
    EXPECT_NE(text.find("\n999\nBD created by IVCON.\n999\nOriginal data in faceEnv.\n"), std::string::npos);
    EXPECT_NE(text.find("\n10\n"), std::string::npos);
    EXPECT_NE(text.find("\n1.000000\n"), std::string::npos);
    EXPECT_EQ(text.find(".0000000000"), std::string::npos);
    const long long expected = 26 + 12 * (4 + 24) + 4;
    EXPECT_NE(message.find("DXF_WRITE - Wrote " + std::to_string(expected) + " text lines."), std::string::npos)
        << message;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), expected);
}

} // namespace
