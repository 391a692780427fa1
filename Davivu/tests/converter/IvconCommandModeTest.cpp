// The command mode through the console program, over pipes.
#include "IvconProbe.h"

#include "kelplat/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

class IvconCommandMode : public ConverterFiles {
protected:
    void SetUp() override
    {
        ConverterFiles::SetUp();
        IvconProbe cube;
        cube.clear();
        addCube(cube);
        StdoutCapture quiet;
        ASSERT_TRUE(cube.saveTo(path("cube.obj")));
    }
    // Runs the console program with the arguments and the text on its standard input;
    // returns its output and sets its exit code.
    std::string run(const std::vector<std::string>& args, const std::string& input, int* code = nullptr)
    {
        kel::ChildProcess console;
        EXPECT_TRUE(console.start(KEL_IVCON_CONSOLE, args)) << console.lastError();
        console.write(input);
        console.closeInput();
        std::string output;
        while (console.readOutput(output, 30s) == kel::ChildProcess::Read::Data) {
        }
        console.wait(30s);
        if (code)
            *code = console.exitCode();
        return output;
    }
    static int count(const std::string& text, const std::string& what)
    {
        int n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }
};

TEST_F(IvconCommandMode, ConvertsInOneStepWithOrWithoutReversedNormals)
{
    int code = -1;
    std::string out = run({path("cube.obj"), path("cube.stl")}, "", &code);
    EXPECT_EQ(code, 0) << out;
    EXPECT_NE(out.find("\nIVCON:\n  Read, interpret, and write out graphics information\n"), std::string::npos);
    EXPECT_EQ(out.find("Note:"), std::string::npos);
    const std::string plain = read(path("cube.stl"));
    EXPECT_EQ(count(plain, "facet normal"), 12);

    out = run({"-rn", path("cube.obj"), path("flipped.stl")}, "", &code);
    EXPECT_EQ(code, 0) << out;
    EXPECT_NE(out.find("\nCOMMAND_LINE: Reverse_Normals option requested.\n"), std::string::npos);
    EXPECT_NE(out.find("\nCOMMAND_LINE - Note:\n  Reversed node, face, and vertex normals.\n"), std::string::npos);
    // Every facet keeps its corners and gets the opposite normal.
    const auto normals = [](const std::string& text) {
        std::vector<double> values;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            double n[3];
            if (std::sscanf(line.c_str(), "  facet normal %lf %lf %lf", &n[0], &n[1], &n[2]) == 3)
                values.insert(values.end(), n, n + 3);
        }
        return values;
    };
    const std::vector<double> before = normals(plain);
    const std::vector<double> after = normals(read(path("flipped.stl")));
    ASSERT_EQ(before.size(), 36u);
    ASSERT_EQ(after.size(), 36u);
    int nonzero = 0;
    for (std::size_t k = 0; k < 36; ++k) {
        EXPECT_EQ(after[k], -before[k]) << k;
        nonzero += before[k] != 0.0;
    }
    EXPECT_GE(nonzero, 12);

    out = run({"-RF", "-RN", path("cube.obj"), path("x.stl")}, "", &code);
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.find("\nCOMMAND_LINE - Fatal error!\n  Failure reported from DATA_READ.\n"), std::string::npos);
}

TEST_F(IvconCommandMode, ArgumentListEndingEarlyFailsCleanly)
{
    int code = -1;
    const std::string out = run({path("cube.obj")}, "", &code);
    EXPECT_EQ(code, 1) << out;
    EXPECT_NE(out.find("DATA_WRITE - Fatal error!"), std::string::npos);
    const std::string longName(3000, 'n');
    run({"-rn", longName + ".obj"}, "", &code);
    EXPECT_EQ(code, 1);
}

