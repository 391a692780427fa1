#include "IvconProbe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

class IvconStl : public ConverterFiles {
protected:
    void SetUp() override
    {
        ConverterFiles::SetUp();
        ivcon.clear();
    }
    IvconProbe ivcon;
    StdoutCapture out;
};

const char* const kOneFacet =
    "solid one\n"
    "  facet normal 0 0 1\n"
    "    outer loop\n"
    "      vertex 0 0 0\n"
    "      vertex 1 0 0\n"
    "      vertex 0 1 0\n"
    "    endloop\n"
    "  endfacet\n"
    "endsolid one\n";

TEST_F(IvconStl, OneFacetGivesAFaceWithItsNormalAtEveryVertex)
{
    ASSERT_EQ(ivcon.readWith(&IvconProbe::stla_read, write("a.stl", kOneFacet)), 0);
    EXPECT_EQ(ivcon.face_num, 1);
    EXPECT_EQ(ivcon.face_order[0], 3);
    EXPECT_EQ(ivcon.cor3_num, 3);
    EXPECT_EQ(ivcon.object_num, 1);
    EXPECT_EQ(ivcon.text_num, 9);
    EXPECT_EQ(ivcon.face_normal[2][0], 1.0);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(ivcon.vertex_normal[2][k][0], 1.0);
    EXPECT_EQ(ivcon.cor3[0][1], 1.0);
}

TEST_F(IvconStl, SharedVerticesMergeWhileTheModelIsSmall)
{
    const std::string text =
        "solid s\n"
        "facet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\nendfacet\n"
        "! a remark\n# another\n$ and another\n\n"
        "facet normal 0 0 1\nouter loop\nvertex -0.0 0 0\nvertex 2 0 0\nvertex 0 2 0.0000000000000001\n"
        "endloop\nendfacet\n"
        "color 1 0.5 0.5 0.5\n"
        "endsolid s\n";
    ASSERT_EQ(ivcon.readWith(&IvconProbe::stla_read, write("a.stl", text)), 0);
    EXPECT_EQ(ivcon.face_num, 2);
    EXPECT_EQ(ivcon.cor3_num, 5);  // -0.0 equals 0.0; a tiny z does not
    EXPECT_EQ(ivcon.dup_num, 1);
    EXPECT_EQ(ivcon.face[0][1], 0);
    EXPECT_EQ(ivcon.comment_num, 0);
    EXPECT_EQ(ivcon.text_num, 21);
}

TEST_F(IvconStl, UnknownFirstWordEndsTheReadWithAnError)
{
    const std::string text = std::string(kOneFacet) + "facte normal 0 0 1\n";
    EXPECT_EQ(ivcon.readWith(&IvconProbe::stla_read, write("a.stl", text)), 1);
    EXPECT_EQ(ivcon.face_num, 1);  // what was read stays
    EXPECT_NE(out.text().find("\nSTLA_READ - Fatal error!\n  Unrecognized first word on line.\n"),
              std::string::npos);
}

TEST_F(IvconStl, FileCutInsideAFacetStops)
{
    const std::string text = "solid s\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\n";
    EXPECT_EQ(ivcon.readWith(&IvconProbe::stla_read, write("a.stl", text)), 0);
    EXPECT_EQ(ivcon.face_num, 1);
    EXPECT_EQ(ivcon.face_order[0], 2);  // dropped later by the clean-up
}

std::string binaryStl(uint32_t count, const std::vector<float>& values, const char* header = "")
{
    std::string s(80, ' ');
    std::memcpy(s.data(), header, std::strlen(header));
    for (int k = 0; k < 4; ++k)
        s += static_cast<char>((static_cast<uint32_t>(count) >> (8 * k)) & 0xFF);
    for (std::size_t i = 0; i < values.size(); ++i) {
        char b[4];
        std::memcpy(b, &values[i], 4);
        s.append(b, 4);
        if (i % 12 == 11)
            s += std::string("\x01\x02", 2);
    }
    return s;
}

