#include "IvconProbe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

uint32_t u32At(const std::string& bytes, std::size_t at)
{
    uint32_t v = 0;
    for (int k = 3; k >= 0; --k)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + k]);
    return v;
}

// Chunk builders for hand-made files.
std::string u16(unsigned v)
{
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}
std::string u32(uint32_t v)
{
    return u16(v & 0xFFFF) + u16(v >> 16);
}
std::string f32(float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return u32(bits);
}
std::string chunk(unsigned id, const std::string& contents)
{
    return u16(id) + u32(static_cast<uint32_t>(contents.size() + 6)) + contents;
}
std::string pointArray(std::initializer_list<float> xyz)
{
    std::string s = u16(static_cast<unsigned>(xyz.size() / 3));
    for (float v : xyz)
        s += f32(v);
    return chunk(0x4110, s);
}
std::string faceArray(std::initializer_list<unsigned> values, const std::string& nested = "")
{
    std::string s = u16(static_cast<unsigned>(values.size() / 4));
    for (unsigned v : values)
        s += u16(v);
    return chunk(0x4120, s + nested);
}
std::string namedObject(const std::string& name, const std::string& mesh)
{
    return chunk(0x4000, name + std::string(1, '\0') + chunk(0x4100, mesh));
}
// A file: the version chunks first, so that byte 28 holds the mesh version.
std::string tdsFile(const std::string& edit, const std::string& keyframe = "")
{
    const std::string version = chunk(0x3D3E, u32(3));
    return chunk(0x4D4D, chunk(0x0002, u32(3)) + chunk(0x3D3D, version + edit) + keyframe);
}

class Ivcon3ds : public ConverterFiles {
protected:
    void SetUp() override
    {
        ConverterFiles::SetUp();
        ivcon.clear();
    }
    int readBytes(const std::string& bytes, std::string* message = nullptr)
    {
        StdoutCapture out;
        const int result = ivcon.readWith(&IvconProbe::tds_read, write("in.3ds", bytes), "rb");
        const std::string text = out.text();
        if (message)
            *message = text;
        return result;
    }
    std::string writeModel(std::string* message = nullptr)
    {
        StdoutCapture out;
        EXPECT_EQ(ivcon.writeWith(&IvconProbe::tds_write, path("out.3ds"), "wb"), 0);
        const std::string text = out.text();
        if (message)
            *message = text;
        return read(path("out.3ds"));
    }
    IvconProbe ivcon;
};

TEST_F(Ivcon3ds, EmptyModelFileLayout)
{
    std::string message;
    const std::string bytes = writeModel(&message);
    ASSERT_EQ(bytes.size(), 355u);
    EXPECT_EQ(message, "\nTDS_WRITE wrote 355 bytes.\n");
    EXPECT_EQ(u32At(bytes, 2), 355u);
    // main header 6, initial section 10, then the edit section.
    EXPECT_EQ(u32At(bytes, 16 + 2), 120u);
    // edit header 6, MESH_VERSION 10, MASTER_SCALE 10, then NAMED_OBJECT.
    EXPECT_EQ(u32At(bytes, 42 + 2), 94u);
    EXPECT_EQ(bytes.substr(48, 6), std::string("IVCON\0", 6));
    EXPECT_EQ(u32At(bytes, 54 + 2), 82u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[28]), 3u);
}

TEST_F(Ivcon3ds, OneTriangleAndAQuadrilateral)
{
    ivcon.point(0, 0, 0);
    ivcon.point(1, 0, 0);
    ivcon.point(0, 1, 0);
    ivcon.polygon({0, 1, 2});
    const std::string one = writeModel();
    ASSERT_EQ(one.size(), 403u);
    EXPECT_EQ(u32At(one, 2), 403u);
    EXPECT_EQ(u32At(one, 60 + 2), 44u);  // POINT_ARRAY
    const std::size_t faces = 60 + 44 + 54;
    EXPECT_EQ(u16(0x4120), one.substr(faces, 2));
    EXPECT_EQ(u32At(one, faces + 2), 26u);
    EXPECT_EQ(u32At(one, faces + 16 + 2), 10u);  // SMOOTH_GROUP inside the face list

    // The fourth corner of a quadrilateral survives as a second triangle.
    ivcon.point(1, 1, 0);
    ivcon.face_order[0] = 4;
    ivcon.face[3][0] = 3;
    writeModel();
    IvconProbe back;
    back.clear();
    StdoutCapture quiet;
    ASSERT_EQ(back.readWith(&IvconProbe::tds_read, path("out.3ds"), "rb"), 0);
    ASSERT_EQ(back.face_num, 2);
    EXPECT_EQ(back.face[0][1], 0);
    EXPECT_EQ(back.face[1][1], 2);
    EXPECT_EQ(back.face[2][1], 3);
}

