#include "mesh/MeshDrawer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace {

using DrawerPoint = MeshDrawer::Point3D;

double meshDrawerDot(const DrawerPoint& a, const double n[3])
{
    return a.x * n[0] + a.y * n[1] + a.z * n[2];
}

// Distance of p from the line through c along the unit direction n.
double meshDrawerAxisDistance(const DrawerPoint& p, const DrawerPoint& c, const double n[3])
{
    const DrawerPoint d{p.x - c.x, p.y - c.y, p.z - c.z};
    const double along = meshDrawerDot(d, n);
    return std::sqrt(std::max(0.0, d.x * d.x + d.y * d.y + d.z * d.z - along * along));
}

KelSection meshDrawerSection(double azimuth, double dip)
{
    KelSection section;
    section.setAngles(azimuth, dip);
    return section;
}

} // namespace

TEST(MeshDrawer, NoSpheresGiveNoOutlines)
{
    MeshDrawer drawer;
    EXPECT_TRUE(drawer.convexHull(meshDrawerSection(30, 10), 1.0).empty());
    EXPECT_GT(drawer.getSliceMin(), drawer.getSliceMax());
}

TEST(MeshDrawer, OneSphereGivesFiveRingsAlongTheDepthAxis)
{
    struct Case {
        double azimuth;
        double dip;
    };
    for (const Case& c : {Case{0, 0}, Case{35, 20}, Case{120, -45}, Case{250, 90}}) {
        SCOPED_TRACE(std::to_string(c.azimuth) + " " + std::to_string(c.dip));
        const DrawerPoint centre{3, -2, 7};
        MeshDrawer drawer;
        drawer.setSpheres({{centre, 2.0}});
        const KelSection section = meshDrawerSection(c.azimuth, c.dip);
        const auto outlines = drawer.convexHull(section, 0.5);
        ASSERT_EQ(outlines.size(), 5u);
        EXPECT_NEAR(drawer.getSliceMax() - drawer.getSliceMin(), 4.0, 1e-9);
        // The rings are stacked along one axis through the centre, one unit apart, each a
        // circle of radius 0.5 about it.
        const auto& first = outlines.front();
        const auto& last = outlines.back();
        ASSERT_GE(first.size(), 4u);
        double n[3] = {last[0].x - first[0].x, last[0].y - first[0].y, last[0].z - first[0].z};
        const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        EXPECT_NEAR(length, 4.0, 1e-6);
        for (double& v : n)
            v /= length;
        for (size_t k = 0; k < outlines.size(); ++k) {
            const auto& ring = outlines[k];
            ASSERT_GE(ring.size(), 4u);
            EXPECT_NEAR(ring.front().x, ring.back().x, 1e-12);
            for (const DrawerPoint& p : ring) {
                EXPECT_NEAR(meshDrawerAxisDistance(p, centre, n), 0.5, 1e-6);
                EXPECT_NEAR(meshDrawerDot(DrawerPoint{p.x - centre.x, p.y - centre.y, p.z - centre.z}, n),
                            -2.0 + static_cast<double>(k), 1e-6);
            }
        }
        double sn[3];
        section.getNormal(sn);
        // The depth axis is the section's normal.
        EXPECT_NEAR(std::fabs(n[0] * sn[0] + n[1] * sn[1] + n[2] * sn[2]), 1.0, 1e-6);
    }
}

TEST(MeshDrawer, SecondCallGivesTheSameOutlines)
{
    MeshDrawer drawer;
    drawer.setSpheres({{{0, 0, 0}, 2.0}, {{5, 1, 2}, 1.5}});
    const KelSection section = meshDrawerSection(40, 25);
    const auto first = drawer.convexHull(section, 1.0);
    const auto second = drawer.convexHull(section, 1.0);
    ASSERT_EQ(first.size(), second.size());
    for (size_t k = 0; k < first.size(); ++k) {
        ASSERT_EQ(first[k].size(), second[k].size());
        for (size_t i = 0; i < first[k].size(); ++i) {
            EXPECT_DOUBLE_EQ(first[k][i].x, second[k][i].x);
            EXPECT_DOUBLE_EQ(first[k][i].z, second[k][i].z);
        }
    }
}

TEST(MeshDrawer, EverySliceWithinThreeStepsIsFound)
{
    const KelSection section = meshDrawerSection(25, 15);
    // The unit depth axis, read from two stacked rings of one sphere.
    MeshDrawer probe;
    probe.setSpheres({{{0, 0, 0}, 1.0}});
    const auto rings = probe.convexHull(section, 0.01);
    ASSERT_GE(rings.size(), 2u);
    const double n[3] = {rings[1][0].x - rings[0][0].x, rings[1][0].y - rings[0][0].y,
                         rings[1][0].z - rings[0][0].z};
    ASSERT_NEAR(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]), 1.0, 1e-9);
    double across[3] = {n[1], -n[0], 0.0};
    const double l = std::hypot(across[0], across[1]);
    for (double& v : across)
        v /= l;
    // A large sphere at depth 0.1 starts the slices at the fractional depth -3.27; a
    // small one 20 across reaches the single slice within 0.2 of its depth.
    const double start = 0.1 - 3.37;
    for (double smallDepth : {0.77, 1.85, 2.6}) {
        SCOPED_TRACE(smallDepth);
        MeshDrawer drawer;
        const DrawerPoint large{0.1 * n[0], 0.1 * n[1], 0.1 * n[2]};
        const DrawerPoint small{smallDepth * n[0] + 20 * across[0], smallDepth * n[1] + 20 * across[1],
                      smallDepth * n[2] + 20 * across[2]};
        drawer.setSpheres({{large, 3.37}, {small, 0.2}});
        const auto outlines = drawer.convexHull(section, 0.5);
        std::set<long> cut;
        for (long k = 0; start + k < 0.1 + 3.37; ++k)
            if (std::fabs(start + k - smallDepth) < 0.2)
                cut.insert(k);
        ASSERT_EQ(cut.size(), 1u);
        std::set<long> reached;
        for (size_t k = 0; k < outlines.size(); ++k)
            for (const DrawerPoint& p : outlines[k])
                if (std::hypot(p.x - large.x, p.y - large.y, p.z - large.z) > 10)
                    reached.insert(static_cast<long>(k));
        std::set<long> expected;
        for (long k = 0; k < static_cast<long>(outlines.size()); ++k)
            if (std::labs(k - *cut.begin()) <= 3)
                expected.insert(k);
        EXPECT_EQ(reached, expected);
        EXPECT_EQ(outlines.size(), 7u);
    }
}