TEST_F(IvconStl, BinaryRecordsGiveTrianglesWithFaceNormals)
{
    const std::vector<float> values{0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0,
                                    0, 0, -1, 0, 0, 0, 0, 1, 0, -1, 0, 0};
    const std::string file = write("a.stlb", binaryStl(2, values, "solid looks like text"));
    ASSERT_EQ(ivcon.readWith(&IvconProbe::stlb_read, file, "rb"), 0);
    EXPECT_EQ(ivcon.face_num, 2);
    EXPECT_EQ(ivcon.cor3_num, 4);
    EXPECT_EQ(ivcon.dup_num, 2);
    EXPECT_EQ(ivcon.face_normal[2][1], -1.0);
    EXPECT_EQ(ivcon.face[2][1], 3);
    EXPECT_EQ(ivcon.bytes_num, 84 + 100);
}

TEST_F(IvconStl, BinaryCountOfZeroGivesNoFaces)
{
    EXPECT_EQ(ivcon.readWith(&IvconProbe::stlb_read, write("a.stlb", binaryStl(0, {})), "rb"), 0);
    EXPECT_EQ(ivcon.face_num, 0);
    EXPECT_EQ(ivcon.bytes_num, 84);
}

// The count is unsigned: one with its top bit set announces billions of records, it
// does not stand for an empty file.
TEST_F(IvconStl, BinaryCountWithTheTopBitSetIsUnsignedAndRefused)
{
    const std::vector<float> values(12, 0.5f);
    const uint32_t counts[] = {0x80000000u, 0xFFFFFFFFu};
    for (uint32_t count : counts) {
        IvconProbe fresh;
        fresh.clear();
        EXPECT_EQ(fresh.readWith(&IvconProbe::stlb_read, write("a.stlb", binaryStl(count, values)), "rb"), 1);
        EXPECT_EQ(fresh.face_num, 0) << count;
    }
    const std::string messages = out.text();
    for (uint32_t count : counts)
        EXPECT_NE(messages.find("  The file announces " + std::to_string(count)
                                + " triangles but holds only 1.\n"),
                  std::string::npos)
            << count;
}

// On a stream of unknown size only the count guards the point numbers: three points
// per triangle must stay within an int.
TEST_F(IvconStl, BinaryCountBeyondThePointNumbersIsRefusedOnAStream)
{
    const std::vector<float> values(12, 0.5f);
    const uint32_t counts[] = {715827883u, 0xFFFFFFFFu};  // INT_MAX / 3 + 1, the largest
    for (uint32_t count : counts) {
        std::string bytes = binaryStl(count, values);
        FILE* in = fmemopen(bytes.data(), bytes.size(), "rb");
        ASSERT_NE(in, nullptr);
        IvconProbe fresh;
        fresh.clear();
        EXPECT_EQ(fresh.stlb_read(in), 1) << count;
        std::fclose(in);
        EXPECT_EQ(fresh.face_num, 0) << count;
        EXPECT_LT(fresh.cor3[0].capacity(), 100u) << count;
    }
    const std::string messages = out.text();
    for (uint32_t count : counts)
        EXPECT_NE(messages.find("  The file announces " + std::to_string(count)
                                + " triangles, more than the converter can number.\n"),
                  std::string::npos)
            << count;
}

// The byte count passes 2^31 after about 43 million binary triangles; it is
// accumulated and reported in 64 bits.
TEST_F(IvconStl, BinaryByteCountGrowsPastTwoGigabytes)
{
    const std::vector<float> values{0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0,
                                    0, 0, -1, 0, 0, 0, 0, 1, 0, -1, 0, 0};
    const std::string file = write("a.stlb", binaryStl(2, values));
    // The bytes of 42,949,670 triangles already counted: still below 2^31.
    const int64_t start = int64_t{84} + int64_t{50} * 42949670;
    ASSERT_LT(start, int64_t{INT32_MAX});
    ivcon.bytes_num = start;
    ASSERT_EQ(ivcon.readWith(&IvconProbe::stlb_read, file, "rb"), 0);
    const int64_t expected = start + 84 + 100;
    ASSERT_GT(expected, int64_t{INT32_MAX});
    EXPECT_EQ(ivcon.bytes_num, expected);
    ivcon.data_report();
    EXPECT_NE(out.text().find("  Text bytes (binary data)   " + std::to_string(expected) + "\n"),
              std::string::npos);
}

