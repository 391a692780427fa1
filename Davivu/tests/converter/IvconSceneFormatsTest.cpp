// Formats that only our own reader reads back: written and read again.
#include "IvconProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

enum class Normals { None, Vertex, Point };

struct RoundTripCase {
    const char* extension;
    int (IvconProbe::*read)(FILE*);
    int (IvconProbe::*write)(FILE*);
    bool binary;
    Normals normals;
    double tolerance;
};

std::ostream& operator<<(std::ostream& out, const RoundTripCase& c)
{
    return out << c.extension;
}

class IvconRoundTrip : public ConverterFiles, public ::testing::WithParamInterface<RoundTripCase> {
protected:
    void SetUp() override
    {
        ConverterFiles::SetUp();
        original.clear();
        addBipyramid(original);
        StdoutCapture quiet;
        original.update_all();
        // Radial normals at every corner, so that point and corner normals agree.
        for (int i = 0; i < original.face_num; ++i)
            for (int k = 0; k < 3; ++k)
                radial(original.face[k][i], &original.vertex_normal[0][k][i], &original.vertex_normal[1][k][i],
                       &original.vertex_normal[2][k][i]);
        original.cor3_normal_set();
    }
    void radial(int j, double* x, double* y, double* z)
    {
        const double d[3] = {original.cor3[0][j] - 10.0, original.cor3[1][j] - 20.0, original.cor3[2][j] - 31.0};
        const double n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        *x = d[0] / n;
        *y = d[1] / n;
        *z = d[2] / n;
    }
    IvconProbe original;
};

