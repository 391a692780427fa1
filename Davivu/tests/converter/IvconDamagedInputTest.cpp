// Damaged files: each reader fails with its fatal lines and keeps what it read; random
// damage never crashes a reader.
#include "IvconProbe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct DamagedCase {
    const char* name;
    const char* extension;
    std::string content;
    const char* fatal;     // a line the reader prints
    int pointsKept;        // points stored before the failure
};

std::ostream& operator<<(std::ostream& out, const DamagedCase& c)
{
    return out << c.name;
}

std::string le32(uint32_t v)
{
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                       static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
}

std::string nested(int depth)
{
    std::string s;
    for (int d = 0; d < depth; ++d)
        s += "Separator {\n";
    return s;
}

const std::string kIvPoints = "#Inventor V2.0 ascii\nSeparator {\nCoordinate3 { point [ 0 0 0, 1 0 0, 0 1 0 ] }\n";
const std::string kAseHead = "*3DSMAX_ASCIIEXPORT 200\n*GEOMOBJECT {\n *MESH {\n  *MESH_VERTEX_LIST {\n"
                             "   *MESH_VERTEX 0 0 0 0\n   *MESH_VERTEX 1 1 0 0\n   *MESH_VERTEX 2 0 1 0\n  }\n";
const std::string kHrcHead = "HRCH: Softimage 4D Creative Environment v3.00\nmodel\n{\n mesh\n {\n  vertices 3\n  {\n"
                             "   [0] position 0 0 0\n   [1] position 1 0 0\n   [2] position 0 1 0\n  }\n";

std::vector<DamagedCase> damagedCases()
{
    // Blocks nobody reads, nested eleven deep after the mesh closed.
    std::string aseDeep = kAseHead + " }\n}\n";
    for (int d = 0; d < 11; ++d)
        aseDeep += "*MATERIAL_LIST {\n";
    std::string hrcDeep = kHrcHead + " }\n}\n";
    for (int d = 0; d < 11; ++d)
        hrcDeep += "x\n{\n";
    std::string gmod = "\xF9\xFA\x63\x1E" + le32(32);
    std::string hrcMaterials = kHrcHead + " }\n";
    for (int m = 0; m < 101; ++m)
        hrcMaterials += " material [" + std::to_string(m) + "]\n {\n  diffuse 1 0 0\n }\n";
    std::string ivTextures = kIvPoints;
    for (int t = 0; t < 101; ++t)
        ivTextures += "Texture2 { filename t" + std::to_string(t) + ".rgb }\n";
    // One face whose first corner is unused (0xFFFF) before a used one.
    std::string gmodGap = "\xF9\xFA\x63\x1E" + le32(2) + le32(20) + le32(24) + le32(18) + le32(24 + 8 + 3 * 24);
    gmodGap += std::string("\x03\x00\x01\x00\x00\x00\x01\x00", 8);
    gmodGap += std::string(3 * 24, '\0');
    gmodGap += std::string("\x01\x00", 2);
    const int corners[4] = {0xFFFF, 0, 1, 2};
    for (int corner : corners)
        gmodGap += std::string{static_cast<char>(corner & 0xFF), static_cast<char>(corner >> 8)} + std::string(8, '\0');
    gmodGap += std::string(8 + 2 + 12, '\0');
    return {
        {"IvExtraBrace", "iv", kIvPoints + "}\n}\n", "  Extraneous right bracket on line 5.", 3},
        {"IvNegativeIndex", "iv", kIvPoints + "IndexedFaceSet { coordIndex [ 0 1 -5 -1 ] }\n}\n",
         "  Face on line 4 uses point number -5.", 3},
        {"IvNormalIndex", "iv", kIvPoints + "IndexedFaceSet { normalIndex [ 7 ] }\n}\n", "names no normal vector", 3},
        {"IvNestedElevenDeep", "iv", kIvPoints + nested(9), "  Nesting deeper than 9 levels on line 12.", 3},
        {"IvLongBinding", "iv", kIvPoints + "MaterialBinding { value " + std::string(90, 'B') + " }\n",
         "is longer than 79 characters", 3},
        {"AseExtraBrace", "ase", kAseHead + " }\n}\n}\n", "  Extraneous right bracket on line 11", 3},
        {"AseNegativeFace", "ase", kAseHead + "  *MESH_FACE_LIST {\n   *MESH_FACE 0: A: 0 B: -4 C: 2\n", "point number below 0", 3},
        {"AseNegativeVertex", "ase", kAseHead + "  *MESH_VERTEX_LIST {\n   *MESH_VERTEX -5 0 0 0\n", "out of range", 3},
        {"AseNestedElevenDeep", "ase", aseDeep, "nested deeper than 9 levels", 3},
        {"HrcExtraBrace", "hrc", kHrcHead + " }\n}\n}\n", "  Extraneous right bracket on line 14.", 3},
        {"HrcNestedElevenDeep", "hrc", hrcDeep, "nested deeper than 9 levels", 3},
        {"HrcNegativeVertex", "hrc", kHrcHead + "  polygons 1\n  {\n   [0] nodes 3\n   {\n    [0] vertex -1\n",
         "A polygon uses point number -1", 3},
        {"SmfZeroPoint", "smf", "v 0 0 0\nv 1 0 0\nf 1 2 0\n", "  Face on text line 3 uses point number 0", 2},
        {"SmfExtraEnd", "smf", "v 0 0 0\nend\n", "  More END statements than BEGINs!", 1},
        {"TriHugeCount", "tri", "1000000000\n0 0 0 0 0 1\n1 0 0 0 0 1\n0 1 0 0 0 1\n", "TRIA_READ - Fatal error!", 3},
        {"GmodThirtyTwoSections", "gmod", gmod, "  Too many sections (32) in GMOD file.", 0},
        {"HrcTooManyMaterials", "hrc", hrcMaterials, "More than 100 materials", 3},
        {"IvTooManyTextures", "iv", ivTextures, "More than 100 textures", 3},
        {"GmodUnusedCornerFirst", "gmod", gmodGap, "  Face 0 has an unused corner before a used one.", 3},
        {"ByuShortPolygon", "byu", "1 3 1 3\n1 1\n0 0 0\n1 0 0\n0 1 0\n1 2 3\n", "BYU_READ - Fatal error!", 0},
    };
}

