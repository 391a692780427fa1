#include "mesh/MeshSplitter.h"

#include "MeshTestTools.h"
#include "mesh/BMTriangle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

BMTriangle splitterTriangle(std::initializer_list<double> corners)
{
    double p[9];
    std::copy(corners.begin(), corners.end(), p);
    BMTriangle t;
    t.setPoints(p);
    return t;
}

bool sameTriangle(const BMTriangle& a, const BMTriangle& b)
{
    double p[9];
    double q[9];
    a.getPoints(p);
    b.getPoints(q);
    return std::equal(p, p + 9, q);
}

TEST(MeshSplitter, TwoBoxesGiveTwoPartsInExtractionOrder)
{
    BMMesh both = meshtest::box(0, 0, 0, 2, 2, 2);
    const BMMesh second = meshtest::box(3, 0, 0, 6, 2, 2);
    // Interleave so that the parts are not contiguous runs of the input.
    BMMesh mixed(0.1);
    for (int32_t i = 0; i < 12; ++i) {
        BMTriangle t;
        second.getTriangle(i, t);
        mixed.addTriangle(t);
        both.getTriangle(i, t);
        mixed.addTriangle(t);
    }
    MeshSplitter splitter;
    splitter.setMesh(mixed);
    int32_t value = -1;
    char title[200];
    char message[200];
    std::memset(message, 'x', sizeof message);
    splitter.setProgressPtr(&value, title, message);
    const auto parts = splitter.split();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0]->size(), 12);
    EXPECT_EQ(parts[1]->size(), 12);
    BMTriangle first;
    mixed.getTriangle(0, first);
    BMTriangle got;
    parts[0]->getTriangle(0, got);
    EXPECT_TRUE(sameTriangle(first, got));
    EXPECT_NEAR(meshtest::volume(*parts[0]), 12.0, 1e-9);
    EXPECT_NEAR(meshtest::volume(*parts[1]), 8.0, 1e-9);
    for (const auto& part : parts) {
        EXPECT_EQ(meshtest::edges(*part).badDirected, 0);
    }
    EXPECT_EQ(value, 1000);
    EXPECT_STREQ(message, "Splitting");
    // A second split has nothing left.
    EXPECT_TRUE(splitter.split().empty());
}

TEST(MeshSplitter, PartsByContact)
{
    struct Case {
        const char* name;
        std::vector<BMTriangle> triangles;
        std::vector<int32_t> sizes;
    };
    const std::vector<Case> cases = {
        {"empty", {}, {}},
        {"corner only", {splitterTriangle({0, 0, 0, 1, 0, 0, 0, 1, 0}),
                         splitterTriangle({1, 0, 0, 2, 0, 0, 2, 1, 0})}, {2}},
        {"corner near an edge",
         {splitterTriangle({0, 0, 0, 4, 0, 0, 0, 4, 0}),
          splitterTriangle({2, 0.005, 0, 3, -3, 0, 5, -3, 0})}, {2}},
        {"apart", {splitterTriangle({0, 0, 0, 1, 0, 0, 0, 1, 0}),
                   splitterTriangle({5, 0, 0, 6, 0, 0, 5, 1, 0}),
                   splitterTriangle({0, 0, 0, 0, 1, 0, -1, 0, 0}),
                   splitterTriangle({0, 9, 0, 1, 9, 0, 0, 9, 1})}, {2, 1, 1}},
    };
    for (const Case& c : cases) {
        BMMesh mesh(0.1);
        mesh.addTriangles(c.triangles);
        MeshSplitter splitter;
        splitter.setMesh(mesh);
        const auto parts = splitter.split();
        std::vector<int32_t> sizes;
        for (const auto& part : parts)
            sizes.push_back(part->size());
        EXPECT_EQ(sizes, c.sizes) << c.name;
    }
}

TEST(MeshSplitter, ProgressTextsAreCutToTheBufferOnACharacterBoundary)
{
    struct Case {
        std::string text;
        std::string expected;
    };
    std::string twoByte;
    for (int i = 0; i < 75; ++i)
        twoByte += "\xC3\xA9"; // 150 bytes
    const std::vector<Case> cases = {
        {"", ""},
        {"Splitting", "Splitting"},
        {std::string(150, 'a'), std::string(99, 'a')},
        {twoByte, twoByte.substr(0, 98)},
        {"a" + twoByte, ("a" + twoByte).substr(0, 99)},
    };
    for (const Case& c : cases) {
        char title[160];
        char message[160];
        std::memset(title, '#', sizeof title);
        std::memset(message, '#', sizeof message);
        MeshSplitter splitter;
        splitter.setProgressPtr(nullptr, title, message);
        splitter.setProgressTitle(c.text);
        splitter.setProgressMessage(c.text);
        EXPECT_EQ(std::string(title), c.expected);
        EXPECT_EQ(std::string(message), c.expected);
        for (size_t k = MeshSplitter::kProgressTextSize; k < sizeof title; ++k)
            ASSERT_EQ(title[k], '#') << k;
    }
    MeshSplitter quiet;
    quiet.setProgressTitle("no buffer");
    quiet.setProgressValue(0.5);
}

} // namespace