TEST_F(IvconCommandMode, InteractiveLoopAddsFacesAndReportsFaces)
{
    const std::string input = "  \n"
                              "< " + path("cube.obj") + "\n"
                              "<< " + path("cube.obj") + "\n"
                              "> " + path("twice.obj") + "\n"
                              "F\n24\n"
                              "F\n0\n"
                              "u\nV\nX\n"
                              "S\n5\n3\n"
                              "Q\n";
    int code = -1;
    const std::string out = run({}, input, &code);
    EXPECT_EQ(code, 0);
    EXPECT_NE(out.find("\nHello:  This is IVCON,\n"), std::string::npos);
    EXPECT_NE(out.find("    \".3ds\"   3D Studio Max binary;\n"), std::string::npos);
    EXPECT_NE(out.find("    \".wrl\"   VRML (Virtual Reality Modeling Language) (output only).\n"), std::string::npos);
    // One prompt per command, none for the blank line; the answers to F and S are not commands.
    EXPECT_EQ(count(out, "Enter command (H for help)"), 10);
    EXPECT_NE(out.find("\nFACE_PRINT - Fatal error!\n  But your requested value was 24\n"), std::string::npos);
    EXPECT_NE(out.find("\nFACE_PRINT\n  Information about face 0\n"), std::string::npos);
    EXPECT_EQ(count(out, "  Your command was not recognized."), 1);
    EXPECT_NE(out.find("Illegal choice!"), std::string::npos);
    EXPECT_NE(out.find("\nINTERACT - Normal end of execution.\n"), std::string::npos);

    IvconProbe twice;
    twice.clear();
    StdoutCapture quiet;
    ASSERT_TRUE(twice.loadFrom(path("twice.obj")));
    EXPECT_EQ(twice.face_num, 24);
}

TEST_F(IvconCommandMode, FailedReadAndEndOfInputKeepTheLoopQuiet)
{
    int code = -1;
    const std::string out = run({}, "<\nH\n", &code);
    EXPECT_EQ(code, 0);
    EXPECT_NE(out.find("\nDATA_READ - Fatal error!\n  Could not determine the type of 'NO_IN_NAME'.\n"), std::string::npos);
    EXPECT_NE(out.find("\nINTERACT - Fatal error!\n  DATA_READ failed to read input data.\n"), std::string::npos);
    EXPECT_NE(out.find("\nCommands:\n\n< file   Read data from input file;\n"), std::string::npos);
    EXPECT_EQ(out.find("Normal end of execution"), std::string::npos);
    EXPECT_EQ(count(out, "Enter command (H for help)"), 3);
}

TEST_F(IvconCommandMode, IllegalSubsetKeepsTheLineItems)
{
    write("lines.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 3\nf 1 3 2\nl 1 2 3\n");
    const std::string out = run({}, "< " + path("lines.obj") + "\nS\n1\n0\n> " + path("kept.obj") + "\nQ\n");
    EXPECT_NE(out.find("Illegal choice!"), std::string::npos);
    const std::string kept = read(path("kept.obj"));
    EXPECT_NE(kept.find("\nl 1 2 3\n"), std::string::npos) << kept;
}

TEST_F(IvconCommandMode, ReversedOrderingAndLines)
{
    write("quad.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n");
    const std::string out =
        run({}, "< " + path("quad.obj") + "\nW\n> " + path("w.obj") + "\nL\nL\n> " + path("l.obj") + "\nQ\n");
    EXPECT_NE(out.find("\nINTERACT - Note:\n  Reversed face node ordering.\n"), std::string::npos);
    EXPECT_NE(out.find("\nINTERACT - Note:\n  Face information will be converted\n  to line information.\n"),
              std::string::npos);
    EXPECT_NE(out.find("\nINTERACT - Note:\n  There were no faces to convert.\n"), std::string::npos);
    IvconProbe w;
    w.clear();
    StdoutCapture quiet;
    ASSERT_TRUE(w.loadFrom(path("w.obj")));
    ASSERT_EQ(w.face_num, 1);
    const int expected[4] = {3, 2, 1, 0};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(w.face[k][0], expected[k]) << k;
    const std::string lines = read(path("l.obj"));
    EXPECT_EQ(lines.find("\nf "), std::string::npos);
    EXPECT_NE(lines.find("\nl "), std::string::npos);
}

TEST_F(IvconCommandMode, ScaleSubsetAndLinePruning)
{
    const std::string input = "< " + path("cube.obj") + "\nT\n2 2 2\nS\n2\n3\nP\n0\n> " + path("part.obj") + "\nQ\n";
    const std::string out = run({}, input);
    EXPECT_NE(out.find("  New value is LINE_PRUNE = 0.\n"), std::string::npos);
    IvconProbe part;
    part.clear();
    StdoutCapture quiet;
    ASSERT_TRUE(part.loadFrom(path("part.obj")));
    EXPECT_EQ(part.face_num, 2);
    EXPECT_EQ(part.cor3_num, 4);
    for (int j = 0; j < part.cor3_num; ++j)
        for (int c = 0; c < 3; ++c)
            EXPECT_TRUE(part.cor3[c][j] == 0.0 || part.cor3[c][j] == 2.0);
}

} // namespace
