#include "polygons/KelLinker.h"

#include "polygons/KelPolygon.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

std::unique_ptr<KelPolygon> squareAt(double z, double size = 10.0, int vertices = 4)
{
    auto p = std::make_unique<KelPolygon>();
    const double xy[6][2] = {{0, 0}, {size, 0}, {size, size}, {0, size}, {-size / 2, size}, {-size, 0}};
    for (int v = 0; v < vertices && v < 4; ++v) {
        p->addControlPoint(xy[v][0], xy[v][1], z);
    }
    p->close();
    return p;
}

KelLinker linkerOf(const std::vector<double>& zs)
{
    KelLinker linker;
    for (size_t i = 0; i < zs.size(); ++i) {
        auto p = squareAt(zs[i]);
        std::vector<int32_t> none;
        EXPECT_TRUE(linker.add3Dpolygon(*p, *p, none, static_cast<uint32_t>(i + 1)));
    }
    return linker;
}

std::vector<int32_t> tagsOf(const KelLinker& linker, int32_t index)
{
    std::vector<int32_t> tags;
    EXPECT_TRUE(linker.get3Dpolygon(index, nullptr, &tags));
    return tags;
}

TEST(KelLinker, NewLinksGetTagsTenApart)
{
    KelLinker linker = linkerOf({0, 10});
    EXPECT_TRUE(linker.link(0, 0, 1, 0));
    EXPECT_TRUE(linker.link(0, 1, 1, 1));
    EXPECT_EQ(tagsOf(linker, 0), (std::vector<int32_t>{10, 20, 0, 0}));
    EXPECT_EQ(tagsOf(linker, 1), (std::vector<int32_t>{10, 20, 0, 0}));
}

TEST(KelLinker, RefusesASecondCopyOfATagInOneOutline)
{
    KelLinker linker = linkerOf({0, 10});
    ASSERT_TRUE(linker.link(0, 0, 1, 0));
    EXPECT_FALSE(linker.link(0, 2, 1, 0));
    EXPECT_EQ(tagsOf(linker, 0), (std::vector<int32_t>{10, 0, 0, 0}));
}

TEST(KelLinker, LinkingALinkedPairUnlinksIt)
{
    KelLinker linker = linkerOf({0, 10});
    ASSERT_TRUE(linker.link(0, 0, 1, 0));
    ASSERT_TRUE(linker.link(0, 0, 1, 0));
    EXPECT_EQ(tagsOf(linker, 0), (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(tagsOf(linker, 1), (std::vector<int32_t>{0, 0, 0, 0}));
}

TEST(KelLinker, LinksBetweenDistantRecordsDoNotSurvive)
{
    KelLinker linker = linkerOf({0, 10, 20});
    EXPECT_TRUE(linker.link(0, 0, 2, 0));
    EXPECT_EQ(tagsOf(linker, 0), (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(tagsOf(linker, 2), (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_FALSE(linker.link(0, 0, 3, 0));
    EXPECT_FALSE(linker.link(0, 4, 1, 0));
}

TEST(KelLinker, MergedChainsTakeANewTag)
{
    KelLinker linker = linkerOf({0, 10, 20, 30});
    ASSERT_TRUE(linker.link(0, 0, 1, 0)); // 10
    ASSERT_TRUE(linker.link(2, 0, 3, 0)); // 20
    ASSERT_TRUE(linker.link(1, 0, 2, 0)); // merged under 30
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(tagsOf(linker, i)[0], 30) << "record " << i;
    }
}

TEST(KelLinker, CleanRenumbersInOrderOfAppearance)
{
    KelLinker linker;
    const std::vector<std::vector<int32_t>> given{{37, 0, 0, 0}, {37, 12, 0, 0}, {0, 12, 0, 0}};
    for (size_t i = 0; i < given.size(); ++i) {
        auto p = squareAt(10.0 * static_cast<double>(i));
        std::vector<int32_t> tags = given[i];
        ASSERT_TRUE(linker.add3Dpolygon(*p, *p, tags, static_cast<uint32_t>(i + 1)));
    }
    linker.clean();
    EXPECT_EQ(tagsOf(linker, 0), (std::vector<int32_t>{10, 0, 0, 0}));
    EXPECT_EQ(tagsOf(linker, 1), (std::vector<int32_t>{10, 20, 0, 0}));
    EXPECT_EQ(tagsOf(linker, 2), (std::vector<int32_t>{0, 20, 0, 0}));
}

TEST(KelLinker, RefusesDegenerateOutlines)
{
    KelLinker linker;
    KelPolygon two;
    two.addControlPoint(0, 0, 0);
    two.addControlPoint(1, 0, 0);
    std::vector<int32_t> none;
    EXPECT_FALSE(linker.add3Dpolygon(two, two, none, 1));
    EXPECT_EQ(linker.size(), 0);
}

TEST(KelLinker, OrdersParallelSectionsFromTheFarthest)
{
    KelLinker linker = linkerOf({10, 0, 20});
    std::map<uint32_t, uint32_t> previous, next;
    linker.getOrder(&previous, &next);
    // Distances from the first section: 0, 10, 10; the chain starts at the section at
    // offset 0 (id 2) and runs 0, 10, 20.
    EXPECT_EQ(previous[2], 0u);
    EXPECT_EQ(next[2], 1u);
    EXPECT_EQ(next[1], 3u);
    EXPECT_EQ(next[3], 0u);
    EXPECT_EQ(previous[3], 1u);
}

} // namespace
