#include "IvconProbe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class IvconDriver : public ConverterFiles {
protected:
    IvconProbe ivcon;
    StdoutCapture out;
};

const char* const kTriangleStl =
    "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n"
    "endloop\nendfacet\nendsolid t\n";

TEST_F(IvconDriver, ExtensionIsTheTextAfterTheLastDot)
{
    EXPECT_STREQ(IvconProbe::file_ext("a.b/model"), "b/model");
    EXPECT_STREQ(IvconProbe::file_ext("dir.x/m.obj"), "obj");
    EXPECT_EQ(IvconProbe::file_ext("model"), nullptr);
    EXPECT_EQ(IvconProbe::file_ext(""), nullptr);
}

TEST_F(IvconDriver, UpperCaseStlIsTextAndStlbIsBinary)
{
    Ivcon source;
    source.clear();
    addCube(source);
    ASSERT_TRUE(source.saveTo(path("cube.stlb")));
    write("model.STL", kTriangleStl);

    EXPECT_TRUE(ivcon.loadFrom(path("model.STL")));
    EXPECT_EQ(ivcon.size(), 1);
    EXPECT_TRUE(ivcon.loadFrom(path("cube.stlb")));
    EXPECT_EQ(ivcon.size(), 12);
}

TEST_F(IvconDriver, SuccessfulReadReportsAndResetsTheMatrix)
{
    write("t.stl", kTriangleStl);
    ivcon.debug = true;
    ivcon.transform_matrix[0][3] = 5.0;
    ASSERT_TRUE(ivcon.loadFrom(path("t.stl")));
    EXPECT_EQ(ivcon.transform_matrix[0][3], 0.0);
    EXPECT_EQ(ivcon.face_order_max, 3);
    const std::string text = out.text();
    EXPECT_NE(text.find("\nDATA_READ: Input file has type stl.\n"), std::string::npos);
    EXPECT_NE(text.find("DATA_READ: Finished reading the data file.\n"), std::string::npos);
    EXPECT_NE(text.find("\nDATA_REPORT - The input file contains:\n"), std::string::npos);
    EXPECT_NE(text.find("  Comments                   0\n"), std::string::npos);
    EXPECT_NE(text.find("\nCOR3_RANGE - Data range:\n"), std::string::npos);  // update_all ran
}

struct FailureCase {
    const char* file;      // created empty unless null
    const char* load;      // name given to loadFrom (relative to the test folder)
    const char* message;
};

class IvconDriverFailures : public IvconDriver, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(IvconDriverFailures, LoadReportsAndFails)
{
    if (GetParam().file) {
        std::filesystem::create_directories(std::filesystem::path(path(GetParam().file)).parent_path());
        write(GetParam().file, "nonsense\n");
    }
    const std::string name = *GetParam().load ? path(GetParam().load) : std::string();
    EXPECT_FALSE(ivcon.loadFrom(name));
    std::string message = GetParam().message;
    const auto at = message.find("NAME");
    if (at != std::string::npos)
        message.replace(at, 4, name);
    const std::string text = out.text();
    EXPECT_NE(text.find("\nDATA_READ - Fatal error!\n" + message + "\n"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Names, IvconDriverFailures, ::testing::Values(
    FailureCase{nullptr, "", "  Could not determine the type of ''."},
    FailureCase{"model", "model", "  Could not determine the type of 'NAME'."},
    FailureCase{"a.b/model", "a.b/model", "  Unacceptable input file type."},
    FailureCase{nullptr, "a.b/model", "  Could not open the input file 'NAME'!"},
    FailureCase{"scene.pov", "scene.pov", "  Unacceptable input file type."},
    FailureCase{"bad.stl", "bad.stl", "  There was an error reported while reading input data."}));

TEST_F(IvconDriver, SaveWithoutAWriterLeavesAnEmptyFile)
{
    ivcon.clear();
    addCube(ivcon);
    EXPECT_FALSE(ivcon.saveTo(path("out.xyz")));
    EXPECT_TRUE(std::filesystem::exists(path("out.xyz")));
    EXPECT_EQ(std::filesystem::file_size(path("out.xyz")), 0u);
    EXPECT_FALSE(ivcon.saveTo(path("noextension")));
    EXPECT_FALSE(ivcon.saveTo(path("missing/folder/out.obj")));
    const std::string text = out.text();
    EXPECT_NE(text.find("\nDATA_WRITE - Fatal error!\n  Unacceptable output file type 'xyz'.\n"), std::string::npos);
    EXPECT_NE(text.find("\nDATA_WRITE - Fatal error!\n  Could not determine the output file type.\n"),
              std::string::npos);
    EXPECT_NE(text.find("\nDATA_WRITE - Fatal error!\n  Could not open the output file!\n"), std::string::npos);
}

TEST_F(IvconDriver, ConvertWritesNothingWhenTheReadFails)
{
    write("bad.stl", "nonsense\n");
    EXPECT_FALSE(ivcon.convert(path("bad.stl"), path("out.obj")));
    EXPECT_FALSE(std::filesystem::exists(path("out.obj")));
}

TEST_F(IvconDriver, ObjToStlAndBackKeepsTheFaces)
{
    Ivcon source;
    source.clear();
    addCube(source, 3.0);
    ASSERT_TRUE(source.saveTo(path("cube.obj")));

    ASSERT_TRUE(ivcon.convert(path("cube.obj"), path("cube.stl")));
    ASSERT_TRUE(ivcon.convert(path("cube.obj"), path("cube.stlb")));
    EXPECT_EQ(std::filesystem::file_size(path("cube.stlb")), 84u + 50u * 12);
    for (const char* via : {"cube.stl", "cube.stlb"}) {
        Ivcon back;
        ASSERT_TRUE(back.convert(path(via), path("back.obj")));
        Ivcon again;
        ASSERT_TRUE(again.loadFrom(path("back.obj")));
        ASSERT_EQ(again.size(), 12) << via;
        for (int i = 0; i < 12; ++i) {
            double a[9], b[9];
            source.getFace(a, i);
            again.getFace(b, i);
            for (int k = 0; k < 9; ++k)
                EXPECT_EQ(a[k], b[k]) << via << " face " << i;
        }
    }
}

TEST_F(IvconDriver, TooLongNamesAreRefused)
{
    EXPECT_FALSE(ivcon.loadFrom(path(std::string(1100, 'a') + ".obj")));
    EXPECT_NE(out.text().find("  The file name is longer than 1023 characters.\n"), std::string::npos);
}

} // namespace
