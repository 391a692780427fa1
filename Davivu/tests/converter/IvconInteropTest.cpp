// Our files read by programs nobody here wrote, and theirs read by us, on a closed mesh of
// 200 triangles with known bounds.
#include "DistributionPython.h"
#include "IvconProbe.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

constexpr const char* kAssimpProgram = "/usr/bin/assimp";

// The numbers after "label" on its line.
std::vector<double> interopNumbers(const std::string& text, const std::string& label)
{
    std::vector<double> values;
    const std::size_t at = text.find(label);
    if (at == std::string::npos)
        return values;
    std::string line = text.substr(at + label.size(), text.find('\n', at) - at - label.size());
    for (char& c : line)
        if (c == '(' || c == ')' || c == ':' || c == ',')
            c = ' ';
    std::istringstream in(line);
    for (double v; in >> v;)
        values.push_back(v);
    return values;
}

void expectBounds(const std::vector<double>& lo, const std::vector<double>& hi, const double* expectedLo,
                  const double* expectedHi, double tolerance)
{
    ASSERT_EQ(lo.size(), 3u);
    ASSERT_EQ(hi.size(), 3u);
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(lo[c], expectedLo[c], tolerance) << c;
        EXPECT_NEAR(hi[c], expectedHi[c], tolerance) << c;
    }
}

const double kLo[3] = {9.0, 19.0, 29.0};
const double kHi[3] = {11.0, 21.0, 33.0};

class IvconInterop : public ConverterFiles {
protected:
    void SetUp() override
    {
        ConverterFiles::SetUp();
        ivcon.clear();
        addBipyramid(ivcon);
        ASSERT_EQ(ivcon.face_num, 200);
        ASSERT_EQ(ivcon.cor3_num, 102);
    }
    std::string save(const char* extension)
    {
        const std::string file = path(std::string("mesh.") + extension);
        StdoutCapture quiet;
        EXPECT_TRUE(ivcon.saveTo(file));
        return file;
    }
    std::string python(const std::string& script, const std::vector<std::string>& args)
    {
        std::ofstream(path("check.py")) << script;
        std::string output;
        std::string errors;
        EXPECT_TRUE(kel::test::runPythonScript(path("check.py"), args, output, errors)) << errors;
        return output;
    }
    IvconProbe ivcon;
};

class IvconAssimpReads : public IvconInterop, public ::testing::WithParamInterface<const char*> {};

