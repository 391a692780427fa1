#include "geometry/GeometryVolumes.h"

#include "DistributionPython.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

TEST(Voxels, L1Distances)
{
    const int a[3] = {1, 2, 3}, b[3] = {4, 0, 3};
    EXPECT_EQ(GeometryVolumes::voxels_dist_l1_3d(a, b), 5);
    const int c[4] = {1, -2, 0, 7}, d[4] = {-1, 2, 0, 7};
    EXPECT_EQ(GeometryVolumes::voxels_dist_l1_nd(4, c, d), 6);
    EXPECT_EQ(GeometryVolumes::voxels_dist_l1_nd(0, c, d), 0);
}

TEST(Voxels, LineStepsOneCoordinateAtATime)
{
    const int p1[3] = {0, 0, 0}, p2[3] = {2, 1, 0};
    int p[12];
    GeometryVolumes::voxels_line_3d(p1, p2, 4, p);
    const int expected[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 2, 1, 0};
    EXPECT_TRUE(std::equal(p, p + 12, expected));

    // With n = L1 distance + 1 the line ends at P2, whatever the direction.
    const int q1[3] = {3, -1, 5}, q2[3] = {-2, 4, 1};
    const int n = GeometryVolumes::voxels_dist_l1_3d(q1, q2) + 1;
    std::vector<int> line(3 * static_cast<size_t>(n));
    GeometryVolumes::voxels_line_3d(q1, q2, n, line.data());
    for (int k = 1; k < n; ++k)
        EXPECT_EQ(GeometryVolumes::voxels_dist_l1_3d(&line[3 * k - 3], &line[3 * k]), 1) << k;
    EXPECT_TRUE(std::equal(q2, q2 + 3, &line[3 * (n - 1)]));
}

struct StepCase {
    const char* name;
    int p1[3], p2[3], dir[3];
    int p3[3];
};

class VoxelStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(VoxelStep, NextVoxel)
{
    const StepCase& c = GetParam();
    int p3[3] = {-9, -9, -9};
    GeometryVolumes::voxels_step_3d(c.p1, c.p2, c.dir[0], c.dir[1], c.dir[2], p3);
    EXPECT_TRUE(std::equal(p3, p3 + 3, c.p3)) << p3[0] << " " << p3[1] << " " << p3[2];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VoxelStep,
    ::testing::Values(StepCase{"AlongX", {0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}},
                      StepCase{"Slanted", {0, 0, 0}, {0, 0, 0}, {2, 1, 0}, {1, 0, 0}},
                      StepCase{"SlantedSecond", {0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {1, 1, 0}},
                      StepCase{"ZeroDirection", {0, 0, 0}, {4, 5, 6}, {0, 0, 0}, {4, 5, 6}},
                      StepCase{"DownZ", {2, 2, 2}, {2, 2, 2}, {0, 0, -3}, {2, 2, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

struct RegionCase {
    const char* name;
    int nx, ny, nz;
    std::vector<int> cells;
    int maxlist;
    std::vector<int> labels;
    std::vector<int> list;
    int listNum;
    int regions;
    bool warns;
};

class VoxelRegions : public ::testing::TestWithParam<RegionCase> {};

TEST_P(VoxelRegions, LabelsAndLists)
{
    const RegionCase& c = GetParam();
    std::vector<int> ishow = c.cells;
    std::vector<int> list(static_cast<size_t>(std::max(c.maxlist, 1)), -7);
    int listNum = -1, regions = -1;
    testing::internal::CaptureStdout();
    GeometryVolumes::voxels_region_3d(c.maxlist, c.nx, c.ny, c.nz, ishow.data(), &listNum,
                                      list.data(), &regions);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(ishow, c.labels);
    EXPECT_EQ(regions, c.regions);
    EXPECT_EQ(listNum, c.listNum);
    list.resize(std::min<size_t>(c.list.size(), list.size()));
    EXPECT_EQ(list, c.list);
    EXPECT_EQ(out, c.warns ? "\nVOXELS_REGION - Warning!\n"
                             "  MAXLIST was too small to list the regions.\n"
                             "  Do not try to use the LIST array!\n"
                             "  The ISHOW data is OK, however.\n"
                           : "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VoxelRegions,
    ::testing::Values(
        RegionCase{"TwoSingles", 3, 1, 1, {1, 0, 1}, 20, {1, 0, 2}, {0, 0, 0, 1, 2, 0, 0, 1}, 8, 2, false},
        RegionCase{"OneRow", 3, 1, 1, {1, 1, 1}, 20, {1, 1, 1}, {0, 0, 0, 1, 0, 0, 2, 0, 0, 3}, 10, 1, false},
        RegionCase{"ListTooSmall", 3, 1, 1, {1, 0, 1}, 3, {1, 0, 2}, {0, 0, 0}, 8, 2, true},
        // Two cells touching at a corner only are one region.
        RegionCase{"CornerContact", 2, 2, 2, {5, 0, 0, 0, 0, 0, 0, 9}, 20, {1, 0, 0, 0, 0, 0, 0, 1},
                   {0, 0, 0, 1, 1, 1, 2}, 7, 1, false},
        RegionCase{"NoLayers", 2, 2, 0, {}, 20, {}, {}, 0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Voxels, DeepSearchNeedsNoFixedStack)
{
    // A long serpentine region: its search goes far deeper than 100 entries.
    const int nx = 60, ny = 60, nz = 3;
    std::vector<int> ishow(static_cast<size_t>(nx) * ny * nz, 0);
    for (int j = 0; j < ny; j += 2)
        for (int i = 0; i < nx; ++i)
            ishow[i + nx * j] = 1;
    for (int j = 1; j < ny; j += 2)
        ishow[(j % 4 == 1 ? nx - 1 : 0) + nx * j] = 1;
    const int active = static_cast<int>(std::count(ishow.begin(), ishow.end(), 1));
    std::vector<int> list(4 * ishow.size());
    int listNum = 0, regions = 0;
    testing::internal::CaptureStdout();
    GeometryVolumes::voxels_region_3d(static_cast<int>(list.size()), nx, ny, nz, ishow.data(),
                                      &listNum, list.data(), &regions);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(regions, 1);
    EXPECT_EQ(listNum, 3 * active + 1);
    EXPECT_EQ(list[listNum - 1], active);
    EXPECT_EQ(std::count(ishow.begin(), ishow.end(), 1), active);
}

TEST(Voxels, BauxiteRegionsMatchScipyLabels)
{
    const int nx = 120, ny = 120, nz = 26;
    const std::string file = std::string(KEL_PROJECT_TESTDATA_DIR) + "/pit/bauxitemed.dat";
    std::ifstream in(file);
    ASSERT_TRUE(in) << file;
    std::vector<int> ishow;
    long long value = 0;
    while (in >> value)
        ishow.push_back(value > 0 ? 1 : 0);
    ASSERT_EQ(ishow.size(), static_cast<size_t>(nx) * ny * nz);
    const long long active = std::count(ishow.begin(), ishow.end(), 1);
    EXPECT_EQ(active, 37671);

    std::vector<int> list(4 * static_cast<size_t>(active) + 100);
    int listNum = 0, regions = 0;
    GeometryVolumes::voxels_region_3d(static_cast<int>(list.size()), nx, ny, nz, ishow.data(),
                                      &listNum, list.data(), &regions);
    EXPECT_EQ(regions, 45);
    EXPECT_EQ(listNum, 3 * active + regions);

    // Region r is labelled r + 1; its list entry is its cells' triples, then their count.
    std::vector<int> sizes(static_cast<size_t>(regions), 0);
    for (int label : ishow)
        if (label > 0)
            ++sizes[label - 1];
    int pos = 0;
    for (int r = 0; r < regions; ++r) {
        pos += 3 * sizes[r];
        ASSERT_LT(pos, listNum);
        EXPECT_EQ(list[pos], sizes[r]) << r;
        const int* first = &list[pos - 3 * sizes[r]];
        EXPECT_EQ(ishow[first[0] + nx * (first[1] + ny * first[2])], r + 1) << r;
        ++pos;
    }
    EXPECT_EQ(pos, listNum);
    EXPECT_EQ(*std::max_element(sizes.begin(), sizes.end()), 37430);
    EXPECT_EQ(std::count(sizes.begin(), sizes.end(), 1), 26);

    std::string out, errors;
    ASSERT_TRUE(kel::test::runPythonScript(std::string(KEL_TEST_DATA_DIR) + "/geometry/voxel_labels.py",
                                           {file, "120", "120", "26"}, out, errors))
        << errors;
    std::istringstream reference(out);
    int referenceRegions = 0;
    reference >> referenceRegions;
    EXPECT_EQ(referenceRegions, 45);
    std::map<int, int> ours, theirs;
    size_t mismatches = 0;
    for (size_t c = 0; c < ishow.size(); ++c) {
        int label = 0;
        ASSERT_TRUE(reference >> label) << c;
        if ((label == 0) != (ishow[c] == 0)) {
            ++mismatches;
            continue;
        }
        if (label == 0)
            continue;
        const auto a = ours.emplace(ishow[c], label).first;
        const auto b = theirs.emplace(label, ishow[c]).first;
        if (a->second != label || b->second != ishow[c])
            ++mismatches;
    }
    EXPECT_EQ(mismatches, 0u);
    EXPECT_EQ(ours.size(), 45u);
    EXPECT_EQ(theirs.size(), 45u);
}