class IvconDamaged : public ConverterFiles, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(IvconDamaged, FailsWithFatalLinesAndKeepsWhatWasRead)
{
    const DamagedCase& c = GetParam();
    IvconProbe ivcon;
    ivcon.clear();
    StdoutCapture out;
    const std::string file = write(std::string("bad.") + c.extension, c.content);
    ASSERT_TRUE(ivcon.loadFrom(file) == false);
    const std::string text = out.text();
    EXPECT_NE(text.find("Fatal error!"), std::string::npos) << text;
    EXPECT_NE(text.find(c.fatal), std::string::npos) << text;
    EXPECT_NE(text.find("\nDATA_READ - Fatal error!\n  There was an error reported while reading input data.\n"),
              std::string::npos);
    EXPECT_EQ(ivcon.cor3_num, c.pointsKept);
}

INSTANTIATE_TEST_SUITE_P(Readers, IvconDamaged, ::testing::ValuesIn(damagedCases()),
                         [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

// Files of every format with a reader, written from a cube with materials and lines, then
// damaged at random: every read ends with 0 or 1, and what it stored stays addressable.
TEST(IvconMutation, RandomDamageNeverCrashesAReader)
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("ivcon_mutation_" + std::to_string(::getpid()) + "_" + info->name());
    std::filesystem::create_directories(dir);
    const char* extensions[] = {"3ds", "ase", "byu", "dxf", "gmod", "hrc", "iv", "obj", "off", "smf",
                                "stla", "stlb", "tria", "trib", "vla"};
    std::mt19937 random(20261217);
    int reads = 0;
    for (const char* extension : extensions) {
        IvconProbe model;
        model.clear();
        addCube(model);
        const std::string clean = (dir / (std::string("clean.") + extension)).string();
        {
            StdoutCapture quiet;
            ASSERT_TRUE(model.saveTo(clean)) << extension;
        }
        std::ifstream in(clean, std::ios::binary);
        const std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(original.empty()) << extension;
        for (int round = 0; round < 60; ++round) {
            std::string bytes = original;
            const int edits = 1 + static_cast<int>(random() % 6);
            for (int e = 0; e < edits && !bytes.empty(); ++e) {
                const std::size_t at = random() % bytes.size();
                switch (random() % 4) {
                case 0:
                    bytes[at] = static_cast<char>(random() % 256);
                    break;
                case 1:
                    bytes.erase(at, 1 + random() % 8);
                    break;
                case 2:
                    bytes.insert(at, 1, "{}[]-#\n 0"[random() % 9]);
                    break;
                default:
                    bytes.resize(at);
                    break;
                }
            }
            const std::string damaged = (dir / (std::string("damaged.") + extension)).string();
            std::ofstream(damaged, std::ios::binary) << bytes;
            IvconProbe ivcon;
            StdoutCapture quiet;
            const bool read = ivcon.loadFrom(damaged);
            ++reads;
            EXPECT_GE(ivcon.cor3_num, 0) << extension << " round " << round;
            EXPECT_GE(ivcon.face_num, 0) << extension << " round " << round;
            if (!read)
                continue;
            // A read that succeeds leaves only faces over points that exist.
            for (int i = 0; i < ivcon.face_num; ++i)
                for (int k = 0; k < ivcon.face_order[i] && k < 10; ++k) {
                    const int j = ivcon.face[k][i];
                    ASSERT_TRUE(j >= 0 && j < ivcon.cor3_num) << extension << " round " << round;
                }
        }
    }
    EXPECT_EQ(reads, 15 * 60);
    std::filesystem::remove_all(dir);
}

} // namespace