TEST_P(IvconAssimpReads, SameFacesAndBounds)
{
    if (!std::filesystem::exists(kAssimpProgram))
        GTEST_SKIP() << kAssimpProgram << " is not installed";
    const std::string extension = GetParam();
    const std::string file = save(extension.c_str());
    const std::string text = commandOutput(std::string(kAssimpProgram) + " info '" + file + "' 2>/dev/null");
    const auto faces = interopNumbers(text, "\nFaces:");
    ASSERT_EQ(faces.size(), 1u) << text;
    // DXF faces carry their last corner twice: assimp sees quadrilaterals and still 200 faces.
    EXPECT_EQ(faces[0], 200.0) << text;
    std::vector<double> lo = interopNumbers(text, "Minimum point");
    std::vector<double> hi = interopNumbers(text, "Maximum point");
    if (extension != "xgl" && lo.size() == 3 && hi.size() == 3) {
        // assimp turns the z-up axes of 3D Studio, ASE and DXF files into y-up ones:
        // (x, y, z) becomes (x, z, -y).
        const std::vector<double> l = lo;
        const std::vector<double> h = hi;
        lo = {l[0], -h[2], l[1]};
        hi = {h[0], -l[2], h[1]};
    }
    expectBounds(lo, hi, kLo, kHi, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Formats, IvconAssimpReads, ::testing::Values("3ds", "ase", "xgl", "dxf"));

TEST_F(IvconInterop, MeshioReadsTecplotAndUcd)
{
    const std::string tec = save("tec");
    const std::string ucd = save("ucd");
    // meshio knows the UCD file by the extension ".avs".
    std::filesystem::copy_file(ucd, path("mesh.avs"));
    const std::string script = "import sys, meshio\n"
                               "for name, fmt in ((sys.argv[1], 'tecplot'), (sys.argv[2], 'avsucd')):\n"
                               "    m = meshio.read(name, file_format=fmt)\n"
                               "    cells = sum(len(c.data) for c in m.cells)\n"
                               "    lo = m.points.min(axis=0)\n"
                               "    hi = m.points.max(axis=0)\n"
                               "    print(fmt, len(m.points), cells, *lo, *hi)\n";
    const std::string out = python(script, {tec, path("mesh.avs")});
    for (const char* format : {"tecplot", "avsucd"}) {
        const auto v = interopNumbers(out, std::string(format) + " ");
        ASSERT_EQ(v.size(), 8u) << out;
        EXPECT_EQ(v[0], 102.0) << format;
        EXPECT_EQ(v[1], 200.0) << format;
        expectBounds({v[2], v[3], v[4]}, {v[5], v[6], v[7]}, kLo, kHi, 1e-6);
    }
}

TEST_F(IvconInterop, EzdxfFindsTheFacesWithTheirCorners)
{
    const std::string dxf = save("dxf");
    const std::string script = "import sys, ezdxf\n"
                               "doc = ezdxf.readfile(sys.argv[1])\n"
                               "faces = doc.modelspace().query('3DFACE')\n"
                               "print('faces', len(faces))\n"
                               "pts = [tuple(f.dxf.get(k)) for f in faces for k in ('vtx0', 'vtx1', 'vtx2', 'vtx3')]\n"
                               "print('lo', *[min(p[c] for p in pts) for c in range(3)])\n"
                               "print('hi', *[max(p[c] for p in pts) for c in range(3)])\n"
                               "f = faces[0]\n"
                               "print('first', *f.dxf.vtx0, *f.dxf.vtx1, *f.dxf.vtx2, *f.dxf.vtx3)\n";
    const std::string out = python(script, {dxf});
    EXPECT_EQ(interopNumbers(out, "faces "), std::vector<double>{200.0}) << out;
    expectBounds(interopNumbers(out, "lo "), interopNumbers(out, "hi "), kLo, kHi, 1e-9);
    const auto first = interopNumbers(out, "first ");
    ASSERT_EQ(first.size(), 12u) << out;
    for (int k = 0; k < 4; ++k)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(first[3 * k + c], ivcon.cor3[c][ivcon.face[k < 3 ? k : 2][0]], 1e-9) << k;
}

TEST_F(IvconInterop, ReadsFacesWrittenByEzdxf)
{
    const std::string script = "import sys, ezdxf\n"
                               "doc = ezdxf.new()\n"
                               "msp = doc.modelspace()\n"
                               "msp.add_3dface([(0, 0, 0), (2, 0, 0), (2, 3, 0), (0, 3, 0)])\n"
                               "msp.add_3dface([(0, 0, 0), (2, 0, 0), (1, 1, 4)])\n"
                               "doc.saveas(sys.argv[1])\n";
    python(script, {path("ez.dxf")});
    IvconProbe back;
    StdoutCapture quiet;
    ASSERT_TRUE(back.loadFrom(path("ez.dxf")));
    ASSERT_EQ(back.face_num, 2);
    EXPECT_EQ(back.face_order[0], 4);
    double lo[3] = {1e9, 1e9, 1e9};
    double hi[3] = {-1e9, -1e9, -1e9};
    for (int i = 0; i < back.face_num; ++i)
        for (int k = 0; k < back.face_order[i]; ++k)
            for (int c = 0; c < 3; ++c) {
                lo[c] = std::min(lo[c], back.cor3[c][back.face[k][i]]);
                hi[c] = std::max(hi[c], back.cor3[c][back.face[k][i]]);
            }
    const double expectedLo[3] = {0, 0, 0};
    const double expectedHi[3] = {2, 3, 4};
    expectBounds({lo[0], lo[1], lo[2]}, {hi[0], hi[1], hi[2]}, expectedLo, expectedHi, 0.0);
    EXPECT_EQ(back.cor3[2][back.face[2][1]], 4.0);
}

TEST_F(IvconInterop, ReadsA3dsFileExportedByAssimp)
{
    if (!std::filesystem::exists(kAssimpProgram))
        GTEST_SKIP() << kAssimpProgram << " is not installed";
    const std::string obj = save("obj");
    const std::string tds = path("assimp.3ds");
    commandOutput(std::string(kAssimpProgram) + " export '" + obj + "' '" + tds + "' 2>&1");
    ASSERT_TRUE(std::filesystem::exists(tds));
    IvconProbe back;
    StdoutCapture out;
    ASSERT_TRUE(back.loadFrom(tds)) << out.text();
    EXPECT_EQ(back.face_num, 200);
    double lo[3] = {1e9, 1e9, 1e9};
    double hi[3] = {-1e9, -1e9, -1e9};
    for (int j = 0; j < back.cor3_num; ++j)
        for (int c = 0; c < 3; ++c) {
            lo[c] = std::min(lo[c], back.cor3[c][j]);
            hi[c] = std::max(hi[c], back.cor3[c][j]);
        }
    expectBounds({lo[0], lo[1], lo[2]}, {hi[0], hi[1], hi[2]}, kLo, kHi, 1e-4);
}

} // namespace
