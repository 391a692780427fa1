#include "pit/HyperIndex.h"

#include "TempFolderScope.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using pit_test::TempFolderScope;

TEST(HyperIndex, SharesNewListsAndExtensions)
{
    HyperIndex index;
    EXPECT_TRUE(index.getSet(-1).empty());
    // Two blocks first met by generator 5 share one node.
    const int32_t a = index.createNew(5);
    EXPECT_EQ(index.createNew(5), a);
    EXPECT_EQ(index.getSet(a), (std::set<int32_t>{5}));
    const int32_t b = index.createNew(6);
    EXPECT_NE(b, a);
    // Lists headed by b extended by 7 share one new node; another head gets its own.
    const int32_t b7 = index.add(b, 7);
    EXPECT_EQ(index.add(b, 7), b7);
    const int32_t a7 = index.add(a, 7);
    EXPECT_NE(a7, b7);
    EXPECT_EQ(index.getSet(b7), (std::set<int32_t>{6, 7}));
    EXPECT_EQ(index.getSet(a7), (std::set<int32_t>{5, 7}));
    // A new generator forgets what the memo held for the previous one.
    const int32_t b8 = index.add(b, 8);
    EXPECT_NE(b8, b7);
    EXPECT_EQ(index.getSet(b8), (std::set<int32_t>{6, 8}));
    EXPECT_EQ(index.getSet(index.add(b7, 9)), (std::set<int32_t>{6, 7, 9}));
    EXPECT_EQ(index.nodeCount(), 6);
    EXPECT_FALSE(index.isOnFile());
}

TEST(HyperIndex, MoveToFileKeepsNodeNumbersAndRecords)
{
    TempFolderScope temp;
    std::filesystem::path file;
    {
        HyperIndex index;
        const int32_t a = index.createNew(1);
        const int32_t a2 = index.add(a, -3);
        ASSERT_TRUE(index.workOnFile());
        EXPECT_TRUE(index.workOnFile());
        file = index.filePath();
        EXPECT_EQ(file.parent_path(), temp.path());
        const int32_t a23 = index.add(a2, 70000);
        const int32_t c = index.createNew(4);
        EXPECT_EQ(index.getSet(a), (std::set<int32_t>{1}));
        EXPECT_EQ(index.getSet(a23), (std::set<int32_t>{1, -3, 70000}));
        EXPECT_EQ(index.getSet(c), (std::set<int32_t>{4}));
        // Records of 8 bytes: generator then next node, little-endian.
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        ASSERT_EQ(bytes.size(), 4u * 8u);
        const std::string first("\x01\x00\x00\x00\xff\xff\xff\xff", 8);
        const std::string second("\xfd\xff\xff\xff\x00\x00\x00\x00", 8);
        const std::string third("\x70\x11\x01\x00\x01\x00\x00\x00", 8);
        EXPECT_EQ(bytes.substr(0, 8), first);
        EXPECT_EQ(bytes.substr(8, 8), second);
        EXPECT_EQ(bytes.substr(16, 8), third);
    }
    // The file goes with its index.
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(temp.files().empty());
}

TEST(HyperIndex, ConcurrentIndexesOwnTheirFiles)
{
    TempFolderScope temp;
    HyperIndex first, second;
    first.createNew(1);
    second.createNew(2);
    ASSERT_TRUE(first.workOnFile());
    ASSERT_TRUE(second.workOnFile());
    EXPECT_NE(first.filePath(), second.filePath());
    // A file of that name made by someone else is left alone.
    EXPECT_EQ(temp.files().size(), 2u);
    EXPECT_EQ(first.getSet(0), (std::set<int32_t>{1}));
    EXPECT_EQ(second.getSet(0), (std::set<int32_t>{2}));

    HyperIndex moved(std::move(first));
    EXPECT_EQ(moved.getSet(0), (std::set<int32_t>{1}));
    first = HyperIndex();
    EXPECT_TRUE(std::filesystem::exists(moved.filePath()));
}

TEST(HyperIndex, NoFileWithoutAMove)
{
    TempFolderScope temp;
    {
        HyperIndex index;
        index.add(index.createNew(1), 2);
        EXPECT_EQ(index.getSet(1), (std::set<int32_t>{1, 2}));
    }
    EXPECT_TRUE(temp.files().empty());
}

TEST(HyperIndex, ExtensionSharingHoldsForManyHeads)
{
    // Enough distinct heads for one generator that the memo has to grow several times.
    HyperIndex index;
    constexpr int32_t kHeads = 5000;
    std::vector<int32_t> heads;
    for (int32_t g = 0; g < kHeads; ++g)
        heads.push_back(index.createNew(g));
    std::mt19937 random(7);
    for (int32_t generator : {9000, 9001}) {
        std::map<int32_t, int32_t> made; // head -> node, numbered in order of first use
        int32_t next = index.nodeCount();
        for (int call = 0; call < 3 * kHeads; ++call) {
            const int32_t head = heads[random() % kHeads];
            auto [it, added] = made.try_emplace(head, next);
            if (added)
                ++next;
            ASSERT_EQ(index.add(head, generator), it->second) << "call " << call;
        }
        EXPECT_EQ(index.nodeCount(), next);
        for (const auto& [head, node] : made)
            ASSERT_EQ(index.getSet(node), (std::set<int32_t>{head, generator}));
    }
}

TEST(HyperIndex, UnreadableRecordEndsTheWalk)
{
    TempFolderScope temp;
    HyperIndex index;
    int32_t node = index.createNew(1);
    for (int32_t g = 2; g <= 4; ++g)
        node = index.add(node, g);
    ASSERT_TRUE(index.workOnFile());
    EXPECT_EQ(index.getSet(node).size(), 4u);
    // Only the first two records are left.
    std::filesystem::resize_file(index.filePath(), 16);
    EXPECT_TRUE(index.getSet(node).empty());
    EXPECT_TRUE(index.readFailed());
    EXPECT_EQ(index.getSet(1), (std::set<int32_t>{1, 2}));
    EXPECT_TRUE(index.getSet(99).empty());
}

} // namespace