TEST_F(Ivcon3ds, ByteSwapWritesHighBytesFirstAndReadsBack)
{
    addCube(ivcon);
    ivcon.byte_swap = true;
    const std::string bytes = writeModel();
    EXPECT_EQ(bytes.substr(0, 2), "MM");
    EXPECT_EQ(bytes.substr(2, 4), std::string("\0\0\x02\x53", 4));  // 12*8 + 12*12 + 12 + 343 = 595
    IvconProbe back;
    back.clear();
    back.byte_swap = true;
    StdoutCapture quiet;
    ASSERT_EQ(back.readWith(&IvconProbe::tds_read, path("out.3ds"), "rb"), 1);  // ids are always low byte first
}

TEST_F(Ivcon3ds, NamesAreCutToTwelveBytes)
{
    std::strcpy(ivcon.object_name, "ElevenChars");
    EXPECT_EQ(writeModel().size(), 355u + 2 * 6u);
    std::strcpy(ivcon.object_name, "FourteenChars!");
    const std::string bytes = writeModel();
    EXPECT_EQ(bytes.size(), 355u + 2 * 6u);
    EXPECT_EQ(bytes.substr(48, 12), "FourteenChar");
    IvconProbe back;
    back.clear();
    StdoutCapture quiet;
    ASSERT_EQ(back.readWith(&IvconProbe::tds_read, path("out.3ds"), "rb"), 0);
    EXPECT_STREQ(back.object_name, "FourteenCha");
}

TEST_F(Ivcon3ds, RefusesMoreThanSixteenBitsOfPointsOrTriangles)
{
    for (int j = 0; j < 65536; ++j)
        ivcon.point(j, 0, 0);
    StdoutCapture out;
    EXPECT_EQ(ivcon.writeWith(&IvconProbe::tds_write, path("big.3ds"), "wb"), 1);
    EXPECT_NE(out.text().find("TDS_WRITE - Fatal error!"), std::string::npos);
}

TEST_F(Ivcon3ds, GmodAlsoRefusesMoreThanSixteenBitsOfPoints)
{
    for (int j = 0; j < 65536; ++j)
        ivcon.point(j, 0, 0);
    StdoutCapture out;
    EXPECT_EQ(ivcon.writeWith(&IvconProbe::gmod_write, path("big.gmod"), "wb"), 1);
    EXPECT_NE(out.text().find("GMOD_WRITE - Fatal error!"), std::string::npos);
    EXPECT_TRUE(read(path("big.gmod")).empty());
}

TEST_F(Ivcon3ds, CubeRoundTrip)
{
    addCube(ivcon, 2.5);
    ivcon.update_all();
    for (int i = 0; i < ivcon.face_num; ++i)
        ivcon.face_smooth[i] = i + 1;
    writeModel();
    IvconProbe back;
    back.clear();
    StdoutCapture quiet;
    ASSERT_EQ(back.readWith(&IvconProbe::tds_read, path("out.3ds"), "rb"), 0);
    ASSERT_EQ(back.cor3_num, ivcon.cor3_num);
    ASSERT_EQ(back.face_num, ivcon.face_num);
    for (int i = 0; i < back.face_num; ++i) {
        EXPECT_EQ(back.face_smooth[i], i + 1);
        for (int k = 0; k < 3; ++k)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(back.cor3[c][back.face[k][i]], ivcon.cor3[c][ivcon.face[k][i]]);
    }
    EXPECT_STREQ(back.object_name, "IVCON");
}

TEST_F(Ivcon3ds, SecondObjectIsShiftedAndFlagsColourTheCorners)
{
    const std::string first = namedObject("A", pointArray({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}) +
                                                   faceArray({0, 1, 2, 7}, chunk(0x4150, u32(1))));
    const std::string tex = chunk(0x4140, u16(3) + f32(0.5f) + f32(0.25f) + f32(1) + f32(1) + f32(0) + f32(0));
    const std::string second = namedObject("B", pointArray({5, 5, 5, 6, 5, 5, 5, 6, 5}) + tex +
                                                    faceArray({0, 1, 2, 4, 2, 1, 0, 0}, chunk(0x4150, u32(2) + u32(4))));
    ASSERT_EQ(readBytes(tdsFile(first + second)), 0);
    EXPECT_EQ(ivcon.cor3_num, 7);
    ASSERT_EQ(ivcon.face_num, 3);
    EXPECT_EQ(ivcon.face[0][1], 4);
    EXPECT_EQ(ivcon.face[2][1], 6);
    EXPECT_EQ(ivcon.cor3_tex_uv[0][4], 0.5);
    EXPECT_EQ(ivcon.cor3_tex_uv[1][4], 0.25);
    EXPECT_STREQ(ivcon.object_name, "B");
    for (int c = 0; c < 3; ++c)
        EXPECT_DOUBLE_EQ(ivcon.vertex_rgb[c][1][0], 1.0 / 255.0);
    EXPECT_DOUBLE_EQ(ivcon.vertex_rgb[0][0][1], 1.0 / 255.0);
    EXPECT_EQ(ivcon.vertex_rgb[1][0][1], 0.0);
    EXPECT_EQ(ivcon.vertex_rgb[2][2][2], 0.0);
    EXPECT_EQ(ivcon.face_smooth[0], 1);
    EXPECT_EQ(ivcon.face_smooth[1], 2 + 4);  // the point base is added
    EXPECT_EQ(ivcon.face_flags[0], 7);
}

