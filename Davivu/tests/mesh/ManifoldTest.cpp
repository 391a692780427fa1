#include "mesh/Manifold.h"

#include "SlicerTestSolids.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <vector>

namespace {

using slicersolids::Corner;
using slicersolids::Face;

void fill(Manifold* m, const std::vector<Corner>& points,
          const std::vector<std::array<int32_t, 3>>& faces)
{
    for (const Corner& p : points)
        m->addPoint(p[0], p[1], p[2]);
    for (const auto& f : faces)
        m->addFace(f[0], f[1], f[2], true);
}

std::vector<Face> facesOf(const Manifold& m)
{
    std::vector<Face> out;
    for (int32_t i = 0; i < m.sizeFaces(); ++i) {
        int32_t c[3];
        m.getFace(i, &c[0], &c[1], &c[2]);
        Face f;
        for (int k = 0; k < 3; ++k)
            m.getPoint(c[k], &f[k][0], &f[k][1], &f[k][2]);
        out.push_back(f);
    }
    return out;
}

// Every directed edge appears once and its reverse once: closed and consistently wound.
bool consistentlyClosed(const Manifold& m)
{
    std::map<std::pair<int32_t, int32_t>, int> directed;
    for (int32_t i = 0; i < m.sizeFaces(); ++i) {
        int32_t c[3];
        m.getFace(i, &c[0], &c[1], &c[2]);
        for (int k = 0; k < 3; ++k)
            ++directed[{c[k], c[(k + 1) % 3]}];
    }
    for (const auto& [edge, count] : directed) {
        const auto back = directed.find({edge.second, edge.first});
        if (count != 1 || back == directed.end() || back->second != 1)
            return false;
    }
    return true;
}

TEST(Manifold, EdgesSharedByTwoFacesMakeAManifold)
{
    const std::vector<Corner> tetra = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    struct Case {
        std::vector<std::array<int32_t, 3>> faces;
        bool manifold;
    };
    const Case cases[] = {
        {{}, true},
        {{{0, 2, 1}, {0, 1, 3}}, false},
        {{{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}}, true},
        {{{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}, {0, 1, 2}}, false}, // edge used thrice
    };
    for (const Case& c : cases) {
        Manifold m;
        fill(&m, tetra, c.faces);
        EXPECT_EQ(m.isManifold(), c.manifold) << c.faces.size();
    }
}

TEST(Manifold, FacesKeepTheirCornerOrder)
{
    Manifold m;
    fill(&m, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, 0, 1}},
         {{1, 5, 3}, {4, 0, 2}, {2, 2, 3}});
    ASSERT_EQ(m.sizeFaces(), 2); // the face with a repeated corner is not stored
    int32_t a, b, c;
    m.getFace(0, &a, &b, &c);
    EXPECT_EQ((std::array<int32_t, 3>{a, b, c}), (std::array<int32_t, 3>{1, 5, 3}));
    m.getFace(1, &a, &b, &c);
    EXPECT_EQ((std::array<int32_t, 3>{a, b, c}), (std::array<int32_t, 3>{4, 0, 2}));
}