TEST_F(IvconStl, BinaryCountBeyondTheFileIsRefused)
{
    const std::vector<float> values(12, 0.5f);
    const std::string file = write("a.stlb", binaryStl(2000000000, values));
    EXPECT_EQ(ivcon.readWith(&IvconProbe::stlb_read, file, "rb"), 1);
    EXPECT_EQ(ivcon.face_num, 0);
    EXPECT_LT(ivcon.cor3[0].capacity(), 100u);
    EXPECT_NE(out.text().find("\nSTLB_READ - Fatal error!\n  The file announces 2000000000 triangles but holds only 1.\n"),
              std::string::npos);
}

TEST_F(IvconStl, WritersSplitPolygonsIntoFans)
{
    for (int j = 0; j < 4; ++j)
        ivcon.point(j % 3 == 0 ? 0 : 1, j < 2 ? 0 : 1, 0);
    ivcon.polygon({0, 1, 2, 3});
    ivcon.face_normal[2][0] = 1.0;
    ASSERT_EQ(ivcon.writeWith(&IvconProbe::stla_write, path("q.stl")), 0);
    ASSERT_EQ(ivcon.writeWith(&IvconProbe::stlb_write, path("q.stlb"), "wb"), 0);
    const std::string text = read(path("q.stl"));
    EXPECT_EQ(text,
              "solid MYSOLID created by IVCON, original data in \n"
              "  facet normal 0.000000 0.000000 1.000000\n    outer loop\n"
              "      vertex 0.000000 0.000000 0.000000\n      vertex 1.000000 0.000000 0.000000\n"
              "      vertex 1.000000 1.000000 0.000000\n    endloop\n  endfacet\n"
              "  facet normal 0.000000 0.000000 1.000000\n    outer loop\n"
              "      vertex 0.000000 0.000000 0.000000\n      vertex 1.000000 1.000000 0.000000\n"
              "      vertex 0.000000 1.000000 0.000000\n    endloop\n  endfacet\n"
              "endsolid MYSOLID\n");
    EXPECT_EQ(read(path("q.stlb")).size(), 84u + 2 * 50);
    const std::string messages = out.text();
    EXPECT_NE(messages.find("\nSTLA_WRITE - Wrote 16 text lines.\n"
                            "  Number of faces in original data was 1.\n"
                            "  Number of triangular faces in decomposed data is 2.\n"),
              std::string::npos);
    EXPECT_NE(messages.find("\nSTLB_WRITE - Wrote 184 bytes.\n"), std::string::npos);
}

TEST_F(IvconStl, BinaryWithByteSwapReversesCountAndFloats)
{
    ivcon.byte_swap = true;
    ivcon.point(0, 0, 0);
    ivcon.point(1, 0, 0);
    ivcon.point(0, 1, 0);
    ivcon.polygon({0, 1, 2});
    ivcon.face_normal[2][0] = 1.0;
    ASSERT_EQ(ivcon.writeWith(&IvconProbe::stlb_write, path("s.stlb"), "wb"), 0);
    const std::string bytes = read(path("s.stlb"));
    ASSERT_EQ(bytes.size(), 134u);
    EXPECT_EQ(bytes.substr(0, 80), std::string(80, ' '));
    EXPECT_EQ(bytes.substr(80, 4), std::string("\0\0\0\x01", 4));
    EXPECT_EQ(bytes.substr(92, 4), std::string("\x3F\x80\0\0", 4));  // normal z = 1.0f
    EXPECT_EQ(bytes.substr(132, 2), std::string("\0\0", 2));

    IvconProbe back;
    back.clear();
    back.byte_swap = true;
    ASSERT_EQ(back.readWith(&IvconProbe::stlb_read, path("s.stlb"), "rb"), 0);
    EXPECT_EQ(back.face_num, 1);
    EXPECT_EQ(back.face_normal[2][0], 1.0);
    EXPECT_EQ(back.cor3[0][1], 1.0);
}

TEST_F(IvconStl, BinaryFileHoldsFiftyBytesPerTriangle)
{
    Ivcon cube;
    cube.clear();
    addCube(cube);
    ASSERT_TRUE(cube.saveTo(path("cube.stlb")));
    EXPECT_EQ(read(path("cube.stlb")).size(), 84u + 50u * 12);
    EXPECT_NE(out.text().find("STLB_WRITE - Wrote 684 bytes.\n"), std::string::npos);
}

} // namespace
