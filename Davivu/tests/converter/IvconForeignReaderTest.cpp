// Our STL and OBJ files read by programs nobody here wrote.
#include "IvconProbe.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <cctype>
#include <string>

namespace {

constexpr const char* kAssimp = "/usr/bin/assimp";
constexpr const char* kPython = "/usr/bin/python3";

// The number after "label:" at the start of a line; -1 when there is none.
int field(const std::string& text, const std::string& label)
{
    const std::string key = label + ":";
    for (std::size_t at = 0; at < text.size(); at = text.find('\n', at) + 1) {
        if (text.compare(at, key.size(), key) == 0) {
            std::size_t p = at + key.size();
            while (p < text.size() && text[p] == ' ')
                ++p;
            if (p < text.size() && std::isdigit(static_cast<unsigned char>(text[p])))
                return std::stoi(text.substr(p));
            return -1;
        }
        if (text.find('\n', at) == std::string::npos)
            break;
    }
    return -1;
}

// A 10 x 10 grid of unit squares, two triangles each, gently bent so that no two
// triangles share a plane.
void addGrid(IvconProbe& ivcon)
{
    const auto z = [](int i, int j) { return 0.01 * i * i - 0.02 * j * j + 0.001 * i * j; };
    for (int i = 0; i < 10; ++i) {
        for (int j = 0; j < 10; ++j) {
            const double a[3] = {double(i), double(j), z(i, j)};
            const double b[3] = {double(i + 1), double(j), z(i + 1, j)};
            const double c[3] = {double(i + 1), double(j + 1), z(i + 1, j + 1)};
            const double d[3] = {double(i), double(j + 1), z(i, j + 1)};
            const double t1[9] = {a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2]};
            const double t2[9] = {a[0], a[1], a[2], c[0], c[1], c[2], d[0], d[1], d[2]};
            ivcon.addFace(t1);
            ivcon.addFace(t2);
        }
    }
}

class IvconForeignReader : public ConverterFiles, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        ConverterFiles::SetUp();
        ivcon.clear();
        addGrid(ivcon);
        StdoutCapture quiet;
        ASSERT_TRUE(ivcon.saveTo(path(std::string("grid.") + GetParam())));
        ASSERT_EQ(ivcon.cor3_num, 121);
        ASSERT_EQ(ivcon.face_num, 200);
    }
    IvconProbe ivcon;
};

class IvconAssimp : public IvconForeignReader {};
// meshio wants one normal per point in OBJ files; ours have one per face vertex.
class IvconMeshio : public IvconForeignReader {};

TEST_P(IvconAssimp, CountsTheSameVerticesAndFaces)
{
    if (!std::filesystem::exists(kAssimp))
        GTEST_SKIP() << kAssimp << " is not installed";
    const std::string file = path(std::string("grid.") + GetParam());
    // assimp decides the STL form by the content; ".stlb" is our own name for binary STL.
    std::string shown = file;
    if (std::string(GetParam()) == "stlb") {
        shown = path("grid_binary.stl");
        std::filesystem::copy_file(file, shown);
    }
    const std::string text = commandOutput(std::string(kAssimp) + " info '" + shown + "' 2>/dev/null");
    EXPECT_EQ(field(text, "Vertices"), ivcon.cor3_num) << text;
    EXPECT_EQ(field(text, "Faces"), ivcon.face_num) << text;
    // Without post-processing every face keeps its own three corners.
    const std::string raw = commandOutput(std::string(kAssimp) + " info '" + shown + "' -r 2>/dev/null");
    EXPECT_EQ(field(raw, "Faces"), ivcon.face_num);
    EXPECT_EQ(field(raw, "Vertices"), 3 * ivcon.face_num);
}

TEST_P(IvconMeshio, CountsTheSamePointsAndTriangles)
{
    if (!std::filesystem::exists(kPython))
        GTEST_SKIP() << kPython << " is not installed";
    std::string file = path(std::string("grid.") + GetParam());
    if (std::string(GetParam()) == "stlb") {
        file = path("grid_binary.stl");
        std::filesystem::copy_file(path("grid.stlb"), file);
    }
    const std::string script =
        "import meshio\n"
        "m = meshio.read('" + file + "')\n"
        "print('Points:', len(m.points))\n"
        "print('Triangles:', sum(len(c.data) for c in m.cells if c.type == 'triangle'))\n";
    std::ofstream(path("count.py")) << script;
    const std::string text = commandOutput(std::string(kPython) + " '" + path("count.py") + "' 2>&1");
    EXPECT_EQ(field(text, "Points"), ivcon.cor3_num) << text;
    EXPECT_EQ(field(text, "Triangles"), ivcon.face_num) << text;
}

INSTANTIATE_TEST_SUITE_P(Formats, IvconAssimp, ::testing::Values("obj", "stl", "stlb"));
INSTANTIATE_TEST_SUITE_P(Formats, IvconMeshio, ::testing::Values("stl", "stlb"));

} // namespace