TEST_F(Ivcon3ds, HeaderFailures)
{
    std::string message;
    EXPECT_EQ(readBytes(std::string("MN") + std::string(40, '\0'), &message), 1);
    EXPECT_EQ(message, "\nTDS_READ - Fatal error!\n  Could not find the main section tag.\n");
    std::string old = tdsFile("");
    old[28] = 2;
    EXPECT_EQ(readBytes(old, &message), 1);
    EXPECT_NE(message.find("  The input file is version 2.\n"), std::string::npos);
    EXPECT_EQ(readBytes(tdsFile("").substr(0, 20), &message), 1);
    EXPECT_NE(message.find("This routine can only read 3DS version 3 or later."), std::string::npos);
    EXPECT_EQ(readBytes(chunk(0x4D4D, chunk(0x0002, u32(3)) + chunk(0x3D3E, u32(3)) + chunk(0x1234, "xx")), &message), 1);
    EXPECT_NE(message.find("  Unexpected input, position = "), std::string::npos);
    EXPECT_EQ(ivcon.face_num, 0);
}

TEST_F(Ivcon3ds, UnknownChunksAreScannedAndDebugReportsJunk)
{
    const std::string edit = chunk(0x9999, "ab") + namedObject("Obj", pointArray({0, 0, 0, 1, 0, 0, 0, 1, 0}) +
                                                                           faceArray({0, 1, 2, 0}));
    ivcon.debug = true;
    std::string message;
    ASSERT_EQ(readBytes(tdsFile(edit), &message), 0);
    EXPECT_EQ(ivcon.face_num, 1);
    EXPECT_NE(message.find("    Junk.\n"), std::string::npos);
    EXPECT_NE(message.find("    NAMED_OBJECT section tag of 4000\n"), std::string::npos);
}

TEST_F(Ivcon3ds, TruncatedFileStopsAtItsEndAndKeepsWhatWasRead)
{
    ivcon.point(0, 0, 0);
    addCube(ivcon);
    writeModel();
    const std::string whole = read(path("out.3ds"));
    for (std::size_t cut : {std::size_t(40), std::size_t(70), std::size_t(200), whole.size() - 30}) {
        ivcon.clear();
        std::string message;
        EXPECT_EQ(readBytes(whole.substr(0, cut), &message), 1) << cut;
        EXPECT_NE(message.find("TDS_READ - Fatal error!"), std::string::npos) << cut;
        EXPECT_LE(ivcon.face_num, 12);
    }
    // Cut after the faces: they are kept.
    ivcon.clear();
    EXPECT_EQ(readBytes(whole.substr(0, whole.size() - 30)), 1);
    EXPECT_EQ(ivcon.face_num, 12);
}

TEST_F(Ivcon3ds, LongNamesViewTypesAndTextureMapsStayInTheirFields)
{
    std::string materials;
    const std::string longName(300, 'm');
    materials += chunk(0xAFFF, chunk(0xA000, longName + std::string(1, '\0')));
    for (int t = 0; t < 105; ++t)
        materials += chunk(0xAFFF, chunk(0xA200, chunk(0x0030, u16(100)) + chunk(0xA300, longName + std::string(1, '\0'))));
    // A viewport entry of view type 40.
    const std::string vp = u16(0) + std::string(10, '\0') + u16(40) + std::string(20, '\0');
    const std::string view = chunk(0x7001, chunk(0x7020, vp));
    ivcon.debug = true;
    std::string message;
    // 12 bytes of the object name are taken; the rest (an even count with its zero byte) is scanned.
    ASSERT_EQ(readBytes(tdsFile(materials + view + namedObject(std::string(299, 'o'), pointArray({0, 0, 0}))), &message), 0);
    EXPECT_NE(message.find("Reading [Unknown] information with tag: 40"), std::string::npos);
    EXPECT_EQ(ivcon.texture_num, Ivcon::TEXTURE_MAX);
    EXPECT_EQ(std::strlen(ivcon.texture_name[99]), 80u);
    EXPECT_EQ(std::strlen(ivcon.matdef_name), 79u);
    EXPECT_EQ(std::strlen(ivcon.object_name), 11u);
    EXPECT_EQ(ivcon.cor3_num, 1);
}

} // namespace