TEST_P(IvconRoundTrip, SamePointsFacesAndNormals)
{
    const RoundTripCase& c = GetParam();
    const std::string file = path(std::string("model.") + c.extension);
    {
        StdoutCapture quiet;
        ASSERT_EQ(original.writeWith(c.write, file, c.binary ? "wb" : "w"), 0);
    }
    IvconProbe back;
    back.clear();
    StdoutCapture out;
    ASSERT_EQ(back.readWith(c.read, file, c.binary ? "rb" : "r"), 0) << out.text();
    EXPECT_EQ(back.bad_num, 0);
    EXPECT_EQ(back.cor3_num, 102);
    ASSERT_EQ(back.face_num, 200);
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(back.face_order[i], 3) << i;
        for (int k = 0; k < 3; ++k) {
            const int j = back.face[k][i];
            const int o = original.face[k][i];
            ASSERT_GE(j, 0);
            ASSERT_LT(j, back.cor3_num);
            for (int a = 0; a < 3; ++a)
                EXPECT_NEAR(back.cor3[a][j], original.cor3[a][o], c.tolerance) << i << " " << k;
            double n[3];
            radial(o, &n[0], &n[1], &n[2]);
            for (int a = 0; a < 3; ++a) {
                if (c.normals == Normals::Vertex) {
                    EXPECT_NEAR(back.vertex_normal[a][k][i], n[a], 2e-6) << i << " " << k;
                } else if (c.normals == Normals::Point) {
                    EXPECT_NEAR(back.cor3_normal[a][j], n[a], 2e-6) << i << " " << k;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, IvconRoundTrip,
    ::testing::Values(RoundTripCase{"ase", &IvconProbe::ase_read, &IvconProbe::ase_write, false, Normals::Vertex, 1e-6},
                      RoundTripCase{"byu", &IvconProbe::byu_read, &IvconProbe::byu_write, false, Normals::None, 1e-6},
                      RoundTripCase{"gmod", &IvconProbe::gmod_read, &IvconProbe::gmod_write, true, Normals::Point, 4e-6},
                      RoundTripCase{"hrc", &IvconProbe::hrc_read, &IvconProbe::hrc_write, false, Normals::Vertex, 1e-6},
                      RoundTripCase{"iv", &IvconProbe::iv_read, &IvconProbe::iv_write, false, Normals::Vertex, 1e-6},
                      RoundTripCase{"smf", &IvconProbe::smf_read, &IvconProbe::smf_write, false, Normals::Point, 1e-6},
                      RoundTripCase{"tds", &IvconProbe::tds_read, &IvconProbe::tds_write, true, Normals::None, 4e-6},
                      RoundTripCase{"tria", &IvconProbe::tria_read, &IvconProbe::tria_write, false, Normals::Vertex, 1e-6},
                      RoundTripCase{"trib", &IvconProbe::trib_read, &IvconProbe::trib_write, true, Normals::Vertex, 0.0}),
    [](const ::testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.extension); });

class IvconMaterials : public ConverterFiles {
protected:
    void SetUp() override
    {
        ConverterFiles::SetUp();
        ivcon.clear();
        addCube(ivcon);
        StdoutCapture quiet;
        ivcon.update_all();
        ivcon.material_num = 2;
        std::strcpy(ivcon.material_name[1], "Ore");
        const double rgba[2][4] = {{0.25, 0.5, 0.75, 1.0}, {0.875, 0.125, 0.0, 0.5}};
        for (int m = 0; m < 2; ++m)
            for (int c = 0; c < 4; ++c)
                ivcon.material_rgba[c][m] = rgba[m][c];
        for (int i = 0; i < ivcon.face_num; ++i)
            ivcon.face_material[i] = i % 2;
        for (int j = 0; j < ivcon.cor3_num; ++j)
            ivcon.cor3_material[j] = j < 4 ? 1 : 0;
    }
    IvconProbe ivcon;
};

TEST_F(IvconMaterials, HrcCarriesMaterialsAndTexturesBack)
{
    ivcon.texture_num = 1;
    std::strcpy(ivcon.texture_name[0], "rock.pic");
    StdoutCapture out;
    ASSERT_EQ(ivcon.writeWith(&IvconProbe::hrc_write, path("m.hrc")), 0);
    IvconProbe back;
    back.clear();
    ASSERT_EQ(back.readWith(&IvconProbe::hrc_read, path("m.hrc")), 0) << out.text();
    EXPECT_EQ(back.material_num, 2);
    EXPECT_STREQ(back.material_name[1], "\"Ore\"");
    EXPECT_DOUBLE_EQ(back.material_rgba[0][1], 0.875);
    EXPECT_DOUBLE_EQ(back.material_rgba[3][1], 0.5);
    EXPECT_EQ(back.texture_num, 1);
    EXPECT_STREQ(back.texture_name[0], "\"rock.pic\"");
    for (int i = 0; i < back.face_num; ++i)
        EXPECT_EQ(back.vertex_material[2][i], i % 2) << i;
}

TEST_F(IvconMaterials, SmfGivesEachPointAMaterialOfItsColour)
{
    StdoutCapture out;
    ASSERT_EQ(ivcon.writeWith(&IvconProbe::smf_write, path("m.smf")), 0);
    IvconProbe back;
    back.clear();
    ASSERT_EQ(back.readWith(&IvconProbe::smf_read, path("m.smf")), 0);
    ASSERT_EQ(back.material_num, ivcon.cor3_num);
    for (int j = 0; j < back.cor3_num; ++j) {
        const int m = back.cor3_material[j];
        EXPECT_EQ(m, j);
        EXPECT_DOUBLE_EQ(back.material_rgba[0][m], j < 4 ? 0.875 : 0.25);
    }
    // Faces take the material of their corners.
    EXPECT_EQ(back.vertex_material[0][0], back.face[0][0]);
}

TEST_F(IvconMaterials, IvCarriesCornerMaterialsAndColours)
{
    for (int i = 0; i < ivcon.face_num; ++i)
        for (int k = 0; k < 3; ++k)
            ivcon.vertex_material[k][i] = (i + k) % 2;
    ivcon.color_num = 2;
    ivcon.color_rgb[0][1] = 0.5;
    StdoutCapture out;
    ASSERT_EQ(ivcon.writeWith(&IvconProbe::iv_write, path("m.iv")), 0);
    IvconProbe back;
    back.clear();
    ASSERT_EQ(back.readWith(&IvconProbe::iv_read, path("m.iv")), 0);
    EXPECT_EQ(back.bad_num, 0);
    EXPECT_EQ(back.color_num, 2);
    EXPECT_DOUBLE_EQ(back.color_rgb[0][1], 0.5);
    for (int i = 0; i < back.face_num; ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(back.vertex_material[k][i], (i + k) % 2);
}

TEST_F(IvconMaterials, EmptyIvFileIsFiftyLines)
{
    IvconProbe empty;
    empty.clear();
    StdoutCapture out;
    ASSERT_EQ(empty.writeWith(&IvconProbe::iv_write, path("e.iv")), 0);
    EXPECT_EQ(out.text(), "\nIV_WRITE - Wrote 50 text lines;\n");
    const std::string text = read(path("e.iv"));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 50);
    EXPECT_EQ(text.find("IndexedFaceSet"), std::string::npos);
    EXPECT_NE(text.find("    TextureCoordinate2 {\n      point [\n      ]\n"), std::string::npos);
}

class IvconSceneText : public ConverterFiles {};

TEST_F(IvconSceneText, IvSceneOnOneLineWithCommas)
{
    const std::string text = "#Inventor V2.0 ascii\n"
                             "Separator{Coordinate3{point[0 0 0,1 0 0,0 1 0]}IndexedFaceSet{coordIndex[0,1,2,-1]}}\n";
    IvconProbe ivcon;
    ivcon.clear();
    ASSERT_EQ(ivcon.readWith(&IvconProbe::iv_read, write("one.iv", text)), 0);
    EXPECT_EQ(ivcon.cor3_num, 3);
    ASSERT_EQ(ivcon.face_num, 1);
    EXPECT_EQ(ivcon.face[2][0], 2);
}

TEST_F(IvconSceneText, IvStripsMatricesAndTextures)
{
    const std::string text = "#inventor V2.0 ascii\n"
                             "Separator { MatrixTransform { matrix 1 0 0 5  0 1 0 0  0 0 1 0  0 0 0 1 }\n"
                             "Texture2 { filename \"wood.rgb\" } # a comment { } }\n"
                             "Coordinate3 { point [ 0 0 0, 1 0 0, 1 1 0, 0 1 0 ] }\n"
                             "IndexedTriangleStripSet { coordIndex [ 0 1 2 3 -1 ] }\n"
                             "IndexedFaceSet { coordIndex [ 0 1 2 -1 3 2 1 ] } }\n";
    IvconProbe ivcon;
    ivcon.clear();
    StdoutCapture out;
    ASSERT_EQ(ivcon.readWith(&IvconProbe::iv_read, write("s.iv", text)), 0) << out.text();
    EXPECT_EQ(ivcon.cor3[0][1], 6.0);  // moved by the matrix's translation
    EXPECT_EQ(ivcon.transform_matrix[0][3], 0.0);
    EXPECT_EQ(ivcon.texture_num, 1);
    EXPECT_STREQ(ivcon.texture_name[0], "wood.rgb");
    EXPECT_EQ(ivcon.comment_num, 2);
    ASSERT_EQ(ivcon.face_num, 3);  // two strip triangles and one face; the last has no -1
    EXPECT_EQ(ivcon.face[0][1], 3);
    EXPECT_EQ(ivcon.face[1][1], 2);
    EXPECT_EQ(ivcon.face[2][1], 1);
}

TEST_F(IvconSceneText, AseNodeMatrixMovesPointsAndDColumnMakesQuads)
{
    const std::string text = "*3DSMAX_ASCIIEXPORT 200\n*GEOMOBJECT {\n  *NODE_TM {\n"
                             "    *TM_ROW0 1 0 0\n    *TM_ROW1 0 1 0\n    *TM_ROW2 0 0 1\n    *TM_ROW3 10 20 30\n  }\n"
                             "  *MESH {\n    *MESH_VERTEX_LIST {\n      *MESH_VERTEX 0 0 0 0\n      *MESH_VERTEX 1 1 0 0\n"
                             "      *MESH_VERTEX 2 1 1 0\n      *MESH_VERTEX 3 0 1 0\n    }\n"
                             "    *MESH_FACE_LIST {\n      *MESH_FACE 0: A: 0 B: 1 C: 2 D: 3 AB: 1\n"
                             "      *MESH_FACE 1: A: 0 B: 2 C: 3 AB: 1\n    }\n"
                             "    *MESH_CVERTLIST {\n      *MESH_VERTCOL 0 1 0 0\n      *MESH_VERTCOL 1 0 1 0\n    }\n"
                             "  }\n  *WIREFRAME_COLOR 0 0 0\n}\n*MATERIAL_LIST {\n  *MATERIAL 0 {\n    *MAP {\n    }\n  }\n}\n";
    IvconProbe ivcon;
    ivcon.clear();
    StdoutCapture out;
    ASSERT_EQ(ivcon.readWith(&IvconProbe::ase_read, write("a.ase", text)), 0);
    EXPECT_EQ(ivcon.cor3[0][1], 11.0);
    EXPECT_EQ(ivcon.cor3[2][3], 30.0);
    ASSERT_EQ(ivcon.face_num, 2);
    EXPECT_EQ(ivcon.face_order[0], 4);
    EXPECT_EQ(ivcon.face_order[1], 3);
    EXPECT_EQ(ivcon.material_num, 2);
    EXPECT_EQ(ivcon.cor3_material[1], 1);
    EXPECT_EQ(ivcon.bad_num, 1);
    EXPECT_NE(out.text().find("  Bad data in GEOMOBJECT, line 25"), std::string::npos);
}

TEST_F(IvconSceneText, SmfGroupsTransformsAndBindings)
{
    const std::string text = "#$SMF 2.0\nv 9 9 9\nbegin\nscale 2 2 2\nv 1 1 1\ntrans 1 0 0\nv 1 0 0\n"
                             "rot z 90\nv 1 0 0\nf 1 2 3\nend\nbind c face\nc 1 0 0\nbind N Vertex\nn 0 0 1\n";
    IvconProbe ivcon;
    ivcon.clear();
    StdoutCapture out;
    ASSERT_EQ(ivcon.readWith(&IvconProbe::smf_read, write("s.smf", text)), 0);
    EXPECT_EQ(ivcon.cor3[0][1], 2.0);
    EXPECT_EQ(ivcon.cor3[0][2], 3.0);
    EXPECT_NEAR(ivcon.cor3[0][3], 0.0, 1e-12);  // (1, 0, 0) scaled, turned to (0, 2, 0), then moved
    EXPECT_NEAR(ivcon.cor3[1][3], 3.0, 1e-12);
    EXPECT_EQ(ivcon.face[0][0], 1);  // numbered from the group's first point
    EXPECT_STREQ(ivcon.material_binding, "PER_FACE");
    EXPECT_STREQ(ivcon.normal_binding, "PER_VERTEX");
    EXPECT_EQ(ivcon.face_material[0], 0);
    EXPECT_EQ(ivcon.cor3_normal[2][0], 1.0);
}

TEST_F(IvconSceneText, VlaPolylinesRoundTrip)
{
    const std::string text = "set comment x\n; note\nP 0 0 0 1\nL 1 0 0 1\nL 1 1 0 1\nP 5 5 5 1\nL 0 0 0 1\n";
    IvconProbe ivcon;
    ivcon.clear();
    ASSERT_EQ(ivcon.readWith(&IvconProbe::vla_read, write("a.vla", text)), 0);
    const int expected[] = {0, 1, 2, -1, 3, 0, -1};
    ASSERT_EQ(ivcon.line_num, 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(ivcon.line_index[i], expected[i]) << i;
    EXPECT_EQ(ivcon.dup_num, 0);
    StdoutCapture out;
    ASSERT_EQ(ivcon.writeWith(&IvconProbe::vla_write, path("b.vla")), 0);
    EXPECT_EQ(out.text(), "\nVLA_WRITE - Wrote 18 text lines.\n");
    IvconProbe back;
    back.clear();
    ASSERT_EQ(back.readWith(&IvconProbe::vla_read, path("b.vla")), 0);
    ASSERT_EQ(back.line_num, 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(back.line_index[i], expected[i]) << i;
}

TEST_F(IvconSceneText, GmodWorkedCases)
{
    IvconProbe ivcon;
    ivcon.clear();
    ivcon.point(0, 0, 0);
    ivcon.point(2, 1, 0);
    ivcon.point(1, 1, 0);
    ivcon.polygon({0, 1, 2});
    ivcon.texture_num = 2;
    std::strcpy(ivcon.texture_name[1], "second");
    ASSERT_EQ(ivcon.writeWith(&IvconProbe::gmod_write, path("t.gmod"), "wb"), 0);
    const std::string bytes = read(path("t.gmod"));
    // The extent double follows the four corners of the face record.
    const std::size_t facesAt = static_cast<unsigned char>(bytes[20]) | (static_cast<unsigned char>(bytes[21]) << 8);
    double extent = 0.0;
    std::memcpy(&extent, bytes.data() + facesAt + 2 + 40, 8);
    EXPECT_EQ(extent, 2.0);
    EXPECT_EQ(static_cast<unsigned char>(bytes[facesAt + 2 + 30]), 0xFFu);  // the fourth corner is unused

    IvconProbe back;
    back.clear();
    ASSERT_EQ(back.readWith(&IvconProbe::gmod_read, path("t.gmod"), "rb"), 0);
    EXPECT_EQ(back.face_order[0], 3);
    EXPECT_EQ(back.texture_num, 2);
    EXPECT_STREQ(back.texture_name[1], "second");
}

} // namespace