TEST(Manifold, TJunctionIsSplitKeepingTheWinding)
{
    // A 2 x 2 x 1 box whose front wall is split through 8 and 9, the middles of its top
    // and bottom edges; the bottom fans through 9 but the top keeps the whole edge 4-5.
    const std::vector<Corner> points = {
        {0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, // bottom 0..3
        {0, 0, 1}, {2, 0, 1}, {2, 2, 1}, {0, 2, 1}, // top 4..7
        {1, 0, 1}, {1, 0, 0},                       // 8, 9
    };
    const std::vector<std::array<int32_t, 3>> solid = {
        {0, 9, 8}, {0, 8, 4}, {9, 1, 5}, {9, 5, 8}, // front, split at 8 and 9
        {0, 3, 2}, {0, 2, 9}, {9, 2, 1},            // bottom, meets 9
        {4, 5, 6}, {4, 6, 7},                       // top: edge 4-5 passes through 8
        {1, 2, 6}, {1, 6, 5},                       // right
        {2, 3, 7}, {2, 7, 6},                       // back
        {3, 0, 4}, {3, 4, 7},                       // left
    };
    Manifold m;
    fill(&m, points, solid);
    EXPECT_FALSE(m.isManifold());
    const double before = slicersolids::signedVolume(facesOf(m));
    EXPECT_NEAR(before, 4.0, 1e-12);
    EXPECT_TRUE(m.run(false));
    EXPECT_TRUE(m.isManifold());
    EXPECT_EQ(m.sizeFaces(), static_cast<int32_t>(solid.size()) + 1);
    EXPECT_TRUE(consistentlyClosed(m));
    EXPECT_NEAR(slicersolids::signedVolume(facesOf(m)), before, 1e-12);
}

TEST(Manifold, NearPointsMergeIntoTheLowerIndex)
{
    struct Case {
        double gap;
        int32_t points;
        int32_t faces;
    };
    // Two triangles over the edge 1-2, the second given its own copies 3 and 4 of those
    // points (4 exactly on 2, 3 the gap away from 1), and a sliver whose corners 5 and 6
    // lie the gap apart.
    const Case cases[] = {{0.005, 5, 2}, {0.02, 7, 3}, {0.0, 5, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        Manifold m;
        fill(&m,
             {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1 + c.gap, 0, 0}, {0, 1, 0}, {5, 5, 5},
              {5 + c.gap, 5, 5}, {1, 1, 0}},
             {{0, 1, 2}, {4, 3, 7}, {5, 6, 0}});
        EXPECT_TRUE(m.run(true));
        EXPECT_EQ(m.sizePoints(), c.points);
        EXPECT_EQ(m.sizeFaces(), c.faces);
        for (int32_t i = 0; i < m.sizeFaces(); ++i) {
            int32_t f[3];
            m.getFace(i, &f[0], &f[1], &f[2]);
            for (int32_t corner : f) {
                EXPECT_GE(corner, 0);
                EXPECT_LT(corner, m.sizePoints());
            }
            EXPECT_TRUE(f[0] != f[1] && f[1] != f[2] && f[0] != f[2]);
        }
        double x, y, z;
        m.getPoint(1, &x, &y, &z);
        EXPECT_EQ(x, 1.0); // the lower index survives with its own position
    }
}

TEST(Manifold, TriangleSoupSphereIsWeldedWithItsVolume)
{
    const auto sphere = slicersolids::octaSphere(20.0, 12);
    Manifold m;
    for (const Face& f : sphere)
        for (const Corner& p : f)
            m.addPoint(p[0], p[1], p[2]);
    for (int32_t i = 0; i < static_cast<int32_t>(sphere.size()); ++i)
        m.addFace(3 * i, 3 * i + 1, 3 * i + 2, true);
    EXPECT_FALSE(m.isManifold());
    Manifold copy(m);
    EXPECT_TRUE(copy.run(true));
    EXPECT_TRUE(copy.isManifold());
    EXPECT_TRUE(consistentlyClosed(copy));
    // 8 n^2 faces on a closed sphere: 4 n^2 + 2 points.
    EXPECT_EQ(copy.sizePoints(), 4 * 12 * 12 + 2);
    EXPECT_EQ(copy.sizeFaces(), static_cast<int32_t>(sphere.size()));
    const double volume = slicersolids::signedVolume(sphere);
    EXPECT_NEAR(slicersolids::signedVolume(facesOf(copy)), volume, 1e-9 * volume);
    // The original is untouched by the copy's repair.
    EXPECT_EQ(m.sizePoints(), static_cast<int32_t>(3 * sphere.size()));
    EXPECT_FALSE(m.isManifold());
}

} // namespace
